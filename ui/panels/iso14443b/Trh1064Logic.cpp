/*
 * Turns the TRH1064 configuration byte into the indicators to check, and maps each page number to
 * its fields, its byte count and the message about its length. CheckedAccessBoxes walks kBoxes in
 * page order and asks cardfacts::trh1064Rights for each page's rights; the other three functions
 * are lookups on the page number alone.
 */
#include "ui/panels/iso14443b/Trh1064Logic.h"

#include "cardfacts/Trh1064Rights.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"

#include <iterator>
#include <utility>

namespace trh1064 {
using namespace ids::trh1064;

namespace {
// The indicators of one page, 0 where the grid has none.
struct PageBoxes {
    int freeRead, freeWrite, key, authRead, authWrite, authDecrement;
};
// Indexed by page number; its four entries set how many pages CheckedAccessBoxes asks about.
constexpr PageBoxes kBoxes[] = {
    {kPage0FreeRead, kPage0FreeWrite, 0, 0, 0, 0},
    {kPage1FreeRead, kPage1FreeWrite, 0, 0, 0, 0},
    {kPage2FreeRead, kPage2FreeWrite, kPage2Key, 0, 0, 0},
    {kPage3FreeRead, kPage3FreeWrite, 0, kPage3AuthRead, kPage3AuthWrite, kPage3AuthDecrement},
};
} // namespace

// The grid shows the rights the card itself enforces: the key page shows
// only that it holds the key.
std::vector<int> CheckedAccessBoxes(unsigned char c) {
    std::vector<int> checked;
    for (int page = 0; page < static_cast<int>(std::size(kBoxes)); ++page) {
        const cardfacts::Trh1064Rights r = cardfacts::trh1064Rights(c, page);
        const PageBoxes &b = kBoxes[page];
        // While a page holds the key, its free read and write are not shown; for page 0, whose key
        // entry is 0, rights with key set check nothing at all.
        const std::pair<bool, int> shown[] = {{r.key, b.key},           {!r.key && r.freeRead, b.freeRead},
                                              {!r.key && r.freeWrite, b.freeWrite}, {r.authRead, b.authRead},
                                              {r.authWrite, b.authWrite}, {r.authDecrement, b.authDecrement}};
        for (const auto &[on, box] : shown)
            if (on && box != 0) checked.push_back(box);
    }
    return checked;
}

std::vector<int> FieldsOf(int page) {
    switch (page) {
    case 0: return {kPage0};
    case 1: return {std::begin(kPage1Rows), std::end(kPage1Rows)};
    case 2: return {kPage2};
    case 3: return {kPage3};
    default: return {};
    }
}

int SizeOf(int page) { return page == 1 ? kPage1Size : kFieldSize; }

MsgId SizeMessageOf(int page) {
    switch (page) {
    case 0: return MsgId::Page0Length;
    case 1: return MsgId::Page1Length;
    case 2: return MsgId::Page2Length;
    default: return MsgId::Page3Length;
    }
}

} // namespace trh1064
