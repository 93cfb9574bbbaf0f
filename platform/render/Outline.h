#pragma once
// A coloured outline around every mesh of the object and its children, drawn while the
// component is enabled (the crosshair targeting switches it on over a zombie).

#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class Outline : public Behaviour {
    GS_COMPONENT(Outline, Behaviour)
public:
    ~Outline() override;

    glm::vec4 outlineColor{1.0f, 0.15f, 0.1f, 1.0f};
    float outlineWidth = 3.0f; // pixels

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace gs
