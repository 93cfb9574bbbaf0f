/*
 * Each frame reads the input axes, passes the walk axes to an animator, then moves and turns the
 * object and pitches the camera child. Start must run first, as it finds that child and fixes
 * which object supplies the animator.
 */
#include "game/player/Movement.h"

#include "platform/anim/Animator.h"
#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(Movement)

void Movement::Reflect(gs::TypeBuilder<Movement>& t) {
    t.field("speed", &Movement::speed)
        .field("cameraRotSpeed", &Movement::cameraRotSpeed)
        .field("rotClampMin", &Movement::rotClampMin)
        .field("rotClampMax", &Movement::rotClampMax)
        .field("getAnim", &Movement::getAnim)
        .field("cameraRot", &Movement::cameraRot)
        .field("angle", &Movement::angle);
}

void Movement::Start() {
    // Child indices count from zero. With no child there, cameraRot keeps whatever was assigned to
    // the field.
    if (auto* c = transform()->GetChild(1)) cameraRot = c->gameObject();
    // Update reads this copy, so changing getAnim after Start has no effect.
    anim_ = getAnim;
}

void Movement::Update() {
    float h = gs::Input::GetAxis("Horizontal"), v = gs::Input::GetAxis("Vertical");
    if (auto* a = anim_ ? anim_->GetComponent<gs::Animator>() : nullptr) {
        a->SetFloat("VelocityX", h, 0.f, 0.f);
        a->SetFloat("VelocityY", v, 0.f, 0.f);
    }
    transform()->Translate({h * speed, 0.f, v * speed});
    transform()->Rotate({0.f, gs::Input::GetAxis("Mouse X") * cameraRotSpeed, 0.f});
    angle -= gs::Input::GetAxis("Mouse Y") * cameraRotSpeed;
    // Only the pitch is written, with yaw and roll at zero, because the body itself carries the
    // yaw. With bounds -30 and 30, an angle of 42 is applied as 30.
    if (cameraRot)
        cameraRot->transform()->localRotation(gs::Quaternion::Euler(gs::Mathf::Clamp(angle, rotClampMin, rotClampMax), 0.f, 0.f));
}
