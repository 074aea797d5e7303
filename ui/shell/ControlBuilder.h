// The one builder of template controls, for card panels and modal dialogs
// alike: the widget of a control's kind with its caption, rectangle, limit
// and style, findable by its id. What a control does when used is up to the
// window that holds it.
#pragma once

class CShellContext;

#include "resources/templates/DialogTemplate.h"

#include <QString>

#include <cstdint>
#include <map>

class QWidget;

// The Qt property that carries a control's id.
inline constexpr const char *kCtlIdProperty = "ctlId";

// Builds the control as a child of parent. A kind the builder does not know
// is a broken template: it throws std::invalid_argument rather than guess.
// The controls that report (a refused paste) or show texts of their own
// report to and speak in the context; nullptr: they report nowhere and
// speak Chinese.
QWidget *BuildControl(const CtlSpec &spec, QWidget *parent, CShellContext *context = nullptr);

// Sets what a control shows as its text: a field's contents, a label's,
// button's or group's caption.
void SetControlText(QWidget *control, const QString &text);

// Gives every control the template's caption rows name its text in the
// language (0 Chinese, 1 English): the one place captions are applied.
void ApplyCaptions(const DialogTemplate &t, uint32_t language, const std::map<int, QWidget *> &controls);
