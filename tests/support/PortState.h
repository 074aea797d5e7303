// Puts the process-wide port in a state without a driver call, for tests
// of code that only reads it.
#pragma once

#include "ui/shell/CReaderPort.h"

struct ReaderPortTestAccess {
    static void SetOpen(bool open) { ThePort().SetOpen(open); }
};

namespace testing_support {
inline void SetPortOpen(bool open) { ReaderPortTestAccess::SetOpen(open); }
} // namespace testing_support
