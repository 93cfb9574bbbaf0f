/*
 * Makes sprites from a texture and a pixel rectangle, and converts them to and from names for
 * scene data. The shorter Create() works out a full-size rectangle and calls the longer one. In
 * the codec, load() checks the JSON type and hands the string to set(), which does the lookup.
 */
#include "platform/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "platform/render/Assets.h"
#include "platform/render/Texture2D.h"

namespace gs {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const glm::vec4& rect, const glm::vec2& pivot,
                                       float pixelsPerUnit, const glm::vec4& border) {
    auto s = std::make_shared<Sprite>();
    // The white texture must stand in before the name is read, and the name must be read before
    // the pointer is moved away.
    if (!texture) texture = Texture2D::white();
    s->name_ = texture->name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const glm::vec2& pivot) {
    // Needed here too, because the size is read on the next line.
    if (!texture) texture = Texture2D::white();
    glm::vec4 rect(0.0f, 0.0f, float(texture->width()), float(texture->height()));
    return Create(std::move(texture), rect, pivot);
}

glm::vec4 Sprite::uv() const {
    if (!texture_) return {0, 0, 1, 1};
    float w = float(texture_->width()), h = float(texture_->height());
    // The rect holds a size, not a far corner: (64, 32, 64, 32) on a 256x128 texture gives (0.25,
    // 0.25, 0.5, 0.5).
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

bool Sprite::isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

// A null sprite is written as "null", which set() turns back into a null pointer.
Value Codec<std::shared_ptr<Sprite>>::get(const std::shared_ptr<Sprite>& s) {
    return s ? Value(s->name()) : Value(std::string("null"));
}
bool Codec<std::shared_ptr<Sprite>>::set(std::shared_ptr<Sprite>& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    // A value of the wrong type fails and leaves `out` as it was.
    if (!v.is<std::string>()) return err = "expected a sprite name", false;
    const std::string& n = v.as<std::string>();
    if (n.empty() || n == "null") return out.reset(), true;
    out = Assets::sprite(n);
    return true;
}
bool Codec<std::shared_ptr<Sprite>>::load(std::shared_ptr<Sprite>& out, const nlohmann::json& j, const LoadContext&,
                                          std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return err = "expected a sprite name, got " + codec::jsonTypeName(j), false;
    return set(out, Value(j.get<std::string>()), err);
}
// Accepts any text; the name is resolved only when the value reaches set().
bool Codec<std::shared_ptr<Sprite>>::parse(std::string_view text, Value& out, std::string&) {
    out = std::string(text);
    return true;
}

} // namespace gs
