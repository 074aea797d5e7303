// The raw and text images, and the choice of format on loading.
#include "cardfiles/ImageFormats.h"

#include "cardfiles/HexText.h"
#include "cardfacts/ClassicLayout.h"

#include <algorithm>
#include <cctype>

namespace cardfiles {

namespace {

constexpr size_t kClassicBlock = 16;
constexpr int kMostSectors = 40; // the 4K card

LoadedImage failed(ImageError error, ImageFormat format) {
    LoadedImage result;
    result.format = format;
    result.error = std::move(error);
    return result;
}

LoadedImage loaded(CardImage image, ImageFormat format) {
    LoadedImage result;
    result.image = std::move(image);
    result.format = format;
    return result;
}

std::string_view extensionOf(std::string_view name) {
    size_t slash = name.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Text images hold printable ASCII and line ends only; the offset of the
// first byte that is neither, or npos.
size_t firstNonText(std::string_view content) {
    for (size_t i = 0; i < content.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(content[i]);
        if (!(c == '\n' || c == '\r' || c == '\t' || (c >= 0x20 && c < 0x7F))) return i;
    }
    return std::string_view::npos;
}

// The lines of a text, each without its line end and trailing blanks.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string_view trimmedFront(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// A line of one Classic block, decoded into the image at `offset`.
ImageError blockLine(std::string_view line, size_t lineNumber, CardImage &image, size_t offset, bool dashes) {
    ImageError e;
    if (line.size() != 2 * kClassicBlock) {
        e.problem = ImageProblem::LineLength;
        e.line = lineNumber;
        e.expected = 2 * kClassicBlock;
        e.found = line.size();
        return e;
    }
    size_t bad = decodeHex(line, image.bytes.data() + offset, image.known.begin() + static_cast<std::ptrdiff_t>(offset),
                           kClassicBlock, dashes);
    if (bad != std::string_view::npos) {
        e.problem = ImageProblem::LineDigits;
        e.line = lineNumber;
        e.column = bad + 1;
        e.detail = dashes ? "0-9, A-F or -" : "0-9 or A-F";
    }
    return e;
}

// A Classic card's UID is the first four bytes of block 0.
void classicUid(CardImage &image) {
    if (std::all_of(image.known.begin(), image.known.begin() + 4, [](bool k) { return k; }))
        image.uid.assign(image.bytes.begin(), image.bytes.begin() + 4);
}

CardImage emptyImage(CardKind kind, size_t size) {
    CardImage image;
    image.kind = kind;
    image.bytes.assign(size, 0);
    image.known.assign(size, false);
    image.blockSize = unitSizeOf(kind);
    return image;
}

ImageError rawSize(size_t found, CardKind kind, std::string sizes) {
    ImageError e;
    e.problem = ImageProblem::RawSize;
    e.found = found;
    e.subject = std::move(sizes);
    e.detail = std::string(kindName(kind));
    return e;
}

} // namespace

std::optional<ImageFormat> formatForName(std::string_view fileName) {
    std::string_view ext = extensionOf(fileName);
    for (std::string_view raw : {"bin", "mfd", "dump", "dmp"})
        if (sameLetters(ext, raw)) return ImageFormat::Raw;
    if (sameLetters(ext, "eml")) return ImageFormat::Eml;
    if (sameLetters(ext, "mct")) return ImageFormat::Mct;
    if (sameLetters(ext, "json")) return ImageFormat::Json;
    return std::nullopt;
}

bool formatHolds(ImageFormat format, CardKind kind) {
    switch (format) {
    case ImageFormat::Raw: return kind != CardKind::Iso15693;
    case ImageFormat::Eml:
    case ImageFormat::Mct: return kind == CardKind::Classic;
    case ImageFormat::Json: return kind != CardKind::Raw;
    }
    return false;
}

LoadedImage loadRaw(std::string_view content, CardKind kind) {
    size_t size = content.size();
    if (size == 0) return failed({ImageProblem::Empty}, ImageFormat::Raw);
    switch (kind) {
    case CardKind::Classic:
        if (!isClassicSize(size)) return failed(rawSize(size, kind, "320, 1024, 2048 or 4096"), ImageFormat::Raw);
        break;
    case CardKind::UltraLight:
        if (size % 4 != 0 || size < 64 || size > 1024)
            return failed(rawSize(size, kind, "4 a page, 64 to 1024"), ImageFormat::Raw);
        break;
    case CardKind::Sr176:
        if (size != kSr176ImageSize) return failed(rawSize(size, kind, "32"), ImageFormat::Raw);
        break;
    case CardKind::Srix4k:
        if (size != kSrix4kImageSize) return failed(rawSize(size, kind, "516"), ImageFormat::Raw);
        break;
    case CardKind::Iso15693: {
        ImageError e;
        e.problem = ImageProblem::FormatKind;
        e.subject = "raw";
        e.detail = std::string(kindName(kind));
        return failed(e, ImageFormat::Raw);
    }
    case CardKind::Raw: break;
    }
    CardImage image = CardImage::whole(kind, std::vector<uint8_t>(content.begin(), content.end()));
    if (kind == CardKind::Classic) classicUid(image);
    if (kind == CardKind::UltraLight) { // UID0..2 in page 0 before BCC0, UID3..6 in page 1
        image.uid.assign(image.bytes.begin(), image.bytes.begin() + 3);
        image.uid.insert(image.uid.end(), image.bytes.begin() + 4, image.bytes.begin() + 8);
    }
    if (kind == CardKind::Sr176) image.uid.assign(image.bytes.rend() - 8, image.bytes.rend()); // blocks 0..3, low byte first
    return loaded(std::move(image), ImageFormat::Raw);
}

LoadedImage loadEml(std::string_view content) {
    if (size_t bad = firstNonText(content); bad != std::string_view::npos) {
        ImageError e{ImageProblem::NotText};
        e.offset = bad;
        return failed(e, ImageFormat::Eml);
    }
    std::vector<std::string_view> lines = linesOf(content);
    if (!isClassicSize(lines.size() * kClassicBlock)) {
        ImageError e{ImageProblem::LineCount};
        e.found = lines.size();
        e.subject = "20, 64, 128 or 256";
        return failed(e, ImageFormat::Eml);
    }
    CardImage image = emptyImage(CardKind::Classic, lines.size() * kClassicBlock);
    for (size_t i = 0; i < lines.size(); ++i)
        if (ImageError e = blockLine(lines[i], i + 1, image, i * kClassicBlock, false)) return failed(e, ImageFormat::Eml);
    classicUid(image);
    return loaded(std::move(image), ImageFormat::Eml);
}

LoadedImage loadMct(std::string_view content) {
    if (size_t bad = firstNonText(content); bad != std::string_view::npos) {
        ImageError e{ImageProblem::NotText};
        e.offset = bad;
        return failed(e, ImageFormat::Mct);
    }
    cardfacts::ClassicLayout largest(256);
    std::vector<std::string_view> lines = linesOf(content);
    // The sectors of the file: the line of their header and their lines.
    struct Sector {
        int number;
        size_t headerLine;
        std::vector<size_t> lines;
    };
    std::vector<Sector> sectors;
    std::vector<bool> seen(kMostSectors, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trimmedFront(lines[i]);
        if (line.empty()) continue;
        if (line.front() == '+') {
            constexpr std::string_view kHeader = "+Sector:";
            ImageError e;
            e.line = i + 1;
            if (line.substr(0, kHeader.size()) != kHeader) {
                e.problem = ImageProblem::SectorHeader;
                return failed(e, ImageFormat::Mct);
            }
            std::string_view digits = trimmedFront(line.substr(kHeader.size()));
            if (digits.empty() || digits.size() > 3 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                e.problem = ImageProblem::SectorHeader;
                return failed(e, ImageFormat::Mct);
            }
            int number = std::stoi(std::string(digits));
            if (number >= kMostSectors) {
                e.problem = ImageProblem::SectorNumber;
                e.found = static_cast<size_t>(number);
                e.expected = kMostSectors;
                return failed(e, ImageFormat::Mct);
            }
            if (seen[static_cast<size_t>(number)]) {
                e.problem = ImageProblem::SectorRepeated;
                e.found = static_cast<size_t>(number);
                return failed(e, ImageFormat::Mct);
            }
            seen[static_cast<size_t>(number)] = true;
            sectors.push_back({number, i + 1, {}});
            continue;
        }
        if (sectors.empty()) {
            ImageError e{ImageProblem::BlockOutsideSector};
            e.line = i + 1;
            return failed(e, ImageFormat::Mct);
        }
        sectors.back().lines.push_back(i);
    }
    if (sectors.empty()) {
        ImageError e{ImageProblem::SectorHeader};
        e.line = 1;
        return failed(e, ImageFormat::Mct);
    }
    size_t blocks = 0;
    for (const Sector &s : sectors) {
        size_t expected = static_cast<size_t>(largest.blocksIn(s.number));
        if (s.lines.size() != expected) {
            ImageError e{ImageProblem::SectorBlocks};
            e.line = s.headerLine;
            e.found = static_cast<size_t>(s.number);
            e.expected = expected;
            return failed(e, ImageFormat::Mct);
        }
        blocks = std::max(blocks, static_cast<size_t>(largest.trailerOf(s.number)) + 1);
    }
    CardImage image = emptyImage(CardKind::Classic, classicSizeFor(blocks));
    for (const Sector &s : sectors) {
        size_t first = static_cast<size_t>(largest.firstBlock(s.number));
        for (size_t b = 0; b < s.lines.size(); ++b) {
            size_t index = s.lines[b];
            if (ImageError e = blockLine(lines[index], index + 1, image, (first + b) * kClassicBlock, true))
                return failed(e, ImageFormat::Mct);
        }
    }
    classicUid(image);
    return loaded(std::move(image), ImageFormat::Mct);
}

LoadedImage loadImageAs(ImageFormat format, std::string_view content, std::optional<CardKind> expected) {
    if (content.size() > kMaxImageFile) {
        ImageError e{ImageProblem::TooLarge};
        e.found = content.size();
        e.expected = kMaxImageFile;
        return failed(e, format);
    }
    if (content.empty()) return failed({ImageProblem::Empty}, format);
    LoadedImage result;
    switch (format) {
    case ImageFormat::Raw:
        if (!expected) return failed({ImageProblem::NoKind}, format);
        result = loadRaw(content, *expected);
        break;
    case ImageFormat::Eml: result = loadEml(content); break;
    case ImageFormat::Mct: result = loadMct(content); break;
    case ImageFormat::Json: result = loadJson(content, expected); break;
    }
    if (result.image && expected && result.image->kind != *expected) {
        ImageError e{ImageProblem::WrongKind};
        e.subject = std::string(kindName(*expected));
        e.detail = std::string(kindName(result.image->kind));
        return failed(e, format);
    }
    return result;
}

LoadedImage loadImage(std::string_view content, std::string_view fileName, std::optional<CardKind> expected) {
    std::optional<ImageFormat> named = formatForName(fileName);
    ImageFormat format = ImageFormat::Raw;
    if (firstNonText(content) == std::string_view::npos && !content.empty() && named != ImageFormat::Raw) {
        // Text: JSON begins with a brace, the sector text with a header; a
        // text of another shape is taken as its name says, else as blocks.
        std::string_view start = content.substr(content.find_first_not_of(" \t\r\n") == std::string_view::npos
                                                    ? content.size()
                                                    : content.find_first_not_of(" \t\r\n"));
        std::vector<std::string_view> lines = linesOf(content.substr(0, 64));
        bool blockLike = !lines.empty() && lines[0].size() == 2 * kClassicBlock &&
                         std::all_of(lines[0].begin(), lines[0].end(), [](char c) { return hexValue(c) >= 0; });
        if (!start.empty() && start.front() == '{') format = ImageFormat::Json;
        else if (start.substr(0, 8) == "+Sector:" || content.find("\n+Sector:") != std::string_view::npos)
            format = ImageFormat::Mct;
        else if (blockLike || named == ImageFormat::Eml) format = ImageFormat::Eml;
        else if (named) format = *named;
    }
    return loadImageAs(format, content, expected);
}

std::string saveJson(const CardImage &image);

namespace {

std::string textBlock(const CardImage &image, size_t offset, bool dashes) {
    std::string line = hexOf(image.bytes.data() + offset, kClassicBlock);
    if (dashes)
        for (size_t i = 0; i < kClassicBlock; ++i)
            if (!image.known[offset + i]) line.replace(2 * i, 2, "--");
    return line;
}

std::string saveMct(const CardImage &image) {
    cardfacts::ClassicLayout layout(static_cast<int>(image.bytes.size() / kClassicBlock));
    std::string text;
    for (int sector = 0; sector < layout.sectorCount(); ++sector) {
        size_t first = static_cast<size_t>(layout.firstBlock(sector)) * kClassicBlock;
        size_t end = first + static_cast<size_t>(layout.blocksIn(sector)) * kClassicBlock;
        bool any = std::any_of(image.known.begin() + static_cast<std::ptrdiff_t>(first),
                               image.known.begin() + static_cast<std::ptrdiff_t>(end), [](bool k) { return k; });
        // The last sector always stands in the file: it says the card's size.
        if (!any && sector != layout.sectorCount() - 1) continue;
        text += "+Sector: " + std::to_string(sector) + "\n";
        for (size_t offset = first; offset < end; offset += kClassicBlock) text += textBlock(image, offset, true) + "\n";
    }
    return text;
}

} // namespace

std::string saveImage(const CardImage &image, ImageFormat format) {
    switch (format) {
    case ImageFormat::Raw: return std::string(image.bytes.begin(), image.bytes.end());
    case ImageFormat::Eml: {
        std::string text;
        for (size_t offset = 0; offset + kClassicBlock <= image.bytes.size(); offset += kClassicBlock)
            text += textBlock(image, offset, false) + "\n";
        return text;
    }
    case ImageFormat::Mct: return saveMct(image);
    case ImageFormat::Json: return saveJson(image);
    }
    return {};
}

} // namespace cardfiles
