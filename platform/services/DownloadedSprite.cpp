/*
 * Turns a finished picture download into a sprite and works out the pixel size at which an image
 * is shown. make() moves the decoded picture out of the request into a texture. If the encoded
 * bytes were kept, the texture may drop its pixels after upload and decode them again when needed.
 */
#include "platform/services/DownloadedSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/io/PictureDecoder.h"
#include "platform/io/WebRequest.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gs {

std::shared_ptr<Sprite> DownloadedSprite::make(WebRequest& request) {
    if (!request.succeeded() || !request.picture() || request.picture()->empty()) return nullptr;
    auto texture = Texture2D::FromImage(std::move(*request.takePicture()), request.url());
    texture->wrapMode = TextureWrapMode::Clamp;
    // Decoded at the size it is shown at: smaller levels would never be sampled.
    texture->mipmaps = false;
    if (auto encoded = request.encodedPicture()) {
        const int width = texture->width(), height = texture->height();
        const std::string url = request.url();
        // The callback holds its own copies and not the request, which may be gone by the time it
        // runs.
        texture->releasePixelsAfterUpload([encoded, width, height, url]() -> std::vector<std::uint8_t> {
            // The texture's share of the budget already covers these pixels.
            PictureLimits limits = encoded->limits;
            limits.outside = false;
            auto image = PictureDecoder::decode(encoded->bytes, url, nullptr, limits);
            // Pixels of another size would not fit the existing texture, so an empty result is
            // returned instead.
            if (!image || image->width != width || image->height != height) return {};
            return Texture2D::FromImage(std::move(*image), url)->pixels();
        });
    }
    auto sprite = Sprite::Create(std::move(texture), {0.0f, 0.0f});
    sprite->name(request.url());
    return sprite;
}

glm::ivec2 DownloadedSprite::shownSize(const Image& image) {
    const RectTransform* rect = image.rectTransform();
    if (!rect) return {0, 0};
    const glm::vec4 box = rect->screenRect();
    // The test is negated so that NaN is rejected too, and the upper bound keeps the conversion to
    // int in range. A box of 100.2 by 50 gives 101 by 50; 0 by 0 means no usable size.
    if (!(box.z >= 1.0f && box.w >= 1.0f && box.z < 65536.0f && box.w < 65536.0f)) return {0, 0};
    return {int(std::ceil(box.z)), int(std::ceil(box.w))};
}

} // namespace gs
