/*
 * Keeps the fog and ambient settings and the graphics quality as function-local statics, and
 * exposes the settings as reflected component properties whose getters and setters go straight to
 * that shared state.
 */
#include "platform/render/RenderSettings.h"

namespace gs {

GS_REGISTER_COMPONENT(RenderSettings)

RenderSettingsData& RenderSettings::current() {
    static RenderSettingsData d;
    return d;
}

RenderQuality& RenderQuality::current() {
    static RenderQuality q;
    return q;
}

// Assigns in place, so references handed out by current() stay valid and see the defaults;
// RenderQuality is untouched.
void RenderSettings::resetToDefaults() { current() = RenderSettingsData{}; }

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    using D = RenderSettingsData;
    using R = RenderSettings;
    t.property("fog", &R::get<&D::fog>, &R::set<&D::fog, bool>)
        .property("fogColor", &R::get<&D::fogColor>, &R::set<&D::fogColor, glm::vec4>)
        .property("fogMode", &R::get<&D::fogMode>, &R::set<&D::fogMode, FogMode>)
        .property("fogDensity", &R::get<&D::fogDensity>, &R::set<&D::fogDensity, float>)
        .property("fogStartDistance", &R::get<&D::fogStartDistance>, &R::set<&D::fogStartDistance, float>)
        .property("fogEndDistance", &R::get<&D::fogEndDistance>, &R::set<&D::fogEndDistance, float>)
        .property("ambientLight", &R::get<&D::ambientLight>, &R::set<&D::ambientLight, glm::vec4>);
}

} // namespace gs
