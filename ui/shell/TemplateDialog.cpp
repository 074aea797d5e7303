/*
 * Builds the dialog from a template: each spec becomes a widget through BuildControl, buttons 1
 * and 2 are wired to accept and reject, and every control whose id is not IDC_STATIC is kept in
 * m_controls for Control and Item to look up.
 */
#include "ui/shell/TemplateDialog.h"

#include "ui/shell/ShellContext.h"
#include "resources/templates/DialogTemplate.h"
#include "ui/shell/ControlBuilder.h"

#include <QPushButton>

namespace {
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
} // namespace

TemplateDialog::TemplateDialog(const DialogTemplate &dialogTemplate, CShellContext &context, QWidget *parent)
    : QDialog(parent), m_context(context) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Build(dialogTemplate);
}

void TemplateDialog::Build(const DialogTemplate &t) {
    // Only the size of the converted template rectangle is used, and it fixes the dialog so it
    // cannot be resized.
    setFixedSize(DluToPixels(0, 0, t.w, t.h).size());
    for (const CtlSpec &spec : t.controls) {
        QWidget *w = BuildControl(spec, this, &m_context);
        if (auto *b = qobject_cast<QPushButton *>(w)) ConnectButton(b, spec.id);
        // A repeated id keeps the last widget built.
        if (spec.id != IDC_STATIC) m_controls[spec.id] = w;
    }
    ApplyCaptions(t, m_context.Language(), m_controls);
}

// Button 1 is OK (the default) and button 2 Cancel.
void TemplateDialog::ConnectButton(QPushButton *button, int id) {
    if (id == kIdOk) {
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
    } else if (id == kIdCancel) {
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
}

QWidget *TemplateDialog::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}
