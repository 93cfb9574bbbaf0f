/*
 * Turns the body about its vertical axis on each update. playercontroller disables this component
 * on ladders, where it sets the rotation itself.
 */
#include "game/player/playerrotate.h"

#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(playerrotate)

void playerrotate::Reflect(gs::TypeBuilder<playerrotate>& t) {
    t.field("sensitivityX", &playerrotate::sensitivityX)
        .field("aimSens", &playerrotate::aimSens)
        .field("normalSens", &playerrotate::normalSens)
        .field("rotationX", &playerrotate::rotationX)
        .field("speed", &playerrotate::speed)
        .field("smooth", &playerrotate::smooth);
}

void playerrotate::Update() {
    sensitivityX = gs::Input::GetButton("Aim") ? aimSens : normalSens;
    glm::vec3 e = transform()->localEulerAngles();
    // rotationX is a step in degrees per update, not per second: 2 adds two degrees each frame.
    e.y += rotationX;
    transform()->localEulerAngles(e);
}
