/*
 * Turns the object a little each frame; with no target it spins about its own position.
 */
#include "game/player/ObjectRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(ObjectRotator)

void ObjectRotator::Reflect(gs::TypeBuilder<ObjectRotator>& t) {
    t.field("target", &ObjectRotator::target).field("RotationFactor", &ObjectRotator::RotationFactor);
}

void ObjectRotator::Update() {
    glm::vec3 centre = target ? target->position() : transform()->position();
    // Scaling by frame time makes the factor a rate: 10 over a 0.02 s frame turns 0.2 degrees.
    transform()->RotateAround(centre, {0.f, 1.f, 0.f}, RotationFactor * gs::Time::deltaTime());
}
