#include "ui/panels/iso15693/Iso15693Logic.h"

#include <algorithm>

namespace iso15693 {

namespace {
constexpr int kDataChunk = 14;
constexpr int kSecurityChunk = 28;
constexpr int kRowsPerPage = 16;

std::vector<BlockRange> Chunks(int blocks, int chunk) {
    std::vector<BlockRange> ranges;
    for (int first = 0; first < blocks; first += chunk) ranges.push_back({first, std::min(chunk, blocks - first)});
    return ranges;
}
} // namespace

unsigned char WriteFlags(bool tagIt) { return tagIt ? kHighDataRate | kOptionFlag : kHighDataRate; }

int Blocks(bool tagIt) { return tagIt ? kTagItBlocks : kSliBlocks; }

std::vector<BlockRange> DataRanges(bool tagIt) { return Chunks(Blocks(tagIt), kDataChunk); }

std::vector<BlockRange> SecurityRanges(bool tagIt) { return Chunks(Blocks(tagIt), kSecurityChunk); }

int StatusRowsShown(bool icodeSli, int page) {
    if (!icodeSli || page < 1) return kRowsPerPage;
    return kSliBlocks - kRowsPerPage;
}

} // namespace iso15693
