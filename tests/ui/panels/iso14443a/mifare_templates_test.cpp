// Templates 104, 157 and 143: every control of the panels' tables with its
// id, kind and byte limit; nothing overlapping and nothing outside the
// panel; each window's controls inside its frame; radio groups per window.
#include "QStringPrinter.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "resources/templates/DialogTemplate.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks dialog templates 104, 157 and 143 against expected control lists built from the panels'
// id headers. Each addressed id must appear once, with its kind and, where one is given, its byte
// limit. Every control must lie inside the panel, and every control except group boxes must stay
// clear of all others. Each sector window's controls must lie within its frame, and key radios of
// different windows must switch independently. Many and Add build the lists from shared purse and
// window helpers, so the 1K and 4K panels differ only in their window ids and their idle, halt and
// hex-label ids. TemplateCase pairs each template getter with its list builder for the
// parameterised suite.
struct Expected {
    int id;
    CtlKind kind;
    int limit; // -1: any
};

// Every id gets the same kind and limit; the default -1 skips the limit check in the test below.
std::vector<Expected> Many(const std::vector<int> &ids, CtlKind kind, int limit = -1) {
    std::vector<Expected> out;
    for (int id : ids) out.push_back({id, kind, limit});
    return out;
}

void Add(std::vector<Expected> &to, const std::vector<Expected> &more) { to.insert(to.end(), more.begin(), more.end()); }

using ids::mifare_classic::SectorWindowIds;
using namespace ids::mifare_classic;

// The same shape applies to every window whatever its number of rows: 16-byte data rows, 6-byte
// keys and 4-byte access bits, which together make up one 16-byte trailer.
std::vector<Expected> WindowControls(const SectorWindowIds &w) {
    std::vector<Expected> out;
    Add(out, Many({w.group}, CtlKind::GroupBox));
    Add(out, Many({w.sectorList, w.blockList}, CtlKind::ComboList));
    Add(out, Many(w.dataRows, CtlKind::HexEdit, 16));
    Add(out, Many({w.trailerKeyA, w.trailerKeyB, w.key}, CtlKind::HexEdit, 6));
    Add(out, Many({w.trailerAccessBits}, CtlKind::HexEdit, 4));
    Add(out, Many({w.radioKeyA, w.radioKeyB}, CtlKind::Radio));
    Add(out, Many({w.read, w.write, w.access}, CtlKind::Button));
    Add(out, Many({w.sectorLabel, w.blockLabel, w.keyLabel}, CtlKind::Static));
    return out;
}

// Idle, halt and hex-label ids are passed in because each panel's namespace supplies its own; the
// serial field's limit is not checked.
std::vector<Expected> PurseControls(int idle, int halt, int hexLabel) {
    std::vector<Expected> out;
    Add(out, Many({kSerial}, CtlKind::HexEdit));
    Add(out, Many({kRequest, idle, halt, kInitialize, kIncrement, kDecrement, kBalance, kLoadKeys, kFindKeys},
                  CtlKind::Button));
    Add(out, Many({kPurseGroup}, CtlKind::GroupBox));
    Add(out, Many({kPurseSector, kPurseBlock}, CtlKind::ComboList));
    Add(out, Many({kPurseKeyA, kPurseKeyB}, CtlKind::Radio));
    Add(out, Many({kPurseKey}, CtlKind::HexEdit, 6));
    Add(out, Many({kValueDec}, CtlKind::DecimalEdit, 11));
    Add(out, Many({kValueHex}, CtlKind::HexEdit, 4));
    Add(out, Many({kPurseSectorLabel, kPurseBlockLabel, kPurseKeyLabel, kValueDecLabel, hexLabel}, CtlKind::Static));
    return out;
}

const auto &kS50Windows = ids::mifare_s50::kWindows;
// Small window first, then large, matching kSmallWindow and kLargeWindow.
const SectorWindowIds kS70Windows[] = {ids::mifare_s70::kSmallWindow, ids::mifare_s70::kLargeWindow};

std::vector<Expected> S50Controls() {
    using namespace ids::mifare_s50;
    std::vector<Expected> out = PurseControls(kRequestIdle, kHalt, kValueHexLabel);
    for (const SectorWindowIds &w : kS50Windows) Add(out, WindowControls(w));
    return out;
}

std::vector<Expected> S70Controls() {
    using namespace ids::mifare_s70;
    std::vector<Expected> out = PurseControls(kRequestIdle, kHalt, kValueHexLabel);
    for (const SectorWindowIds &w : kS70Windows) Add(out, WindowControls(w));
    return out;
}

std::vector<Expected> UltraLightControls() {
    namespace ul = ids::ultralight;
    std::vector<Expected> out;
    Add(out, Many({ul::kSerial}, CtlKind::HexEdit));
    Add(out, Many({ul::kRequestAll, ul::kRequestIdle, ul::kHalt, ul::kReadCard, ul::kWritePage}, CtlKind::Button));
    Add(out, Many({ul::kPageList}, CtlKind::ComboList));
    std::vector<int> wholePages{ul::kPage0, ul::kPage1};
    // Pages 0, 1 and 3..15 are whole 4-byte fields; page 2 is split into two 2-byte halves below.
    for (int page = 3; page < 16; ++page) wholePages.push_back(ul::PageField(page));
    Add(out, Many(wholePages, CtlKind::HexEdit, 4));
    Add(out, Many({ul::kPage2Low, ul::kPage2High}, CtlKind::HexEdit, 2));
    Add(out, Many({ul::kSerialLabel, ul::kPageLabel}, CtlKind::Static));
    std::vector<int> pageLabels;
    for (int page = 0; page < 16; ++page) pageLabels.push_back(ul::PageLabel(page));
    Add(out, Many(pageLabels, CtlKind::Static));
    return out;
}

struct TemplateCase {
    const DialogTemplate &(*get)();
    std::vector<Expected> (*expected)();
};

class MifareTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    const DialogTemplate &Tpl() const { return GetParam().get(); }
};

TEST_P(MifareTemplateTest, HoldsEveryControlWithItsKindAndLimitOnce) {
    std::map<int, const CtlSpec *> byId;
    for (const CtlSpec &c : Tpl().controls) {
        // IDC_STATIC is skipped because any number of unaddressed labels may share it; every other
        // id must be unique.
        if (c.id == IDC_STATIC) continue;
        EXPECT_TRUE(byId.emplace(c.id, &c).second) << "id " << c.id << " twice";
    }
    const std::vector<Expected> expected = GetParam().expected();
    for (const Expected &e : expected) {
        auto it = byId.find(e.id);
        ASSERT_NE(it, byId.end()) << "id " << e.id << " missing";
        EXPECT_EQ(it->second->kind, e.kind) << "id " << e.id;
        if (e.limit >= 0) {
            EXPECT_EQ(it->second->limit, e.limit) << "id " << e.id;
        }
    }
    // Equal counts mean the template holds no addressed control beyond the expected list.
    EXPECT_EQ(byId.size(), expected.size()) << "every addressed control is one of the table's";
}

// Group boxes hold other controls; everything else must stand apart and inside the panel.
TEST_P(MifareTemplateTest, ControlsNeitherOverlapNorLeaveThePanel) {
    const DialogTemplate &t = Tpl();
    const QRect panel(0, 0, t.w, t.h);
    std::vector<const CtlSpec *> solid;
    for (const CtlSpec &c : t.controls) {
        const QRect r(c.x, c.y, c.w, c.h);
        EXPECT_TRUE(panel.contains(r)) << "control " << c.id << " \"" << c.text << "\" leaves the panel";
        // Group boxes are still checked against the panel, but they are left out of the overlap
        // pairs because they enclose other controls.
        if (c.kind != CtlKind::GroupBox) solid.push_back(&c);
    }
    // Every pair is compared once; j starts after i.
    for (size_t i = 0; i < solid.size(); ++i)
        for (size_t j = i + 1; j < solid.size(); ++j) {
            const CtlSpec &a = *solid[i], &b = *solid[j];
            EXPECT_FALSE(QRect(a.x, a.y, a.w, a.h).intersects(QRect(b.x, b.y, b.w, b.h)))
                << a.id << " \"" << a.text << "\" overlaps " << b.id << " \"" << b.text << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Templates, MifareTemplateTest,
                         ::testing::Values(TemplateCase{&Template104, &S50Controls}, TemplateCase{&Template157, &S70Controls},
                                           TemplateCase{&Template143, &UltraLightControls}));

// Each window's controls lie inside its frame, below the caption on its top edge.
TEST(MifareTemplateLayoutTest, WindowControlsLieInsideTheirFrames) {
    auto check = [](int templateId, const SectorWindowIds &w) {
        // Any id other than the 1K template's selects template 157.
        const DialogTemplate &t = templateId == ids::mifare_s50::kTemplate ? Template104() : Template157();
        std::map<int, QRect> rect;
        for (const CtlSpec &c : t.controls) rect[c.id] = QRect(c.x, c.y, c.w, c.h);
        // Shrinks the frame by 1 on the left, right and bottom and by 6 at the top, clearing the
        // caption; for example, a frame at (10,20) of size 100x50 becomes (11,26) of size 98x43.
        const QRect frame = rect.at(w.group).adjusted(1, 6, -1, -1);
        // Labels and the access button are not required to lie inside the frame.
        std::vector<int> ids{w.sectorList, w.blockList, w.trailerKeyA, w.trailerAccessBits, w.trailerKeyB,
                             w.radioKeyA,  w.radioKeyB, w.key,         w.read,              w.write};
        ids.insert(ids.end(), w.dataRows.begin(), w.dataRows.end());
        for (int id : ids) EXPECT_TRUE(frame.contains(rect.at(id))) << templateId << ": " << id << " outside " << w.group;
    };
    for (const SectorWindowIds &w : kS50Windows) check(ids::mifare_s50::kTemplate, w);
    for (const SectorWindowIds &w : kS70Windows) check(ids::mifare_s70::kTemplate, w);
}

// Key A / key B of one window must not switch the radios of another.
TEST(MifareTemplateLayoutTest, EachKeyRadioPairIsAGroupOfItsOwn) {
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    // Switching window 0 and the purse to key B must leave the radios of windows 1 and 2 on key A.
    dlg.Click(kS50Windows[0].radioKeyB);
    dlg.Click(kPurseKeyB);
    EXPECT_TRUE(dlg.IsChecked(kS50Windows[0].radioKeyB));
    EXPECT_FALSE(dlg.IsChecked(kS50Windows[0].radioKeyA));
    EXPECT_TRUE(dlg.IsChecked(kPurseKeyB));
    EXPECT_FALSE(dlg.IsChecked(kPurseKeyA));
    for (int radio : {kS50Windows[1].radioKeyA, kS50Windows[2].radioKeyA}) EXPECT_TRUE(dlg.IsChecked(radio)) << radio;
}

} // namespace
