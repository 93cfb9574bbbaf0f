#pragma once
// A rectangle of a texture drawn by UI images: one entry of an atlas, or a whole picture (a
// downloaded ad picture becomes a sprite with its pivot at the lower-left corner).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

#include "platform/core/Codec.h"

namespace gs {

class Texture2D;

class Sprite {
public:
    // rect: x, y, width, height in pixels from the texture's lower-left corner. pivot: 0..1 of
    // the rect. border: left, bottom, right, top in pixels (nine-slice images).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const glm::vec4& rect,
                                          const glm::vec2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          const glm::vec4& border = glm::vec4(0.0f));
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const glm::vec2& pivot = {0.5f, 0.5f});

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const glm::vec4& rect() const { return rect_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec2 size() const { return {rect_.z, rect_.w}; }
    // Texture coordinates of the rect: u0, v0, u1, v1.
    glm::vec4 uv() const;
    bool isPlaceholder() const;

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    glm::vec4 rect_{0.0f};
    glm::vec2 pivot_{0.5f};
    glm::vec4 border_{0.0f};
    float pixelsPerUnit_ = 100.0f;
};

// Sprites by name in scene data (Assets::sprite): "atlas/name" or a registered name.
template <>
struct Codec<std::shared_ptr<Sprite>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "Sprite"; }
    static Value get(const std::shared_ptr<Sprite>& s);
    static bool set(std::shared_ptr<Sprite>& out, const Value& v, std::string& err);
    static bool load(std::shared_ptr<Sprite>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string& err);
};

} // namespace gs
