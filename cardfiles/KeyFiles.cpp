#include "cardfiles/KeyFiles.h"

#include "cardfiles/HexText.h"
#include "cardfacts/ClassicLayout.h"

#include <algorithm>
#include <set>

namespace cardfiles {

KeyFile parseKeyFile(std::string_view text) {
    KeyFile file;
    if (text.size() > kMaxKeyFile) {
        file.error.problem = ImageProblem::TooLarge;
        file.error.found = text.size();
        file.error.expected = kMaxKeyFile;
        return file;
    }
    std::set<Key> seen;
    size_t lineNumber = 0, start = 0;
    while (start < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        while (!line.empty() && std::string_view(" \t\r").find(line.front()) != std::string_view::npos) line.remove_prefix(1);
        while (!line.empty() && std::string_view(" \t\r").find(line.back()) != std::string_view::npos) line.remove_suffix(1);
        if (line.empty()) continue;
        Key key{};
        std::vector<bool> known(6);
        if (line.size() != 12 || decodeHex(line, key.data(), known.begin(), 6, false) != std::string_view::npos) {
            file.keys.clear();
            file.error.problem = ImageProblem::KeyFileLine;
            file.error.line = lineNumber;
            std::string shown(line.substr(0, 40));
            for (char &c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
            file.error.detail = shown;
            return file;
        }
        if (seen.insert(key).second) file.keys.push_back(key);
    }
    return file;
}

std::string writeKeyFile(const std::vector<Key> &keys, std::string_view heading) {
    std::string text;
    if (!heading.empty()) text += "# " + std::string(heading) + "\n";
    for (const Key &key : keys) text += hexOf(key.data(), key.size()) + "\n";
    return text;
}

size_t KeyMap::found() const {
    size_t count = 0;
    for (const SectorKeys &s : sectors) count += (s.a ? 1 : 0) + (s.b ? 1 : 0);
    return count;
}

std::string keyMapAsKeyFile(const KeyMap &map) {
    // Each key once, in the order it was first found, with where it opens.
    std::vector<std::pair<Key, std::string>> keys;
    for (size_t s = 0; s < map.sectors.size(); ++s)
        for (bool keyB : {false, true}) {
            const std::optional<Key> &key = map.key(s, keyB);
            if (!key) continue;
            std::string where = "sector " + std::to_string(s) + (keyB ? " B" : " A");
            auto it = std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.first == *key; });
            if (it == keys.end()) keys.push_back({*key, where});
            else it->second += ", " + where;
        }
    std::string text = "# keys found on a Mifare Classic card of " + std::to_string(map.sectors.size()) + " sectors\n";
    for (const auto &[key, where] : keys) text += hexOf(key.data(), key.size()) + "  # " + where + "\n";
    return text;
}

std::vector<uint8_t> keyMapAsKeyList(const KeyMap &map) {
    std::vector<uint8_t> list;
    list.reserve(map.sectors.size() * 12);
    for (bool keyB : {false, true})
        for (size_t s = 0; s < map.sectors.size(); ++s) {
            Key key = map.key(s, keyB).value_or(Key{});
            list.insert(list.end(), key.begin(), key.end());
        }
    return list;
}

std::optional<KeyMap> keyListAsKeyMap(std::string_view bytes, ImageError &error) {
    size_t sectors = bytes.size() / 12;
    if (bytes.size() % 12 != 0 || (sectors != 5 && sectors != 16 && sectors != 32 && sectors != 40)) {
        error = {ImageProblem::KeyListSize};
        error.found = bytes.size();
        return std::nullopt;
    }
    KeyMap map(sectors);
    for (bool keyB : {false, true})
        for (size_t s = 0; s < sectors; ++s) {
            Key key;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(((keyB ? sectors : 0) + s) * 6), 6, key.begin());
            map.key(s, keyB) = key;
        }
    return map;
}

KeyMap keyMapOf(const CardImage &classic) {
    cardfacts::ClassicLayout layout(static_cast<int>(classic.bytes.size() / 16));
    KeyMap map(static_cast<size_t>(layout.sectorCount()));
    for (int s = 0; s < layout.sectorCount(); ++s)
        for (bool keyB : {false, true}) map.key(static_cast<size_t>(s), keyB) = sectorKey(classic, s, keyB);
    return map;
}

void applyKeyMap(CardImage &classic, const KeyMap &map) {
    cardfacts::ClassicLayout layout(static_cast<int>(classic.bytes.size() / 16));
    size_t sectors = std::min(map.sectors.size(), static_cast<size_t>(layout.sectorCount()));
    for (size_t s = 0; s < sectors; ++s)
        for (bool keyB : {false, true})
            if (const std::optional<Key> &key = map.key(s, keyB)) setSectorKey(classic, static_cast<int>(s), keyB, *key);
}

} // namespace cardfiles
