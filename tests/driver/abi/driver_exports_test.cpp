// libVorlix.so as the program's loader sees it: opened by its full path, its
// ordinal table holds exactly the ordinals the program binds, each with an
// entry point, and every named entry point is exported under its name too.
#include "platform/ordinal_table.h"
#include "vorlix.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

// The driver declares its table in its own interface and the loader reads it
// with its own declaration: the two must describe one layout.
static_assert(sizeof(VorlixOrdinalExport) == sizeof(OrdinalExport));
static_assert(offsetof(VorlixOrdinalExport, ordinal) == offsetof(OrdinalExport, ordinal));
static_assert(offsetof(VorlixOrdinalExport, entry) == offsetof(OrdinalExport, entry));
static_assert(std::string_view(VORLIX_ORDINAL_TABLE_SYMBOL) == ORDINAL_EXPORT_TABLE_SYMBOL);

// The ordinals the program binds: 1 to 82, 100, 101, 360 to 362, 380 to 383,
// 400 to 404, 410, 420, 421, 430 to 432, and the PC/SC choice's 500 and 501.
std::set<unsigned> boundOrdinals() {
    std::set<unsigned> ordinals;
    for (unsigned o = 1; o <= 82; ++o) ordinals.insert(o);
    for (unsigned o : {100u, 101u, 360u, 361u, 362u, 380u, 381u, 382u, 383u, 400u, 401u, 402u, 403u, 404u, 410u, 420u,
                       421u, 430u, 431u, 432u, 500u, 501u})
        ordinals.insert(o);
    return ordinals;
}

// The eight entry points m1sample links by name, with their ordinals.
const std::map<std::string, unsigned> kSampleImports = {
    {"rf_init_com", 4},           {"rf_request", 15}, {"rf_anticoll", 16}, {"rf_select", 17},
    {"rf_M1_authentication2", 21}, {"rf_M1_read", 22}, {"rf_M1_write", 23}, {"rf_halt", 18},
};

class DriverExports : public ::testing::Test {
protected:
    void SetUp() override {
        m_library = ::dlopen(VORLIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << ::dlerror();
        auto *table = static_cast<const OrdinalExport *>(::dlsym(m_library, ORDINAL_EXPORT_TABLE_SYMBOL));
        ASSERT_NE(table, nullptr) << "no " << ORDINAL_EXPORT_TABLE_SYMBOL;
        for (const OrdinalExport *e = table; e->ordinal != 0; ++e) {
            EXPECT_TRUE(m_table.emplace(e->ordinal, e->entry).second) << "ordinal " << e->ordinal << " twice";
            ASSERT_LT(m_table.size(), 1000u) << "the table has no end";
        }
    }
    void TearDown() override {
        if (m_library) ::dlclose(m_library);
    }

    void *m_library = nullptr;
    std::map<unsigned, void *> m_table;
};

TEST_F(DriverExports, TheTableHoldsEveryBoundOrdinalAndNoOther) {
    std::set<unsigned> inTable;
    for (const auto &[ordinal, entry] : m_table) {
        inTable.insert(ordinal);
        EXPECT_NE(entry, nullptr) << "ordinal " << ordinal;
    }
    EXPECT_EQ(inTable, boundOrdinals());
    EXPECT_EQ(inTable.size(), 104u);
}

TEST_F(DriverExports, EveryNamedEntryIsExportedByNameAsItsOrdinal) {
    std::set<unsigned> named;
#define CHECK_NAMED_(ord, name, params)                                                                    \
    named.insert(ord);                                                                                     \
    EXPECT_NE(::dlsym(m_library, #name), nullptr) << #name;                                                \
    EXPECT_EQ(::dlsym(m_library, #name), m_table[ord]) << #name << " is not ordinal " << ord;
    VORLIX_NAMED_ENTRIES(CHECK_NAMED_)
    VORLIX_OPTIONAL_ENTRIES(CHECK_NAMED_)
#undef CHECK_NAMED_
#define CHECK_RESERVED_(ord, required)                                                                     \
    EXPECT_FALSE(named.count(ord)) << ord;                                                                 \
    EXPECT_EQ(::dlsym(m_library, "vorlix_reserved_" #ord), m_table[ord]) << ord;
    VORLIX_RESERVED_ENTRIES(CHECK_RESERVED_)
#undef CHECK_RESERVED_
    for (const auto &[name, ordinal] : kSampleImports) {
        EXPECT_NE(::dlsym(m_library, name.c_str()), nullptr) << name;
        EXPECT_EQ(::dlsym(m_library, name.c_str()), m_table[ordinal]) << name;
    }
}

TEST_F(DriverExports, OnlyTheEntryPointsAndTheTableAreExported) {
    for (const char *internal : {"_ZN6vorlix13currentReaderEv", "_ZN6vorlix6desEcbENS_12DesDirectionEPKhiS2_iPh"})
        EXPECT_EQ(::dlsym(m_library, internal), nullptr) << internal;
}

TEST_F(DriverExports, ReservedOrdinalsAnswerAFailure) {
#define CALL_RESERVED_(ord, required)                                                                      \
    EXPECT_NE(reinterpret_cast<int(VORLIX_API *)(void)>(m_table[ord])(), 0) << ord;
    VORLIX_RESERVED_ENTRIES(CALL_RESERVED_)
#undef CALL_RESERVED_
}

TEST_F(DriverExports, AnEntryCalledThroughTheTableWorks) {
    uint32_t version = 0;
    auto libVer = reinterpret_cast<int(VORLIX_API *)(uint32_t *)>(m_table[1]);
    ASSERT_EQ(libVer(&version), 0);
    EXPECT_GT(version, 0u);
}

} // namespace
