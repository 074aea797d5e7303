// A card taken off the reader is gone, and one laid on waits for its
// activation, on every air interface, through the C entry points: a card
// is activated and changed, vorlix-bench takes it off (or places it
// elsewhere), and the next command to it fails with "no card" (4) and
// changes nothing on the bench; laid back, it answers only once it is
// activated again. A label of ISO/IEC 15693 is ready as soon as the field
// powers it, and then answers any request addressed with its UID.
#include "LibraryBench.h"
#include "driver/tool/BenchTool.h"
#include "vorlix.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

constexpr int kNoCard = 4;

// One card, where it lies, how a program activates it, and a command that
// changes it (or, for the SAM, one that needs it).
struct Case {
    const char *card;
    const char *place;
    std::function<int()> activate;
    std::function<int()> command;
    bool readyOncePowered = false;
};

unsigned char g_uid[8]; // the label's UID, as the inventory gave it

int fieldOn(unsigned char protocol) { return rf_antenna_sta(0, 0) || rf_init_type(0, protocol) || rf_antenna_sta(0, 1); }

int inventory() {
    unsigned char records[256] = {}, length = 0;
    if (int s = fieldOn('1') || ISO15693_Inventorys(0, records, &length)) return s;
    if (length != 9) return -1;
    std::copy(records + 1, records + 9, g_uid);
    return 0;
}

const Case kCases[] = {
    {"demo-1k", "field",
     [] {
         const unsigned char key[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         unsigned short atq = 0;
         unsigned char snr[16] = {}, length = 0, sak = 0;
         return fieldOn('A') || rf_request(0, 0x52, &atq) || rf_anticoll(0, 4, snr, &length) ||
                rf_select(0, snr, 4, &sak) || rf_M1_authentication2(0, 0x60, 4, key);
     },
     [] {
         static unsigned char data[16] = {};
         ++data[0];
         return rf_M1_write(0, 4, data);
     }},
    {"demo-sli", "field", inventory,
     [] {
         static unsigned char block[4] = {};
         ++block[0];
         return ISO15693_Write(0, 2, g_uid, 3, block);
     },
     true},
    {"demo-srf02", "field", inventory,
     [] {
         static unsigned char page[8] = {};
         ++page[0];
         unsigned char back[16] = {}, length = 8;
         return Srf55vp_Write_Reread(0, g_uid, 5, page, back, &length);
     },
     true},
    {"demo-at88rf020", "field",
     [] {
         const unsigned char password[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         unsigned char answer[256] = {}, length = 0;
         return fieldOn('r') || rf_atqb(0, 0, answer, &length) || rf_at020_check(0, password);
     },
     [] {
         static unsigned char page[8] = {};
         ++page[0];
         return rf_at020_write(0, 9, page);
     }},
    {"demo-24c02", "contact", [] { return OpenCard(0); },
     [] {
         static unsigned char data[4] = {};
         ++data[0];
         return AT24_write(0, 0x10, 4, data);
     }},
    {"demo-sam", "sam",
     [] {
         unsigned char atr[256] = {}, length = 0;
         return rf_init_sam(0, 0) || rf_sam_rst(0, atr, &length);
     },
     [] {
         const unsigned char getChallenge[] = {0x00, 0x84, 0x00, 0x00, 0x08};
         unsigned char answer[256] = {}, length = 0;
         return rf_sam_cos(0, getChallenge, sizeof getChallenge, answer, &length);
     }},
};

class DriverCardLeaves : public testing_support::LibraryBenchTest {
protected:
    int benchTool(std::vector<std::string> args) {
        std::ostringstream out, err;
        return vorlix::BenchTool(bench(), out, err).run(args);
    }
    // The card's row as dump-bench writes it.
    std::string cardOnBench(const std::string &name) {
        for (const nlohmann::json &card : benchJson()["cards"])
            if (card["name"] == name) return card.dump();
        return "none";
    }
};

TEST_F(DriverCardLeaves, TheNextCommandAfterTheCardLeftFindsNoCardAndChangesNothing) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.card);
        ASSERT_EQ(rf_init_com(0, 14400), 0);
        ASSERT_EQ(benchTool({"place", c.card, c.place}), 0);
        ASSERT_EQ(c.activate(), 0);
        ASSERT_EQ(c.command(), 0) << "the card answers while it lies there";
        ASSERT_EQ(benchTool({"remove", c.card}), 0);
        std::string before = cardOnBench(c.card);
        EXPECT_EQ(c.command(), kNoCard) << "taken off the reader";
        EXPECT_EQ(cardOnBench(c.card), before) << "the card on the shelf is untouched";

        ASSERT_EQ(benchTool({"place", c.card, c.place}), 0);
        if (!c.readyOncePowered) {
            EXPECT_EQ(c.command(), kNoCard) << "laid back: it waits for its activation";
            EXPECT_EQ(cardOnBench(c.card), before);
        } else {
            EXPECT_EQ(c.command(), 0) << "laid back in the field: ready, addressed by its UID";
        }
        ASSERT_EQ(c.activate(), 0);
        EXPECT_EQ(c.command(), 0) << "activated again";
        ASSERT_EQ(benchTool({"remove", c.card}), 0);
        ASSERT_EQ(rf_close_com(), 0);
    }
}

TEST_F(DriverCardLeaves, ACardPlacedElsewhereIsGoneFromWhereItLay) {
    ASSERT_EQ(rf_init_com(0, 14400), 0);
    ASSERT_EQ(benchTool({"place", "demo-cpu", "contact"}), 0);
    unsigned char atr[256] = {}, length = 0;
    ASSERT_EQ(smartcard_rst(0, atr, &length), 0);
    const unsigned char selectMf[] = {0x00, 0xA4, 0x00, 0x00, 0x02, 0x3F, 0x00};
    unsigned char answer[256] = {};
    ASSERT_EQ(smartcard_cos(0, selectMf, sizeof selectMf, answer, &length), 0);
    ASSERT_EQ(benchTool({"place", "demo-cpu", "sam"}), 0);
    EXPECT_EQ(smartcard_cos(0, selectMf, sizeof selectMf, answer, &length), kNoCard) << "the contact slot is empty";
    EXPECT_EQ(rf_sam_cos(0, selectMf, sizeof selectMf, answer, &length), kNoCard) << "not reset in its new slot yet";
    ASSERT_EQ(rf_sam_rst(0, atr, &length), 0);
    EXPECT_EQ(rf_sam_cos(0, selectMf, sizeof selectMf, answer, &length), 0);
}

} // namespace
