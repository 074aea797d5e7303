// The panel table: which code has a panel, and the size variants.
#include "ui/main/PanelTable.h"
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
TEST(PanelTable, EveryBuiltPanelIsFoundByItsCardCode) {
    struct Case {
        CardCode code;
        int templateId;
        PanelPlacement placement = PanelPlacement::Centred;
    };
    const Case cases[] = {{CardCode::UltraLight, 143}, {CardCode::MifareS50, 104}, {CardCode::MifareS70, 157},
                          {CardCode::Shc1102, 154},    {CardCode::Srf55v02p, 156}, {CardCode::Srf55v10p, 156},
                          {CardCode::TagIt, 146},      {CardCode::IcodeSli, 146},
                          {CardCode::Sr176, 144},      {CardCode::Srix4k, 145, PanelPlacement::FillView},
                          {CardCode::Test, 158},       {CardCode::Settings, 135},  {CardCode::At24c01, 150},
                          {CardCode::At24c02, 150},    {CardCode::At24c04, 150},   {CardCode::At24c08, 150},
                          {CardCode::At24c16, 150},    {CardCode::At24c32, 150},   {CardCode::At24c64, 150},
                          {CardCode::At88sc1608, 151, PanelPlacement::FillView}};
    QWidget parent;
    for (const Case &c : cases) {
        const PanelChoice choice = CreatePanelForCode(Code(c.code), 1280, &parent);
        ASSERT_NE(choice.panel, nullptr) << Code(c.code);
        EXPECT_EQ(choice.panel->TemplateId(), c.templateId) << Code(c.code);
        EXPECT_EQ(choice.placement, c.placement) << Code(c.code);
    }
}

} // namespace
