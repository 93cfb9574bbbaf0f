#pragma once
// Free-walk test rig: axes move and turn the object, the mouse pitches its second child.

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class Movement : public gs::Behaviour {
    GS_COMPONENT(Movement, gs::Behaviour)
public:
    float speed = 0.f, cameraRotSpeed = 0.f, rotClampMin = 0.f, rotClampMax = 0.f;
    gs::Ref<gs::GameObject> getAnim;
    gs::Ref<gs::GameObject> cameraRot;
    float angle = 0.f;

    void Start() override;
    void Update() override;

private:
    gs::Ref<gs::GameObject> anim_;
};
