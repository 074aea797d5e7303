#include "ui/shell/DeviceOp.h"

#include "ui/shell/CReaderPort.h"
#include "ui/shell/Reporting.h"

DeviceOp::DeviceOp(PortCheck check, LogStart log) : m_started(true) {
    if (log != KeepLogAndHint) ClearHint();
    if (log == ClearLogFirst) ClearLog();
    if (check == CheckPort && !ThePort().IsOpen()) {
        ReportErrorText(Msg(MsgId::PortNotOpen));
        m_started = false;
    }
}

bool DeviceOp::check(const char *name, int status, CallLog log, const QString *reportName) {
    const bool listed = log == CallLog::Always || log == CallLog::LogOnly || (log == CallLog::OnSuccess && status == 0);
    if (listed) AddLogLine(name, status);
    if (status == 0) return true;
    if (log == CallLog::LogOnly) {
        m_unreportedName = name;
        m_unreportedStatus = status;
        m_outcomesAtFailure = OutcomesReported();
        return false;
    }
    if (reportName) ReportCallResult(status, reportName->toUtf8().constData());
    else ReportCallResult(status, name);
    return false;
}

// Any outcome reported after the failure (through this operation or not)
// is the operation's last word; otherwise the failure is.
DeviceOp::~DeviceOp() {
    if (m_unreportedName && OutcomesReported() == m_outcomesAtFailure)
        ReportCallResult(m_unreportedStatus, m_unreportedName);
}

void DeviceOp::failWrongLength(const QString &name) {
    ReportErrorText(QStringLiteral("0") + Msg(MsgId::FunctionLabel) + name);
}

void DeviceOp::succeed(MsgId message) { ReportStatusText(Msg(message)); }
