/*
 * Mouse look that rebuilds its rotation each frame from the angles stored in Start and a running
 * total of smoothed mouse movement. With a characterBody the horizontal turn goes to that body and
 * the vertical one to this object; without it this object takes both.
 */
#include "game/player/Test.h"

#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(Test)

void Test::Reflect(gs::TypeBuilder<Test>& t) {
    t.field("clampInDegrees", &Test::clampInDegrees)
        .field("sensitivity", &Test::sensitivity)
        .field("smoothing", &Test::smoothing)
        .field("cursorVisible", &Test::cursorVisible)
        .field("characterBody", &Test::characterBody)
        .field("targetDirection", &Test::targetDirection)
        .field("targetCharacterDirection", &Test::targetCharacterDirection)
        .field("_mouseAbsolute", &Test::_mouseAbsolute)
        .field("_smoothMouse", &Test::_smoothMouse);
}

void Test::Start() {
    // These angles are the zero point for all later turning, so Start must run before Update.
    glm::vec3 e = transform()->localEulerAngles();
    targetDirection = {e.x, e.y};
    if (characterBody) {
        glm::vec3 c = characterBody->transform()->localEulerAngles();
        targetCharacterDirection = {c.x, c.y};
    }
}

void Test::Update() {
    if (gs::Input::GetMouseButton(0) && cursorVisible)
        cursorVisible = false;
    else if (gs::Input::GetKeyDown(gs::KeyCode::Escape))
        cursorVisible = true;

    glm::quat targetOrientation = gs::Quaternion::Euler(targetDirection.x, targetDirection.y, 0.f);
    glm::quat targetCharacterOrientation = gs::Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0.f);
    glm::vec2 delta{gs::Input::GetAxisRaw("Mouse X"), gs::Input::GetAxisRaw("Mouse Y")};
    delta *= sensitivity * smoothing;
    // Multiplying by smoothing and then closing 1/smoothing of the gap trades lag for speed. With
    // sensitivity 2 and smoothing 3, a steady input of 1 aims at 6 and moves 2 in the first frame,
    // then about 3.3. Smoothing must not be zero, and the easing is per frame, not per second.
    _smoothMouse.x = gs::Mathf::Lerp(_smoothMouse.x, delta.x, 1.f / smoothing.x);
    _smoothMouse.y = gs::Mathf::Lerp(_smoothMouse.y, delta.y, 1.f / smoothing.y);
    _mouseAbsolute += _smoothMouse;
    // The setting is the whole arc, so 180 allows -90 to 90; 360 or more turns the limit off.
    if (clampInDegrees.x < 360.f)
        _mouseAbsolute.x = gs::Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);
    glm::quat local = gs::Quaternion::AngleAxis(-_mouseAbsolute.y, targetOrientation * glm::vec3(1.f, 0.f, 0.f));
    if (clampInDegrees.y < 360.f)
        _mouseAbsolute.y = gs::Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
    // The order matters: the starting orientation applies first, then the tilt about its right
    // axis.
    local = local * targetOrientation;
    if (characterBody) {
        characterBody->transform()->localRotation(gs::Quaternion::AngleAxis(_mouseAbsolute.x, characterBody->transform()->up()) *
                                                  targetCharacterOrientation);
        transform()->localRotation(local);
    } else {
        // World up is expressed in this object's own frame, because the turn is multiplied in on
        // the local side.
        glm::vec3 up = transform()->InverseTransformDirection({0.f, 1.f, 0.f});
        transform()->localRotation(local * gs::Quaternion::AngleAxis(_mouseAbsolute.x, up));
    }
}
