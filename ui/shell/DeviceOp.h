// One device operation of a panel: clear the log, refuse when the port is
// closed, then call driver entries and stop with a report at the first
// failure. The name logged and reported for a call is the entry's name in
// the driver's interface list.
//
//   DeviceOp op(Context());   // the panel's context: its driver, port, language and sink
//   if (!op.started()) return;
//   if (!op.call<&CReaderDriver::rf_halt>(kDev)) return;
//   op.succeed(MsgId::Ok);
#pragma once

#include "app/ReaderDriver.h"
#include "ui/shell/DriverEntry.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QString>

#include <utility>

// Whether a call is listed in the log pane, and whether its failure is
// reported on the hint line (always, except with LogOnly).
enum class CallLog {
    Always,    // every call is listed with its status
    Never,     // nothing is listed; only a failure shows, on the hint line
    OnSuccess, // only a successful call is listed; a failure is only reported
    LogOnly,   // every call is listed; a failure is not reported at once: the operation
               // may go on. Should it end with nothing reported after it, the failure
               // is reported then, so the hint never keeps an earlier outcome.
};

// The device address every panel talks to.
inline constexpr int kDev = 0;

class DeviceOp {
public:
    enum PortCheck { CheckPort, NoPortCheck };
    enum LogStart { ClearLogFirst, KeepLog, KeepLogAndHint };
    // Clears the hint and the log (unless KeepLog: the operation's lines
    // follow those of the one before; KeepLogAndHint: both stay as they are
    // until the operation has something to say, as for a computation of the
    // library on this computer or the start-up's connect);
    // with CheckPort, reports M5 and refuses when the port is closed.
    explicit DeviceOp(CShellContext &context, PortCheck check = CheckPort, LogStart log = ClearLogFirst);
    // Reports a LogOnly failure that nothing was reported after.
    ~DeviceOp();
    DeviceOp(const DeviceOp &) = delete;
    DeviceOp &operator=(const DeviceOp &) = delete;

    bool started() const { return m_started; }
    CShellContext &context() const { return m_context; }

    // Calls the driver entry with the arguments; logs it as the policy says
    // (default: always) and reports a non-zero status with the entry's name.
    // True on status 0.
    template <auto Entry, class... Args>
    bool call(Args &&...args) {
        return call<Entry>(CallLog::Always, std::forward<Args>(args)...);
    }
    template <auto Entry, class... Args>
    bool call(CallLog log, Args &&...args) {
        static_assert(kIsDriverEntry<Entry>, "not an entry of the driver's interface list");
        const int status = (m_context.Driver().*Entry)(std::forward<Args>(args)...);
        return check(kDriverEntryName<Entry>, status, log);
    }
    // As call, but a failure is reported under another name (the entry's
    // own name is still the one logged).
    template <auto Entry, class... Args>
    bool callReportedAs(const QString &reportName, Args &&...args) {
        static_assert(kIsDriverEntry<Entry>, "not an entry of the driver's interface list");
        const int status = (m_context.Driver().*Entry)(std::forward<Args>(args)...);
        return check(kDriverEntryName<Entry>, status, CallLog::Always, &reportName);
    }

    // Calls the entry and gives its status back, logging and reporting
    // nothing: for a call whose outcome also depends on what it answered;
    // record then logs and checks what the call came to.
    template <auto Entry, class... Args>
    int status(Args &&...args) {
        static_assert(kIsDriverEntry<Entry>, "not an entry of the driver's interface list");
        return (m_context.Driver().*Entry)(std::forward<Args>(args)...);
    }
    // Whether the driver library has the entry (the optional ones may be missing).
    template <auto Entry>
    bool has() const {
        static_assert(kIsDriverEntry<Entry>, "not an entry of the driver's interface list");
        return (m_context.Driver().*Entry) != nullptr;
    }

    // Logs and checks, as call does, the status of an entry that another
    // object called (the port owner calls rf_init_com).
    template <auto Entry>
    bool record(int status, CallLog log = CallLog::Always) {
        static_assert(kIsDriverEntry<Entry>, "not an entry of the driver's interface list");
        return check(kDriverEntryName<Entry>, status, log);
    }

    // The call succeeded but its answer has the wrong length: reported as a
    // failed call with status 0 and the name, with the question beep.
    void failWrongLength(const QString &name);
    // Reports message m of the table as the outcome.
    void succeed(MsgId message);

private:
    bool check(const char *name, int status, CallLog log, const QString *reportName = nullptr);
    CShellContext &m_context;
    bool m_started;
    // The last LogOnly failure, and how many outcomes had been reported then.
    const char *m_unreportedName = nullptr;
    int m_unreportedStatus = 0;
    unsigned m_outcomesAtFailure = 0;
};
