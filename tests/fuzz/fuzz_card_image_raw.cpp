// Raw card images: the first byte picks the kind the image is loaded as, the
// rest is the file. Any file is an image or an error with its reason, and an
// image saved again is the same bytes.
#include "cardfiles/ImageFormats.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    auto kind = static_cast<cardfiles::CardKind>(data[0] % 6);
    std::string_view file(reinterpret_cast<const char *>(data + 1), size - 1);
    cardfiles::LoadedImage loaded = cardfiles::loadImageAs(cardfiles::ImageFormat::Raw, file, kind);
    if (!loaded.image) {
        if (!loaded.error || cardfiles::englishText(loaded.error).empty()) std::abort();
        return 0;
    }
    if (cardfiles::saveImage(*loaded.image, cardfiles::ImageFormat::Raw) != file) std::abort();
    return 0;
}
