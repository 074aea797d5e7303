#include "ui/shell/DeviceOp.h"

#include "ui/shell/CReaderPort.h"

DeviceOp::DeviceOp(CShellContext &context, PortCheck check, LogStart log) : m_context(context), m_started(true) {
    if (log != KeepLogAndHint) m_context.ClearHint();
    if (log == ClearLogFirst) m_context.ClearLog();
    if (check == CheckPort && !m_context.Port().IsOpen()) {
        m_context.ReportErrorText(m_context.Msg(MsgId::PortNotOpen));
        m_started = false;
    }
}

bool DeviceOp::check(const char *name, int status, CallLog log, const QString *reportName) {
    const bool listed = log == CallLog::Always || log == CallLog::LogOnly || (log == CallLog::OnSuccess && status == 0);
    if (listed) m_context.AddLogLine(name, status);
    if (status == 0) return true;
    if (log == CallLog::LogOnly) {
        m_unreportedName = name;
        m_unreportedStatus = status;
        m_outcomesAtFailure = m_context.OutcomesReported();
        return false;
    }
    if (reportName) m_context.ReportCallResult(status, reportName->toUtf8().constData());
    else m_context.ReportCallResult(status, name);
    return false;
}

// Any outcome reported after the failure (through this operation or not)
// is the operation's last word; otherwise the failure is.
DeviceOp::~DeviceOp() {
    if (m_unreportedName && m_context.OutcomesReported() == m_outcomesAtFailure)
        m_context.ReportCallResult(m_unreportedStatus, m_unreportedName);
}

void DeviceOp::failWrongLength(const QString &name) {
    m_context.ReportErrorText(QStringLiteral("0") + m_context.Msg(MsgId::FunctionLabel) + name);
}

void DeviceOp::succeed(MsgId message) { m_context.ReportStatusText(m_context.Msg(message)); }
