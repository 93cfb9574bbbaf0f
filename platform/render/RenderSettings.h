#pragma once
// Scene-wide look: fog and ambient light. Game code reads and writes RenderSettings::current();
// a RenderSettings component in a scene's data sets the same values when the scene loads (its
// fields read and write the current settings directly).

#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettingsData {
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
};

// How the device draws, whatever the scene (scenes do not reset it): the game's graphics-quality
// setting writes these.
struct RenderQuality {
    // Opaque surfaces write their depth first, so the shading pass shades each pixel once (in
    // views of up to 40 000 opaque triangles, past which it costs more than it saves). Off by
    // default: the views are drawn near to far, which already rejects almost every hidden pixel,
    // and phone GPUs that remove hidden surfaces themselves gain nothing from it.
    bool depthPrepass = false;
    // The cameras draw at this fraction of the screen's size (0.25 to 1), scaled up with
    // filtering before the 2D layers, which stay sharp. Fewer pixels to shade on slow devices.
    float renderScale = 1.0f;
    static RenderQuality& current();
};

class RenderSettings : public Component {
    GS_COMPONENT(RenderSettings, Component)
public:
    static RenderSettingsData& current();
    static void resetToDefaults();

private:
    template <auto Member>
    auto get() const {
        return current().*Member;
    }
    template <auto Member, class V>
    void set(V v) {
        current().*Member = v;
    }
};

} // namespace gs

GS_ENUM_NAMES(gs::FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3})
