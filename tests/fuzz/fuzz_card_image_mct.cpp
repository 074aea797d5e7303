// Mifare Classic images as "+Sector: N" sections: any text is an image or
// an error with its reason; an image saved and loaded again is the same
// image.
#include "cardfiles/ImageFormats.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view file(reinterpret_cast<const char *>(data), size);
    cardfiles::LoadedImage loaded = cardfiles::loadMct(file);
    if (!loaded.image) {
        if (!loaded.error || cardfiles::englishText(loaded.error).empty()) std::abort();
        return 0;
    }
    std::string saved = cardfiles::saveImage(*loaded.image, cardfiles::ImageFormat::Mct);
    cardfiles::LoadedImage again = cardfiles::loadMct(saved);
    if (!again.image || *again.image != *loaded.image) std::abort();
    return 0;
}
