#pragma once
// PNG and JPEG pictures from untrusted bytes (downloads, files) into RGBA images. Anything else,
// anything too large and anything damaged is refused with a log line; nothing here can crash or
// allocate without bound on hostile input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/RgbaImage.h"

namespace gs {

struct PictureLimits {
    std::size_t maxBytes = 8u << 20; // encoded size
    int maxSide = 4096;              // width and height each
    std::size_t maxPixels = 4096u * 4096u;
    // The box the picture is shown in, in pixels (0: no box). A larger picture is scaled down to
    // fit it, keeping its shape, as soon as it is decoded.
    int fitWidth = 0, fitHeight = 0;
    // A picture from outside: the decoder's working memory and the result are charged to
    // PictureBudget (the result holds its share in RgbaImage::charge), and a picture that would
    // pass it is refused.
    bool outside = false;
};

enum class PictureFormat { Unknown, Png, Jpeg };

class PictureDecoder {
public:
    // Decodes a whole PNG or JPEG file held in memory. `what` names the picture in the log line of
    // a refusal (its address or file name). On failure `reason`, when given, receives why.
    // Worker threads pass logRefusal = false and report on the main thread instead.
    static std::optional<RgbaImage> decode(const void* data, std::size_t size, std::string_view what,
                                           std::string* reason = nullptr, const PictureLimits& limits = {},
                                           bool logRefusal = true);
    static std::optional<RgbaImage> decode(std::string_view bytes, std::string_view what, std::string* reason = nullptr,
                                           const PictureLimits& limits = {}, bool logRefusal = true) {
        return decode(bytes.data(), bytes.size(), what, reason, limits, logRefusal);
    }

    // The format named by the first bytes (signature only; says nothing of the rest).
    static PictureFormat sniff(const void* data, std::size_t size);
};

} // namespace gs
