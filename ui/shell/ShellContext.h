// CShellContext: what every panel and dialog of the program is handed
// instead of reaching for process-wide state: the language it speaks, the
// reader driver it calls, the port it calls through, and the sink its
// outcomes and log lines go to (the main window's hint line and log pane;
// tests hand a recording sink). Two contexts may stand side by side, each
// with its own language, driver and sink.
#pragma once

#include "platform/Host.h"
#include "ui/shell/Messages.h"

#include <QString>

#include <cstdint>

class CReaderDriver;
class CReaderPort;

// What the main window offers the rest of the program.
class IShellSink {
public:
    virtual ~IShellSink() = default;
    virtual void SetHintText(const QString &text) = 0;
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const QString &name, int status) = 0;
    virtual void SetPortText(int port) = 0;
    virtual void SetBaudText(int bitsPerSecond) = 0;
    // A PC/SC reader in place of the serial port and its rate.
    virtual void SetReaderText(const QString &name) = 0;
};

class CShellContext {
public:
    // sink may be nullptr (reports go nowhere) and set later.
    CShellContext(CReaderDriver &driver, CReaderPort &port, uint32_t language = 0, IShellSink *sink = nullptr);
    CShellContext(const CShellContext &) = delete;
    CShellContext &operator=(const CShellContext &) = delete;

    // 0 Chinese, 1 English: the column of every bilingual text table.
    uint32_t Language() const { return m_language; }
    void SetLanguage(uint32_t language) { m_language = language; }
    CReaderDriver &Driver() const { return m_driver; }
    CReaderPort &Port() const { return m_port; }
    IShellSink *Sink() const { return m_sink; }
    void SetSink(IShellSink *sink) { m_sink = sink; }

    // Message n in the context's language; MsgF formats one integer into it.
    QString Msg(MsgId id) const { return Msg(static_cast<int>(id)); }
    QString Msg(int n) const;
    QString MsgF(MsgId id, long long value) const { return MsgF(static_cast<int>(id), value); }
    QString MsgF(int n, long long value) const;

    // Status 0: M3 (+ M4 + name); otherwise "Error: %x" with the status's
    // words (+ M4 + name) and the question beep.
    void ReportCallResult(int status, const char *name);
    // "Error: " + text, and the question beep.
    void ReportErrorText(const QString &text);
    // The text as it is; no beep.
    void ReportStatusText(const QString &text);
    // Empties the hint: every operation starts from a blank one.
    void ClearHint();
    // How many outcomes the reporters above have put on the hint so far.
    unsigned OutcomesReported() const { return m_outcomes; }
    // Input the operation refuses: the message box the operator must answer,
    // and the same text as a failure on the hint line, so that no earlier
    // success is left standing there.
    void ReportRefusedInput(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("Error"),
                            unsigned boxStyle = platform::MB_OK | platform::MB_ICONERROR);

    void ClearLog();
    void AddLogLine(const char *name, int status);

private:
    void SetHint(const QString &text);
    void ReportOutcome(const QString &text);

    CReaderDriver &m_driver;
    CReaderPort &m_port;
    uint32_t m_language;
    IShellSink *m_sink;
    unsigned m_outcomes = 0;
};
