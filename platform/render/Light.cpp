/*
 * Keeps a light known to RenderSystem while it is enabled; registered_ pairs each add with one
 * remove, so a repeated call does nothing.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

Light::~Light() {
    // Covers destruction without OnDisable, which would leave a dangling pointer behind.
    if (registered_) RenderSystem::remove(this);
}

void Light::OnEnable() {
    if (!registered_) RenderSystem::add(this);
    registered_ = true;
}

void Light::OnDisable() {
    if (registered_) RenderSystem::remove(this);
    registered_ = false;
}

} // namespace gs
