#include "ui/shell/TemplateDialog.h"

#include "ui/shell/DialogTemplate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

QWidget *MakeStatic(const CtlSpec &spec, QWidget *parent) {
    auto *label = new QLabel(QString::fromUtf8(spec.text), parent);
    Qt::Alignment a = Qt::AlignVCenter;
    a |= (spec.style & kCenter) ? Qt::AlignHCenter : (spec.style & kRight) ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(a);
    return label;
}
} // namespace

TemplateDialog::TemplateDialog(int templateId, QWidget *parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (const DialogTemplate *t = FindTemplate(templateId)) Build(*t);
}

void TemplateDialog::Build(const DialogTemplate &t) {
    setFixedSize(DluToPixels(0, 0, t.w, t.h).size());
    for (const CtlSpec &spec : t.controls) {
        QWidget *w = nullptr;
        switch (spec.kind) {
        case CtlKind::Button: {
            auto *b = new QPushButton(QString::fromUtf8(spec.text), this);
            if (spec.id == kIdOk) {
                b->setDefault(true);
                connect(b, &QPushButton::clicked, this, &QDialog::accept);
            } else if (spec.id == kIdCancel) {
                connect(b, &QPushButton::clicked, this, &QDialog::reject);
            }
            w = b;
            break;
        }
        case CtlKind::ListBox: w = new QListWidget(this); break;
        default: w = MakeStatic(spec, this); break;
        }
        w->setGeometry(DluToPixels(spec.x, spec.y, spec.w, spec.h));
        w->setProperty("ctlId", spec.id);
        if (spec.id != IDC_STATIC) {
            w->setObjectName(QString::number(spec.id));
            m_controls[spec.id] = w;
        }
    }
}

QWidget *TemplateDialog::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}
