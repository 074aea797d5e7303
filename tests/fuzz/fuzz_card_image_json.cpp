// JSON card images of every kind: any text is an image or an error with its
// reason; an image saved loads again, and saves as the same text.
#include "cardfiles/ImageFormats.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view file(reinterpret_cast<const char *>(data), size);
    cardfiles::LoadedImage loaded = cardfiles::loadJson(file, std::nullopt);
    if (!loaded.image) {
        if (!loaded.error || cardfiles::englishText(loaded.error).empty()) std::abort();
        return 0;
    }
    std::string saved = cardfiles::saveImage(*loaded.image, cardfiles::ImageFormat::Json);
    cardfiles::LoadedImage again = cardfiles::loadJson(saved, loaded.image->kind);
    if (!again.image || cardfiles::saveImage(*again.image, cardfiles::ImageFormat::Json) != saved) std::abort();
    return 0;
}
