#include "driver/src/cards/cos/Apdu.h"

namespace vorlix {

namespace {

size_t neOf(uint8_t le) { return le == 0 ? 256 : le; }

} // namespace

std::optional<Apdu> Apdu::parse(const std::vector<uint8_t> &bytes) {
    if (bytes.size() < 4) return std::nullopt;
    Apdu apdu{bytes[0], bytes[1], bytes[2], bytes[3], {}, std::nullopt};
    if (bytes.size() == 4) return apdu;
    if (bytes.size() == 5) {
        apdu.ne = neOf(bytes[4]);
        return apdu;
    }
    size_t lc = bytes[4];
    if (lc == 0) return std::nullopt; // extended lengths are not spoken
    if (bytes.size() != 5 + lc && bytes.size() != 6 + lc) return std::nullopt;
    apdu.data.assign(bytes.begin() + 5, bytes.begin() + 5 + static_cast<std::ptrdiff_t>(lc));
    if (bytes.size() == 6 + lc) apdu.ne = neOf(bytes.back());
    return apdu;
}

} // namespace vorlix
