/*
 * Turns a successful download with a non-empty picture into a clamped texture and a sprite named
 * after the request's URL; the picture pointer is tested before it is dereferenced.
 */
#include "platform/services/DownloadedSprite.h"

#include "platform/io/WebRequest.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace gs {

std::shared_ptr<Sprite> DownloadedSprite::make(const WebRequest& request) {
    if (!request.succeeded() || !request.picture() || request.picture()->empty()) return nullptr;
    auto texture = Texture2D::FromImage(*request.picture(), request.url());
    texture->wrapMode = TextureWrapMode::Clamp;
    auto sprite = Sprite::Create(std::move(texture), {0.0f, 0.0f});
    sprite->name(request.url());
    return sprite;
}

} // namespace gs
