// The panel table: which code has a panel, and the size variants.
#include "ui/main/PanelTable.h"
#include "ui/panels/iso14443a/CMifareProDlg.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CardTypes.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(PanelTable, CodesWithoutAPanelGetNone) {
    QWidget parent;
    for (int code : {-1, 26, 77, 254, 256}) {
        const PanelChoice choice = CreatePanelForCode(code, 1280, &parent);
        EXPECT_EQ(choice.panel, nullptr) << code;
    }
}

TEST(PanelTable, SizeVariantsAreChosenByScreenWidth) {
    struct Case {
        int width;
        int templateId;
        PanelPlacement placement;
    };
    // The CPU card panel's three templates: 139 for 640, 138 for 800, else 136.
    const Case cases[] = {{640, 139, PanelPlacement::TemplatePosition},
                          {800, 138, PanelPlacement::TemplatePosition},
                          {1024, 136, PanelPlacement::Centred},
                          {1280, 136, PanelPlacement::Centred},
                          {799, 136, PanelPlacement::Centred}};
    for (const Case &c : cases) {
        EXPECT_EQ(TemplateForScreen(c.width, 139, 138, 136), c.templateId) << c.width;
        EXPECT_EQ(PlacementForScreen(c.width), c.placement) << c.width;
    }
}
// The SAM panel's three templates: 142 for 640, 140 for 800, else 141;
// every size is centred.
TEST(PanelTable, SamTemplateFollowsTheScreenWidthAndIsAlwaysCentred) {
    const std::pair<int, int> cases[] = {{640, 142}, {800, 140}, {1024, 141}, {1280, 141}, {799, 141}};
    QWidget parent;
    for (const auto &[width, templateId] : cases) {
        const PanelChoice choice = CreatePanelForCode(Code(CardCode::Sam), width, &parent);
        ASSERT_NE(choice.panel, nullptr) << width;
        EXPECT_EQ(choice.panel->TemplateId(), templateId) << width;
        EXPECT_EQ(choice.placement, PanelPlacement::Centred) << width;
    }
}

TEST(PanelTable, EveryBuiltPanelIsFoundByItsCardCode) {
    struct Case {
        CardCode code;
        int templateId;
        PanelPlacement placement = PanelPlacement::Centred;
    };
    const Case cases[] = {{CardCode::UltraLight, 143}, {CardCode::MifareS50, 104}, {CardCode::MifareS70, 157},
                          {CardCode::Shc1102, 154},    {CardCode::Srf55v02p, 156}, {CardCode::Srf55v10p, 156},
                          {CardCode::TagIt, 146},      {CardCode::IcodeSli, 146},
                          {CardCode::Test, 158},       {CardCode::Settings, 135},  {CardCode::At24c01, 150},
                          {CardCode::At24c02, 150},    {CardCode::At24c04, 150},   {CardCode::At24c08, 150},
                          {CardCode::At24c16, 150},    {CardCode::At24c32, 150},   {CardCode::At24c64, 150},
                          {CardCode::At88sc1608, 151, PanelPlacement::FillView}, {CardCode::CpuCard, 148},
                          {CardCode::Sam, 141},
                          {CardCode::MifarePro, 136},  {CardCode::SmartCard, 136}, {CardCode::MifareDesfire, 136}};
    QWidget parent;
    for (const Case &c : cases) {
        const PanelChoice choice = CreatePanelForCode(Code(c.code), 1280, &parent);
        ASSERT_NE(choice.panel, nullptr) << Code(c.code);
        EXPECT_EQ(choice.panel->TemplateId(), c.templateId) << Code(c.code);
        EXPECT_EQ(choice.placement, c.placement) << Code(c.code);
    }
}

TEST(PanelTable, TheCpuCardPanelTakesTheTemplateAndPlaceOfTheScreenWidth) {
    struct Case {
        int width;
        int templateId;
        PanelPlacement placement;
    };
    const Case cases[] = {{640, 139, PanelPlacement::TemplatePosition},
                          {800, 138, PanelPlacement::TemplatePosition},
                          {1024, 136, PanelPlacement::Centred}};
    QWidget parent;
    for (CardCode code : {CardCode::MifarePro, CardCode::SmartCard, CardCode::MifareDesfire}) {
        for (const Case &c : cases) {
            const PanelChoice choice = CreatePanelForCode(Code(code), c.width, &parent);
            auto *panel = dynamic_cast<CMifareProDlg *>(choice.panel);
            ASSERT_NE(panel, nullptr) << Code(code);
            EXPECT_EQ(panel->CardCode(), Code(code));
            EXPECT_EQ(panel->TemplateId(), c.templateId) << Code(code) << " at " << c.width;
            EXPECT_EQ(choice.placement, c.placement) << Code(code) << " at " << c.width;
            delete panel;
        }
    }
}

} // namespace
