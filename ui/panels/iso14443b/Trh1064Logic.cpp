#include "ui/panels/iso14443b/Trh1064Logic.h"

#include "resources/templates/ids/T159_Trh1064Ids.h"

#include <iterator>

namespace trh1064 {
using namespace ids::trh1064;

namespace {
bool Bit(unsigned char c, int k) { return (c >> k) & 1; }

// Page 3. Bit 4 clear: free to read, and free to write unless bit 3 is
// set. Bit 4 set puts it behind the key: bit 3 clear still lets anyone read
// it; reading after authentication is allowed unless bit 2 alone is set;
// bit 2 clear allows an authenticated change, a decrement when bit 5 is set
// (the page is a counter), else a write.
void AppendPage3(unsigned char c, std::vector<int> &checked) {
    const bool b5 = Bit(c, 5), b4 = Bit(c, 4), b3 = Bit(c, 3), b2 = Bit(c, 2);
    if (!b4) {
        checked.push_back(kPage3FreeRead);
        if (!b3) checked.push_back(kPage3FreeWrite);
        return;
    }
    if (!b3) checked.push_back(kPage3FreeRead);
    if (b3 || !b2) checked.push_back(kPage3AuthRead);
    if (!b2) checked.push_back(b5 ? kPage3AuthDecrement : kPage3AuthWrite);
}
} // namespace

std::vector<int> CheckedAccessBoxes(unsigned char c) {
    std::vector<int> checked{kPage0FreeRead};
    if (!Bit(c, 0)) checked.push_back(kPage0FreeWrite);
    checked.push_back(kPage1FreeRead);
    if (!Bit(c, 1)) checked.push_back(kPage1FreeWrite);
    if (!Bit(c, 4)) {
        checked.push_back(kPage2FreeRead);
        if (!Bit(c, 2)) checked.push_back(kPage2FreeWrite);
    } else {
        checked.push_back(kPage2Key);
    }
    AppendPage3(c, checked);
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
