/*
 * Builds the AT88RF020 dialog template: the operation rows at fixed places across the top, then a
 * group box with one row per page. Build works out the row count, the template width and the group
 * height from the layout constants and the column count. It appends the operation controls, the
 * group and then each page's label and fields, and passes the result to WithCaptions with the
 * panel's caption table. Pages fill each column from the top before moving to the next column, and
 * pages 0 to 2 get split fields.
 */
#include "ui/panels/iso14443b/At88rf020Parts.h"

#include "ui/panels/iso14443b/T132_At88rf020Ids.h"

#include <algorithm>

namespace at88rf020_template {
using namespace ids::at88rf020;

namespace {
constexpr int kMargin = 4;
constexpr int kFirstColumn = 12;
constexpr int kLabelWidth = 30;
constexpr int kFieldWidth = 100; // 16 hex digits
// One page column takes 30 + 100 + 14 = 144 pixels: the label, the field and the gap to the next
// column.
constexpr int kColumnPitch = kLabelWidth + kFieldWidth + 14;
constexpr int kRowPitch = 16;
constexpr int kRowHeight = 14;
constexpr int kGroupTop = 70;
// The first page row sits 12 pixels below the group's top, at 82.
constexpr int kFirstRow = kGroupTop + 12;
constexpr int kOperationsWidth = 366; // the two columns of operation rows

// Page labels are texts that must outlive the template.
const char *PageLabel(int page) {
    // Indexed by page, so page must be 0 to kPages - 1. The texts are string literals, so the
    // pointers stay valid after the template is returned.
    static const char *const kLabels[kPages] = {
        "PAGE0",  "PAGE1",  "PAGE2",  "PAGE3",  "PAGE4",  "PAGE5",  "PAGE6",  "PAGE7",
        "PAGE8",  "PAGE9",  "PAGE10", "PAGE11", "PAGE12", "PAGE13", "PAGE14", "PAGE15",
        "PAGE16", "PAGE17", "PAGE18", "PAGE19", "PAGE20", "PAGE21", "PAGE22", "PAGE23",
        "PAGE24", "PAGE25", "PAGE26", "PAGE27", "PAGE28", "PAGE29", "PAGE30", "PAGE31"};
    return kLabels[page];
}

void AppendOperations(std::vector<CtlSpec> &c) {
    c.insert(c.end(), {
        {kPupiLabel, CtlKind::Static, 8, 9, 26, 12, ""},
        {kPupi, CtlKind::HexEdit, 36, 8, 60, kRowHeight, ""},
        {kReqB, CtlKind::Button, 102, 8, 50, kRowHeight, ""},
        {kPasswordLabel, CtlKind::Static, 160, 9, 40, 12, ""},
        {kPassword, CtlKind::HexEdit, 202, 8, kFieldWidth, kRowHeight, "", kNone, kPasswordSize},
        {kCheck, CtlKind::Button, 308, 8, 50, kRowHeight, ""},
        {kLockLabel, CtlKind::Static, 8, 29, 26, 12, ""},
        {kLockBytes, CtlKind::HexEdit, 36, 28, 60, kRowHeight, "", kNone, kLockSize},
        {kLock, CtlKind::Button, 102, 28, 50, kRowHeight, ""},
        {kSignatureLabel, CtlKind::Static, 160, 29, 40, 12, ""},
        {kSignature, CtlKind::HexEdit, 202, 28, 76, kRowHeight, "", kNone, kSignatureSize},
        {kCount, CtlKind::Button, 308, 28, 50, kRowHeight, ""},
        {kPageLabel, CtlKind::Static, 8, 49, 26, 12, ""},
        {kPageList, CtlKind::ComboList, 36, 48, 60, kRowHeight, ""},
        {kReadCard, CtlKind::Button, 102, 48, 50, kRowHeight, ""},
        {kWriteCard, CtlKind::Button, 160, 48, 50, kRowHeight, ""},
        {kDeselect, CtlKind::Button, 218, 48, 50, kRowHeight, ""},
    });
}

// Pages 0 and 1 split 4 + 4 bytes, page 2 splits 6 + 2, the others are one field.
void AppendPage(std::vector<CtlSpec> &c, int page, int x, int y) {
    c.push_back({kPageNumberLabel0 + page, CtlKind::Static, x, y + 1, kLabelWidth, 12, PageLabel(page)});
    const int fx = x + kLabelWidth + 2;
    // kHalf is (100 - 2) / 2 = 49, so two halves plus the 2-pixel gap span 100, as wide as a
    // whole-page field. Page 2 does the same: 74 + 2 + 24 = 100.
    constexpr int kHalf = (kFieldWidth - 2) / 2;
    constexpr int kSixBytes = 74;
    switch (page) {
    case 0:
        c.push_back({kPage0Low, CtlKind::HexEdit, fx, y, kHalf, kRowHeight, "", kNone, 4});
        c.push_back({kPage0High, CtlKind::HexEdit, fx + kHalf + 2, y, kHalf, kRowHeight, "", kNone, 4});
        return;
    case 1:
        c.push_back({kPage1Low, CtlKind::HexEdit, fx, y, kHalf, kRowHeight, "", kNone, 4});
        c.push_back({kPage1High, CtlKind::HexEdit, fx + kHalf + 2, y, kHalf, kRowHeight, "", kNone, 4});
        return;
    case 2:
        c.push_back({kPage2Low, CtlKind::HexEdit, fx, y, kSixBytes, kRowHeight, "", kNone, 6});
        c.push_back({kPage2High, CtlKind::HexEdit, fx + kSixBytes + 2, y, kFieldWidth - kSixBytes - 2, kRowHeight,
                     "", kNone, 2});
        return;
    default:
        c.push_back({PageField(page), CtlKind::HexEdit, fx, y, kFieldWidth, kRowHeight, "", kNone, kPageSize});
    }
}
} // namespace

DialogTemplate Build(int id, int pageColumns) {
    // This is a rounded-up division. For example, 32 pages in 3 columns give (32 + 2) / 3 = 11
    // rows, and the last column holds only 10.
    const int rows = (kPages + pageColumns - 1) / pageColumns;
    // The width is never less than the operation rows. With 2 columns, 12 + 288 = 300 gives way to
    // 366; with 3 columns it is 12 + 432 = 444.
    const int width = std::max(kOperationsWidth, kFirstColumn + pageColumns * kColumnPitch);
    // Each row is 16 pixels plus 16 for the group's frame and title, so 11 rows give 192.
    const int groupHeight = rows * kRowPitch + 16;
    DialogTemplate t{id, width, kGroupTop + groupHeight + 6, {}};
    AppendOperations(t.controls);
    t.controls.push_back({kPagesGroup, CtlKind::GroupBox, kMargin, kGroupTop, width - 2 * kMargin, groupHeight, ""});
    for (int page = 0; page < kPages; ++page)
        AppendPage(t.controls, page, kFirstColumn + page / rows * kColumnPitch, kFirstRow + page % rows * kRowPitch);
    return WithCaptions(std::move(t), ids::at88rf020::kCaptions);
}

} // namespace at88rf020_template
