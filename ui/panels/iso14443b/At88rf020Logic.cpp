#include "ui/panels/iso14443b/At88rf020Logic.h"

#include "ui/panels/iso14443b/T132_At88rf020Ids.h"

#include <algorithm>

namespace at88rf020 {
using namespace ids::at88rf020;

namespace {
// Page 3 is never read: the panel leaves its field as the operator typed it.
constexpr int kUnreadPage = 3;
constexpr int kFirstWholePage = 3;
} // namespace

std::vector<PagePart> PartsOf(int page) {
    switch (page) {
    case 0: return {{kPage0Low, 0, 4}, {kPage0High, 4, 4}};
    case 1: return {{kPage1Low, 0, 4}, {kPage1High, 4, 4}};
    case 2: return {{kPage2Low, 0, 6}, {kPage2High, 6, 2}};
    default: return {{PageField(page), 0, kPageSize}};
    }
}

std::vector<int> PagesRead() {
    std::vector<int> pages;
    for (int p = 0; p < kPages; ++p)
        if (p != kUnreadPage) pages.push_back(p);
    return pages;
}

std::vector<int> FieldsEmptiedByRead() {
    std::vector<int> fields;
    for (int p : PagesRead())
        for (const PagePart &part : PartsOf(p)) fields.push_back(part.field);
    return fields;
}

std::vector<int> PagesWritable() {
    std::vector<int> pages{1};
    for (int p = kFirstWholePage; p < kPages; ++p) pages.push_back(p);
    return pages;
}

QByteArray WriteData(int page, const std::function<QByteArray(int field)> &typed) {
    QByteArray data(kPageSize, '\0');
    for (const PagePart &part : PartsOf(page)) {
        const QByteArray bytes = typed(part.field).left(part.length);
        std::copy(bytes.begin(), bytes.end(), data.begin() + part.offset);
    }
    return data;
}

} // namespace at88rf020
