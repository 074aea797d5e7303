// Readable test failure messages for texts: GoogleTest finds PrintTo by
// argument-dependent lookup, so it lives in QString's (the global) namespace.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
