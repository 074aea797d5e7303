#include "ui/settings/PcscReaderList.h"

#include "app/ReaderDriver.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kNoService = 0x0F;
constexpr int kBadArgument = 0x03;
// Room for the names of many readers; a list that says it is longer is
// asked for once more with the room it needs, up to this bound.
constexpr int kFirstRoom = 4096;
constexpr int kMostRoom = 1 << 20;
} // namespace

QStringList ReaderNamesOf(const char *list, int size) {
    QStringList names;
    int start = 0;
    for (int at = 0; at < size; ++at) {
        if (list[at] != '\0') continue;
        if (at == start) break; // the empty name ends the list
        names << QString::fromUtf8(list + start, at - start);
        start = at + 1;
    }
    return names;
}

ReaderListing ListDriverReaders(CReaderDriver &drv) {
    ReaderListing listing;
    if (!drv.HasReaderChoice()) return listing;
    std::vector<char> room(kFirstRoom);
    int length = 0;
    int status = drv.rf_pcsc_readers(room.data(), static_cast<int>(room.size()), &length);
    if (status == kBadArgument && length > static_cast<int>(room.size()) && length <= kMostRoom) {
        room.resize(static_cast<size_t>(length));
        status = drv.rf_pcsc_readers(room.data(), static_cast<int>(room.size()), &length);
    }
    listing.status = status;
    if (status == kNoService) {
        listing.state = ReaderListing::State::NoService;
    } else if (status != 0) {
        listing.state = ReaderListing::State::Failed;
    } else {
        listing.state = ReaderListing::State::Listed;
        listing.names = ReaderNamesOf(room.data(), std::min(length, static_cast<int>(room.size())));
    }
    return listing;
}
