#pragma once
// Touch look: a drag anywhere but over the joystick turns the main camera, smoothed, with the
// pitch clamped and a faint idle sway.

#include <glm/vec3.hpp>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class CameraControllesAssaults : public gs::Behaviour {
    GS_COMPONENT(CameraControllesAssaults, gs::Behaviour)
public:
    inline static gs::Ref<CameraControllesAssaults> myScript;
    inline static float _targetFieldOfView = 60.f;
    // How fast the view closes on the drag (per second): 1 - e^(-rate x frame time) of the gap a frame.
    static constexpr float kFollowRate = 25.f;

    float _minYAngle = -30.f, _maxYAngle = 30.f;
    float rotationY = 0.f;
    float rotationX = 0.f;
    glm::vec3 FinalRotWithLerp{0.f};
    float extraXVal = 0.f, extraYVal = 0.f;
    bool Ignorenow = false;
    gs::Ref<gs::GameObject> _Raycaster;
    gs::Ref<gs::GameObject> _Eventsystemref;
    int Ignorevalue = -1;

    // The clamp the drag value obeys for the current field of view.
    float minRotationY() const;
    float maxRotationY() const;
    // Turns the look at once so that the camera looks along `worldDir` (the console's aim).
    void lookAlong(const glm::vec3& worldDir);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
