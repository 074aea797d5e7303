#include "ui/shell/Reporting.h"

#include "platform/Host.h"
#include "ui/shell/Messages.h"


namespace {
IShellSink *g_sink = nullptr;

void SetHint(const QString &text) {
    if (g_sink) g_sink->SetHintText(text);
}

QString WithFunctionName(QString text, const char *name) {
    if (name) text += Msg(MsgId::FunctionLabel) + QString::fromUtf8(name);
    return text;
}
} // namespace

void SetShellSink(IShellSink *sink) { g_sink = sink; }
IShellSink *ShellSink() { return g_sink; }

void ReportCallResult(int status, const char *name) {
    if (status != 0) {
        SetHint(WithFunctionName(QString::asprintf("Error: %x", static_cast<unsigned>(status)), name));
        platform::MessageBeep(platform::MB_ICONQUESTION);
        return;
    }
    SetHint(WithFunctionName(Msg(MsgId::Ok), name));
}

void ReportErrorText(const QString &text) {
    SetHint(QStringLiteral("Error: ") + text);
    platform::MessageBeep(platform::MB_ICONQUESTION);
}

void ReportStatusText(const QString &text) { SetHint(text); }

void ClearLog() {
    if (g_sink) g_sink->ClearLog();
}

void AddLogLine(const char *name, int status) {
    if (g_sink) g_sink->AddLogLine(QString::fromUtf8(name ? name : ""), status);
}
