#include "driver/src/bench/DemoBench.h"

#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"

namespace vorlix {

Bench demoBench() {
    Bench bench;
    // The sixth character of the model text names the card families a reader
    // supports; 'F' is all of them.
    bench.reader.model = kDemoModel;
    bench.reader.ports = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    bench.reader.deviceNumber = 0x0001;
    bench.cards.push_back(blankCard(kMifare1K, {0x5C, 0x3E, 0x9A, 0x21}, "demo-1k", Place::Field));
    bench.cards.push_back(blankCard(kMifare4K, {0x7D, 0x10, 0xE4, 0x62}, "demo-4k", Place::Shelf));
    bench.cards.push_back(
        blankCard(kUltraLight, {0x04, 0xA3, 0x5B, 0x12, 0xC4, 0x6F, 0x80}, "demo-ul", Place::Shelf));
    return bench;
}

} // namespace vorlix
