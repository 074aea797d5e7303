// The TRH1064 panel on a scripted driver: searching the card with its
// retried field reset, the key check, reading each page (page 0 with the
// access-right grid of its configuration byte), writing each page with its
// size check, and the indicators that the operator cannot tick.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "../iso14443a/PanelFixture.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/shell/ChangedUnitsWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>

#include <array>
#include <optional>
#include <set>

using namespace testing_support;

namespace {

using namespace ids::trh1064;
using Bytes = std::vector<unsigned char>;

const Names kFieldReset{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta"};
const Bytes kAnswer{0x50, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB};
const int kAllFields[] = {kPage0, kPage1Row0, kPage1Row1, kPage1Row2, kPage1Row3, kPage1Row4, kPage2, kPage3};

class Trh1064Test : public PanelFixture<CTrh1064Dlg> {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        for (int p = 0; p < kPages; ++p)
            for (int i = 0; i < (p == 1 ? 40 : 8); ++i) pages[p].push_back(static_cast<unsigned char>(0x40 * p + i + 1));
        drv.on<&CReaderDriver::rf_atqb>([this](int, unsigned char, unsigned char *data, unsigned char *len) {
            std::copy(answer.begin(), answer.end(), data);
            *len = static_cast<unsigned char>(answer.size());
            return atqbStatus;
        });
        drv.on<&CReaderDriver::rf_thr1064_read>([this](int, unsigned char p, unsigned char *data, unsigned char *len) {
            if (readStatus) return readStatus;
            const Bytes &page = readAnswer ? *readAnswer : pages[p];
            std::copy(page.begin(), page.end(), data);
            *len = static_cast<unsigned char>(page.size());
            return 0;
        });
        drv.on<&CReaderDriver::rf_thr1064_write>([this](int, unsigned char p, const unsigned char *data, int len) {
            writes.emplace_back(p, Bytes(data, data + len));
            return writeStatus;
        });
        drv.on<&CReaderDriver::rf_thr1064_check>([this](int, const unsigned char *key) {
            keys.emplace_back(key, key + 8);
            return checkStatus;
        });
    }
    void Read(int page) {
        Choose(kPageList, page);
        dlg->Click(kRead);
    }
    std::set<int> Checked() const {
        std::set<int> out;
        for (int box : kAccessBoxes)
            if (dlg->IsChecked(box)) out.insert(box);
        return out;
    }
    QString Hex(int page, int from, int n) const {
        return HexOf(Bytes(pages[page].begin() + from, pages[page].begin() + from + n));
    }

    std::array<Bytes, kPages> pages;
    Bytes answer = kAnswer;
    std::optional<Bytes> readAnswer; // when set: the answer to every read
    int atqbStatus = 0, readStatus = 0, writeStatus = 0, checkStatus = 0;
    std::vector<std::pair<int, Bytes>> writes;
    std::vector<Bytes> keys;
};

TEST_F(Trh1064Test, StartsWithFourPagesEightByteFieldsAndNothingChecked) {
    QComboBox *list = dlg->Combo(kPageList);
    ASSERT_EQ(list->count(), 4);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(list->itemText(p), QStringLiteral("页%1").arg(p)); // the Chinese interface
        EXPECT_EQ(list->itemData(p).toInt(), p);
    }
    EXPECT_EQ(list->currentIndex(), 0);
    for (int field : {kSerial, kKey, kPage0, kPage1Row0, kPage1Row1, kPage1Row2, kPage1Row3, kPage1Row4, kPage2, kPage3})
        EXPECT_EQ(dlg->Hex(field)->GetByteLimit(), 8) << field;
    for (int box : kAccessBoxes) {
        ASSERT_NE(dlg->Item<QCheckBox>(box), nullptr) << box;
        EXPECT_FALSE(dlg->IsChecked(box)) << box;
    }
}

TEST(Trh1064CaptionTest, CaptionsInBothLanguages) {
    testing_support::ExpectCaptionsInBothLanguages<CTrh1064Dlg>(
        {{kSerialLabel, "序列号", "Serial"},      {kSearchCard, "寻卡", "Search card"},
         {kKeyLabel, "密  钥", "key"},            {kAuthenticate, "认证", "Authenticate"},
         {kPageListLabel, "页地址", "Page Address"}, {kRead, "读", "Read"},
         {kWrite, "写", "Write"},                 {kPage0FreeRead, "自由读", "Read"},
         {kPage1FreeRead, "自由读", "Read"},      {kPage2FreeRead, "自由读", "Read"},
         {kPage3FreeRead, "自由读", "Read"},      {kPage0FreeWrite, "自由写", "Write"},
         {kPage1FreeWrite, "自由写", "Write"},    {kPage2FreeWrite, "自由写", "Write"},
         {kPage3FreeWrite, "自由写", "Write"},    {kPage2Key, "密钥", "Key"},
         {kPage3AuthDecrement, "认证减", "Auth dec"}, {kPage3AuthRead, "认证读", "Auth read"},
         {kPage3AuthWrite, "认证写", "Auth write"}, {kPage0Label, "页0", "Page0"},
         {kPage3Label, "页3", "Page3"}, {kByteHeader, "字节0  --  字节7", "byte0  --  byte7"}});
}

TEST_F(Trh1064Test, TheIndicatorsIgnoreTheOperatorsClicksAndKeys) {
    readAnswer = Bytes{1, 2, 3, 4, 5, 6, 7, 0x3C};
    Read(0);
    const std::set<int> before = Checked();
    ASSERT_FALSE(before.empty());
    dlg->show();
    // Each input on its own: a click, a double click then a click, the space bar.
    const auto click = [](QWidget *w, QEvent::Type type) {
        const QPointF centre = QRectF(w->rect()).center();
        QMouseEvent event(type, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    const auto key = [](QWidget *w, QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(w, &event);
    };
    const std::vector<std::pair<const char *, std::function<void(QWidget *)>>> inputs{
        {"click",
         [&](QWidget *w) {
             click(w, QEvent::MouseButtonPress);
             click(w, QEvent::MouseButtonRelease);
         }},
        {"double click",
         [&](QWidget *w) {
             click(w, QEvent::MouseButtonDblClick);
             click(w, QEvent::MouseButtonRelease);
         }},
        {"space",
         [&](QWidget *w) {
             key(w, QEvent::KeyPress);
             key(w, QEvent::KeyRelease);
         }},
    };
    for (const auto &[name, input] : inputs) {
        for (int box : kAccessBoxes) input(dlg->GetDlgItem(box));
        EXPECT_EQ(Checked(), before) << name;
    }
}

TEST_F(Trh1064Test, SearchCardResetsTheFieldForTypeBAndShowsTheSerialNumber) {
    for (int field : kAllFields) Type(field, "0102030405060708");
    Type(kKey, "0102");
    dlg->Click(kSearchCard);
    EXPECT_EQ(drv.names(), Concat({kFieldReset, {"rf_atqb"}}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x42}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    EXPECT_EQ(ArgsOf("rf_atqb"), (Args{0, 0}));
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20, 50}));
    EXPECT_EQ(Text(kSerial), "5011223344556677");
    EXPECT_EQ(sink.hint, Msg(MsgId::CardFound));
    for (int field : kAllFields) EXPECT_EQ(Text(field), "") << field;
    EXPECT_EQ(Text(kKey), "0102");
}

TEST_F(Trh1064Test, SearchCardRetriesOnlyTheFieldResetAndEmptiesTheSerialOnFailure) {
    struct Case {
        const char *name;
        std::function<void()> fault;
        Names calls;
        QString hint;
        std::vector<unsigned> sleeps;
        QString serial;
    };
    int initCalls = 0;
    const Case cases[] = {
        {"antenna", [this] { drv.setStatus("rf_antenna_sta", 0x0B); }, {"rf_antenna_sta", "rf_antenna_sta"},
         ErrorHint(0x0B, "rf_antenna_sta"), {}, ""},
        {"protocol once",
         [&] {
             drv.on<&CReaderDriver::rf_init_type>([&](int, unsigned char) { return initCalls++ == 0 ? 0x0C : 0; });
         },
         Concat({{"rf_antenna_sta", "rf_init_type"}, kFieldReset, {"rf_atqb"}}), Msg(MsgId::CardFound),
         {20, 20, 20, 50}, "5011223344556677"},
        {"protocol twice", [&] { drv.on<&CReaderDriver::rf_init_type>([](int, unsigned char) { return 0x0C; }); },
         {"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_init_type"}, ErrorHint(0x0C, "rf_init_type"),
         {20, 20}, ""},
        {"no card", [this] { atqbStatus = 0x01; }, Concat({kFieldReset, {"rf_atqb"}}), ErrorHint(0x01, "rf_atqb"),
         {20, 20, 50}, ""},
        {"short answer", [this] { answer.resize(7); }, Concat({kFieldReset, {"rf_atqb"}}), ErrorHint(0, "rf_atqb"),
         {20, 20, 50}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drv.setStatus("rf_antenna_sta", 0);
        drv.on<&CReaderDriver::rf_init_type>([](int, unsigned char) { return 0; });
        atqbStatus = 0;
        answer = kAnswer;
        initCalls = 0;
        c.fault();
        Type(kSerial, "FFFFFFFFFFFFFFFF");
        drv.clearCalls();
        host.clear();
        dlg->Click(kSearchCard);
        EXPECT_EQ(drv.names(), c.calls);
        EXPECT_EQ(sink.hint, c.hint);
        EXPECT_EQ(host.sleeps, c.sleeps);
        EXPECT_EQ(Text(kSerial), c.serial);
    }
}

// Only Search card starts a fresh log: the lines of Authenticate, Read and
// Write follow those of the search that found the card.
TEST_F(Trh1064Test, OnlySearchCardClearsTheLogPane) {
    dlg->Click(kSearchCard);
    const int clearsAfterSearch = sink.clears;
    Type(kKey, "0102030405060708");
    dlg->Click(kAuthenticate);
    Read(0);
    Type(kPage0, "0102030405060708");
    dlg->Click(kWrite);
    EXPECT_EQ(sink.clears, clearsAfterSearch);
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_antenna_sta", 0},
                                                              {"rf_init_type", 0},
                                                              {"rf_antenna_sta", 0},
                                                              {"rf_atqb", 0},
                                                              {"rf_thr1064_check", 0},
                                                              {"rf_thr1064_read", 0},
                                                              {"rf_thr1064_write", 0}}));
    dlg->Click(kSearchCard);
    EXPECT_EQ(sink.clears, clearsAfterSearch + 1);
}

TEST_F(Trh1064Test, PortClosedStopsOnlySearchCard) {
    SetPortOpen(false);
    for (int field : kAllFields) Type(field, "0102030405060708");
    dlg->Click(kSearchCard);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
    for (int field : kAllFields) EXPECT_EQ(Text(field), "") << field;

    // The other buttons leave the port to the driver, which reports it.
    readStatus = writeStatus = checkStatus = 0x83;
    Type(kKey, "0102030405060708");
    const std::pair<int, const char *> others[] = {
        {kAuthenticate, "rf_thr1064_check"}, {kRead, "rf_thr1064_read"}, {kWrite, "rf_thr1064_write"}};
    for (const auto &[button, call] : others) {
        Type(kPage0, "0102030405060708"); // the failed read empties it
        drv.clearCalls();
        dlg->Click(button);
        EXPECT_EQ(drv.names(), Names{call});
        EXPECT_EQ(sink.hint, ErrorHint(0x83, call));
    }
}

TEST_F(Trh1064Test, AuthenticateNeedsEightWholeBytes) {
    struct Case {
        const char *key;
        bool sent;
    };
    const Case cases[] = {{"", false}, {"01020304050607", false}, {"010203040506070", false},
                          {"A0A1A2A3A4A5A6A7", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        drv.clearCalls();
        host.clear();
        keys.clear();
        sink.hint.clear();
        Type(kKey, c.key);
        dlg->Click(kAuthenticate);
        if (c.sent) {
            EXPECT_EQ(drv.names(), Names{"rf_thr1064_check"});
            EXPECT_EQ(keys, (std::vector<Bytes>{{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}}));
            EXPECT_EQ(sink.hint, Msg(MsgId::Authenticated));
            EXPECT_TRUE(host.boxes.empty());
        } else {
            EXPECT_TRUE(drv.calls.empty());
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, Msg(MsgId::Key8Bytes));
            EXPECT_EQ(host.boxes[0].caption, "Error");
            EXPECT_EQ(host.boxes[0].style & 0xF0, platform::MB_ICONERROR);
        }
    }
    checkStatus = 0x0A;
    dlg->Click(kAuthenticate);
    EXPECT_EQ(sink.hint, ErrorHint(0x0A, "rf_thr1064_check"));
}

TEST_F(Trh1064Test, ReadShowsThePageAskedForInItsFields) {
    struct Case {
        int page;
        std::vector<std::pair<int, std::pair<int, int>>> shown; // field, (offset, length)
    };
    const Case cases[] = {
        {0, {{kPage0, {0, 8}}}},
        {1, {{kPage1Row0, {0, 8}}, {kPage1Row1, {8, 8}}, {kPage1Row2, {16, 8}}, {kPage1Row3, {24, 8}}, {kPage1Row4, {32, 8}}}},
        {2, {{kPage2, {0, 8}}}},
        {3, {{kPage3, {0, 8}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        for (int field : kAllFields) Type(field, "EE");
        drv.clearCalls();
        sink.log.clear(); // the panel keeps the lines of earlier reads
        Read(c.page);
        EXPECT_EQ(drv.names(), Names{"rf_thr1064_read"});
        EXPECT_EQ(ArgsOf("rf_thr1064_read"), (Args{0, c.page}));
        std::set<int> shownFields;
        for (const auto &[field, range] : c.shown) {
            EXPECT_EQ(Text(field), Hex(c.page, range.first, range.second)) << field;
            shownFields.insert(field);
        }
        for (int field : kAllFields)
            if (!shownFields.count(field)) {
                EXPECT_EQ(Text(field), "EE") << field;
            }
        EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
        EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_thr1064_read", 0}}));
    }
}

TEST_F(Trh1064Test, ReadingPageZeroSetsTheAccessRightGrid) {
    struct Case {
        unsigned char config;
        std::set<int> checked;
    };
    const std::set<int> freeAll{kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite,
                                kPage2FreeRead, kPage2FreeWrite, kPage3FreeRead, kPage3FreeWrite};
    const Case cases[] = {
        {0x00, freeAll},
        {0x3C, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key, kPage3AuthRead}},
        {0x03, {kPage0FreeRead, kPage1FreeRead, kPage2FreeRead, kPage2FreeWrite, kPage3FreeRead, kPage3FreeWrite}},
        {0x04, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2FreeRead, kPage3FreeRead,
                kPage3FreeWrite}},
        {0x08, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2FreeRead, kPage2FreeWrite,
                kPage3FreeRead}},
        {0xD0, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key, kPage3FreeRead,
                kPage3AuthRead, kPage3AuthWrite}},
        {0x30, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key, kPage3FreeRead,
                kPage3AuthDecrement, kPage3AuthRead}},
        {0x1B, {kPage0FreeRead, kPage1FreeRead, kPage2Key, kPage3AuthRead, kPage3AuthWrite}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.config));
        readAnswer = Bytes{0, 1, 2, 3, 4, 5, 6, c.config};
        Read(0);
        EXPECT_EQ(Checked(), c.checked);
        EXPECT_EQ(Text(kPage0), HexOf(*readAnswer));
    }
}

TEST_F(Trh1064Test, AFailedReadEmptiesThePageAskedFor) {
    struct Case {
        int page;
        std::vector<int> emptied;
    };
    const Case cases[] = {{0, {kPage0}},
                          {1, {kPage1Row0, kPage1Row1, kPage1Row2, kPage1Row3, kPage1Row4}},
                          {2, {kPage2}},
                          {3, {kPage3}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        readStatus = 0;
        readAnswer = Bytes{0, 1, 2, 3, 4, 5, 6, 0x00};
        Read(0); // every box checked but the key and authentication ones
        readAnswer.reset();
        for (int field : kAllFields) Type(field, "CC");
        readStatus = 0x0E;
        sink.log.clear(); // the panel keeps the lines of earlier reads
        Read(c.page);
        EXPECT_EQ(sink.hint, ErrorHint(0x0E, "rf_thr1064_read"));
        EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_thr1064_read", 0x0E}}));
        for (int field : kAllFields) {
            const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), field) != c.emptied.end();
            EXPECT_EQ(Text(field), emptied ? "" : "CC") << field;
        }
        EXPECT_EQ(Checked().empty(), c.page == 0);
    }
}

TEST_F(Trh1064Test, AnAnswerOfTheWrongSizeIsReportedAndShowsNothing) {
    struct Case {
        int page;
        int length;
    };
    const Case cases[] = {{1, 32}, {1, 0}, {0, 7}, {2, 0}, {3, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.length));
        readAnswer = Bytes(c.length, 0x77);
        for (int field : kAllFields) Type(field, "CC");
        Read(c.page);
        EXPECT_EQ(sink.hint, ErrorHint(0, "rf_thr1064_read"));
        for (int field : kAllFields) EXPECT_EQ(Text(field), "CC") << field;
    }
}

TEST_F(Trh1064Test, WriteSendsTheWholePage) {
    struct Case {
        int page;
        std::vector<std::pair<int, const char *>> typed;
        Bytes data;
    };
    Bytes page1;
    for (int i = 0; i < 40; ++i) page1.push_back(static_cast<unsigned char>(0xB0 + i));
    const Case cases[] = {
        {0, {{kPage0, "0001020304050607"}}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1,
         {{kPage1Row0, "B0B1B2B3B4B5B6B7"}, {kPage1Row1, "B8B9BABBBCBDBEBF"}, {kPage1Row2, "C0C1C2C3C4C5C6C7"},
          {kPage1Row3, "C8C9CACBCCCDCECF"}, {kPage1Row4, "D0D1D2D3D4D5D6D7"}},
         page1},
        {2, {{kPage2, "2021222324252627"}}, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}},
        {3, {{kPage3, "3031323334353637"}}, {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        writes.clear();
        drv.clearCalls();
        for (const auto &[field, text] : c.typed) Type(field, text);
        Choose(kPageList, c.page);
        dlg->Click(kWrite);
        EXPECT_EQ(drv.names(), Names{"rf_thr1064_write"});
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0], (std::pair<int, Bytes>{c.page, c.data}));
        EXPECT_EQ(ArgsOf("rf_thr1064_write"), (Args{0, c.page, static_cast<long long>(c.data.size())}));
        EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    writeStatus = 0x12;
    dlg->Click(kWrite);
    EXPECT_EQ(sink.hint, ErrorHint(0x12, "rf_thr1064_write"));
}

// A page short of bytes gets its size message; one with a half-typed byte
// (an odd digit count) is refused for that before its size is counted.
TEST_F(Trh1064Test, WriteRefusesAPageThatIsNotWhole) {
    struct Case {
        int page;
        int field;
        const char *typed;
        MsgId message;
    };
    const Case cases[] = {
        {0, kPage0, "", MsgId::Page0Length},
        {0, kPage0, "000102030405060", MsgId::HalfByte},
        {1, kPage1Row2, "C0C1C2C3C4C5C6C", MsgId::HalfByte},
        {1, kPage1Row4, "", MsgId::Page1Length},
        {2, kPage2, "20212223", MsgId::Page2Length},
        {3, kPage3, "303132333435363", MsgId::HalfByte},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        for (int field : kAllFields) Type(field, "0123456789ABCDEF");
        Type(c.field, c.typed);
        drv.clearCalls();
        host.clear();
        Choose(kPageList, c.page);
        dlg->Click(kWrite);
        EXPECT_TRUE(drv.calls.empty());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(c.message));
        EXPECT_EQ(host.boxes[0].caption, "Error");
    }
}

// The configuration bits are fuses: a page 0 write that sets any asks
// first, saying what becomes permanent; Cancel sends nothing. A page 0
// write whose configuration byte is 00 and the other pages ask nothing.
TEST_F(Trh1064Test, WritingConfigurationBitsAsksFirst) {
    Type(kPage0, "000102030405063C");
    Choose(kPageList, 0);
    host.answers = {platform::IDCANCEL};
    dlg->Click(kWrite);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::ConfigBitsQuestion).arg("3C"));
    EXPECT_EQ(host.boxes[0].caption, "Warning");
    EXPECT_TRUE(writes.empty());

    host.clear();
    dlg->Click(kWrite);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].second, (Bytes{0, 1, 2, 3, 4, 5, 6, 0x3C}));

    for (const auto &[page, field] : {std::pair{0, kPage0}, std::pair{2, kPage2}}) {
        host.clear();
        writes.clear();
        Type(field, "0001020304050600");
        Choose(kPageList, page);
        dlg->Click(kWrite);
        EXPECT_TRUE(host.boxes.empty()) << page;
        EXPECT_EQ(writes.size(), 1u) << page;
    }
}

// "Write changed pages" asks the same question once, before anything is
// sent, when the changed page 0 sets configuration bits; page 0 and the
// other changed pages then go in page order, each the card's once written.
TEST_F(Trh1064Test, WriteChangedPagesAsksAboutConfigurationBitsBeforeSending) {
    for (int page = 0; page < kPages; ++page) Read(page);
    Type(kPage3, "3333333333333333");
    Type(kPage0, "000102030405060C");
    host.answers = {platform::IDCANCEL};
    dlg->Click(kWriteChangedUnitsButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::ConfigBitsQuestion).arg("0C"));
    EXPECT_TRUE(writes.empty()) << "declined: nothing is sent, page 3 neither";

    host.clear();
    dlg->Click(kWriteChangedUnitsButton);
    EXPECT_EQ(host.boxes.size(), 1u);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::pair<int, Bytes>{0, Bytes{0, 1, 2, 3, 4, 5, 6, 0x0C}}));
    EXPECT_EQ(writes[1], (std::pair<int, Bytes>{3, Bytes(8, 0x33)}));
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone));
    EXPECT_FALSE(dlg->CardMemories().front().memory->hasChanges());
}

// On a small screen the host view scrolls the panel as far as its height
// says: page 3, its access rights and the buttons below are all reachable.
TEST_F(Trh1064Test, ThePanelScrollsDownToItsLowestControl) {
    int lowest = 0;
    for (int id : {kPage3, kRead, kWrite})
        lowest = std::max(lowest, dlg->GetDlgItem(id)->geometry().bottom() + 1);
    for (int box : kAccessBoxes) lowest = std::max(lowest, dlg->GetDlgItem(box)->geometry().bottom() + 1);
    EXPECT_GE(dlg->ScrollHeight(), lowest);
}

// The fields show byte 0 first, so the header above them runs the same way.
TEST_F(Trh1064Test, TheByteHeaderRunsTheWayTheFieldsDo) {
    Read(0);
    EXPECT_TRUE(Text(kPage0).startsWith(Hex(0, 0, 1)));
    EXPECT_EQ(Text(kByteHeader).simplified(), QStringLiteral("字节0 -- 字节7"));
}

} // namespace
