// The sample form as it opens: every control, where it stands, its text and
// its initial selection, and nothing drawn over anything else.
#include "FormProbe.h"
#include "RecordingReader.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace m1sample_test;

namespace {

class M1FormLayout : public ::testing::Test {
protected:
    RecordingReader reader;
    m1sample::TForm1 form{reader, QStringLiteral("5A3C9E71B2D4")};
    FormProbe probe{form};
};

QStringList itemsOf(const QComboBox *list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

TEST_F(M1FormLayout, WindowCaptionSizeFontAndPlace) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.size(), QSize(559, 393));
    EXPECT_EQ(form.font().pixelSize(), 16);
    EXPECT_EQ(form.font().families().value(0), QStringLiteral("宋体"));
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(form.geometry().center().x() - desk.center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - desk.center().y()), 1);
    EXPECT_TRUE(reader.calls.empty()) << "opening the form talks to no reader";
}

TEST_F(M1FormLayout, SizedControlsStandWhereDesigned) {
    struct Case {
        const char *name;
        QRect geometry;
    } cases[] = {
        {"cb_port", {154, 71, 109, 24}},  {"cb_baud", {370, 73, 81, 24}},
        {"le_xlh", {154, 119, 109, 24}},  {"rg_key", {278, 116, 171, 37}},
        {"cb_kh", {154, 163, 109, 24}},   {"le_akey", {328, 161, 121, 24}},
        {"le_sj", {154, 209, 297, 24}},   {"Button1", {86, 264, 63, 41}},
        {"Button2", {184, 264, 63, 41}},  {"Button3", {292, 264, 63, 41}},
        {"Button4", {386, 264, 63, 41}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(probe.get<QWidget>(c.name)->geometry(), c.geometry) << c.name;
}

TEST_F(M1FormLayout, LabelsTextsAndPlaces) {
    struct Case {
        const char *name;
        QString text;
        QPoint position;
    } cases[] = {
        {"Label1", QStringLiteral("MIFARE ONE读写程序"), {122, 14}},
        {"Label3", QStringLiteral("串口号："), {76, 75}},
        {"Label4", QStringLiteral("波特率："), {284, 77}},
        {"Label2", QStringLiteral("绝对块号："), {72, 167}},
        {"lb_info", QString(), {86, 326}},
    };
    for (const Case &c : cases) {
        const QLabel *label = probe.label(c.name);
        EXPECT_EQ(label->text(), c.text) << c.name;
        EXPECT_EQ(label->pos(), c.position) << c.name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << c.name << " is clipped";
        EXPECT_GE(label->height(), label->sizeHint().height()) << c.name << " is clipped";
    }
}

TEST_F(M1FormLayout, TitleIsThirtyTwoPixelBoldAndAtLeastItsDesignedSize) {
    const QLabel *title = probe.label("Label1");
    EXPECT_EQ(title->font().pixelSize(), 32);
    EXPECT_TRUE(title->font().bold());
    EXPECT_GE(title->width(), 302);
    EXPECT_GE(title->height(), 32);
}

TEST_F(M1FormLayout, ButtonTexts) {
    EXPECT_EQ(probe.button("Button1")->text(), QStringLiteral("寻卡"));
    EXPECT_EQ(probe.button("Button2")->text(), QStringLiteral("读卡"));
    EXPECT_EQ(probe.button("Button3")->text(), QStringLiteral("写卡"));
    EXPECT_EQ(probe.button("Button4")->text(), QStringLiteral("休眠"));
}

TEST_F(M1FormLayout, ListsHoldTheirItemsWithTheInitialSelection) {
    QStringList blocks;
    for (int n = 0; n <= 63; ++n) blocks << QString::number(n);
    struct Case {
        const char *name;
        QStringList items;
        QString selected;
    } cases[] = {
        {"cb_port", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "2"},
        {"cb_baud", {"9600", "19200", "57600", "115200"}, "19200"},
        {"cb_kh", blocks, "1"},
    };
    for (const Case &c : cases) {
        const QComboBox *list = probe.list(c.name);
        EXPECT_EQ(itemsOf(list), c.items) << c.name;
        EXPECT_EQ(list->currentText(), c.selected) << c.name;
        EXPECT_FALSE(list->isEditable()) << c.name << " is a drop-down list, not a combo";
    }
}

TEST_F(M1FormLayout, LabelledEditsCarryTheirLabelToTheLeft) {
    struct Case {
        const char *name;
        QString label;
        QString text;
    } cases[] = {
        {"le_xlh", QStringLiteral("序列号："), QString()},
        {"le_akey", QStringLiteral("密钥："), QStringLiteral("5A3C9E71B2D4")},
        {"le_sj", QStringLiteral("块数据："), QString()},
    };
    for (const Case &c : cases) {
        const m1sample::LabeledEdit *edit = probe.edit(c.name);
        const QLabel *label = edit->editLabel();
        EXPECT_EQ(edit->text(), c.text) << c.name;
        EXPECT_EQ(label->text(), c.label) << c.name;
        EXPECT_EQ(label->buddy(), edit) << c.name;
        EXPECT_LT(label->geometry().right(), edit->x()) << c.name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << c.name;
        EXPECT_EQ(label->geometry().center().y(), edit->geometry().center().y()) << c.name;
    }
}

TEST_F(M1FormLayout, KeyGroupOffersKeyAThenKeyBWithKeyAChosen) {
    const QGroupBox *group = probe.get<QGroupBox>("rg_key");
    EXPECT_EQ(group->title(), QStringLiteral("密钥选择"));
    const QRadioButton *a = probe.keyChoice(QStringLiteral("A密钥"));
    const QRadioButton *b = probe.keyChoice(QStringLiteral("B密钥"));
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(a->y(), b->y()) << "two columns, one row";
    EXPECT_LT(a->geometry().right(), b->x());
    for (const QRadioButton *r : {a, b})
        EXPECT_TRUE(group->rect().contains(r->geometry())) << qPrintable(r->text());
}

TEST_F(M1FormLayout, NoControlOverlapsAnother) {
    form.show();
    QList<QWidget *> controls;
    for (QWidget *w : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) controls << w;
    ASSERT_GE(controls.size(), 19);
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName() +
                              " / " + controls[i]->property("text").toString() + " / " +
                              controls[j]->property("text").toString());
    for (QWidget *w : controls)
        EXPECT_TRUE(form.rect().contains(w->geometry())) << qPrintable(w->objectName());
}

TEST_F(M1FormLayout, HexFieldsShowTheirLongestValueWhole) {
    form.show();
    QApplication::processEvents(); // exposed, so that repaint() paints
    struct Case {
        const char *name;
        int digits;
    } cases[] = {{"le_xlh", 8}, {"le_akey", 12}, {"le_sj", 32}};
    auto cursorX = [](const QLineEdit *edit) {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    for (const Case &c : cases) {
        m1sample::LabeledEdit *edit = probe.edit(c.name);
        edit->setText(QString());
        edit->repaint();
        const int unscrolled = cursorX(edit);
        for (QChar digit : QStringLiteral("0123456789ABCDEF")) {
            // Painting with the cursor at the end scrolls a text that is too
            // wide; the first character then stands left of where it began.
            edit->setText(QString(c.digits, digit));
            edit->setCursorPosition(c.digits);
            edit->repaint();
            edit->setCursorPosition(0);
            EXPECT_EQ(cursorX(edit), unscrolled)
                << c.name << " clips " << c.digits << " x " << char(digit.unicode());
        }
    }
}

TEST_F(M1FormLayout, ChineseTextIsDrawnWithAFontThatHasIt) {
    const QFontInfo info(form.font());
    EXPECT_TRUE(QFontMetrics(form.font()).inFontUcs4(U'读')) << qPrintable(info.family());
}

} // namespace
