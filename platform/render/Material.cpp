/*
 * Stores a material's look as named properties, builds materials from JSON and converts material
 * references in scene data. Well-known property names lead to dedicated fields, and other names go
 * into a map per value type. FromJson fills the fields directly and gets textures from Assets. The
 * codec's load sends a name through set to Assets, and an inline object to FromJson.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/render/Assets.h"
#include "platform/render/Texture2D.h"

namespace gs {

Material::Material(std::string name) : name_(std::move(name)) {}

// The suffix is added once: a clone of "Lamp" is "Lamp (Instance)", and a clone of that keeps the
// same name.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    if (name_.find(" (Instance)") == std::string::npos) m->name_ = name_ + " (Instance)";
    return m;
}

// Made on the first call and shared by all callers, so a change to it shows everywhere; clone it
// to alter one use.
const std::shared_ptr<Material>& Material::defaultMaterial() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>("Default-Material");
    return m;
}

std::shared_ptr<Material> Material::Placeholder(std::string name) {
    auto m = std::make_shared<Material>(std::move(name));
    m->color_ = {1, 0, 1, 1};
    m->lit = false;
    m->placeholder_ = true;
    return m;
}

void Material::color(const glm::vec4& c) { color_ = c; }
void Material::mainTexture(std::shared_ptr<Texture2D> t) { mainTexture_ = std::move(t); }

// The aliases share one field, so a colour set as "_BaseColor" is read back through "_Color".
void Material::SetColor(std::string_view p, const glm::vec4& c) {
    if (p == "_Color" || p == "_TintColor" || p == "_BaseColor")
        color_ = c;
    else if (p == "_EmissionColor")
        emission_ = c;
    else
        colors_[std::string(p)] = c;
}

// An unknown name gives four zeros, the same as a stored transparent black; HasProperty tells them
// apart.
glm::vec4 Material::GetColor(std::string_view p) const {
    if (p == "_Color" || p == "_TintColor" || p == "_BaseColor") return color_;
    if (p == "_EmissionColor") return emission_;
    auto it = colors_.find(p);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture2D> t) {
    if (p == "_MainTex" || p == "_BaseMap")
        mainTexture_ = std::move(t);
    else if (p == "_Illum" || p == "_EmissionMap")
        illum_ = std::move(t);
    else
        textures_[std::string(p)] = std::move(t);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view p) const {
    if (p == "_MainTex" || p == "_BaseMap") return mainTexture_;
    if (p == "_Illum" || p == "_EmissionMap") return illum_;
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view p, float v) {
    if (p == "_Glossiness" || p == "_Shininess")
        glossiness_ = v;
    else if (p == "_Cutoff")
        cutoff_ = v;
    else
        floats_[std::string(p)] = v;
}

float Material::GetFloat(std::string_view p) const {
    if (p == "_Glossiness" || p == "_Shininess") return glossiness_;
    if (p == "_Cutoff") return cutoff_;
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

// Built-in names count even when no texture was set. This list must match the names the setters
// and getters treat specially, since those never reach the maps.
bool Material::HasProperty(std::string_view p) const {
    static const char* known[] = {"_Color", "_TintColor",   "_BaseColor",  "_EmissionColor", "_MainTex", "_BaseMap",
                                  "_Illum", "_EmissionMap", "_Glossiness", "_Shininess",     "_Cutoff"};
    for (const char* k : known)
        if (p == k) return true;
    return colors_.count(p) || floats_.count(p) || textures_.count(p);
}

// A see-through colour counts even in Opaque mode. The limit sits just under 1 to absorb rounding:
// 254/255, about 0.996, is transparent, while 0.9995 is not.
bool Material::isTransparent() const {
    return renderMode == RenderMode::Transparent || renderMode == RenderMode::Additive || color_.a < 0.999f;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string name, std::string& error) {
    if (!j.is_object()) {
        error = "a material must be a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(std::move(name));
    for (auto& [key, v] : j.items()) {
        auto floats = [&, &v = v](int n, float* out) { return codec::jsonFloats(v, out, n); };
        if (key == "color" || key == "emission") {
            float f[4] = {1, 1, 1, 1};
            // Four numbers are tried before three; with three, alpha keeps its starting 1. The
            // comma expression stores the error and then returns null.
            if (!(floats(4, f) || floats(3, f))) return error = key + ": expected [r, g, b] or [r, g, b, a]", nullptr;
            if (key == "color")
                m->color_ = {f[0], f[1], f[2], f[3]};
            else
                m->emission_ = {f[0], f[1], f[2], 1.0f};
        } else if (key == "texture" || key == "illum") {
            if (v.is_null()) continue;
            if (!v.is_string()) return error = key + ": expected a texture name", nullptr;
            auto t = Assets::texture(v.get<std::string>());
            if (key == "texture")
                m->mainTexture_ = t;
            else
                m->illum_ = t;
        } else if (key == "lit" || key == "doubleSided") {
            if (!v.is_boolean()) return error = key + ": expected true or false", nullptr;
            (key == "lit" ? m->lit : m->doubleSided) = v.get<bool>();
        } else if (key == "mode") {
            if (!v.is_string() || !Codec<RenderMode>::fromName(v.get<std::string>(), m->renderMode))
                return error = "mode: expected Opaque, Cutout, Transparent or Additive", nullptr;
        } else if (key == "glossiness" || key == "cutoff") {
            if (!v.is_number()) return error = key + ": expected a number", nullptr;
            (key == "glossiness" ? m->glossiness_ : m->cutoff_) = v.get<float>();
        } else if (key == "tiling" || key == "offset") {
            float f[2];
            if (!floats(2, f)) return error = key + ": expected [x, y]", nullptr;
            (key == "tiling" ? m->mainTextureScale : m->mainTextureOffset) = {f[0], f[1]};
        } else {
            // Unknown keys fail the whole material, so a misspelt property is reported instead of
            // ignored.
            return error = "unknown material property '" + key + "'", nullptr;
        }
    }
    return m;
}

// ---- codec ----

Value Codec<std::shared_ptr<Material>>::get(const std::shared_ptr<Material>& m) {
    // A null material is written as the text "null", which set turns back into null.
    return m ? Value(m->name()) : Value(std::string("null"));
}
// An empty value, an empty string and "null" clear the reference, so no material can be fetched by
// the name "null". A value of another type fails and leaves out unchanged.
bool Codec<std::shared_ptr<Material>>::set(std::shared_ptr<Material>& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected a material name", false;
    const std::string& n = v.as<std::string>();
    if (n.empty() || n == "null") return out.reset(), true;
    out = Assets::material(n);
    return true;
}
bool Codec<std::shared_ptr<Material>>::load(std::shared_ptr<Material>& out, const nlohmann::json& j, const LoadContext& ctx,
                                            std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (j.is_string()) return set(out, Value(j.get<std::string>()), err);
    if (j.is_object()) {
        // An unnamed inline material is called after its owner: object "Lamp" gives "Lamp
        // material".
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : ctx.object + " material";
        nlohmann::json body = j;
        // FromJson rejects keys it does not know, "name" among them, so it is removed from a copy
        // first.
        body.erase("name");
        out = Material::FromJson(body, name, err);
        return out != nullptr;
    }
    err = "expected a material name or object, got " + codec::jsonTypeName(j);
    return false;
}
bool Codec<std::shared_ptr<Material>>::parse(std::string_view text, Value& out, std::string&) {
    // Any text is accepted here; the lookup by name waits until set.
    out = std::string(text);
    return true;
}

} // namespace gs
