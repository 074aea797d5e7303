#include "ui/shell/CAboutDlg.h"

#include "ui/shell/AppInfo.h"

#include <QLabel>

namespace {
void SetText(TemplateDialog &dlg, int id, const QString &text) {
    if (auto *label = dlg.Item<QLabel>(id)) label->setText(text);
}
} // namespace

// The template's own texts are always replaced, by empty ones when the
// information file lacks them.
CAboutDlg::CAboutDlg(CShellContext &context, QWidget *parent) : TemplateDialog(Template100(), context, parent) {
    setWindowTitle(GetAppInfo(kAppAboutTitle));
    SetText(*this, kVersion, GetAppInfo(kAppAboutVersion));
    SetText(*this, kCompany, GetAppInfo(kAppAboutLtd));
    SetText(*this, kWebsite, GetAppInfo(kAppHttp));
    SetText(*this, kCopyright, GetAppInfo(kAppCopyright));
}
