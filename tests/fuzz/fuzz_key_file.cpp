// Key files and binary key lists: any file is keys or an error naming its
// line; keys written out read back the same.
#include "cardfiles/KeyFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view file(reinterpret_cast<const char *>(data), size);
    cardfiles::KeyFile keys = cardfiles::parseKeyFile(file);
    if (keys.error) {
        if (!keys.keys.empty() || cardfiles::englishText(keys.error).empty()) std::abort();
    } else if (cardfiles::parseKeyFile(cardfiles::writeKeyFile(keys.keys, "again")).keys != keys.keys) {
        std::abort();
    }
    cardfiles::ImageError error;
    std::optional<cardfiles::KeyMap> map = cardfiles::keyListAsKeyMap(file, error);
    if (map) {
        std::vector<uint8_t> list = cardfiles::keyMapAsKeyList(*map);
        if (std::string_view(reinterpret_cast<const char *>(list.data()), list.size()) != file) std::abort();
        if (cardfiles::parseKeyFile(cardfiles::keyMapAsKeyFile(*map)).error) std::abort();
    } else if (!error) {
        std::abort();
    }
    return 0;
}
