#include "game/player/ColorChange.h"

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

void ColorChange::OnMouseUpAsButton() {
    gs::GameObject* mat = ColorMaterial.get();
    if (SetTextureHook) SetTextureHook(mat, "_MainTex", ColorTexture);
    if (CharLight) CharLight->SetActive(true);
    if (SetTextureHook) SetTextureHook(mat, "_Illum", TextureIlum);
    if (SetLightColorHook) SetLightColorHook(CharLight.get(), LightColor);
    if (!SetLightOn) {
        if (CharLight) CharLight->SetActive(false);
        if (SetTextureHook) SetTextureHook(mat, "_Illum", TextureNoilum);
    }
}
