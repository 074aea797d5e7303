// The one control builder: a modal template dialog gets the same widgets as
// a card panel for every kind; a kind nobody knows stops the build loudly;
// a caption row gives its control the Chinese text, and a row that names no
// control stops the template.
#include "resources/templates/DialogTemplate.h"
#include "support/TestContext.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/ControlBuilder.h"
#include "ui/shell/TemplateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <stdexcept>

namespace {

const DialogTemplate kEveryKind{
    9100,
    200,
    200,
    {
        {2001, CtlKind::Static, 5, 5, 40, 10, "label", kCenter},
        {2002, CtlKind::GroupBox, 5, 20, 100, 40, "group"},
        {2003, CtlKind::Button, 5, 65, 40, 14, "go"},
        {2004, CtlKind::CheckBox, 50, 65, 40, 10, "check"},
        {2005, CtlKind::Radio, 95, 65, 40, 10, "radio", kGroup},
        {2006, CtlKind::Edit, 5, 85, 60, 12, "text", kReadOnly, 8},
        {2007, CtlKind::HexEdit, 70, 85, 60, 12, "", kNone, 4},
        {2008, CtlKind::DecimalEdit, 135, 85, 60, 12, "", kNone, 11},
        {2009, CtlKind::ComboList, 5, 100, 60, 40, ""},
        {2010, CtlKind::ListBox, 70, 100, 60, 40, ""},
        {2011, CtlKind::ResultList, 135, 100, 60, 40, ""},
        {2012, CtlKind::HexView, 5, 145, 60, 40, "", kBold},
        {2013, CtlKind::ScrollBar, 70, 145, 10, 40, ""},
        {2014, CtlKind::MultiEdit, 90, 145, 60, 40, "", kDisabled | kHidden},
    }};

// Every kind, checked on whatever holds the controls.
template <class Holder>
void ExpectEveryKind(const Holder &h) {
    ASSERT_NE(h.template Item<QLabel>(2001), nullptr);
    EXPECT_TRUE(h.template Item<QLabel>(2001)->alignment() & Qt::AlignHCenter);
    EXPECT_NE(h.template Item<QGroupBox>(2002), nullptr);
    EXPECT_NE(h.template Item<QPushButton>(2003), nullptr);
    EXPECT_NE(h.template Item<QCheckBox>(2004), nullptr);
    EXPECT_NE(h.template Item<QRadioButton>(2005), nullptr);
    ASSERT_NE(h.template Item<QLineEdit>(2006), nullptr);
    EXPECT_EQ(h.template Item<QLineEdit>(2006)->text(), "text");
    EXPECT_EQ(h.template Item<QLineEdit>(2006)->maxLength(), 8);
    EXPECT_TRUE(h.template Item<QLineEdit>(2006)->isReadOnly());
    ASSERT_NE(h.template Item<CHexEdit>(2007), nullptr);
    EXPECT_EQ(h.template Item<CHexEdit>(2007)->GetByteLimit(), 4);
    ASSERT_NE(h.template Item<QLineEdit>(2008), nullptr);
    EXPECT_EQ(h.template Item<QLineEdit>(2008)->maxLength(), 11);
    EXPECT_NE(h.template Item<QComboBox>(2009), nullptr);
    EXPECT_NE(h.template Item<QListWidget>(2010), nullptr);
    EXPECT_NE(h.template Item<CResultList>(2011), nullptr);
    EXPECT_NE(h.template Item<CHexView>(2012), nullptr);
    EXPECT_NE(h.template Item<QScrollBar>(2013), nullptr);
    ASSERT_NE(h.template Item<QPlainTextEdit>(2014), nullptr);
    EXPECT_FALSE(h.template Item<QPlainTextEdit>(2014)->isEnabled());
    EXPECT_TRUE(h.template Item<QPlainTextEdit>(2014)->isHidden());
}

TEST(ControlBuilderTest, ADialogBuildsEveryKindAsAPanelDoes) {
    TemplateDialog dlg(kEveryKind, testing_support::TestContext());
    ExpectEveryKind(dlg);
    CCardPanel panel(&kEveryKind);
    ASSERT_TRUE(panel.Create(testing_support::TestContext()));
    ExpectEveryKind(panel);
}

TEST(ControlBuilderTest, ControlsCarryTheirIdAndRectangle) {
    QWidget parent;
    const CtlSpec spec{2020, CtlKind::Button, 8, 16, 40, 8, "x"};
    QWidget *w = BuildControl(spec, &parent);
    EXPECT_EQ(w->property(kCtlIdProperty).toInt(), 2020);
    EXPECT_EQ(w->objectName(), "2020");
    EXPECT_EQ(w->geometry(), DluToPixels(8, 16, 40, 8));
    EXPECT_EQ(w->parent(), &parent);
}

const DialogTemplate kBroken{
    9101,
    100,
    100,
    {
        {2030, CtlKind::Button, 5, 5, 40, 14, "fine"},
        {2031, static_cast<CtlKind>(99), 5, 25, 40, 14, "?"},
    }};

TEST(ControlBuilderTest, AnUnknownKindFailsLoudlyInPanelsAndDialogs) {
    CCardPanel panel(&kBroken);
    EXPECT_THROW(panel.Create(testing_support::TestContext()), std::invalid_argument);
    EXPECT_THROW(TemplateDialog dlg(kBroken, testing_support::TestContext()), std::invalid_argument);
    QWidget parent;
    try {
        BuildControl(kBroken.controls[1], &parent);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find("2031"), std::string::npos) << "names the control";
    }
}

// A control a caption row names takes its Chinese text from the row; a row
// that names no control of its template, or has no English, is refused.
TEST(CaptionRowsTest, ARowGivesItsControlTheChineseTextAndAStrayRowStopsTheTemplate) {
    const DialogTemplate bare{900, 100, 50, {{2001, CtlKind::Static, 0, 0, 40, 10, ""}, {2002, CtlKind::Button, 0, 20, 40, 10, ""}}};
    const Caption rows[] = {{2002, "读卡", "Read"}};
    const DialogTemplate t = WithCaptions(bare, rows);
    EXPECT_STREQ(t.controls[1].text, "读卡");
    EXPECT_STREQ(t.controls[0].text, "");
    ASSERT_EQ(t.captions.size(), 1u);
    EXPECT_STREQ(t.captions[0].en, "Read");

    const Caption stray[] = {{2003, "写卡", "Write"}};
    EXPECT_THROW(WithCaptions(bare, stray), std::invalid_argument);
    const Caption noEnglish[] = {{2001, "写卡", ""}};
    EXPECT_THROW(WithCaptions(bare, noEnglish), std::invalid_argument);
}

} // namespace
