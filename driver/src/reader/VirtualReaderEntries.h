// The virtual reader as the C entry points reach it: each entry hands its
// arguments to the functions of its interface or of its card family, and
// every entry that reaches the reader or a card is one command of the bench
// (VirtualReader::command): it starts from the bench as it is then, and what
// it changed is written when it ends, in one transaction.
#pragma once

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/air/SmartCardFunctions.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/air/VicinityFunctions.h"
#include "driver/src/cards/at24/At24Functions.h"
#include "driver/src/cards/at88rf020/At88rf020Functions.h"
#include "driver/src/cards/at88sc1608/At1608Functions.h"
#include "driver/src/cards/shc1102/Shc1102Functions.h"
#include "driver/src/cards/shortrange/ShortRangeFunctions.h"
#include "driver/src/cards/trh1064/Trh1064Functions.h"
#include "driver/src/reader/Reader.h"
#include "driver/src/reader/VirtualReader.h"

namespace vorlix {

class VirtualReaderEntries final : public Reader {
public:
    explicit VirtualReaderEntries(
        VirtualReader::Locator locate, VirtualReader::HostClock now = [] { return std::time(nullptr); });

    int open(int port, int32_t baud) override;
    int close() override;

#define VORLIX_VIRTUAL_READER_MEMBER_(ord, name, params) VORLIX_READER_ENTRY(name, int name params override;)
    VORLIX_NAMED_ENTRIES(VORLIX_VIRTUAL_READER_MEMBER_)
#undef VORLIX_VIRTUAL_READER_MEMBER_

private:
    template <class Call> int entry(Call call) { return code(m_reader.command(call)); }

    VirtualReader m_reader;
    TypeAFunctions m_typeA{m_reader};
    TypeBFunctions m_typeB{m_reader};
    VicinityFunctions m_vicinity{m_reader};
    SlotFunctions m_slots{m_reader};
    SmartCardFunctions m_smartCards{m_reader};
    Shc1102Functions m_shc1102{m_reader};
    At88rf020Functions m_at88rf020{m_reader};
    Trh1064Functions m_trh1064{m_reader};
    ShortRangeFunctions m_shortRange{m_reader};
    At24Functions m_at24{m_reader};
    At1608Functions m_at1608{m_reader};
};

} // namespace vorlix
