#pragma once
// A finished picture download as a sprite for UI images: the whole picture, pivot at its
// lower-left corner.
//
//   auto www = gs::Downloads::picture(url);
//   co_await www;
//   if (auto sprite = gs::DownloadedSprite::make(*www)) image->sprite(sprite);

#include <memory>

namespace gs {

class Sprite;
class WebRequest;

class DownloadedSprite {
public:
    // Null while the request runs and when it failed (the target keeps the picture it had).
    static std::shared_ptr<Sprite> make(const WebRequest& request);
};

} // namespace gs
