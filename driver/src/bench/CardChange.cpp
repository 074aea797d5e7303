#include "driver/src/bench/CardChange.h"

#include <optional>

namespace vorlix {

Status changeCardOnBench(BenchFile &file, CardRecord &card, const std::function<Status()> &command,
                         std::string &error) {
    Status status = Status::Ok;
    std::vector<uint8_t> before = card.memory;
    error = file.update([&](Bench &disk) {
        CardRecord *there = disk.cardNamed(card.name);
        if (!there || there->uid != card.uid || there->type != card.type)
            return "the card " + card.name + " is no longer on the bench " + file.path().string();
        before = card.memory = there->memory;
        status = command();
        there->memory = card.memory;
        return std::string();
    });
    if (error.empty()) return status;
    card.memory = std::move(before);
    return Status::BenchError;
}

} // namespace vorlix
