/*
 * Adds recoil to rotationY in proportion to frame time and makes that call available by name
 * through reflection. A recoil of 5 in a frame of 0.02 seconds adds 5 * 0.02 * 20 = 2.
 */
#include "game/player/camerarotate.h"

#include "platform/core/Time.h"

GS_REGISTER_COMPONENT(camerarotate)

void camerarotate::Reflect(gs::TypeBuilder<camerarotate>& t) {
    t.field("sensitivityY", &camerarotate::sensitivityY)
        .field("minimumY", &camerarotate::minimumY)
        .field("maximumY", &camerarotate::maximumY)
        .field("rotationY", &camerarotate::rotationY)
        .field("aimSens", &camerarotate::aimSens)
        .field("normalSens", &camerarotate::normalSens)
        .field("speed", &camerarotate::speed)
        .field("smooth", &camerarotate::smooth)
        .method("dorecoil", &camerarotate::dorecoil);
}

// The gathered recoil is not shown: aiming belongs to the touch camera.
void camerarotate::dorecoil(float recoil) { rotationY += gs::Time::deltaTime() * recoil * 20.f; }
