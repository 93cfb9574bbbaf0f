/*
 * Turns an object by touch through a separate pivot. Start creates the pivot with the object's
 * rotation, Update turns the pivot by the horizontal drag, and the object then eases after it.
 * OnDestroy removes the pivot, which is an object of its own and would otherwise stay in the
 * world.
 */
#include "game/player/RotateObjectByUser.h"

#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

GS_REGISTER_COMPONENT(RotateObjectByUser)

void RotateObjectByUser::Reflect(gs::TypeBuilder<RotateObjectByUser>& t) {
    t.field("_temp", &RotateObjectByUser::_temp)
        .field("_parentToRotateByUser", &RotateObjectByUser::_parentToRotateByUser)
        .field("startRot", &RotateObjectByUser::startRot)
        .field("canRotate", &RotateObjectByUser::canRotate);
}

void RotateObjectByUser::Start() {
    auto* pivot = gs::GameObject::Create("_temp");
    pivot->transform()->rotation(transform()->rotation());
    _temp = pivot;
    _parentToRotateByUser = gameObject();
    startRot = transform()->rotation();
    canRotate = true;
}

void RotateObjectByUser::Update() {
    float dt = gs::Time::deltaTime();
    if (_temp) {
        // A drag to the right turns the pivot in the negative direction about Y: 10 units in a
        // frame of 0.02 seconds give 10 * 0.02 * 5 = 1 degree.
        for (const gs::Touch& t : gs::Input::touches())
            if (t.phase == gs::TouchPhase::Began || t.phase == gs::TouchPhase::Moved)
                _temp->transform()->Rotate(glm::vec3(0.f, -1.f, 0.f) * (dt * t.deltaPosition.x * 5.f));
    }
    if (canRotate && _temp)
        transform()->localRotation(
            gs::Quaternion::Slerp(transform()->localRotation(), _temp->transform()->rotation(), 10.f * dt));
}

void RotateObjectByUser::OnDestroy() {
    if (_temp) gs::World::get().Destroy(_temp.get());
}
