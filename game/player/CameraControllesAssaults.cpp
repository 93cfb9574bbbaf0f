/*
 * Turns touch drags into a camera rotation in two stages. Update adds each touch's movement to
 * rotationX and rotationY, then eases FinalRotWithLerp towards them and sets the local rotation
 * from a third of the eased values. lookAlong runs the same sums backwards, so the next Update
 * carries on from the view it set. The two must therefore change together: the factor 3, the signs
 * and the sway offsets appear in both.
 */
#include "game/player/CameraControllesAssaults.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "game/play/GameManager.h"
#include "game/player/AimCommand.h"
#include "game/state/GameSettings.h"
#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

GS_REGISTER_COMPONENT(CameraControllesAssaults)

void CameraControllesAssaults::Reflect(gs::TypeBuilder<CameraControllesAssaults>& t) {
    using C = CameraControllesAssaults;
    t.field("_minYAngle", &C::_minYAngle)
        .field("_maxYAngle", &C::_maxYAngle)
        .field("rotationY", &C::rotationY)
        .field("rotationX", &C::rotationX)
        .field("FinalRotWithLerp", &C::FinalRotWithLerp)
        .field("extraXVal", &C::extraXVal)
        .field("extraYVal", &C::extraYVal)
        .field("Ignorenow", &C::Ignorenow)
        .field("_Raycaster", &C::_Raycaster)
        .field("_Eventsystemref", &C::_Eventsystemref)
        .field("Ignorevalue", &C::Ignorevalue);
}

float CameraControllesAssaults::minRotationY() const { return _minYAngle + _targetFieldOfView / 40.f; }
float CameraControllesAssaults::maxRotationY() const { return _maxYAngle + _targetFieldOfView / 20.f; }

void CameraControllesAssaults::Awake() { myScript = this; }

void CameraControllesAssaults::OnDestroy() {
    // Another instance may have taken over myScript in its Awake, and that one must not be
    // cleared.
    if (myScript.get() == this) myScript = nullptr;
}

void CameraControllesAssaults::Start() {
    transform()->localRotation(gs::Quaternion::Euler(-rotationY, rotationX, 0.f));
    // The field of view is static and outlives the instance, so it is put back to its default
    // here.
    _targetFieldOfView = 60.f;
    gs::Input::multiTouchEnabled(true);
    // Play owns "aim" while a touch camera exists, whatever registered it since.
    AimCommand::Register();
}

void CameraControllesAssaults::Update() {
    if (!GameManager::InState(GameManager::e_GameState::GamePlay) || gs::Time::timeScale() == 0.f || Ignorenow) return;
    const auto& touches = gs::Input::touches();
    const float f = _targetFieldOfView;
    const float n = float(touches.size());
    for (int i = 0; i < int(touches.size()); ++i) {
        const gs::Touch& tch = touches[std::size_t(i)];
        if (tch.phase == gs::TouchPhase::Began || tch.phase == gs::TouchPhase::Stationary || tch.phase == gs::TouchPhase::Moved) {
            for (const gs::RaycastResult& hit : gs::EventSystem::RaycastAll({tch.position.x, tch.position.y})) {
                gs::GameObject* ui = hit.gameObject;
                if (ui && ui->name().find("Joystick") != std::string::npos) {
                    // The joystick's touch is remembered by its index in the touch list, not by a
                    // finger id. It stays ignored after sliding off the joystick, until the touch
                    // at that index ends or is cancelled.
                    Ignorevalue = i;
                    break;
                }
            }
        }
        if (i != Ignorevalue) {
            // The gain grows with the field of view and the number of touches. At 60 with one
            // touch and a look scale of 1, a drag of 10 adds 7.5, which is 2.5 degrees of view;
            // with a second touch down the same drag turns twice as far.
            rotationX += tch.deltaPosition.x * (f / 40.f) * (n * 0.5f) * GameSettings::lookScaleX();
            rotationY += tch.deltaPosition.y * (f / 40.f) * (n * 0.5f) * GameSettings::lookScaleY();
        } else if (Ignorevalue >= 0 && (tch.phase == gs::TouchPhase::Ended || tch.phase == gs::TouchPhase::Canceled)) {
            Ignorevalue = -1;
        }
        // This runs only in frames that have a touch, so a pitch set by lookAlong beyond the
        // limits holds until the next touch.
        rotationY = gs::Mathf::Clamp(rotationY, minRotationY(), maxRotationY());
    }
    float t = gs::Time::realtimeSinceStartup();
    extraXVal = std::sin(t) / 100.f;
    extraYVal = std::cos(t) / 100.f;
    float dt = gs::Time::deltaTime();
    // The view follows the finger closely: easing at twice the frame time lagged a third of a
    // second behind and kept turning long after the finger had stopped, so aim overshot where
    // the player had put it. Most of the gap closes in a few frames now, whatever the frame rate.
    const float follow = 1.f - std::exp(-kFollowRate * dt);
    FinalRotWithLerp.x = gs::Mathf::Lerp(FinalRotWithLerp.x, rotationX, follow);
    FinalRotWithLerp.y = gs::Mathf::Lerp(FinalRotWithLerp.y, rotationY, follow);
    FinalRotWithLerp.z = 0.f;
    transform()->localRotation(
        gs::Quaternion::Euler((extraXVal - FinalRotWithLerp.y) / 3.f, (FinalRotWithLerp.x + extraYVal) / 3.f, 0.f));
}

void CameraControllesAssaults::lookAlong(const glm::vec3& worldDir) {
    if (glm::length(worldDir) <= 0.f) return;
    glm::vec3 d = glm::normalize(worldDir);
    // The rotation set below is local, so the direction must first be brought into the parent's
    // frame.
    if (auto* p = transform()->parent()) d = glm::normalize(p->InverseTransformDirection(d));
    float yaw = std::atan2(d.x, d.z) * gs::Mathf::Rad2Deg;
    // Rounding can leave d.y slightly beyond 1, where asin would return NaN.
    float pitch = -std::asin(gs::Mathf::Clamp(d.y, -1.f, 1.f)) * gs::Mathf::Rad2Deg;
    // Settle the drag values where they would end after a drag to this view, with no easing left.
    rotationX = 3.f * yaw - extraYVal;
    // Solves Update's formula for the drag value: with no sway, a pitch of -5 gives 15, and (0 -
    // 15) / 3 is -5 again.
    rotationY = extraXVal - 3.f * pitch;
    FinalRotWithLerp = {rotationX, rotationY, 0.f};
    transform()->localRotation(gs::Quaternion::Euler(pitch, yaw, 0.f));
}
