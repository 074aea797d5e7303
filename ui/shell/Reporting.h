// The three hint-line reporters and the log calls every operation uses.
// They reach the main window through the shell sink it installs; tests
// install a recording sink (tests/support/RecordingSink.h).
#pragma once

#include "app/Settings.h" // g_nLanguage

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
};

// Installs the sink (not owned); nullptr: reports go nowhere.
void SetShellSink(IShellSink *sink);
IShellSink *ShellSink();

// Status 0: M3 (+ M4 + name); otherwise "Error: %x" (+ M4 + name) and the question beep.
void ReportCallResult(int status, const char *name);
// "Error: " + text, and the question beep.
void ReportErrorText(const QString &text);
// The text as it is; no beep.
void ReportStatusText(const QString &text);

void ClearLog();
void AddLogLine(const char *name, int status);
