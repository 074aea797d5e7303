#include "ui/shell/CCardMemory.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CMemoryFields.h"
#include "support/HexViewTyping.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Range = CCardMemory::Range;
using Bytes = std::vector<uint8_t>;

// One step an operator or a panel takes on a memory.
struct Step {
    enum Kind { Read, Edit, Unknown, Clear, ClearAll } kind;
    std::size_t offset = 0;
    Bytes bytes;            // Read, Edit
    std::size_t count = 0;  // Unknown, Clear
};

void Apply(CCardMemory &m, const Step &s) {
    switch (s.kind) {
    case Step::Read: return m.setRead(s.offset, s.bytes);
    case Step::Edit: return m.edit(s.offset, s.bytes);
    case Step::Unknown: return m.setUnknown(s.offset, s.count);
    case Step::Clear: return m.clearChanges(s.offset, s.count);
    case Step::ClearAll: return m.clearChanges();
    }
}

// The flags per byte written as a string: '.' unknown, 'k' known, 'C' changed.
std::string Flags(const CCardMemory &m) {
    std::string flags;
    for (std::size_t i = 0; i < m.size(); ++i) flags += m.changed(i) ? 'C' : m.known(i) ? 'k' : '.';
    return flags;
}

TEST(CardMemory, TracksWhatIsKnownAndWhatTheOperatorChanged) {
    const struct {
        const char *what;
        std::vector<Step> steps;
        Bytes image;
        std::string flags;
        std::vector<Range> changed;
    } cases[] = {
        {"a new memory knows nothing", {}, Bytes(8, 0), "........", {}},
        {"a read is known and unchanged", {{Step::Read, 2, {0xA1, 0xB2, 0xC3}}},
         {0, 0, 0xA1, 0xB2, 0xC3, 0, 0, 0}, "..kkk...", {}},
        {"an edit is changed, even where nothing was read", {{Step::Edit, 6, {0x5A}}},
         {0, 0, 0, 0, 0, 0, 0x5A, 0}, "......C.", {{6, 1}}},
        {"typing the same value over a read byte still counts",
         {{Step::Read, 0, {1, 2, 3, 4}}, {Step::Edit, 1, {2}}}, {1, 2, 3, 4, 0, 0, 0, 0}, "kCkk....", {{1, 1}}},
        {"a read over an edit replaces it",
         {{Step::Edit, 0, {9, 9, 9}}, {Step::Read, 1, {7}}}, {9, 7, 9, 0, 0, 0, 0, 0}, "CkC.....",
         {{0, 1}, {2, 1}}},
        {"adjacent edits make one run", {{Step::Edit, 1, {1, 2}}, {Step::Edit, 3, {3}}, {Step::Edit, 6, {6}}},
         {0, 1, 2, 3, 0, 0, 6, 0}, ".CCC..C.", {{1, 3}, {6, 1}}},
        {"what runs past the end is dropped", {{Step::Edit, 6, {1, 2, 3, 4}}, {Step::Read, 8, {5}}},
         {0, 0, 0, 0, 0, 0, 1, 2}, "......CC", {{6, 2}}},
        {"an unreadable stretch becomes unknown zeros",
         {{Step::Read, 0, Bytes(8, 0xFF)}, {Step::Edit, 4, {1}}, {Step::Unknown, 3, {}, 3}},
         {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF}, "kkk...kk", {}},
        {"clearing part of the changes keeps the bytes",
         {{Step::Edit, 0, {1, 2, 3, 4, 5}}, {Step::Clear, 1, {}, 2}}, {1, 2, 3, 4, 5, 0, 0, 0}, "CkkCC...",
         {{0, 1}, {3, 2}}},
        {"clearing all changes", {{Step::Edit, 0, {1}}, {Step::Edit, 7, {2}}, {Step::ClearAll, 0, {}, 0}},
         {1, 0, 0, 0, 0, 0, 0, 2}, "k......k", {}},
    };
    for (const auto &c : cases) {
        CCardMemory memory(8);
        for (const Step &s : c.steps) Apply(memory, s);
        EXPECT_EQ(memory.image(), c.image) << c.what;
        EXPECT_EQ(Flags(memory), c.flags) << c.what;
        EXPECT_EQ(memory.changedRanges(), c.changed) << c.what;
        EXPECT_EQ(memory.hasChanges(), !c.changed.empty()) << c.what;
        const Range span = memory.changedSpan();
        if (c.changed.empty()) {
            EXPECT_EQ(span.length, 0u) << c.what;
        } else {
            EXPECT_EQ(span.offset, c.changed.front().offset) << c.what;
            EXPECT_EQ(span.offset + span.length, c.changed.back().offset + c.changed.back().length) << c.what;
        }
        std::vector<bool> known;
        for (char f : c.flags) known.push_back(f != '.');
        EXPECT_EQ(memory.knownMask(), known) << c.what;
    }
}

TEST(CardMemory, BytesOutsideTheMemoryAreNeitherKnownNorChanged) {
    CCardMemory memory(4);
    memory.edit(0, Bytes{1, 2, 3, 4});
    EXPECT_EQ(memory.byte(4), 0);
    EXPECT_FALSE(memory.known(4));
    EXPECT_FALSE(memory.changed(100));
    EXPECT_EQ(memory.bytes(2, 10), (Bytes{3, 4}));
    EXPECT_TRUE(memory.bytes(4, 1).empty());
    memory.edit(4, Bytes{9});
    memory.setRead(99, nullptr, 3);
    EXPECT_EQ(memory.image(), (Bytes{1, 2, 3, 4}));
}

TEST(CardMemory, ListenersHearTheRangeOfEveryChangeUntilTheyLetGo) {
    CCardMemory memory(16);
    std::vector<Range> heard;
    CCardMemory::Subscription s = memory.subscribe([&](Range r) { heard.push_back(r); });
    memory.setRead(0, Bytes(4, 1));
    memory.edit(14, Bytes{1, 2, 3}); // clipped to the end
    memory.clearChanges(14, 1);
    memory.setRead(20, Bytes{1}); // outside: nothing happened
    memory.reset(32);
    EXPECT_EQ(heard, (std::vector<Range>{{0, 4}, {14, 2}, {14, 1}, {0, 32}}));
    s.reset();
    memory.edit(0, Bytes{1});
    EXPECT_EQ(heard.size(), 4u);
}

TEST(CardMemory, ASubscriptionMayOutliveItsMemory) {
    int calls = 0;
    CCardMemory::Subscription s;
    {
        CCardMemory memory(4);
        s = memory.subscribe([&](Range) { ++calls; });
        memory.edit(0, Bytes{1});
    }
    s.reset(); // the memory is gone: nothing to let go of, and no crash
    EXPECT_EQ(calls, 1);
}

TEST(CardMemory, ACopyTakesTheBytesAndAnAssignmentKeepsItsListeners) {
    CCardMemory source(4);
    source.setRead(0, Bytes{1, 2, 3, 4});
    source.edit(2, Bytes{9});
    int sourceCalls = 0, targetCalls = 0;
    auto s1 = source.subscribe([&](Range) { ++sourceCalls; });
    CCardMemory copy(source);
    copy.edit(0, Bytes{7}); // the source's listener is not the copy's
    EXPECT_EQ(sourceCalls, 0);
    EXPECT_EQ(copy.changedRanges(), (std::vector<Range>{{0, 1}, {2, 1}}));

    CCardMemory target(2);
    auto s2 = target.subscribe([&](Range) { ++targetCalls; });
    target = source;
    EXPECT_EQ(targetCalls, 1);
    EXPECT_EQ(target.image(), (Bytes{1, 2, 9, 4}));
    EXPECT_EQ(Flags(target), "kkCk");

    CCardMemory smaller(2);
    smaller.assign(source); // what fits, flags with it
    EXPECT_EQ(Flags(smaller), "kk");
    EXPECT_EQ(smaller.size(), 2u);
}

// The view stores bytes: typing across pages edits the memory it is
// attached to, and a change made to that memory shows in the view.
TEST(CardMemory, AHexViewTypesIntoTheMemoryItIsAttachedToAndFollowsIt) {
    CCardMemory memory(64);
    memory.setRead(0, Bytes(64, 0x11));
    CHexView view;
    view.SetGeometry(2, 8); // 16 bytes a page
    view.Attach(memory);
    EXPECT_TRUE(view.toPlainText().startsWith("11 11 "));
    testing_support::TypeAt(view, 15, "AB");
    view.GoToPage(2);
    testing_support::TypeAt(view, 1, "C");
    EXPECT_EQ(memory.changedRanges(), (std::vector<Range>{{15, 1}, {33, 1}}));
    EXPECT_EQ(memory.byte(15), 0xAB);
    EXPECT_EQ(memory.byte(33), 0xC1);
    EXPECT_EQ(view.GetModifiedBytes(), QByteArray::fromHex("AB") + QByteArray(17, 0x11) + QByteArray::fromHex("C1"));

    memory.edit(32, Bytes{0xEE}); // a loaded image, say
    EXPECT_TRUE(view.toPlainText().startsWith("EE C1 11 "));
    memory.setUnknown(32, 2);
    EXPECT_TRUE(view.toPlainText().startsWith("00 00 11 "));
}

// A field's text becomes its range's bytes the way a block has always been
// made from a field: the digits' bytes, zeros after them, a lone last digit
// a byte of its own.
TEST(CardMemory, AFieldsTextBecomesItsRangesBytes) {
    const struct {
        const char *text;
        Bytes bytes;
    } cases[] = {
        {"01020304", {1, 2, 3, 4}}, {"0102", {1, 2, 0, 0}}, {"ABC", {0xAB, 0x0C, 0, 0}}, {"", {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        CCardMemory memory(12);
        memory.setRead(0, Bytes(12, 0xEE));
        CMemoryFields fields(memory);
        CHexEdit field, neighbour;
        fields.Bind(&neighbour, 0, 4);
        fields.Bind(&field, 4, 4);
        field.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(memory.bytes(4, 4), c.bytes) << c.text;
        EXPECT_EQ(memory.changedRanges(), (std::vector<Range>{{4, 4}})) << c.text;
        EXPECT_EQ(field.text(), QString::fromLatin1(c.text)) << "the field keeps what was typed";
        EXPECT_EQ(neighbour.text(), "EEEEEEEE") << c.text;
    }
}

TEST(CardMemory, FieldsShowTheirRangesAndNothingWhileItIsUnknown) {
    CCardMemory memory(8);
    CMemoryFields fields(memory);
    CHexEdit low, high;
    fields.Bind(&low, 0, 4);
    fields.Bind(&high, 4, 4);
    EXPECT_TRUE(low.text().isEmpty());
    memory.setRead(2, Bytes{0xAB, 0xCD, 0x12});
    EXPECT_EQ(low.text(), "0000ABCD");
    EXPECT_EQ(high.text(), "12000000");
    high.setText("12"); // stands for the bytes the memory holds: kept as typed
    memory.clearChanges();
    EXPECT_EQ(high.text(), "12");
    memory.setUnknown(0, 8);
    EXPECT_TRUE(low.text().isEmpty());
    EXPECT_TRUE(high.text().isEmpty());
    fields.Bind(&low, 4, 4); // moved to another range: shows it at once
    memory.setRead(4, Bytes{9, 8, 7, 6});
    EXPECT_EQ(low.text(), "09080706");
    EXPECT_EQ(high.text(), "09080706");
}

} // namespace
