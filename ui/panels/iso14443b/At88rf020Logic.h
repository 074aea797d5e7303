// Page arithmetic of the AT88RF020 panel, apart from any widget: which
// fields show which bytes of a page, which pages a card read visits, which
// pages the operator may write, and the 8 bytes a write sends.
#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace at88rf020 {

// One field of a page: its id, the first byte it shows and how many.
struct PagePart {
    int field;
    int offset;
    int length;
    bool operator==(const PagePart &) const = default;
};

// Pages 0 and 1 are split 4 + 4, page 2 6 + 2 (the counter bytes apart),
// the others shown whole.
std::vector<PagePart> PartsOf(int page);
// Every field of every page except page 3, which the panel leaves alone.
std::vector<int> FieldsEmptiedByRead();
// Pages 0 to 31 without page 3.
std::vector<int> PagesRead();
// The pages the operator may write: 1 and 3 to 31.
std::vector<int> PagesWritable();
// The 8 bytes written to a page: each part's typed bytes at its offset
// (at most the part's length), zeros where nothing was typed.
QByteArray WriteData(int page, const std::function<QByteArray(int field)> &typed);

} // namespace at88rf020
