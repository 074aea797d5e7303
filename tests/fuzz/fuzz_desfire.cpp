// Native commands to a DESFire-class card whose image may be damaged, as a
// bench file edited by hand can hold it. The input's first byte says how
// many of the following bytes overwrite the demo card's image, the second
// where (in steps of 4 bytes: the directories and the first files); the rest
// are commands, each after a length byte, native or wrapped in ISO/IEC
// 7816-4, sent to the card in one session.
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/desfire/DesfireCard.h"
#include "driver/src/cards/desfire/DesfireLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace vorlix;
    if (size < 2) return 0;
    static const CardRecord demo = *demoBench().cardNamed("demo-desfire");
    CardRecord card = demo;
    size_t offset = static_cast<size_t>(data[1]) * 4;
    size_t patch = std::min<size_t>({data[0], size - 2, card.memory.size() - offset});
    std::copy(data + 2, data + 2 + patch, card.memory.begin() + static_cast<std::ptrdiff_t>(offset));
    DesfireLayout layout(card.memory);
    layout.inconsistency();
    if (layout.freeMemory() > (desfire::kUnits - desfire::kFirstDataUnit) * desfire::kUnitSize) std::abort();
    DesfireCard model(card);
    for (size_t at = 2 + patch; at < size;) {
        size_t length = std::min<size_t>(data[at], size - at - 1);
        std::vector<uint8_t> command(data + at + 1, data + at + 1 + length);
        std::vector<uint8_t> answer = model.answer(command);
        if (answer.empty()) std::abort(); // a status, always
        // A native answer is a status and at most one frame of data.
        bool wrapped = !command.empty() && (command[0] == DesfireCard::kWrappedClass || command[0] == 0x00);
        if (!wrapped && answer.size() > 1 + DesfireCard::kFrameData) std::abort();
        if (card.memory.size() != demo.memory.size()) std::abort(); // the card never grows
        at += 1 + length;
    }
    return 0;
}
