#include "ui/shell/CDecimalEdit.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

void Press(QWidget &w, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&w, &release);
}

// Types each character as the key that produces it.
void Type(QWidget &w, const QString &text) {
    for (QChar c : text) {
        const QChar upper = c.toUpper();
        const int key = (upper >= u'A' && upper <= u'Z') || c.isDigit() ? upper.unicode() : c.unicode();
        const auto mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        Press(w, key, QString(c), mods);
    }
}

void CtrlPress(QWidget &w, int key) {
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&w, &ctrlDown);
    Press(w, key, QString(), Qt::ControlModifier);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&w, &ctrlUp);
}

// Typed letters show in capitals, as read bytes do.
TEST(HexEdit, TypingKeepsHexDigitsOnlyAndShowsLettersInCapitals) {
    const struct { const char *typed; const char *shown; } cases[] = {
        {"A", "A"}, {"a", "A"}, {"0123456789", "0123456789"}, {"ABCDEF", "ABCDEF"}, {"abcdef", "ABCDEF"},
        {"G", ""}, {"%", ""}, {" ", ""}, {"1g2 3-4", "1234"}, {"xyzXYZ.+", ""},
    };
    for (const auto &c : cases) {
        CHexEdit edit;
        Type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(HexEdit, KeypadDigitsType) {
    CHexEdit edit;
    Press(edit, Qt::Key_1, "1", Qt::KeypadModifier);
    Press(edit, Qt::Key_9, "9", Qt::KeypadModifier);
    EXPECT_EQ(edit.text(), "19");
}

TEST(HexEdit, HomeEndAndVerticalKeysDoNothingWhileLeftRightDeleteBackspaceWork) {
    CHexEdit edit;
    Type(edit, "1234");
    Press(edit, Qt::Key_Home);
    Press(edit, Qt::Key_Up);
    Press(edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.cursorPosition(), 4);
    Press(edit, Qt::Key_Left);
    Press(edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 2);
    Press(edit, Qt::Key_End);
    EXPECT_EQ(edit.cursorPosition(), 2);
    Press(edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "124");
    Press(edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "14");
    Press(edit, Qt::Key_Right);
    Type(edit, "F");
    EXPECT_EQ(edit.text(), "14F");
}

TEST(HexEdit, ByteLimitCountsTwoCharactersPerByte) {
    CHexEdit edit;
    edit.SetByteLimit(6);
    EXPECT_EQ(edit.maxLength(), 12);
    EXPECT_EQ(edit.GetByteLimit(), 6);
    Type(edit, "0123456789abcdef");
    EXPECT_EQ(edit.text(), "0123456789AB");
    edit.setMaxLength(11); // an odd limit counts one more byte
    EXPECT_EQ(edit.GetByteLimit(), 6);
}

TEST(HexEdit, ByteCountIgnoresATrailingDigitThatGetBytesStillConverts) {
    CHexEdit edit;
    edit.setText("0123456789a");
    EXPECT_EQ(edit.GetByteCount(), 5);
    EXPECT_EQ(edit.GetBytes(), QByteArray::fromHex("0123456789") + QByteArray(1, '\x0a'));
    edit.clear();
    EXPECT_EQ(edit.GetByteCount(), 0);
    EXPECT_TRUE(edit.GetBytes().isEmpty());
}

TEST(HexEdit, SetBytesAndSetInt32) {
    CHexEdit edit;
    edit.SetBytes(QByteArray::fromHex("00ff10"));
    EXPECT_EQ(edit.text(), "00FF10");
    const struct { int32_t value; const char *text; } cases[] = {
        {255, "FF000000"}, {-1, "FFFFFFFF"}, {-5, "FBFFFFFF"}, {0x12345678, "78563412"}, {0, "00000000"},
    };
    for (const auto &c : cases) {
        edit.SetInt32(c.value);
        EXPECT_EQ(edit.text(), c.text) << c.value;
    }
}

TEST(HexEdit, LockedFieldRefusesTypingButKeepsCaretAndCtrlCommands) {
    CHexEdit edit;
    edit.setText("1234");
    edit.SetLocked(true);
    Type(edit, "ab5");
    Press(edit, Qt::Key_Backspace, "\b");
    Press(edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "1234");
    Press(edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 3);
    CtrlPress(edit, Qt::Key_A);
    EXPECT_EQ(edit.selectedText(), "1234");
    edit.SetLocked(false);
    Type(edit, "c");
    EXPECT_EQ(edit.text(), "C"); // typing replaces the selection as usual
}

TEST(HexEdit, CtrlCombinationsPassAndUndoTakesAPasteBack) {
    testing_support::RecordingHost host;
    QApplication::clipboard()->setText("0A 0B");
    CHexEdit edit;
    CtrlPress(edit, Qt::Key_V);
    EXPECT_EQ(edit.text(), "0A0B");
    CtrlPress(edit, Qt::Key_Z);
    EXPECT_EQ(edit.text(), "");
}

// Hex as people paste it arrives as its digits, at the caret, whichever way
// the paste comes (Ctrl+V, Shift+Insert, the field's own call).
TEST(HexEdit, PastedHexKeepsItsDigitsAndDropsTheSeparators) {
    testing_support::RecordingHost host;
    testing_support::RecordingSink sink;
    const std::pair<const char *, const char *> cases[] = {
        {"00 A4 00 00 02 3F 00", "00A40000023F00"},
        {"11 22 33 44", "11223344"},
        {"11\t22\n33\r\n44", "11223344"},
        {"de:ad:be:ef", "deadbeef"},
        {"DE-AD-BE-EF", "DEADBEEF"},
                {"0x11 0x22 0xA", "11220A"},
    };
    for (const auto &[pasted, shown] : cases) {
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(std::string(pasted) + (way ? " shift+insert" : " ctrl+v"));
            host.clear();
            sink.hint.clear();
            QApplication::clipboard()->setText(QString::fromLatin1(pasted));
            CHexEdit edit;
            if (way == 0) CtrlPress(edit, Qt::Key_V);
            else Press(edit, Qt::Key_Insert, {}, Qt::ShiftModifier);
            EXPECT_EQ(edit.text(), QString::fromLatin1(shown));
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(sink.hint, "");
        }
    }
}

TEST(HexEdit, PastedNonHexIsRefusedWithAMessageAndTheFieldKeepsItsText) {
    testing_support::RecordingHost host;
    testing_support::RecordingSink sink;
    for (const char *pasted : {"xyz", "00 A4 ZZ", "12,34", "0x", "hello world", "", "1.5"}) {
        SCOPED_TRACE(pasted);
        host.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        CHexEdit edit;
        edit.SetContext(&testing_support::TestContext());
        edit.setText("1234");
        edit.setCursorPosition(2);
        CtrlPress(edit, Qt::Key_V);
        EXPECT_EQ(edit.text(), "1234");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::PasteNotHex));
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PasteNotHex)) << "a refusal never leaves an earlier success";
    }
}

// The field's capacity holds for pasted digits: a paste that would not fit
// is refused whole rather than cut; one that fits replaces the selection.
TEST(HexEdit, PasteRespectsTheByteLimitAndReplacesTheSelection) {
    testing_support::RecordingHost host;
    CHexEdit edit;
    edit.SetContext(&testing_support::TestContext());
    edit.SetByteLimit(4);
    edit.setText("AABB");
    QApplication::clipboard()->setText("11 22 33");
    CtrlPress(edit, Qt::Key_V);
    EXPECT_EQ(edit.text(), "AABB");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::PasteTooLong));
    edit.setSelection(2, 2);
    CtrlPress(edit, Qt::Key_V);
    EXPECT_EQ(edit.text(), "AA112233");
    EXPECT_EQ(edit.GetBytes(), QByteArray::fromHex("AA112233"));
}

TEST(HexEdit, ALockedFieldTakesNoPaste) {
    testing_support::RecordingHost host;
    CHexEdit edit;
    edit.setText("12");
    edit.SetLocked(true);
    QApplication::clipboard()->setText("34");
    CtrlPress(edit, Qt::Key_V);
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(host.boxes.empty());
}

TEST(HexEdit, HeldCtrlLetsOtherKeysThroughUntilReleased) {
    CHexEdit edit;
    edit.setText("12");
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&edit, &ctrlDown);
    Press(edit, Qt::Key_Home); // passes while Ctrl is held
    EXPECT_EQ(edit.cursorPosition(), 0);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&edit, &ctrlUp);
    Press(edit, Qt::Key_End); // discarded again
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST(DecimalEdit, DropsLettersAndAcceptsEverythingElse) {
    const struct { const char *typed; const char *shown; } cases[] = {
        {"-5", "-5"}, {"123", "123"}, {"a1Z2", "12"}, {"+7.", "+7."}, {"xyz", ""},
    };
    for (const auto &c : cases) {
        CDecimalEdit edit;
        Type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(DecimalEdit, CtrlCommandsAreNotLetters) {
    CDecimalEdit edit;
    Type(edit, "42");
    Press(edit, Qt::Key_A, "a", Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "42");
}

} // namespace
