// The AT88RF020 panel on a scripted driver: its three templates, the
// request with its retry, the password check, lock and count with their
// read-back, reading every page but page 3, writing one page, deselect,
// and the reports of every failure.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "../iso14443a/PanelFixture.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/PartialWrite.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>

using namespace testing_support;

namespace {

using namespace ids::at88rf020;
using Bytes = std::vector<unsigned char>;

// The driver calls of one request attempt, in order: the antenna call with 0, the protocol
// setting, the antenna call with 1, then the request itself. A failed attempt that reaches the
// request repeats all four.
const Names kRequestCalls{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_atqb"};
// An answer to request: 0x50, the PUPI, application data and protocol info.
const Bytes kAnswer{0x50, 0xC1, 0xC2, 0xC3, 0xC4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x81};

// Every page field with the bytes of its page it shows.
struct FieldBytes {
    // Control id of the field.
    int field;
    // Card page whose bytes the field shows.
    int page;
    // Byte offset of the field within its page.
    int offset;
    // Number of bytes the field shows, which is also its byte limit.
    int length;
};
// Pages 0 to 2 each show in two fields, split 4+4, 4+4 and 6+2. Every later page shows in one
// 8-byte field. Tests loop over this list to check every page field at once.
std::vector<FieldBytes> AllPageFields() {
    std::vector<FieldBytes> out{{kPage0Low, 0, 0, 4}, {kPage0High, 0, 4, 4}, {kPage1Low, 1, 0, 4},
                                {kPage1High, 1, 4, 4}, {kPage2Low, 2, 0, 6}, {kPage2High, 2, 6, 2}};
    // Page 3 onward uses PageField(p), so page 3 is the first single-field page.
    for (int p = 3; p < kPages; ++p) out.push_back({PageField(p), p, 0, 8});
    return out;
}

// The fixture scripts the driver. Reads answer from `memory`, writes are recorded in `writes`, and
// check, lock and count payloads are recorded in `sent`. The knob fields below make single calls
// fail for a test.
class At88rf020Test : public PanelFixture<CAt88rf020Dlg> {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Byte i of page p is 8p+i+1, so neighbouring bytes differ and a shifted read would show.
        // For example, page 2 starts at 0x11.
        for (int p = 0; p < kPages; ++p)
            for (int i = 0; i < kPageSize; ++i) memory[p][i] = static_cast<unsigned char>(0x08 * p + i + 1);
        // Each request call takes the next entry of atqbStatuses while entries remain. A nonzero
        // entry is returned as the failure status. A zero entry, or none left, gives the answer.
        drv.on<&CReaderDriver::rf_atqb>([this](int, unsigned char, unsigned char *data, unsigned char *len) {
            if (atqbStatuses.size() > atqbCalls) {
                if (const int s = atqbStatuses[atqbCalls++]) return s;
            }
            // The answer goes out with its real length, so shortening `answer` makes the panel see
            // a wrong-sized reply with status 0.
            std::copy(answer.begin(), answer.end(), data);
            *len = static_cast<unsigned char>(answer.size());
            return 0;
        });
        // For failingPage with a nonzero failingStatus, the read fails with that status. With
        // status 0, the data comes back but with failingLength as its length, so the panel must
        // reject the size itself.
        drv.on<&CReaderDriver::rf_at020_read>([this](int, unsigned char p, unsigned char *data, unsigned char *len) {
            if (p == failingPage && failingStatus) return failingStatus;
            std::copy(memory[p].begin(), memory[p].end(), data);
            *len = p == failingPage ? failingLength : kPageSize;
            return 0;
        });
        // Every write is recorded before its status is chosen, so a refused page still appears in
        // `writes`.
        drv.on<&CReaderDriver::rf_at020_write>([this](int, unsigned char p, const unsigned char *data) {
            writes.emplace_back(p, Bytes(data, data + kPageSize));
            return p == refusedPage ? 0x08 : 0;
        });
        // Check, lock and count each record exactly the fixed number of bytes the driver takes, in
        // call order.
        drv.on<&CReaderDriver::rf_at020_check>([this](int, const unsigned char *key) {
            sent.emplace_back(key, key + kPasswordSize);
            return 0;
        });
        drv.on<&CReaderDriver::rf_at020_lock>([this](int, const unsigned char *lock) {
            sent.emplace_back(lock, lock + kLockSize);
            return 0;
        });
        drv.on<&CReaderDriver::rf_at020_count>([this](int, const unsigned char *signature) {
            sent.emplace_back(signature, signature + kSignatureSize);
            return 0;
        });
    }
    // Hex of the memory bytes a field should show after a successful read, taken from its page at
    // its offset and length.
    QString Shown(const FieldBytes &f) const {
        return HexOf(Bytes(memory[f.page].begin() + f.offset, memory[f.page].begin() + f.offset + f.length));
    }
    // Each field gets the leading 2*length digits. For example, "11223344556677889900" gives
    // "11223344" to 4-byte fields, "112233445566" to page 2's low field, "1122" to its high field
    // and "1122334455667788" to pages 3 and up.
    void FillPageFields(const QString &text) {
        for (const FieldBytes &f : AllPageFields()) Type(f.field, text.left(2 * f.length));
    }

    // The card contents the read handler serves; tests compare shown fields against it through
    // Shown.
    std::array<std::array<unsigned char, kPageSize>, kPages> memory{};
    Bytes answer = kAnswer;
    std::vector<int> atqbStatuses; // per call; 0 or missing: answer
    // Index of the next entry in atqbStatuses; reset together with the list between cases.
    size_t atqbCalls = 0;
    // The page whose read fails; -1 for none.
    int failingPage = -1;
    // Status returned for failingPage; 0 makes it fail by length instead.
    int failingStatus = 0;
    int refusedPage = -1; // a write the card refuses
    // Length reported for failingPage when its status is 0; kPageSize means a normal read.
    unsigned char failingLength = kPageSize;
    // Each write's page and its kPageSize bytes, in call order.
    std::vector<std::pair<int, Bytes>> writes;
    // Payloads of check, lock and count, in call order.
    std::vector<Bytes> sent;
};

// Names of n consecutive page reads, for comparing whole read sequences.
Names Reads(int n) { return Repeat("rf_at020_read", n); }

// Each of the three templates must hold every control with the right widget class. Hex fields must
// carry the byte limit that matches the command they feed.
TEST(At88rf020TemplateTest, EveryTemplateHasEveryControlOfItsKindAndLimit) {
    struct Control {
        int id;
        const char *kind;
        int byteLimit; // hex fields only; 0: no limit
    };
    // Password, lock and signature limits are 8, 4 and 6 bytes, the sizes the commands send; the
    // PUPI field has none.
    std::vector<Control> controls{{kPupi, "CHexEdit", 0},        {kPassword, "CHexEdit", 8},
                                  {kLockBytes, "CHexEdit", 4},   {kSignature, "CHexEdit", 6},
                                  {kPageList, "QComboBox", 0},   {kReqB, "QPushButton", 0},
                                  {kCheck, "QPushButton", 0},    {kLock, "QPushButton", 0},
                                  {kCount, "QPushButton", 0},    {kReadCard, "QPushButton", 0},
                                  {kWriteCard, "QPushButton", 0}, {kDeselect, "QPushButton", 0},
                                  {kPagesGroup, "QGroupBox", 0}};
    // Page fields are limited to the bytes they show, so page 2's high field takes only 2.
    for (const FieldBytes &f : AllPageFields()) controls.push_back({f.field, "CHexEdit", f.length});
    for (int id : {kPupiLabel, kPasswordLabel, kLockLabel, kSignatureLabel, kPageLabel})
        controls.push_back({id, "QLabel", 0});
    // A fresh dialog per template, so no layout carries over between them.
    for (int templateId : {kTemplate640, kTemplate800, kTemplateOther}) {
        CAt88rf020Dlg dlg(templateId);
        ASSERT_TRUE(dlg.Create(testing_support::TestContext())) << templateId;
        EXPECT_EQ(dlg.TemplateId(), templateId);
        for (const Control &c : controls) {
            QWidget *w = dlg.GetDlgItem(c.id);
            ASSERT_NE(w, nullptr) << templateId << " " << c.id;
            EXPECT_TRUE(w->inherits(c.kind)) << templateId << " " << c.id;
            // Only hex edits have a byte limit to check.
            if (c.kind != std::string("CHexEdit")) continue;
            const int limit = dlg.Hex(c.id)->GetByteLimit();
            // A limit of 0 in the table is accepted only when the field's limit exceeds 1000,
            // which counts as unlimited.
            EXPECT_TRUE(c.byteLimit ? limit == c.byteLimit : limit > 1000) << c.id << ": " << limit;
        }
        QStringList labels;
        for (const QLabel *l : dlg.findChildren<QLabel *>()) labels << l->text();
        for (int p = 0; p < kPages; ++p) EXPECT_TRUE(labels.contains(QStringLiteral("页%1").arg(p))) << p; // the Chinese interface
        // The pages group must hold every page field, and the scroll height is derived from its
        // geometry.
        const QRect group = dlg.GetDlgItem(kPagesGroup)->geometry();
        // QRect::bottom() is the last pixel row, so bottom()+1 is the first row below the group.
        // With bottom 399 the expected height is 450.
        EXPECT_EQ(dlg.ScrollHeight(), group.bottom() + 1 + 50) << templateId;
        for (const FieldBytes &f : AllPageFields())
            EXPECT_TRUE(group.contains(dlg.GetDlgItem(f.field)->geometry())) << templateId << " " << f.field;
    }
}

// Widths must rise across the three templates, and the 640 and 800 templates must fit those screen
// widths once converted to pixels.
TEST(At88rf020TemplateTest, TheSmallerScreensGetNarrowerTemplates) {
    const int w640 = TemplateOfSize(kTemplate640)->w;
    const int w800 = TemplateOfSize(kTemplate800)->w;
    const int wOther = TemplateOfSize(kTemplateOther)->w;
    EXPECT_LT(w640, w800);
    EXPECT_LT(w800, wOther);
    EXPECT_LE(DluToPixels(0, 0, w640, 1).width(), 640);
    EXPECT_LE(DluToPixels(0, 0, w800, 1).width(), 800);
}

// Each entry gives the control, its Chinese caption and its English caption.
TEST(At88rf020CaptionTest, CaptionsInBothLanguages) {
    testing_support::ExpectCaptionsInBothLanguages<CAt88rf020Dlg>(
        {{kReqB, "寻卡", "ReqB"},           {kCheck, "验证", "Check"},
         {kLock, "锁定", "Lock"},           {kCount, "记数", "Count"},
         {kReadCard, "读卡", "Read Card"},  {kWriteCard, "写卡", "Write Card"},
         {kDeselect, "取消选择", "Deselect"}, {kPupiLabel, "PUPI", "PUPI"},
         {kPasswordLabel, "密码", "Password"}, {kLockLabel, "锁定", "Lock"},
         {kSignatureLabel, "签名", "Signature"}, {kPageLabel, "页地址", "Page"}});
}

// The list leaves out pages 0 and 2. Index 0 is page 1, and index i from 1 on is page i+2, so
// index 1 is 3 and index 29 is 31. The item data carries the page number too.
TEST_F(At88rf020Test, ThePageListOffersPageOneAndThreeToThirtyOne) {
    QComboBox *list = dlg->Combo(kPageList);
    ASSERT_EQ(list->count(), 30);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(0), "1");
    EXPECT_EQ(list->itemData(0).toInt(), 1);
    for (int i = 1; i < 30; ++i) {
        EXPECT_EQ(list->itemText(i), QString::number(i + 2));
        EXPECT_EQ(list->itemData(i).toInt(), i + 2);
    }
}

// Page 3's field keeps its text while every other page field is emptied. The four log entries are
// one per driver call.
TEST_F(At88rf020Test, ReqBResetsTheFieldForTheProtocolAndShowsThePupi) {
    FillPageFields("11223344556677889900");
    dlg->Click(kReqB);
    EXPECT_EQ(drv.names(), kRequestCalls);
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x72}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    EXPECT_EQ(ArgsOf("rf_atqb"), (Args{0, 0}));
    // One pause follows each antenna call and the protocol setting, in the order the calls are
    // made.
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20, 50}));
    // The PUPI is bytes 1 to 4 of the answer, after its leading byte.
    EXPECT_EQ(Text(kPupi), "C1C2C3C4");
    EXPECT_EQ(dlg->focusWidget(), dlg->GetDlgItem(kPassword));
    EXPECT_EQ(sink.hint, Msg(MsgId::CardFound));
    EXPECT_EQ(sink.log.size(), 4u);
    for (const FieldBytes &f : AllPageFields())
        EXPECT_EQ(Text(f.field), f.page == 3 ? "1122334455667788" : "") << f.field;
}

// A failing antenna call ends an attempt at once, so two attempts make two calls. A failing
// protocol setting ends each attempt after two calls. A missing or 11-byte answer runs both
// attempts fully, and the 11-byte case reports status 0.
TEST_F(At88rf020Test, ReqBTriesTwiceAndEmptiesThePupiWhenBothAttemptsFail) {
    struct Case {
        const char *name;
        std::function<void()> fault;
        Names calls;
        QString hint;
        QString pupi;
    };
    const Case cases[] = {
        {"antenna", [this] { drv.setStatus("rf_antenna_sta", 0x0B); },
         {"rf_antenna_sta", "rf_antenna_sta"}, ErrorHint(0x0B, "rf_antenna_sta"), ""},
        {"protocol", [this] { drv.setStatus("rf_init_type", 0x0C); },
         {"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_init_type"}, ErrorHint(0x0C, "rf_init_type"), ""},
        {"no card", [this] { atqbStatuses = {0x01, 0x01}; }, Concat({kRequestCalls, kRequestCalls}),
         ErrorHint(0x01, "rf_atqb"), ""},
        {"11 bytes", [this] { answer.pop_back(); }, Concat({kRequestCalls, kRequestCalls}), ErrorHint(0, "rf_atqb"),
         ""},
        {"second attempt", [this] { atqbStatuses = {0x01}; }, Concat({kRequestCalls, kRequestCalls}),
         Msg(MsgId::CardFound), "C1C2C3C4"},
    };
    // The fixture is shared by all cases, so every fault knob is reset before the case's own fault
    // is applied.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drv.setStatus("rf_antenna_sta", 0);
        drv.setStatus("rf_init_type", 0);
        answer = kAnswer;
        atqbStatuses.clear();
        atqbCalls = 0;
        c.fault();
        // The PUPI is preset so the test sees it emptied on failure and replaced on success.
        Type(kPupi, "DEADBEEF");
        // Calls from earlier cases are dropped so the names compare only this click.
        drv.clearCalls();
        dlg->Click(kReqB);
        EXPECT_EQ(drv.names(), c.calls);
        EXPECT_EQ(sink.hint, c.hint);
        EXPECT_EQ(Text(kPupi), c.pupi);
    }
}

TEST_F(At88rf020Test, PortClosedRefusesEveryButtonButReqBStillEmptiesThePages) {
    for (int button : {kReqB, kCheck, kLock, kCount, kReadCard, kWriteCard, kDeselect}) {
        // The port is closed again on every pass, and the fields refilled, because the ReqB pass
        // empties them.
        SetPortOpen(false);
        FillPageFields("AABBCCDDEEFF0011");
        Type(kPassword, "0102030405060708");
        sink.hint.clear();
        dlg->Click(button);
        // No driver call and no message box for any button; the refusal is reported as a hint
        // only.
        EXPECT_TRUE(drv.calls.empty()) << button;
        EXPECT_TRUE(host.boxes.empty()) << button;
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
        // Only ReqB empties the page fields, and even it leaves page 3.
        EXPECT_EQ(Text(PageField(5)), button == kReqB ? "" : "AABBCCDDEEFF0011") << button;
        EXPECT_EQ(Text(PageField(3)), "AABBCCDDEEFF0011") << button;
    }
}

// Too few bytes, including none, gives the command's size message. An odd digit count gives the
// half-byte message instead: 14 digits is a short key, 15 digits is a half byte.
TEST_F(At88rf020Test, WrongByteCountsAreRefusedWithAMessageBoxAndNoCall) {
    struct Case {
        int button;
        int field;
        const char *typed;
        MsgId message;
    };
    const Case cases[] = {
        {kCheck, kPassword, "", MsgId::Key8Bytes},
        {kCheck, kPassword, "01020304050607", MsgId::Key8Bytes},
        {kCheck, kPassword, "010203040506070", MsgId::HalfByte},
        {kLock, kLockBytes, "010203", MsgId::Lock4Bytes},
        {kLock, kLockBytes, "0102030", MsgId::HalfByte},
        {kCount, kSignature, "", MsgId::Signature6Bytes},
        {kCount, kSignature, "01020304050", MsgId::HalfByte},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The host and driver records are cleared so each case sees exactly one box and no call.
        host.clear();
        drv.clearCalls();
        Type(c.field, c.typed);
        dlg->Click(c.button);
        EXPECT_TRUE(drv.calls.empty());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(c.message));
        EXPECT_EQ(host.boxes[0].caption, "Error");
        // Masking with 0xF0 keeps only the icon bits of the box style.
        EXPECT_EQ(host.boxes[0].style & 0xF0, platform::MB_ICONERROR);
    }
}

// The typed password goes to the driver byte for byte, and nothing else is called.
TEST_F(At88rf020Test, CheckSendsThePassword) {
    Type(kPassword, "A191290D5B0045FF");
    dlg->Click(kCheck);
    EXPECT_EQ(drv.names(), Names{"rf_at020_check"});
    EXPECT_EQ(sent, (std::vector<Bytes>{{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8}}));
    EXPECT_EQ(sink.hint, Msg(MsgId::Authenticated));
}

// Lock reads page 0 back and Count reads page 2 back, each showing the fresh bytes in that page's
// two fields.
TEST_F(At88rf020Test, LockAndCountSendTheirBytesThenReadTheirPageBack) {
    struct Case {
        int button;
        int field;
        const char *typed;
        const char *command;
        int page;
        int low, high;
        Bytes sent;
        MsgId done;
    };
    const Case cases[] = {
        {kLock, kLockBytes, "0F00F000", "rf_at020_lock", 0, kPage0Low, kPage0High, {0x0F, 0x00, 0xF0, 0x00},
         MsgId::Locked},
        {kCount, kSignature, "112233445566", "rf_at020_count", 2, kPage2Low, kPage2High,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, MsgId::Counted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        drv.clearCalls();
        sent.clear();
        Type(c.field, c.typed);
        dlg->Click(c.button);
        EXPECT_EQ(drv.names(), (Names{c.command, "rf_at020_read"}));
        EXPECT_EQ(ArgsOf("rf_at020_read"), (Args{0, c.page}));
        EXPECT_EQ(sent, std::vector<Bytes>{c.sent});
        // The low/high split follows AllPageFields: 6+2 for page 2, 4+4 for page 0.
        const int split = c.page == 2 ? 6 : 4;
        EXPECT_EQ(Text(c.low), HexOf(Bytes(memory[c.page].begin(), memory[c.page].begin() + split)));
        EXPECT_EQ(Text(c.high), HexOf(Bytes(memory[c.page].begin() + split, memory[c.page].end())));
        EXPECT_EQ(sink.hint, Msg(c.done));
    }
}

// A failure of either the command or its read-back empties the fields of the command's page and
// leaves all other pages as filled. The hint and the last log entry both name the failing call and
// status.
TEST_F(At88rf020Test, AFailedLockOrCountOrReadBackLeavesThePageEmpty) {
    struct Case {
        int button;
        int page;
        const char *failing; // the call that fails
        int status;          // 0: the read-back answers 4 bytes
    };
    const Case cases[] = {{kLock, 0, "rf_at020_lock", 0x05},  {kLock, 0, "rf_at020_read", 0x06},
                          {kLock, 0, "rf_at020_read", 0},     {kCount, 2, "rf_at020_count", 0x07},
                          {kCount, 2, "rf_at020_read", 0x08}, {kCount, 2, "rf_at020_read", 0}};
    // Both inputs are valid for every case, so they are typed once.
    Type(kLockBytes, "01020304");
    Type(kSignature, "010203040506");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + std::to_string(c.status));
        const std::string name = c.failing;
        if (name == "rf_at020_lock")
            drv.on<&CReaderDriver::rf_at020_lock>([&](int, const unsigned char *) { return c.status; });
        if (name == "rf_at020_count")
            drv.on<&CReaderDriver::rf_at020_count>([&](int, const unsigned char *) { return c.status; });
        failingPage = name == "rf_at020_read" ? c.page : -1;
        failingStatus = c.status;
        // With status 0 the read-back returns 4 of its 8 bytes, which must fail with status 0.
        failingLength = 4;
        // Fields are refilled each pass so an emptied field stands out from one left alone.
        FillPageFields("99999999999999999999");
        dlg->Click(c.button);
        EXPECT_EQ(sink.hint, ErrorHint(c.status, c.failing));
        for (const FieldBytes &f : AllPageFields())
            EXPECT_EQ(Text(f.field) == "", f.page == c.page) << f.field;
        EXPECT_EQ(sink.log.back(), (std::pair<QString, int>{c.failing, c.status}));
        drv.on<&CReaderDriver::rf_at020_lock>([](int, const unsigned char *) { return 0; });
        drv.on<&CReaderDriver::rf_at020_count>([](int, const unsigned char *) { return 0; });
    }
}

// Page 3 is never read, so its field keeps what was typed. The other 31 pages are read in page
// order, one log entry each.
TEST_F(At88rf020Test, ReadCardShowsEveryPageButPageThree) {
    Type(PageField(3), "0303");
    dlg->Click(kReadCard);
    EXPECT_EQ(drv.names(), Reads(31));
    std::vector<long long> pages;
    // The second argument of each read is the page number.
    for (const auto &call : drv.calls) pages.push_back(call.args.at(1));
    std::vector<long long> expected;
    for (int p = 0; p < kPages; ++p)
        if (p != 3) expected.push_back(p);
    EXPECT_EQ(pages, expected);
    for (const FieldBytes &f : AllPageFields())
        EXPECT_EQ(Text(f.field), f.page == 3 ? "0303" : Shown(f)) << f.field;
    EXPECT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(sink.log.size(), 31u);
}

// The cases cover a short read (page 10), a failing status (page 0), an over-long read (page 31)
// and a failing status with length 0 (page 2).
TEST_F(At88rf020Test, AFailedPageEndsTheReadWithItsNumber) {
    struct Case {
        int page;
        int status;
        unsigned char length;
    };
    const Case cases[] = {{10, 0, 4}, {0, 0x0A, 8}, {31, 0, 9}, {2, 0x1F, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        failingPage = c.page;
        failingStatus = c.status;
        failingLength = c.length;
        FillPageFields("12121212121212121212");
        drv.clearCalls();
        dlg->Click(kReadCard);
        // Calls cover the pages before the failing one plus the failing one itself, less page 3
        // once past it. Page 10 makes 10 calls (0 to 2 and 4 to 10), and page 0 makes 1.
        EXPECT_EQ(drv.names(), Reads(c.page < 3 ? c.page + 1 : c.page));
        EXPECT_EQ(sink.hint, ErrorHint(c.status, MsgF(MsgId::ReadPageError, c.page)));
        for (const FieldBytes &f : AllPageFields()) {
            // Pages before the failing one show their data, the failing page and every later page
            // are emptied, and page 3 keeps its text.
            const QString expected = f.page == 3 ? "1212121212121212" : f.page < c.page ? Shown(f) : "";
            EXPECT_EQ(Text(f.field), expected) << f.field;
        }
    }
}

// Each field is padded with zeros to its own length before the halves are joined. "ABCD" and
// "01020304" give AB CD 00 00 01 02 03 04, and an empty field gives zeros.
TEST_F(At88rf020Test, WriteCardSendsEightBytesPaddedWithZeros) {
    struct Case {
        int page;
        std::vector<std::pair<int, const char *>> typed;
        Bytes written;
    };
    const Case cases[] = {
        {1, {{kPage1Low, "ABCD"}, {kPage1High, "01020304"}}, {0xAB, 0xCD, 0, 0, 1, 2, 3, 4}},
        {1, {{kPage1Low, "A1A2A3A4"}, {kPage1High, ""}}, {0xA1, 0xA2, 0xA3, 0xA4, 0, 0, 0, 0}},
        {5, {{PageField(5), ""}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {{PageField(3), "3132333435363738"}}, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}},
        {31, {{PageField(31), "F0F1F2"}}, {0xF0, 0xF1, 0xF2, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        writes.clear();
        drv.clearCalls();
        for (const auto &[field, text] : c.typed) Type(field, text);
        // Choose takes the page number, not the list index.
        Choose(kPageList, c.page);
        dlg->Click(kWriteCard);
        EXPECT_EQ(drv.names(), Names{"rf_at020_write"});
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0], (std::pair<int, Bytes>{c.page, c.written}));
        EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone));
    }
}

// A page field with an odd digit count is refused before anything is sent,
// never written with its last digit as a byte of its own.
TEST_F(At88rf020Test, AHalfTypedPageIsRefusedAndNothingIsWritten) {
    const struct {
        int page;
        int field;
        const char *typed;
    } cases[] = {{1, kPage1Low, "ABC"}, {1, kPage1High, "0102030"}, {31, PageField(31), "F0F1F"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // All three fields are emptied first, so only the case's half-typed field can be odd.
        for (int field : {kPage1Low, kPage1High, PageField(31)}) Type(field, "");
        Type(c.field, c.typed);
        Choose(kPageList, c.page);
        host.clear();
        drv.clearCalls();
        dlg->Click(kWriteCard);
        EXPECT_TRUE(drv.calls.empty());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::HalfByte));
    }
}

// Lock bits and the password page cannot be taken back: the question says
// what becomes permanent, and Cancel sends nothing.
TEST_F(At88rf020Test, LockingAndWritingThePasswordPageAskFirst) {
    // Cancel must stop the call after the warning. A second click with no Cancel queued shows the
    // question again, and this time the driver is called.
    struct Case {
        int button;
        int field;
        const char *typed;
        int page; // chosen in the page list
        MsgId question;
        const char *command;
    };
    const Case cases[] = {
        {kLock, kLockBytes, "0F00F000", 1, MsgId::LockBitsQuestion, "rf_at020_lock"},
        {kWriteCard, PageField(3), "3132333435363738", 3, MsgId::PasswordPageQuestion, "rf_at020_write"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Type(c.field, c.typed);
        Choose(kPageList, c.page);
        host.clear();
        // The first click's question is answered with Cancel.
        host.answers = {platform::IDCANCEL};
        drv.clearCalls();
        dlg->Click(c.button);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(c.question));
        EXPECT_EQ(host.boxes[0].caption, "Warning");
        EXPECT_EQ(host.boxes[0].style, static_cast<unsigned>(platform::MB_OKCANCEL | platform::MB_ICONQUESTION));
        EXPECT_TRUE(drv.calls.empty());

        host.clear();
        dlg->Click(c.button);
        EXPECT_EQ(host.boxes.size(), 1u);
        ASSERT_FALSE(drv.calls.empty());
        EXPECT_EQ(drv.calls[0].name, c.command);
    }
    // Pages that change nothing for good are written without a question.
    Choose(kPageList, 5);
    // Page 5 changes nothing for good, so no box may appear.
    host.clear();
    dlg->Click(kWriteCard);
    EXPECT_TRUE(host.boxes.empty());
}

// Each page 3 to 31 gets its own two bytes, its number then 0x5A. For example, page 12 types
// "0C5A" and must write 0C 5A and six zeros, which shows no field is written to another page.
TEST_F(At88rf020Test, EachPageIsWrittenFromItsOwnField) {
    for (int p = 3; p < kPages; ++p) Type(PageField(p), HexOf({static_cast<unsigned char>(p), 0x5A}));
    for (int p = 3; p < kPages; ++p) {
        writes.clear();
        Choose(kPageList, p);
        dlg->Click(kWriteCard);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0], (std::pair<int, Bytes>{p, {static_cast<unsigned char>(p), 0x5A, 0, 0, 0, 0, 0, 0}}));
    }
}

// Each of these buttons makes one call. The panel reports success with its message and failure
// with the call's name and status.
TEST_F(At88rf020Test, DeselectAndFailuresOfTheSingleCallOperationsAreReported) {
    struct Case {
        int button;
        const char *call;
        MsgId done;
    };
    const Case cases[] = {{kDeselect, "rf_at020_deselect", MsgId::Deselected},
                          {kWriteCard, "rf_at020_write", MsgId::WriteDone},
                          {kCheck, "rf_at020_check", MsgId::Authenticated}};
    Type(kPassword, "0102030405060708");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        // Write and check have their own handlers from SetUp, which decide the status. They are
        // replaced alongside setStatus so the status set here takes effect.
        drv.on<&CReaderDriver::rf_at020_write>([](int, unsigned char, const unsigned char *) { return 0; });
        drv.on<&CReaderDriver::rf_at020_check>([](int, const unsigned char *) { return 0; });
        drv.setStatus(c.call, 0);
        drv.clearCalls();
        dlg->Click(c.button);
        EXPECT_EQ(drv.names(), Names{c.call});
        EXPECT_EQ(sink.hint, Msg(c.done));
        drv.on<&CReaderDriver::rf_at020_write>([](int, unsigned char, const unsigned char *) { return 0x2A; });
        drv.on<&CReaderDriver::rf_at020_check>([](int, const unsigned char *) { return 0x2A; });
        drv.setStatus(c.call, 0x2A);
        dlg->Click(c.button);
        EXPECT_EQ(sink.hint, ErrorHint(0x2A, c.call));
        // The log holds only the second click's one failed call.
        EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{c.call, 0x2A}}));
    }
}

} // namespace

namespace {

// "Write changed pages" (the shell's loop on this panel): every changed page
// the page list offers, in page order, each the card's once written; the
// first refusal stops it and the outcome names what was and was not
// written. Nothing is sent when nothing changed, when a changed page is not
// wholly known, or when the operator declines the password page's question.
TEST_F(At88rf020Test, WriteChangedPagesSendsTheChangedPagesUpToTheFirstRefusal) {
    struct Case {
        const char *name;
        bool read;                    // every page but 3 read first
        std::vector<int> typed;       // pages typed whole
        int unknownEdit;              // a page of which one byte alone is known and changed; -1 none
        int refused;                  // the page the card refuses; -1 none
        int answer;                   // to the question, when one comes
        std::vector<int> sent;        // the pages written, in order
        std::optional<QString> hint;  // nothing: the hint is left as it was
        std::optional<QString> box;   // the one message box
        // Pages still marked changed in the card memory afterwards.
        std::vector<int> stillChanged;
    };
    // The refusal names page 4 as written and pages 9 and 20 as not.
    const QString refusal = "Error: " + PartialWriteText("4", "9, 20");
    // In the refusal case, 4 is written, 9 is refused and 20 is never tried, so 9 and 20 stay
    // changed. A declined question sends nothing, not even page 4.
    const Case cases[] = {
        {"in page order", true, {9, 4}, -1, -1, platform::IDOK, {4, 9}, Msg(MsgId::WriteDone), std::nullopt, {}},
        {"stopped at a refusal", true, {20, 4, 9}, -1, 9, platform::IDOK, {4, 9}, refusal, std::nullopt, {9, 20}},
        {"password declined", true, {3, 4}, -1, -1, platform::IDCANCEL, {}, std::nullopt,
         Msg(MsgId::PasswordPageQuestion), {3, 4}},
        {"password confirmed", true, {3}, -1, -1, platform::IDOK, {3}, Msg(MsgId::WriteDone),
         Msg(MsgId::PasswordPageQuestion), {}},
        {"not wholly known", false, {}, 5, -1, platform::IDOK, {}, "Error: " + Msg(MsgId::ImagePageUnknown).arg(5),
         Msg(MsgId::ImagePageUnknown).arg(5), {5}},
        {"nothing changed", true, {}, -1, -1, platform::IDOK, {}, "Error: " + Msg(MsgId::NoChangedData), std::nullopt,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, so changed marks and known bytes start clean.
        dlg = std::make_unique<CAt88rf020Dlg>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        // Reading first makes every page but 3 known, so typed pages count as wholly known.
        if (c.read) dlg->Click(kReadCard);
        // A page's field gets its number as two decimal digits, repeated 8 times. Page 9 gets
        // "0909…" and page 20 gets "2020…".
        for (int page : c.typed) Type(PageField(page), QString("%1").arg(page, 2, 10, QChar('0')).repeated(8));
        // The dialog's first card memory, which tracks known and changed bytes.
        CCardMemory &memory = *dlg->CardMemories().front().memory;
        if (c.unknownEdit >= 0) {
            const unsigned char byte = 0x5A;
            // Only the first byte of the page is edited, on an unread card, so the page is changed
            // but not wholly known.
            memory.edit(static_cast<std::size_t>(c.unknownEdit) * kPageSize, &byte, 1);
        }
        refusedPage = c.refused;
        writes.clear();
        host.clear();
        host.answers = {c.answer};
        // A preset hint shows whether the loop left the hint untouched.
        sink.hint = "before";
        dlg->Click(kWriteChangedUnitsButton);
        std::vector<int> sent;
        for (const auto &[page, data] : writes) {
            sent.push_back(page);
            // Each written byte is the page number read as hex digits. For page 20: 20/10*16 +
            // 20%10 = 32 = 0x20.
            EXPECT_EQ(data, Bytes(kPageSize, static_cast<unsigned char>(page / 10 * 16 + page % 10))) << page;
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(sink.hint, c.hint.value_or("before"));
        if (c.box) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, *c.box);
        } else {
            EXPECT_TRUE(host.boxes.empty());
        }
        std::vector<int> changed;
        // A page counts as changed if any of its bytes is; the inner loop stops at the first such
        // byte.
        for (int page = 0; page < kPages; ++page)
            for (int i = 0; i < kPageSize; ++i)
                if (memory.changed(static_cast<std::size_t>(page * kPageSize + i))) {
                    changed.push_back(page);
                    break;
                }
        EXPECT_EQ(changed, c.stillChanged);
    }
}

} // namespace
