// Downloaded pictures: decode whatever arrives. Nothing may crash, hang or allocate without
// bound; a decoded picture must have exactly the pixels its size says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/io/PictureDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gs::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the game's keep each run quick; the checks are the same.
    gs::PictureLimits limits;
    limits.maxSide = 2048;
    limits.maxPixels = 1024 * 1024;
    auto image = gs::PictureDecoder::decode(data, size, "fuzz", nullptr, limits);
    if (image && image->pixels.size() != std::size_t(image->width) * std::size_t(image->height) * 4) std::abort();
    gs::Log::clearHistory();
    return 0;
}
