// The context tests hand their panels, dialogs and windows: the program's
// driver binding (a ScriptedDriver fills it, or a test binds the library)
// and port, in Chinese unless a test sets another language on it. A
// RecordingSink is its sink while it lives. The texts tests compare with
// (Msg, MsgF, StatusWords, PartialWriteText) are those of its language.
#pragma once

#include "app/ReaderDriver.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

namespace testing_support {

inline CShellContext &TestContext() {
    static CShellContext context(TheDriver(), ThePort());
    return context;
}

} // namespace testing_support

inline QString Msg(int n) { return testing_support::TestContext().Msg(n); }
inline QString Msg(MsgId id) { return testing_support::TestContext().Msg(id); }
inline QString MsgF(int n, long long value) { return testing_support::TestContext().MsgF(n, value); }
inline QString MsgF(MsgId id, long long value) { return testing_support::TestContext().MsgF(id, value); }
inline QString StatusWords(int status) { return StatusWords(status, testing_support::TestContext().Language()); }
inline QString StatusWithWords(int status) {
    return StatusWithWords(status, testing_support::TestContext().Language());
}
inline QString PartialWriteText(const QString &written, const QString &notWritten) {
    return PartialWriteText(testing_support::TestContext().Language(), written, notWritten);
}
