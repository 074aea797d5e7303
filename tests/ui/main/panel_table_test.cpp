// The card catalog: which code has a panel, the size variants, and rows that
// never name a code or a command twice.
#include "ui/main/CardCatalog.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CardTypes.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <set>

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
                          {CardCode::TagIt, 146},      {CardCode::IcodeSli, 146},  {CardCode::At88rf020, 133},
                          {CardCode::Trh1064, 159},
                          {CardCode::Sr176, 144},      {CardCode::Srix4k, 145, PanelPlacement::FillView},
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

// The panels with a template per screen width: 640, 800, and the others.
// The CPU card and AT88RF020 panels take the template's place on the small
// screens; the SAM panel is always centred.
TEST(PanelTable, PanelsWithSizeVariantsTakeTheTemplateAndPlaceOfTheScreenWidth) {
    struct Case {
        CardCode code;
        int width;
        int templateId;
        PanelPlacement placement;
    };
    constexpr PanelPlacement kAtTemplate = PanelPlacement::TemplatePosition, kCentred = PanelPlacement::Centred;
    const Case cases[] = {
        {CardCode::MifarePro, 640, 139, kAtTemplate},     {CardCode::MifarePro, 800, 138, kAtTemplate},
        {CardCode::MifarePro, 1024, 136, kCentred},       {CardCode::SmartCard, 640, 139, kAtTemplate},
        {CardCode::SmartCard, 800, 138, kAtTemplate},     {CardCode::SmartCard, 1024, 136, kCentred},
        {CardCode::MifareDesfire, 640, 139, kAtTemplate}, {CardCode::MifareDesfire, 800, 138, kAtTemplate},
        {CardCode::MifareDesfire, 1024, 136, kCentred},   {CardCode::Sam, 640, 142, kCentred},
        {CardCode::Sam, 800, 140, kCentred},              {CardCode::Sam, 799, 141, kCentred},
        {CardCode::Sam, 1280, 141, kCentred},             {CardCode::At88rf020, 640, 134, kAtTemplate},
        {CardCode::At88rf020, 800, 132, kAtTemplate},     {CardCode::At88rf020, 1024, 133, kCentred},
        {CardCode::At88rf020, 1920, 133, kCentred}};
    QWidget parent;
    for (const Case &c : cases) {
        const PanelChoice choice = CreatePanelForCode(Code(c.code), c.width, &parent);
        ASSERT_NE(choice.panel, nullptr) << Code(c.code);
        EXPECT_EQ(choice.panel->TemplateId(), c.templateId) << Code(c.code) << " at " << c.width;
        EXPECT_EQ(choice.placement, c.placement) << Code(c.code) << " at " << c.width;
        // One class serves the three CPU card codes: it keeps the code it was made for.
        if (auto *pro = dynamic_cast<CMifareProDlg *>(choice.panel)) {
            EXPECT_EQ(pro->CardCode(), Code(c.code));
        }
        delete choice.panel;
    }
}

} // namespace

namespace {

// Each row is the one place of its code: no code or menu command twice, a
// maker on every row, and every row's maker makes a panel.
TEST(CardCatalog, EveryRowHasItsOwnCodeAndCommandAndMakesAPanel) {
    std::set<int> codes;
    std::set<int> commands;
    QWidget parent;
    for (const CardType &row : TolvaneCards()) {
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        if (row.command) {
            EXPECT_TRUE(commands.insert(row.command).second) << row.code;
        }
        ASSERT_NE(row.make, nullptr) << row.code;
        const PanelChoice choice = row.make({row.code, 1280, &parent});
        EXPECT_NE(choice.panel, nullptr) << row.code;
        delete choice.panel;
    }
}

} // namespace
