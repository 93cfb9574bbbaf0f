/*
 * A tap adds 5 to the linked rotator's speed or subtracts 5, without limit: from 10, three
 * subtracting taps give -5, which reverses the turn.
 */
#include "game/player/ChangeRotate.h"

GS_REGISTER_COMPONENT(ChangeRotate)

void ChangeRotate::Reflect(gs::TypeBuilder<ChangeRotate>& t) {
    t.field("RotateObject", &ChangeRotate::RotateObject)
        .field("Substract", &ChangeRotate::Substract)
        .method("OnMouseUpAsButton", &ChangeRotate::OnMouseUpAsButton);
}

void ChangeRotate::OnMouseUpAsButton() {
    if (RotateObject) RotateObject->RotationFactor += Substract ? -5.f : 5.f;
}
