// TemplateDialog: a modal dialog whose controls come from a dialog template
// (any kind, built as card panels build theirs), each findable by its id. Button 1 is OK
// and button 2 Cancel, as in every dialog of the program.
#pragma once

#include "ui/shell/ShellContext.h"

#include <QDialog>

#include <map>

struct DialogTemplate;
class QPushButton;

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog speaks the context's language; its fields report there.
    TemplateDialog(const DialogTemplate &dialogTemplate, CShellContext &context, QWidget *parent = nullptr);
    CShellContext &Context() const { return m_context; }

    // The control with this id; nullptr when absent.
    QWidget *Control(int id) const;
    template <class T>
    T *Item(int id) const { return qobject_cast<T *>(Control(id)); }

private:
    void Build(const DialogTemplate &t);
    void ConnectButton(QPushButton *button, int id);
    CShellContext &m_context;
    std::map<int, QWidget *> m_controls;
};
