// The ISO 15693 panel's rules apart from the widgets: the request flags of
// writes and locks, the block ranges each read covers, and how much of the
// status column a page fills.
#pragma once

#include <vector>

namespace iso15693 {

inline constexpr int kBlockSize = 4;
inline constexpr int kSliBlocks = 28;
inline constexpr int kTagItBlocks = 64;
// Blocks the view holds before the first read: a Tag_it panel starts with
// room for the largest label.
inline constexpr int kTagItInitialBlocks = 256;
inline constexpr int kSecurityStoreSize = 300;
// Request flags: high data rate, and for Tag_it the option flag that its
// writes and locks need.
inline constexpr unsigned char kHighDataRate = 0x02;
inline constexpr unsigned char kOptionFlag = 0x04;

struct BlockRange {
    int first;
    int count;
    bool operator==(const BlockRange &) const = default;
};

// Flags of the write and lock requests.
unsigned char WriteFlags(bool tagIt);
// The blocks read, in order: 14 at a time, the last range shorter.
std::vector<BlockRange> DataRanges(bool tagIt);
// The blocks whose security status is asked, in order: 28 at a time.
std::vector<BlockRange> SecurityRanges(bool tagIt);
int Blocks(bool tagIt);
// Rows of the status column page shows: an I.CODE SLI's second page holds
// blocks 16 to 27 only.
int StatusRowsShown(bool icodeSli, int page);

} // namespace iso15693
