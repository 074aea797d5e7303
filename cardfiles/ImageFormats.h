// Card images in the files operators exchange:
//   Raw   the memory byte after byte (.bin, .mfd, .dump; every kind but
//         ISO 15693);
//   Eml   Mifare Classic, one block a line in 32 hex digits (.eml);
//   Mct   Mifare Classic, "+Sector: N" before each sector's blocks, "-" for
//         an unknown digit, sectors may be missing (.mct);
//   Json  a JSON object whose "FileType" names the card: "mfc v2" (Classic,
//         and "mfcard", which has blocks only), "mfu" (UltraLight),
//         "sr176" and "srix4k", "iso15693" (ISO 15693 labels and SRF55).
// Loading finds the format from the content, and from the name where the
// content could be either; it takes all of a file or none of it.
#pragma once

#include "cardfiles/CardImage.h"
#include "cardfiles/ImageError.h"

#include <optional>
#include <string>
#include <string_view>

namespace cardfiles {

enum class ImageFormat { Raw, Eml, Mct, Json };

// No file of an image is larger: a 4K card in JSON with its keys is far
// below it.
inline constexpr size_t kMaxImageFile = 1 << 20;

// The format a file name's extension names; nothing for another extension.
std::optional<ImageFormat> formatForName(std::string_view fileName);
// Whether the format can hold an image of the kind.
bool formatHolds(ImageFormat format, CardKind kind);

struct LoadedImage {
    std::optional<CardImage> image;
    ImageFormat format = ImageFormat::Raw;
    ImageError error;
};

// `expected` is the kind of card the image is for (a panel's card, the
// type an operator names); a raw image needs it, and a file of another kind
// is refused. `fileName` only breaks ties.
LoadedImage loadImage(std::string_view content, std::string_view fileName, std::optional<CardKind> expected);
// The same, in a given format.
LoadedImage loadImageAs(ImageFormat format, std::string_view content, std::optional<CardKind> expected);

// The file's content; the image must be of a kind the format holds.
std::string saveImage(const CardImage &image, ImageFormat format);

// The parsers one by one (the fuzz targets drive each).
LoadedImage loadRaw(std::string_view content, CardKind kind);
LoadedImage loadEml(std::string_view content);
LoadedImage loadMct(std::string_view content);
LoadedImage loadJson(std::string_view content, std::optional<CardKind> expected);

} // namespace cardfiles
