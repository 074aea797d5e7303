#include "ui/shell/ControlBuilder.h"

#include "ui/shell/CDecimalEdit.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CResultList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <stdexcept>
#include <string>

namespace {
QWidget *MakeWidget(const CtlSpec &spec, const QString &text, QWidget *parent, CShellContext *context) {
    switch (spec.kind) {
    case CtlKind::Static: {
        auto *l = new QLabel(text, parent);
        Qt::Alignment a = Qt::AlignVCenter;
        a |= (spec.style & kCenter) ? Qt::AlignHCenter : (spec.style & kRight) ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a);
        return l;
    }
    case CtlKind::GroupBox: return new QGroupBox(text, parent);
    case CtlKind::Button: return new QPushButton(text, parent);
    case CtlKind::CheckBox: return new QCheckBox(text, parent);
    case CtlKind::Radio: return new QRadioButton(text, parent);
    case CtlKind::Edit:
    case CtlKind::DecimalEdit: {
        QLineEdit *e = spec.kind == CtlKind::Edit ? new QLineEdit(text, parent) : new CDecimalEdit(parent);
        if (spec.limit > 0) e->setMaxLength(spec.limit);
        e->setReadOnly(spec.style & kReadOnly);
        return e;
    }
    case CtlKind::HexEdit: {
        auto *h = new CHexEdit(parent);
        h->SetContext(context);
        if (spec.limit > 0) h->SetByteLimit(spec.limit);
        h->setReadOnly(spec.style & kReadOnly);
        return h;
    }
    case CtlKind::ComboList: {
        auto *c = new QComboBox(parent);
        c->setEditable(false);
        return c;
    }
    case CtlKind::ListBox: return new QListWidget(parent);
    case CtlKind::ResultList: {
        auto *r = new CResultList(parent);
        r->SetContext(context);
        return r;
    }
    case CtlKind::HexView: {
        auto *v = new CHexView(parent);
        v->SetContext(context);
        if (spec.style & kBold) v->SetBold(true);
        return v;
    }
    case CtlKind::ScrollBar:
        return new QScrollBar((spec.style & kHorizontal) ? Qt::Horizontal : Qt::Vertical, parent);
    case CtlKind::MultiEdit: {
        auto *m = new QPlainTextEdit(text, parent);
        m->setReadOnly(spec.style & kReadOnly);
        return m;
    }
    case CtlKind::ProgressBar: {
        auto *bar = new QProgressBar(parent);
        bar->setValue(0);
        return bar;
    }
    }
    // No default above: the compiler names a kind added to CtlKind but not here.
    throw std::invalid_argument("control " + std::to_string(spec.id) + " has unknown kind " +
                                std::to_string(static_cast<int>(spec.kind)));
}
} // namespace

QWidget *BuildControl(const CtlSpec &spec, QWidget *parent, CShellContext *context) {
    QWidget *w = MakeWidget(spec, QString::fromUtf8(spec.text ? spec.text : ""), parent, context);
    w->setGeometry(DluToPixels(spec.x, spec.y, spec.w, spec.h));
    w->setProperty(kCtlIdProperty, spec.id);
    if (spec.style & kBold) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    if (spec.style & kDisabled) w->setEnabled(false);
    if (spec.style & kHidden) w->hide();
    if (spec.id != IDC_STATIC) w->setObjectName(QString::number(spec.id));
    return w;
}

void SetControlText(QWidget *w, const QString &text) {
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) m->setPlainText(text);
}

void ApplyCaptions(const DialogTemplate &t, uint32_t language, const std::map<int, QWidget *> &controls) {
    for (const Caption &caption : t.captions)
        if (auto it = controls.find(caption.id); it != controls.end())
            SetControlText(it->second, QString::fromUtf8(CaptionText(caption, language)));
}
