#pragma once
// Shows a camera's picture inside a UI rectangle: every frame the camera's viewport follows the
// rectangle's place on the screen, at any aspect ratio. The shop's turning weapon is drawn this
// way, by a camera that sees only the display models.

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

class WeaponDisplayView : public gs::Behaviour {
    GS_COMPONENT(WeaponDisplayView, gs::Behaviour)
public:
    gs::Ref<gs::Camera> viewCamera;
    gs::Ref<gs::RectTransform> frame; // default: the rectangle on this object

    void Start() override;
    void LateUpdate() override;
};
