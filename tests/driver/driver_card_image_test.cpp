// vorlix-bench import and export: cards made from card images written by
// hand, every memory card of the demo set exported in each format its kind
// has and made again from the file, and what the commands refuse.
#include "DriverTestSupport.h"

#include "cardfiles/ImageFormats.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/CardImages.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/common/Hex.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <sys/stat.h>

namespace {

using namespace vorlix;
using nlohmann::json;

class DriverCardImage : public ::testing::Test {
protected:
    std::filesystem::path path() const { return m_folder / "bench.db"; }
    std::string file(const std::string &name) const { return (m_folder / name).string(); }
    int run(std::vector<std::string> args) {
        m_out.str("");
        m_err.str("");
        return BenchTool(path(), m_out, m_err).run(args);
    }
    Bench bench() {
        std::string error;
        std::optional<Bench> b = BenchStore(path()).load(error);
        EXPECT_TRUE(b) << error;
        return b.value_or(Bench{});
    }
    std::vector<uint8_t> block(const CardRecord &card, size_t b) {
        return {card.memory.begin() + static_cast<long>(b * 16), card.memory.begin() + static_cast<long>(b * 16 + 16)};
    }

    driver_test::TempFolder m_folder;
    std::ostringstream m_out, m_err;
};

// Sector 0 and sector 15 of a 1K card, sector 15's key B not known.
const char kSectors[] = "+Sector: 0\n"
                        "A1B2C3D4DE0804006263646566676869\n"
                        "000102030405060708090A0B0C0D0E0F\n"
                        "00000000000000000000000000000000\n"
                        "A0A1A2A3A4A5787788AAB0B1B2B3B4B5\n"
                        "+Sector: 15\n"
                        "11111111111111111111111111111111\n"
                        "00000000000000000000000000000000\n"
                        "00000000000000000000000000000000\n"
                        "D3F7D3F7D3F7FF078069------------\n";

TEST_F(DriverCardImage, ACardFromSectorTextWrittenByHand) {
    driver_test::writeText(file("read.mct"), kSectors);
    ASSERT_EQ(run({"import", file("read.mct"), "--name", "canteen", "field"}), BenchTool::kDone) << m_err.str();
    EXPECT_NE(m_out.str().find("Made canteen, a mifare-1k card with UID A1B2C3D4"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("bytes the image does not know are those of a blank card"), std::string::npos);
    Bench after = bench();
    const CardRecord *card = after.cardNamed("canteen");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->type, kMifare1K);
    EXPECT_EQ(card->place, Place::Field);
    EXPECT_EQ(card->uid, driver_test::hex("A1B2C3D4"));
    EXPECT_EQ(block(*card, 1), driver_test::hex("000102030405060708090A0B0C0D0E0F"));
    EXPECT_EQ(block(*card, 3), driver_test::hex("A0A1A2A3A4A5787788AAB0B1B2B3B4B5"));
    EXPECT_EQ(block(*card, 60), driver_test::hex("11111111111111111111111111111111"));
    // What the file does not hold is a blank card's: the transport trailer.
    EXPECT_EQ(block(*card, 7), driver_test::hex("FFFFFFFFFFFFFF078069FFFFFFFFFFFF"));
    EXPECT_EQ(block(*card, 63), driver_test::hex("D3F7D3F7D3F7FF078069FFFFFFFFFFFF"));

    ASSERT_EQ(run({"export", "canteen", file("again.mct")}), BenchTool::kDone) << m_err.str();
    std::string again = driver_test::fileText(file("again.mct"));
    std::string sector0(kSectors, std::string(kSectors).find("+Sector: 15"));
    EXPECT_EQ(again.substr(0, sector0.size()), sector0);
    EXPECT_NE(again.find("+Sector: 15\n11111111111111111111111111111111\n"), std::string::npos);
}

TEST_F(DriverCardImage, ALabelFromJsonWrittenByHand) {
    driver_test::writeText(file("label.json"), R"({
      "FileType": "iso15693",
      "Card": {"UID": "E004010012345678", "DSFID": "3C", "AFI": "07", "AFILocked": true, "BlockSize": 4, "BlockCount": 28},
      "blocks": {"0": "00112233", "27": "DDCCBBAA"},
      "LockedBlocks": [0, 27]
    })");
    ASSERT_EQ(run({"import", file("label.json"), "--name", "label"}), BenchTool::kDone) << m_err.str();
    Bench after = bench();
    ASSERT_TRUE(after.cardNamed("label"));
    EXPECT_EQ(after.cardNamed("label")->type.name(), "icode-sli"); // 28 blocks of 4 bytes
    ASSERT_EQ(run({"export", "E004010012345678", file("out.json")}), BenchTool::kDone) << m_err.str();
    json out = json::parse(driver_test::fileText(file("out.json")));
    EXPECT_EQ(out["Card"]["UID"], "E004010012345678");
    EXPECT_EQ(out["Card"]["DSFID"], "3C");
    EXPECT_EQ(out["Card"]["AFI"], "07");
    EXPECT_EQ(out["Card"]["AFILocked"], true);
    EXPECT_EQ(out["Card"]["DSFIDLocked"], false);
    EXPECT_EQ(out["blocks"]["0"], "00112233");
    EXPECT_EQ(out["blocks"]["27"], "DDCCBBAA");
    EXPECT_EQ(out["LockedBlocks"], json::array({0, 27}));
}

TEST_F(DriverCardImage, EveryMemoryCardComesBackFromEachOfItsFormats) {
    const std::pair<const char *, cardfiles::ImageFormat> formats[] = {{"bin", cardfiles::ImageFormat::Raw},
                                                                       {"eml", cardfiles::ImageFormat::Eml},
                                                                       {"mct", cardfiles::ImageFormat::Mct},
                                                                       {"json", cardfiles::ImageFormat::Json}};
    const Bench demo = demoBench();
    int n = 0;
    for (const CardRecord &original : demo.cards) {
        std::optional<cardfiles::CardKind> kind = imageKindOf(original.type);
        if (!kind) continue;
        for (const auto &[ext, format] : formats) {
            if (!cardfiles::formatHolds(format, *kind)) continue;
            SCOPED_TRACE(original.name + "." + ext);
            std::string name = file("card" + std::to_string(++n) + "." + ext);
            std::vector<uint8_t> exportedUid = bench().cardNamed(original.name)->uid;
            ASSERT_EQ(run({"export", original.name, name}), BenchTool::kDone) << m_err.str();
            // The card leaves the bench, and comes back from its image.
            ASSERT_EQ(BenchStore(path()).update([&](Bench &b) {
                std::erase_if(b.cards, [&](const CardRecord &c) { return c.name == original.name; });
                return std::string();
            }), "");
            std::vector<std::string> args = {"import", name, "--name", original.name};
            // A raw image does not say which card it is.
            if (format == cardfiles::ImageFormat::Raw) args.insert(args.end(), {"--type", std::string(original.type.name())});
            ASSERT_EQ(run(args), BenchTool::kDone) << m_err.str();
            Bench after = bench();
            const CardRecord *card = after.cardNamed(original.name);
            ASSERT_TRUE(card);
            EXPECT_EQ(card->type, original.type);
            EXPECT_EQ(card->memory, original.memory);
            // A raw image of a memory card holds no UID, nor does the SRIX4K's.
            bool uidInImage = *kind != cardfiles::CardKind::Raw &&
                              !(*kind == cardfiles::CardKind::Srix4k && format == cardfiles::ImageFormat::Raw);
            if (uidInImage) {
                EXPECT_EQ(card->uid, exportedUid);
            }
        }
    }
}

TEST_F(DriverCardImage, WhatImportAndExportRefuse) {
    driver_test::writeText(file("c02.bin"), std::string(256, '\x5A'));
    driver_test::writeText(file("taken.json"), "{}");
    ::mkfifo(file("fifo.bin").c_str(), 0600);
    const size_t cards = bench().cards.size();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *says;
    };
    const Case cases[] = {
        {{"import", file("c02.bin")}, BenchTool::kBenchFailed, "name the type (--type TYPE)"},
        {{"import", file("c02.bin"), "--type", "at24c04"}, BenchTool::kBenchFailed,
         "the image holds 256 bytes; a at24c04 card's memory is 512 bytes"},
        {{"import", file("c02.bin"), "--type", "desfire"}, BenchTool::kUsage, "desfire is no memory card"},
        {{"import", file("c02.bin"), "--type", "at24c02", "field"}, BenchTool::kUsage, "is a contact card"},
        {{"import", file("c02.bin"), "--type", "at24c02", "--name", "demo-1k"}, BenchTool::kUsage,
         "a card named demo-1k lies on the bench already"},
        {{"import", file("c02.bin"), "--type", "at24c02", "--name", "a b"}, BenchTool::kUsage, "a card's name is"},
        {{"import", file("fifo.bin"), "--type", "at24c02"}, BenchTool::kBenchFailed, "is not a regular file"},
        {{"import", file("missing.bin"), "--type", "at24c02"}, BenchTool::kBenchFailed, "cannot read"},
        {{"export", "demo-4k", file("taken.json")}, BenchTool::kBenchFailed, "exists already: name a new file"},
        {{"export", "demo-4k", file("card.txt")}, BenchTool::kUsage, "which says the format"},
        {{"export", "demo-ul", file("ul.eml")}, BenchTool::kUsage, "holds no image of a ultralight card"},
        {{"export", "demo-desfire", file("d.bin")}, BenchTool::kUsage, "no image holds its memory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE(m_err.str().find(c.says), std::string::npos) << m_err.str();
    }
    EXPECT_EQ(bench().cards.size(), cards); // nothing made
    EXPECT_EQ(driver_test::fileText(file("taken.json")), "{}");
    EXPECT_FALSE(std::filesystem::exists(file("card.txt")));
}

} // namespace
