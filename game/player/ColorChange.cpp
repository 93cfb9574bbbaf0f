/*
 * A tap repaints the target's renderer material and sets its light in one pass. The lit look is
 * applied first, then undone if the light is meant to be off, so the later writes decide the
 * result. Each target is optional: with no light linked, the textures are still changed.
 */
#include "game/player/ColorChange.h"

#include "platform/core/GameObject.h"
#include "platform/render/Assets.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

GS_REGISTER_COMPONENT(ColorChange)

void ColorChange::Reflect(gs::TypeBuilder<ColorChange>& t) {
    t.field("ColorTexture", &ColorChange::ColorTexture)
        .field("ColorMaterial", &ColorChange::ColorMaterial)
        .field("CharLight", &ColorChange::CharLight)
        .field("TextureIlum", &ColorChange::TextureIlum)
        .field("TextureNoilum", &ColorChange::TextureNoilum)
        .field("SetLightOn", &ColorChange::SetLightOn)
        .field("LightColor", &ColorChange::LightColor)
        .method("OnMouseUpAsButton", &ColorChange::OnMouseUpAsButton);
}

namespace {
// The renderer's own material copy, so that repainting one character leaves the others alone.
void setTexture(gs::GameObject* obj, std::string_view property, const std::string& texture) {
    auto* r = obj ? obj->GetComponent<gs::Renderer>() : nullptr;
    // An empty texture name means "leave this slot as it is", so a tap can change the light
    // without touching the paint.
    if (!r || texture.empty()) return;
    if (auto m = r->material()) m->SetTexture(property, gs::Assets::texture(texture));
}
} // namespace

void ColorChange::OnMouseUpAsButton() {
    gs::GameObject* mat = ColorMaterial.get();
    setTexture(mat, "_MainTex", ColorTexture);
    if (CharLight) CharLight->SetActive(true);
    setTexture(mat, "_Illum", TextureIlum);
    if (auto* light = CharLight ? CharLight->GetComponent<gs::Light>() : nullptr) light->color = LightColor;
    // Must stay last: it overrides the activation and the "_Illum" texture set above. The light
    // keeps the new colour even while inactive.
    if (!SetLightOn) {
        if (CharLight) CharLight->SetActive(false);
        setTexture(mat, "_Illum", TextureNoilum);
    }
}
