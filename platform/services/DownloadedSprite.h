#pragma once
// A finished picture download as a sprite for UI images: the whole picture, pivot at its
// lower-left corner. The texture keeps no copy of the pixels once they are on the GPU: it
// decodes the downloaded file again should it need them (a new GL context).
//
//   auto www = gs::Downloads::picture(url, gs::DownloadedSprite::shownSize(*image));
//   co_await www;
//   if (auto sprite = gs::DownloadedSprite::make(*www)) image->sprite(sprite);

#include <glm/vec2.hpp>

#include <memory>

namespace gs {

class Image;
class Sprite;
class WebRequest;

class DownloadedSprite {
public:
    // Null while the request runs and when it failed (the target keeps the picture it had).
    // Takes the picture out of the request.
    static std::shared_ptr<Sprite> make(WebRequest& request);

    // The screen box `image` is drawn in, in whole pixels: the largest a picture for it is
    // worth decoding at. Zero while it has no size yet.
    static glm::ivec2 shownSize(const Image& image);
};

} // namespace gs
