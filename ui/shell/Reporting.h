// The three hint-line reporters and the log calls every operation uses.
// They reach the main window through the shell sink it installs; tests
// install a recording sink (tests/support/RecordingSink.h).
#pragma once

#include "app/Settings.h" // g_nLanguage
#include "platform/Host.h"

#include <QString>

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

// Installs the sink (not owned); nullptr: reports go nowhere.
void SetShellSink(IShellSink *sink);
IShellSink *ShellSink();

// Status 0: M3 (+ M4 + name); otherwise "Error: %x" with the status's words
// (+ M4 + name) and the question beep.
void ReportCallResult(int status, const char *name);
// "Error: " + text, and the question beep.
void ReportErrorText(const QString &text);
// The text as it is; no beep.
void ReportStatusText(const QString &text);
// Empties the hint: every operation starts from a blank one.
void ClearHint();
// How many outcomes the reporters above have put on the hint so far.
unsigned OutcomesReported();
// Input the operation refuses: the message box the operator must answer,
// and the same text as a failure on the hint line, so that no earlier
// success is left standing there.
void ReportRefusedInput(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("Error"),
                        unsigned boxStyle = platform::MB_OK | platform::MB_ICONERROR);

void ClearLog();
void AddLogLine(const char *name, int status);
