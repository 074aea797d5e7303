// A shell sink for tests: keeps the hint line and the log lines of the
// current operation, as the main window would show them; the test context
// reports to it while it lives.
#pragma once

#include "support/TestContext.h"
#include "ui/shell/ShellContext.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace testing_support {

class RecordingSink : public IShellSink {
public:
    RecordingSink() { TestContext().SetSink(this); }
    ~RecordingSink() override {
        if (TestContext().Sink() == this) TestContext().SetSink(nullptr);
    }

    QString hint;
    std::vector<std::pair<QString, int>> log; // since the last ClearLog
    int clears = 0;
    int port = -1;
    int baud = -1;
    QString reader; // the PC/SC reader shown in the port's place; empty: the port

    void SetHintText(const QString &text) override { hint = text; }
    void ClearLog() override {
        log.clear();
        ++clears;
    }
    void AddLogLine(const QString &name, int status) override { log.emplace_back(name, status); }
    void SetPortText(int p) override {
        port = p;
        reader.clear();
    }
    void SetBaudText(int b) override { baud = b; }
    void SetReaderText(const QString &name) override { reader = name; }

    QStringList logNames() const {
        QStringList out;
        for (const auto &l : log) out << l.first;
        return out;
    }
};

} // namespace testing_support
