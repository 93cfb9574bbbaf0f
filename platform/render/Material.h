#pragma once
// How a surface looks: base colour and alpha, main texture, emissive map ("_Illum"), lit or
// unlit, blending. Properties are addressed by the names game code uses: "_Color", "_MainTex",
// "_Illum", "_EmissionColor", "_Glossiness", "_Cutoff".
//
// A material with alpha below 1 draws as transparent (sorted, blended) even when its mode is
// Opaque, so fading a body out needs nothing but lowering "_Color"'s alpha.
//
// Materials are shared between renderers; Renderer::material() gives a renderer its own copy
// on first use, so fading one zombie leaves the others alone.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Codec.h"

namespace gs {

class Texture2D;

enum class RenderMode { Opaque, Cutout, Transparent, Additive };

class Material {
public:
    explicit Material(std::string name = "Material");

    // A separate copy with the same properties ("NAME (Instance)").
    std::shared_ptr<Material> clone() const;
    // {"color": [r,g,b,a], "texture": "name", "illum": "name", "emission": [r,g,b],
    //  "lit": true, "mode": "Opaque"|"Cutout"|"Transparent"|"Additive", "doubleSided": false,
    //  "glossiness": 0.2, "cutoff": 0.5, "tiling": [1,1], "offset": [0,0]}
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string name, std::string& error);
    // White, lit, opaque.
    static const std::shared_ptr<Material>& defaultMaterial();
    // Bright magenta, unlit: what a material that failed to load is drawn with.
    static std::shared_ptr<Material> Placeholder(std::string name);

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }

    glm::vec4 color() const { return color_; }
    void color(const glm::vec4& c);
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void mainTexture(std::shared_ptr<Texture2D> t);

    void SetColor(std::string_view property, const glm::vec4& c);
    glm::vec4 GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    glm::vec4 emissionColor() const { return emission_; }
    const std::shared_ptr<Texture2D>& illumTexture() const { return illum_; }
    float glossiness() const { return glossiness_; }
    float cutoff() const { return cutoff_; }

    glm::vec2 mainTextureScale{1.0f, 1.0f};
    glm::vec2 mainTextureOffset{0.0f, 0.0f};
    bool lit = true;
    RenderMode renderMode = RenderMode::Opaque;
    bool doubleSided = false;
    // The main texture's alpha is how strongly the surface glows in its "_EmissionColor" (an
    // opaque surface's alpha is free): one texture read where a self-lit map would be a second.
    bool illumInMainAlpha = false;

    // Blended and drawn after the opaque objects.
    bool isTransparent() const;
    bool isAdditive() const { return renderMode == RenderMode::Additive; }
    bool isPlaceholder() const { return placeholder_; }

private:
    std::string name_;
    glm::vec4 color_{1.0f};
    glm::vec4 emission_{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture2D> mainTexture_, illum_;
    float glossiness_ = 0.0f;
    float cutoff_ = 0.5f;
    bool placeholder_ = false;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

// In scene data a material is a name (Assets::material) or an inline object as FromJson reads.
template <>
struct Codec<std::shared_ptr<Material>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "Material"; }
    static Value get(const std::shared_ptr<Material>& m);
    static bool set(std::shared_ptr<Material>& out, const Value& v, std::string& err);
    static bool load(std::shared_ptr<Material>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string& err);
};

} // namespace gs

GS_ENUM_NAMES(gs::RenderMode, {"Opaque", 0}, {"Cutout", 1}, {"Transparent", 2}, {"Additive", 3})
