// Helpers of the driver's tests: a temporary folder for bench files, a
// virtual reader on a bench of one's own, and a card alone in a field.
#pragma once

#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/classic/ClassicCard.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/air/CrcA.h"
#include "driver/src/common/Hex.h"
#include "driver/src/air/TypeAField.h"
#include "driver/src/cards/ultralight/UltraLightCard.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"
#include "driver/src/cards/classic/ValueBlock.h"
#include "driver/src/reader/VirtualReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace driver_test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<uint8_t> hex(const std::string &text) { return *vorlix::parseHex(text); }

// A virtual reader whose bench is the given file, and whose host clock
// stands where the test puts it.
inline vorlix::VirtualReader readerOn(const std::filesystem::path &bench, const std::time_t *hostNow = nullptr) {
    return vorlix::VirtualReader([bench](std::string &) { return std::optional<std::filesystem::path>(bench); },
                                 [hostNow] { return hostNow ? *hostNow : std::time(nullptr); });
}

// One card in a field of its own, powered. The field owns the card model;
// the record must outlive it.
template <class Model> Model &aloneInField(vorlix::TypeAField &field, vorlix::CardRecord &record) {
    auto model = std::make_unique<Model>(record);
    Model &ref = *model;
    std::vector<std::unique_ptr<vorlix::Iso14443aPicc>> cards;
    cards.push_back(std::move(model));
    field.setCards(std::move(cards));
    field.switchOn();
    return ref;
}

// Power cycle, REQA, anticollision and select through every level.
inline vorlix::Status findCard(vorlix::TypeAField &field) {
    field.switchOff();
    field.switchOn();
    uint16_t atqa = 0;
    if (vorlix::Status s = field.request(0x26, atqa); s != vorlix::Status::Ok) return s;
    std::vector<uint8_t> uid;
    return field.selectWholeUid(uid);
}

} // namespace driver_test
