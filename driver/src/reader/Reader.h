// A reader as the C entry points reach it: one member function per named
// entry of VORLIX_NAMED_ENTRIES (vorlix.h) that speaks to a reader or its
// cards, with the entry's name and parameter list, answering the entry's
// status code. The entries of the library itself need no reader and are not
// here: lib_ver, des_encrypt and des_decrypt, and rf_init_com and
// rf_close_com, which choose the reader and open() and close() it.
//
// The virtual reader (VirtualReaderEntries) is one; driver/lib/TheReader
// chooses the reader the entry points reach.
#pragma once

#include "vorlix.h"

#include <cstdint>

// VORLIX_READER_ENTRY(name, text...) is the text for an entry that speaks to
// a reader, and nothing for an entry of the library itself:
//   #define DECLARE(ord, name, params) VORLIX_READER_ENTRY(name, int name params;)
//   VORLIX_NAMED_ENTRIES(DECLARE)
// An entry of the library is one whose VORLIX_LIBRARY_ENTRY_<name> is defined
// (as "~, 1", which moves the 1 into the place of the 0 below).
#define VORLIX_LIBRARY_ENTRY_lib_ver ~, 1
#define VORLIX_LIBRARY_ENTRY_des_encrypt ~, 1
#define VORLIX_LIBRARY_ENTRY_des_decrypt ~, 1
#define VORLIX_LIBRARY_ENTRY_rf_init_com ~, 1
#define VORLIX_LIBRARY_ENTRY_rf_close_com ~, 1
#define VORLIX_SECOND_(first, second, ...) second
#define VORLIX_SECOND(...) VORLIX_SECOND_(__VA_ARGS__)
#define VORLIX_IS_LIBRARY_ENTRY(name) VORLIX_SECOND(VORLIX_LIBRARY_ENTRY_##name, 0, ~)
#define VORLIX_JOIN_(a, b) a##b
#define VORLIX_JOIN(a, b) VORLIX_JOIN_(a, b)
#define VORLIX_KEEP_0(...) __VA_ARGS__
#define VORLIX_KEEP_1(...)
#define VORLIX_READER_ENTRY(name, ...) VORLIX_JOIN(VORLIX_KEEP_, VORLIX_IS_LIBRARY_ENTRY(name))(__VA_ARGS__)

namespace vorlix {

class Reader {
public:
    virtual ~Reader() = default;

    // rf_init_com and rf_close_com: the reader's port (a second open starts
    // afresh); each answers a status code.
    virtual int open(int port, int32_t baud) = 0;
    virtual int close() = 0;

#define VORLIX_READER_MEMBER_(ord, name, params) VORLIX_READER_ENTRY(name, virtual int name params = 0;)
    VORLIX_NAMED_ENTRIES(VORLIX_READER_MEMBER_)
#undef VORLIX_READER_MEMBER_
};

} // namespace vorlix
