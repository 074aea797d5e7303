// Which blocks the write of a loaded Classic image sends: the changed ones,
// sector by sector, never block 0, and what refuses the whole write. The
// layout is the card's: sectors 0..31 of 4 blocks, 32..39 of 16 (a 4K card).
#include "ui/panels/iso14443a/ClassicImage.h"

#include <gtest/gtest.h>

namespace {

using classic_image::PlanWrite;
using classic_image::SectorWrite;

const std::vector<uint8_t> kTransportTrailer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                                0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

void EditBlock(CCardMemory &memory, int block, std::vector<uint8_t> bytes = std::vector<uint8_t>(16, 0x5A)) {
    memory.edit(static_cast<std::size_t>(block) * 16, bytes);
}

TEST(ClassicImageWrite, ChangedBlocksGoSectorBySectorWithTheirTrailerLastAndBlockZeroNever) {
    CCardMemory memory(4096);
    EditBlock(memory, 0);   // the manufacturer block
    EditBlock(memory, 1);
    EditBlock(memory, 3, kTransportTrailer);
    EditBlock(memory, 130); // sector 32, its third block
    EditBlock(memory, 143, kTransportTrailer); // sector 32's trailer is block 15 of 16
    EditBlock(memory, 255, kTransportTrailer); // the last sector's trailer
    const classic_image::WritePlan plan = PlanWrite(memory);
    EXPECT_FALSE(plan.refused());
    EXPECT_EQ(plan.sectors, (std::vector<SectorWrite>{{0, {1, 3}, true}, {32, {130, 143}, true}, {39, {255}, true}}));
}

TEST(ClassicImageWrite, RefusedForABlockNotWhollyKnownOrInconsistentAccessBits) {
    CCardMemory memory(1024);
    std::vector<uint8_t> inconsistent = kTransportTrailer;
    inconsistent[8] = 0x81; // C2 of block 0 set, its inverted copy in byte 6 set too
    EditBlock(memory, 7, inconsistent);
    memory.setUnknown(11 * 16, 6); // sector 2's key A, as a file without it leaves it
    memory.edit(11 * 16 + 6, std::vector<uint8_t>(kTransportTrailer.begin() + 6, kTransportTrailer.end()));
    const classic_image::WritePlan plan = PlanWrite(memory);
    EXPECT_TRUE(plan.refused());
    EXPECT_EQ(plan.inconsistentSector, 1);
    EXPECT_EQ(plan.unknownBlock, 11);

    CCardMemory untouched(1024);
    EXPECT_TRUE(PlanWrite(untouched).sectors.empty());
}

} // namespace
