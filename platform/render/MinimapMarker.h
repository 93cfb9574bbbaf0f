#pragma once
// The dot an object shows on the minimap (every zombie has one; it is hidden when the zombie
// dies).

#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class MinimapMarker : public Behaviour {
    GS_COMPONENT(MinimapMarker, Behaviour)
public:
    ~MinimapMarker() override;

    glm::vec4 color{1.0f, 0.2f, 0.15f, 1.0f};
    float size = 8.0f; // pixels at 720 pixels of screen height
    bool visible = true;

    void Hide() { visible = false; }
    void Show() { visible = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace gs
