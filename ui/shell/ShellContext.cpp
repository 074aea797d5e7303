#include "ui/shell/ShellContext.h"

#include "ui/shell/StatusWords.h"

CShellContext::CShellContext(CReaderDriver &driver, CReaderPort &port, uint32_t language, IShellSink *sink)
    : m_driver(driver), m_port(port), m_language(language), m_sink(sink) {}

QString CShellContext::Msg(int n) const { return MessageString(m_language, n); }

QString CShellContext::MsgF(int n, long long value) const { return MessageStringF(m_language, n, value); }

void CShellContext::SetHint(const QString &text) {
    if (m_sink) m_sink->SetHintText(text);
}

void CShellContext::ReportOutcome(const QString &text) {
    ++m_outcomes;
    SetHint(text);
}

void CShellContext::ReportCallResult(int status, const char *name) {
    QString text = status != 0 ? QStringLiteral("Error: ") + StatusWithWords(status, m_language) : Msg(MsgId::Ok);
    if (name) text += Msg(MsgId::FunctionLabel) + QString::fromUtf8(name);
    ReportOutcome(text);
    if (status != 0) platform::MessageBeep(platform::MB_ICONQUESTION);
}

void CShellContext::ReportErrorText(const QString &text) {
    ReportOutcome(QStringLiteral("Error: ") + text);
    platform::MessageBeep(platform::MB_ICONQUESTION);
}

void CShellContext::ReportStatusText(const QString &text) { ReportOutcome(text); }

void CShellContext::ClearHint() { SetHint(QString()); }

void CShellContext::ReportRefusedInput(QWidget *parent, const QString &text, const QString &caption,
                                       unsigned boxStyle) {
    ReportOutcome(QStringLiteral("Error: ") + text);
    platform::MessageBox(parent, text, caption, boxStyle);
}

void CShellContext::ClearLog() {
    if (m_sink) m_sink->ClearLog();
}

void CShellContext::AddLogLine(const char *name, int status) {
    if (m_sink) m_sink->AddLogLine(QString::fromUtf8(name ? name : ""), status);
}
