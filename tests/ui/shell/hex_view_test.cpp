/*
 * Checks a byte image shown as hex text, three characters per byte ("XX "), and the text widget
 * that edits it. The image pads to at least one whole page, splits into pages, overtypes single
 * hex digits and keeps one changed range from the lowest to the highest typed byte. The view turns
 * key presses, mouse releases and Ctrl+V pastes into calls on that image. A seeded random test
 * compares the image with a plain byte array model. The paste tests use a recording host and sink
 * to catch message boxes and hints.
 */
#include "ui/shell/CHexImage.h"
#include "ui/shell/CHexView.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Byte i holds i, converted to char and so taken modulo 256. Counting(300).mid(256) therefore
// starts again at 0x00.
QByteArray Counting(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(i));
    return bytes;
}

// Gives three characters per byte including a trailing space, e.g. {0x00, 0x0F} gives "00 0F ".
// Character 3k is the first digit of byte k, 3k+1 is the second digit and 3k+2 is the separator.
QString ViewForm(const QByteArray &bytes) {
    QString text;
    for (char b : bytes) text += HexPair(static_cast<unsigned char>(b)) + ' ';
    return text;
}

// Sends only a KeyPress, synchronously through sendEvent and with no release. The text argument is
// what the widget receives as the typed characters.
void Press(QWidget &w, int key, const QString &text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
}

// The key code comes from the upper-case character, whose code matches Qt::Key_0..Key_9 and
// Key_A..Key_F. The text keeps the original case, so 'a' arrives as Key_A with text "a".
void TypeDigit(QWidget &w, char digit) {
    const QChar c(digit);
    Press(w, c.toUpper().unicode(), QString(c));
}

// textCursor() returns a copy, so the moved cursor has to be set back on the view. setPosition
// without KeepAnchor also drops any selection.
void PutCaret(CHexView &view, int position) {
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(position);
    view.setTextCursor(cursor);
}

// --- the image -------------------------------------------------------------

TEST(HexImage, ShortImagesArePaddedToOnePage) {
    // A page holds rows*perRow bytes, and chars is 3*max(loaded, rows*perRow). For 16x4 with 3
    // bytes loaded that is 3*64 = 192. For 300 bytes against a 256-byte page it is 900, with no
    // padding.
    const struct { int rows, perRow, loaded, chars; } cases[] = {
        {16, 16, 10, 768}, {16, 16, 0, 768}, {16, 4, 3, 192}, {16, 16, 256, 768}, {16, 16, 300, 900},
    };
    for (const auto &c : cases) {
        CHexImage image;
        image.SetGeometry(c.rows, c.perRow);
        image.Load(Counting(c.loaded));
        ASSERT_EQ(image.Text().size(), c.chars) << c.loaded;
        EXPECT_TRUE(image.Text().startsWith(ViewForm(Counting(c.loaded))));
        // Everything after the loaded bytes must be "00 " triplets, e.g. 246 of them for 10 bytes
        // on a 256-byte page.
        EXPECT_EQ(image.Text().mid(3 * c.loaded), QString("00 ").repeated((c.chars - 3 * c.loaded) / 3));
    }
}

// The default geometry of 16 rows of 16 bytes gives 256 bytes a page, so 300 bytes make 2 pages.
// SetPage refuses -1 and 2 and leaves the page unchanged.
TEST(HexImage, PageCountRoundsUpAndPagesOutsideAreRefused) {
    CHexImage image;
    image.Load(Counting(300)); // 256 + 44 bytes
    EXPECT_EQ(image.PageCount(), 2);
    EXPECT_FALSE(image.SetPage(-1));
    EXPECT_FALSE(image.SetPage(2));
    EXPECT_EQ(image.Page(), 0);
    EXPECT_TRUE(image.SetPage(1));
    EXPECT_EQ(image.PageText(), ViewForm(Counting(300).mid(256)));
    // Loading 20 bytes leaves page 1 selected even though only one page now exists.
    image.Load(Counting(20)); // a new image keeps the page
    EXPECT_EQ(image.Page(), 1);
}

// Geometry with a zero or negative count is ignored, and the 16x16 defaults stay.
TEST(HexImage, RefusesGeometryWithoutBytes) {
    CHexImage image;
    image.SetGeometry(0, 8);
    image.SetGeometry(4, -1);
    EXPECT_EQ(image.RowsPerPage(), 16);
    EXPECT_EQ(image.BytesPerRow(), 16);
}

// Position 3*5+1 sets the low nibble of byte 5 to F, giving 0x0F. Position 3*2 sets the high
// nibble of byte 2, giving 0xA0. With 4 bytes per row, byte 2 is in row 0 and byte 5 is in row 1.
// The changed range runs over bytes 2..5 even though 3 and 4 were not typed.
TEST(HexImage, ChangedRangeSpansTheLowestToTheHighestTypedDigit) {
    CHexImage image;
    image.SetGeometry(16, 4);
    image.Load(QByteArray(64, '\0'));
    EXPECT_TRUE(image.ModifiedBytes().isEmpty());
    EXPECT_EQ(image.FirstModifiedRow(), -1);
    EXPECT_EQ(image.LastModifiedRow(), -1);
    ASSERT_TRUE(image.Overtype(3 * 5 + 1, 'F')); // second digit of byte 5
    ASSERT_TRUE(image.Overtype(3 * 2, 'a'));     // first digit of byte 2
    EXPECT_EQ(image.ModifiedBytes(), QByteArray::fromHex("A000000F"));
    EXPECT_EQ(image.FirstModifiedByte(), 2);
    EXPECT_EQ(image.FirstModifiedRow(), 0);
    EXPECT_EQ(image.LastModifiedRow(), 1);
    EXPECT_FALSE(image.Overtype(3 * 3 + 2, '1')); // a separator
    // 192 is 3*64, the first position after the last separator.
    EXPECT_FALSE(image.Overtype(192, '1'));       // past the end
    // The bytes typed over are the changed ones; byte 3 and 4 between them are not.
    EXPECT_EQ(image.Memory().changedRanges(), (std::vector<CCardMemory::Range>{{2, 1}, {5, 1}}));
}

// Position 4 is the second digit of byte 1, whose value is 1, so the byte becomes 0x0E. ZeroAll
// clears it, but the range stays on byte 1, so one zero byte is reported.
TEST(HexImage, ZeroAllKeepsLengthAndRangeWhileLoadForgetsTheRange) {
    CHexImage image;
    image.SetGeometry(2, 4);
    image.Load(Counting(12));
    image.Overtype(4, 'E');
    image.ZeroAll();
    EXPECT_EQ(image.Text(), QString("00 ").repeated(12));
    EXPECT_EQ(image.ModifiedBytes(), QByteArray(1, '\0'));
    image.Load(Counting(12));
    EXPECT_TRUE(image.ModifiedBytes().isEmpty());
}

// With 2x4 geometry, 10 bytes exceed one page and fill three rows. Row 2 holds only bytes 8 and 9,
// and row 3 is past the end.
TEST(HexImage, RowBytes) {
    CHexImage image;
    image.SetGeometry(2, 4);
    image.Load(Counting(10));
    EXPECT_EQ(image.RowBytes(0), Counting(4));
    EXPECT_EQ(image.RowBytes(2), Counting(10).mid(8)); // the image ends inside the row
    EXPECT_TRUE(image.RowBytes(3).isEmpty());
    EXPECT_TRUE(image.RowBytes(-1).isEmpty());
    EXPECT_TRUE(image.RowBytes(-2).isEmpty());
}

// A plain byte array with the changed bytes marked: what the image must agree with.
struct ByteModel {
    // lowChar and highChar are the lowest and highest text positions of accepted overtypes, or -1
    // before any.
    QByteArray bytes;
    int lowChar = -1, highChar = -1;

    void Overtype(int pos, QChar digit) {
        // Rejects separators and positions past the bytes, matching the refusals that HexImage
        // expects from Overtype.
        if (pos % 3 == 2 || pos >= 3 * bytes.size()) return;
        // The byte is handled as unsigned char so that the nibble masks work on values 0..255.
        auto &b = reinterpret_cast<unsigned char &>(bytes[pos / 3]);
        const int v = HexNibble(digit);
        // A first digit replaces the high nibble and a second digit replaces the low one. For
        // example, 'a' typed on the first digit of 0x3C gives 0xAC.
        b = pos % 3 == 0 ? static_cast<unsigned char>((v << 4) | (b & 0x0F))
                         : static_cast<unsigned char>((b & 0xF0) | v);
        lowChar = lowChar < 0 ? pos : std::min(lowChar, pos);
        highChar = std::max(highChar, pos);
    }
};

TEST(HexImage, AgreesWithAPlainByteArrayUnderRandomEditing) {
    // The fixed seed makes every run use the same geometries, bytes and edits.
    std::mt19937 random(20240611);
    const char digits[] = "0123456789abcdefABCDEF";
    for (int round = 0; round < 40; ++round) {
        const int perRow = 1 + static_cast<int>(random() % 16);
        const int rows = 1 + static_cast<int>(random() % 16);
        const int length = static_cast<int>(random() % 700);
        CHexImage image;
        image.SetGeometry(rows, perRow);
        QByteArray initial;
        for (int i = 0; i < length; ++i) initial.append(static_cast<char>(random()));
        image.Load(initial);
        // The model is zero-padded to one page as the image is, so both hold the same number of
        // bytes.
        ByteModel model{initial.leftJustified(std::max(length, rows * perRow), '\0')};
        for (int step = 0; step < 60; ++step) {
            const int action = static_cast<int>(random() % 20);
            if (action == 0) {
                image.ZeroAll();
                model.bytes.fill('\0');
            } else if (action == 1) {
                // The modulus allows one index past the last page, so refused page changes are
                // exercised as well.
                image.SetPage(static_cast<int>(random() % (image.PageCount() + 1)));
            } else {
                // The extra 3 lets positions fall one byte past the end, exercising refused
                // overtypes.
                const int pos = static_cast<int>(random() % (3 * model.bytes.size() + 3));
                const QChar digit(digits[random() % 22]);
                image.Overtype(pos, digit);
                model.Overtype(pos, digit);
            }
        }
        // Stripping the separators and decoding the whole text gives the image's bytes across all
        // pages.
        ASSERT_EQ(HexToBytes(QString(image.Text()).remove(' ')), model.bytes) << "round " << round;
        if (model.lowChar < 0) {
            EXPECT_TRUE(image.ModifiedBytes().isEmpty());
            EXPECT_EQ(image.FirstModifiedRow(), -1);
            continue;
        }
        // The range is derived from text positions: position/3 is the byte, so positions 7 and 16
        // give bytes 2..5.
        const int first = model.lowChar / 3, last = model.highChar / 3;
        EXPECT_EQ(image.ModifiedBytes(), model.bytes.mid(first, last - first + 1)) << "round " << round;
        EXPECT_EQ(image.FirstModifiedByte(), first);
        EXPECT_EQ(image.FirstModifiedRow(), first / perRow);
        EXPECT_EQ(image.LastModifiedRow(), last / perRow);
        EXPECT_EQ(image.RowBytes(last / perRow), model.bytes.mid(last / perRow * perRow, perRow));
    }
}

// --- the view --------------------------------------------------------------

TEST(HexView, ShowsTheImageFromTheCurrentPage) {
    // The default 256-byte page pads 10 bytes with 246 zero bytes.
    CHexView view;
    view.LoadBytes(Counting(10));
    EXPECT_EQ(view.toPlainText(), ViewForm(Counting(10)) + QString("00 ").repeated(246));
    view.LoadBytes(Counting(300));
    view.GoToPage(1);
    EXPECT_EQ(view.GetPage(), 1);
    EXPECT_EQ(view.toPlainText(), ViewForm(Counting(300).mid(256)));
    // Only pages 0 and 1 exist, so page 2 is refused.
    view.GoToPage(2); // ignored
    EXPECT_EQ(view.GetPage(), 1);
    EXPECT_EQ(view.GetPageCount(), 2);
}

// A page is 8 bytes (24 characters), so 32 bytes make 4 pages. Page 3 shows bytes 24..31 and the
// caret stays at text position 7.
TEST(HexView, GoToPageKeepsTheCaretPosition) {
    CHexView view;
    view.SetGeometry(2, 4);
    view.LoadBytes(Counting(32));
    PutCaret(view, 7);
    view.GoToPage(3);
    EXPECT_EQ(view.CaretPosition(), 7);
    EXPECT_EQ(view.toPlainText(), ViewForm(Counting(32).mid(24)));
}

TEST(HexView, OvertypingDigitsWidensTheChangedRange) {
    CHexView view;
    view.SetGeometry(16, 4);
    view.LoadBytes(QByteArray(64, '\0'));
    // After a second digit the caret skips the separator, going from 16 to 18. After a first digit
    // it moves one place, from 6 to 7.
    PutCaret(view, 16); // second digit of byte 5
    TypeDigit(view, 'F');
    EXPECT_EQ(view.CaretPosition(), 18); // past the digit and its separator
    PutCaret(view, 6);  // first digit of byte 2
    TypeDigit(view, 'a');
    EXPECT_EQ(view.CaretPosition(), 7);
    // The view shows bytes: a letter typed in lower case shows in capitals, as read bytes do.
    EXPECT_EQ(view.toPlainText().left(18), "00 00 A0 00 00 0F ");
    EXPECT_EQ(view.GetModifiedBytes(), QByteArray::fromHex("A000000F"));
    EXPECT_EQ(view.GetFirstModifiedRow(), 0);
    EXPECT_EQ(view.GetLastModifiedRow(), 1);
    // Row 1 holds bytes 4..7, and byte 5 is the typed 0x0F.
    EXPECT_EQ(view.GetRowBytes(1), QByteArray::fromHex("000F0000"));
    EXPECT_TRUE(view.GetRowBytes(-1).isEmpty());
}

// Position 2 is a separator. The digit only advances the caret, and the 252 padding bytes of the
// default page stay unchanged.
TEST(HexView, DigitOnASeparatorOnlyMovesTheCaret) {
    CHexView view;
    view.LoadBytes(Counting(4));
    PutCaret(view, 2);
    TypeDigit(view, '7');
    EXPECT_EQ(view.CaretPosition(), 3);
    EXPECT_EQ(view.Image().Text(), ViewForm(Counting(4)) + QString("00 ").repeated(252));
    EXPECT_TRUE(view.GetModifiedBytes().isEmpty());
}

// A non-hex letter, a space, Delete and Home all leave the caret and the text alone. Backspace
// moves the caret back one place without deleting, stopping at 0, and Right moves normally.
TEST(HexView, OtherKeysNeitherTypeNorDelete) {
    CHexView view;
    view.LoadBytes(Counting(4));
    const QString before = view.toPlainText();
    PutCaret(view, 4);
    Press(view, Qt::Key_G, "g");
    Press(view, Qt::Key_Space, " ");
    Press(view, Qt::Key_Delete);
    Press(view, Qt::Key_Home);
    EXPECT_EQ(view.CaretPosition(), 4);
    Press(view, Qt::Key_Backspace, "\b");
    EXPECT_EQ(view.CaretPosition(), 3);
    PutCaret(view, 0);
    Press(view, Qt::Key_Backspace, "\b");
    EXPECT_EQ(view.CaretPosition(), 0);
    Press(view, Qt::Key_Right);
    EXPECT_EQ(view.CaretPosition(), 1);
    EXPECT_EQ(view.toPlainText(), before);
    EXPECT_EQ(view.GetFirstModifiedRow(), -1);
}

// Position 12 is byte 4, which is on page 1 while page 0 is shown, so the digit changes nothing.
TEST(HexView, DigitsBeyondTheShownPageAreIgnored) {
    CHexView view;
    view.SetGeometry(1, 4); // pages of 4 bytes, but the text runs to the end of the image
    view.LoadBytes(Counting(8));
    PutCaret(view, 12);
    TypeDigit(view, 'f');
    EXPECT_EQ(view.Image().Text(), ViewForm(Counting(8)));
}

// Pages are 4 bytes. Position 3 sets byte 1 to 0x10, and position 1 on page 2 sets byte 8 to 0x02.
// The range over bytes 1..8 is 8 bytes, and ZeroAll keeps that length while Load clears the range.
TEST(HexView, ChangesOnSeveralPagesMakeOneRange) {
    CHexView view;
    view.SetGeometry(1, 4);
    view.LoadBytes(QByteArray(12, '\0'));
    PutCaret(view, 3);
    TypeDigit(view, '1');
    view.GoToPage(2);
    PutCaret(view, 1);
    TypeDigit(view, '2');
    EXPECT_EQ(view.GetModifiedBytes(), QByteArray::fromHex("1000000000000002"));
    EXPECT_EQ(view.GetFirstModifiedByte(), 1);
    view.ZeroAll();
    EXPECT_EQ(view.GetModifiedBytes(), QByteArray(8, '\0'));
    view.LoadBytes(QByteArray(12, '\0'));
    EXPECT_TRUE(view.GetModifiedBytes().isEmpty());
}

// The stale page index 2 points past the single remaining page, so nothing is shown and the typed
// digit changes no byte.
TEST(HexView, TypingAfterLoadingAShorterImageOnALaterPageIsHarmless) {
    CHexView view;
    view.SetGeometry(1, 4);
    view.LoadBytes(Counting(12));
    view.GoToPage(2);
    view.LoadBytes(Counting(4)); // one page now; the page index stays
    EXPECT_EQ(view.toPlainText(), "");
    TypeDigit(view, '5');
    EXPECT_EQ(view.Image().Text(), ViewForm(Counting(4)));
}

// The release goes to the viewport, where the scroll area receives mouse events. Both selection
// directions collapse to 9, the higher end, whichever end the cursor was at.
TEST(HexView, MouseReleaseCollapsesTheSelectionToItsEnd) {
    CHexView view;
    view.LoadBytes(Counting(8));
    for (const auto &[anchor, position] : {std::pair{3, 9}, std::pair{9, 3}}) {
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &release);
        EXPECT_FALSE(view.textCursor().hasSelection());
        EXPECT_EQ(view.CaretPosition(), 9);
    }
}

TEST(HexView, BoldFlag) {
    CHexView view;
    EXPECT_FALSE(view.font().bold());
    view.SetBold(true);
    EXPECT_TRUE(view.IsBold());
    EXPECT_TRUE(view.font().bold());
}

// Sends Ctrl+V as one key press carrying a control character as its text.
void PressCtrlV(QWidget &w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&w, &press);
}

// Pasted hex overtypes the image from the caret as typed digits would,
// stepping over the separators, and the changed range covers it.
TEST(HexView, PastedHexOvertypesFromTheCaret) {
    testing_support::RecordingHost host;
    struct Case {
        const char *pasted;
        int caret;
        const char *firstBytes;
    };
    const Case cases[] = {
        {"11 22 33", 0, "11 22 33 00 "},
        {"0xAA:0xBB", 3, "00 AA BB 00 "},
        {"C-D", 1, "0C D0 00 00 "}, // from the second digit of byte 0
        {"44\n55", 2, "00 44 55 00 "}, // a caret on a separator starts at the next byte
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted);
        CHexView view;
        view.SetGeometry(2, 4);
        view.LoadBytes(QByteArray(8, '\0'));
        PutCaret(view, c.caret);
        // The paste reads the application's global clipboard, so each case overwrites it first.
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        PressCtrlV(view);
        EXPECT_EQ(view.toPlainText().left(12), QString::fromLatin1(c.firstBytes));
        EXPECT_FALSE(view.GetModifiedBytes().isEmpty());
        EXPECT_TRUE(host.boxes.empty());
    }
}

// A page holds 8 bytes, so 9 bytes are too long. Position 21 is the first digit of byte 7, the
// last byte of the page, so 2 bytes do not fit. A refused paste must leave every byte unchanged
// and raise exactly one box and one "Error: " hint.
TEST(HexView, PasteOfNonHexOrBeyondThePageIsRefusedWhole) {
    testing_support::RecordingHost host;
    testing_support::RecordingSink sink;
    struct Case {
        const char *pasted;
        int caret;
        MsgId message;
    };
    const Case cases[] = {
        {"00 A4 ZZ", 0, MsgId::PasteNotHex},
        {"hello", 0, MsgId::PasteNotHex},
        {"11 22 33 44 55 66 77 88 99", 0, MsgId::PasteTooLong}, // a page holds 8 bytes
        {"11 22", 21, MsgId::PasteTooLong},                    // only the last byte is left
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted);
        host.clear();
        CHexView view;
        view.SetContext(&testing_support::TestContext());
        view.SetGeometry(2, 4);
        view.LoadBytes(Counting(16));
        PutCaret(view, c.caret);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        PressCtrlV(view);
        EXPECT_EQ(view.Image().Text(), ViewForm(Counting(16)));
        EXPECT_TRUE(view.GetModifiedBytes().isEmpty());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(c.message));
        EXPECT_EQ(sink.hint, "Error: " + Msg(c.message));
    }
}

} // namespace
