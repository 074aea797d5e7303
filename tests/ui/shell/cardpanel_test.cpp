// The panel base: controls built from a template, found by id, events routed
// by id, captions, radio groups, group frames and background.
#include "ui/shell/CCardPanel.h"
#include "support/TestContext.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CGroupFrame.h"
#include "ui/shell/ShellContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

const DialogTemplate kTemplate{
    9001,
    200,
    120,
    {
        {1110, CtlKind::GroupBox, 5, 5, 190, 110, "钱包功能"},
        {1010, CtlKind::Button, 10, 20, 50, 14, "寻卡"},
        {1011, CtlKind::Button, 70, 20, 50, 14, "off", kDisabled},
        {1051, CtlKind::Radio, 10, 40, 40, 10, "A"},
        {1052, CtlKind::Radio, 50, 40, 40, 10, "B"},
        {1064, CtlKind::Radio, 10, 55, 40, 10, "A2", kGroup},
        {1065, CtlKind::Radio, 50, 55, 40, 10, "B2"},
        {1053, CtlKind::HexEdit, 10, 70, 80, 12, "", kNone, 6},
        {1054, CtlKind::DecimalEdit, 100, 70, 60, 12, "", kNone, 11},
        {1050, CtlKind::ComboList, 10, 90, 40, 60, ""},
        {1200, CtlKind::CheckBox, 100, 90, 60, 10, "beep"},
        {IDC_STATIC, CtlKind::Static, 100, 20, 40, 10, "label"},
    }};

class ProbePanel : public CCardPanel {
public:
    ProbePanel() : CCardPanel(&kTemplate) {}
    std::vector<int> commands, selections, edits;
    bool initialised = false;

protected:
    void OnInitDialog() override { initialised = true; }
    void OnCommand(int id) override { commands.push_back(id); }
    void OnSelChange(int id) override { selections.push_back(id); }
    void OnEditChange(int id) override { edits.push_back(id); }
};

TEST(CardPanelTest, BuildsEveryAddressedControlWithItsKindAndLimit) {
    ProbePanel panel;
    ASSERT_TRUE(panel.Create(testing_support::TestContext()));
    EXPECT_TRUE(panel.initialised);
    EXPECT_NE(panel.Item<QPushButton>(1010), nullptr);
    EXPECT_NE(panel.Item<QRadioButton>(1051), nullptr);
    EXPECT_NE(panel.Item<QCheckBox>(1200), nullptr);
    EXPECT_NE(panel.Combo(1050), nullptr);
    ASSERT_NE(panel.Hex(1053), nullptr);
    EXPECT_EQ(panel.Hex(1053)->GetByteLimit(), 6);
    EXPECT_EQ(panel.Item<QLineEdit>(1054)->maxLength(), 11);
    EXPECT_EQ(panel.GetDlgItem(4242), nullptr);
    EXPECT_EQ(panel.size(), DluToPixels(0, 0, 200, 120).size());
    EXPECT_EQ(panel.GetDlgItem(1010)->geometry(), DluToPixels(10, 20, 50, 14));
}

TEST(CardPanelTest, RoutesEventsByIdAndIgnoresDisabledButtons) {
    ProbePanel panel;
    panel.Create(testing_support::TestContext());
    panel.Click(1010);
    panel.Click(1011);
    panel.Click(1200);
    EXPECT_EQ(panel.commands, (std::vector<int>{1010, 1200}));
    EXPECT_TRUE(panel.IsChecked(1200));

    panel.FillCombo(1050, {{"0", 0}, {"1", 1}, {"2", 2}});
    EXPECT_TRUE(panel.selections.empty()) << "filling a list is not an operator's choice";
    panel.SelectAndNotify(1050, 2);
    EXPECT_EQ(panel.selections, std::vector<int>{1050});
    EXPECT_EQ(panel.SelectedData(1050), 2);

    panel.SetDlgItemText(1053, "AB");
    EXPECT_EQ(panel.edits, std::vector<int>{1053}) << "a change by program notifies too";
}

TEST(CardPanelTest, RadiosAreExclusiveWithinTheirGroupOnly) {
    ProbePanel panel;
    panel.Create(testing_support::TestContext());
    panel.CheckDlgButton(1051, true);
    panel.CheckDlgButton(1064, true);
    panel.Click(1052);
    EXPECT_FALSE(panel.IsChecked(1051));
    EXPECT_TRUE(panel.IsChecked(1052));
    EXPECT_TRUE(panel.IsChecked(1064)) << "the second group is untouched";
    panel.CheckDlgButton(1065, true);
    EXPECT_FALSE(panel.IsChecked(1064));
}

TEST(CardPanelTest, ACaptionRowGivesTheTextOfThePanelsLanguage) {
    static constexpr Caption kRead{1010, "读卡", "Read Sector"};
    ProbePanel panel;
    panel.Create(testing_support::TestContext());
    panel.ApplyCaption(kRead);
    EXPECT_EQ(panel.GetDlgItemText(1010), "读卡");
    testing_support::TestContext().SetLanguage(1);
    panel.ApplyCaption(kRead);
    testing_support::TestContext().SetLanguage(0);
    EXPECT_EQ(panel.GetDlgItemText(1010), "Read Sector");
}

TEST(CardPanelTest, GroupBoxBecomesADrawnFrame) {
    ProbePanel panel;
    panel.Create(testing_support::TestContext());
    panel.MakeGroupFrame(1110);
    ASSERT_EQ(panel.GroupFrames().size(), 1u);
    const CGroupFrame &frame = panel.GroupFrames()[0];
    EXPECT_EQ(frame.Caption(), "钱包功能");
    EXPECT_EQ(frame.Rect(), DluToPixels(5, 5, 190, 110));
    EXPECT_TRUE(panel.GetDlgItem(1110)->isHidden());
}

TEST(GroupFrameTest, DrawsGreyAndWhiteOutlineWithAGapForTheCaption) {
    QWidget owner;
    CGroupFrame frame;
    frame.Set("Purse", QRect(10, 20, 100, 50), &owner);
    QImage image(140, 90, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        frame.Draw(p);
    }
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_EQ(image.pixel(10, 45), grey) << "left side";
    EXPECT_EQ(image.pixel(11, 45), qRgb(255, 255, 255)) << "white shadow right of it";
    EXPECT_EQ(image.pixel(60, 69), grey) << "bottom side";
    EXPECT_EQ(image.pixel(109, 45), grey) << "right side";
    EXPECT_EQ(image.pixel(11, 20), grey) << "top side before the caption";
    EXPECT_EQ(image.pixel(105, 20), grey) << "top side after the caption";
    // Inside the gap the top edge is not drawn; the caption's glyphs may be,
    // but never in the frame's grey.
    const int avg = owner.fontMetrics().horizontalAdvance("Purse") / 5;
    EXPECT_NE(image.pixel(10 + 2 * avg, 20), grey);
}

} // namespace
