#include "ui/shell/DeviceOp.h"

#include "ui/shell/CReaderPort.h"
#include "ui/shell/Messages.h"
#include "ui/shell/Reporting.h"

DeviceOp::DeviceOp(PortCheck check) : m_started(true) {
    ClearLog();
    if (check == CheckPort && !ThePort().IsOpen()) {
        ReportErrorText(Msg(5));
        m_started = false;
    }
}

bool DeviceOp::call(const char *name, int status) {
    AddLogLine(name, status);
    return callUnlogged(name, status);
}

bool DeviceOp::callUnlogged(const char *name, int status) {
    if (status != 0) ReportCallResult(status, name);
    return status == 0;
}

void DeviceOp::succeed(int message) { ReportStatusText(Msg(message)); }
