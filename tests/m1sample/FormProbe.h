// Finds the sample form's controls by the names an operator's guide uses.
#pragma once

#include "m1sample/LabeledEdit.h"
#include "m1sample/TForm1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>

namespace m1sample_test {

class FormProbe {
public:
    explicit FormProbe(m1sample::TForm1 &form) : m_form(form) {}

    template <class T> T *get(const char *name) const {
        T *w = m_form.findChild<T *>(QLatin1String(name));
        if (!w) throw std::runtime_error(std::string("no control ") + name);
        return w;
    }
    QComboBox *list(const char *name) const { return get<QComboBox>(name); }
    m1sample::LabeledEdit *edit(const char *name) const {
        return get<m1sample::LabeledEdit>(name);
    }
    QLabel *label(const char *name) const { return get<QLabel>(name); }
    QPushButton *button(const char *name) const { return get<QPushButton>(name); }
    QRadioButton *keyChoice(const QString &text) const {
        for (QRadioButton *r : get<QGroupBox>("rg_key")->findChildren<QRadioButton *>())
            if (r->text() == text) return r;
        throw std::runtime_error("no key choice");
    }

    QString info() const { return label("lb_info")->text(); }
    void click(const char *name) const { button(name)->click(); }
    void setText(const char *name, const QString &text) const { edit(name)->setText(text); }
    QString text(const char *name) const { return edit(name)->text(); }
    void choose(const char *list, const QString &item) const {
        const int index = this->list(list)->findText(item);
        if (index < 0) throw std::runtime_error("no such item");
        this->list(list)->setCurrentIndex(index);
    }
    void chooseKeyB() const { keyChoice(QStringLiteral("B密钥"))->setChecked(true); }

private:
    m1sample::TForm1 &m_form;
};

} // namespace m1sample_test
