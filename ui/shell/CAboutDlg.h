// The about box (template 100): the texts of the application information
// file, and an OK button.
#pragma once

#include "ui/shell/TemplateDialog.h"

class CAboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 100;
    static constexpr int kVersion = 1097;
    static constexpr int kCompany = 1098;
    static constexpr int kWebsite = 1099;
    static constexpr int kCopyright = 1100;

    explicit CAboutDlg(QWidget *parent = nullptr);
};
