// A shell sink for benchmarks: the main window's part, with the log going
// to a real log pane and the hint kept.
#pragma once

#include "ui/shell/CProcessView.h"
#include "support/TestContext.h"
#include "ui/shell/ShellContext.h"

namespace testing_support {

// The main window's part: the hint is kept, the log goes to the pane.
class LogPaneSink : public IShellSink {
public:
    explicit LogPaneSink(CProcessView &view) : m_view(view) { testing_support::TestContext().SetSink(this); }
    ~LogPaneSink() override { testing_support::TestContext().SetSink(nullptr); }
    void SetHintText(const QString &text) override { m_hint = text; }
    void ClearLog() override { m_view.ClearLog(); }
    void AddLogLine(const QString &name, int status) override { m_view.AddLogLine(name, status); }
    void SetPortText(int) override {}
    void SetBaudText(int) override {}
    void SetReaderText(const QString &) override {}
    const QString &Hint() const { return m_hint; }

private:
    CProcessView &m_view;
    QString m_hint;
};

} // namespace testing_support
