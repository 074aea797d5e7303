// One device operation: clear the log, refuse when the port is closed, then
// log every driver call and stop with a report at the first failure.
//
//   DeviceOp op;
//   if (!op.started()) return;
//   if (!op.call("rf_halt", drv.rf_halt(0))) return;
//   op.succeed(3);
#pragma once

#include <QString>

class DeviceOp {
public:
    enum PortCheck { CheckPort, NoPortCheck };
    // Clears the log; with CheckPort, reports M5 and refuses when the port is closed.
    explicit DeviceOp(PortCheck check = CheckPort);

    bool started() const { return m_started; }
    // Logs the call; a non-zero status is reported with the name. True on 0.
    bool call(const char *name, int status);
    // Reports a non-zero status with the name without logging the call.
    bool callUnlogged(const char *name, int status);
    // Reports message n of the table as the outcome.
    void succeed(int message);

private:
    bool m_started;
};
