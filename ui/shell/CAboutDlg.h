// The about box (template 100): the texts of the application information
// file, and an OK button.
#pragma once

#include "ui/shell/T100_AboutIds.h"

#include "ui/shell/TemplateDialog.h"

class CAboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = ids::about::kTemplate;
    static constexpr int kVersion = ids::about::kVersion;
    static constexpr int kCompany = ids::about::kCompany;
    static constexpr int kWebsite = ids::about::kWebsite;
    static constexpr int kCopyright = ids::about::kCopyright;

    explicit CAboutDlg(CShellContext &context, QWidget *parent = nullptr);
};
