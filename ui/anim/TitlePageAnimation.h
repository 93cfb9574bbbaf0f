#pragma once
// The menu's title page: the title grows in, then the continue button, then the title's fill
// springs into place, every time the page is enabled.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class TitlePageAnimation : public gs::Behaviour {
    GS_COMPONENT(TitlePageAnimation, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> mg_Title;
    gs::Ref<gs::GameObject> mg_TitleFill;
    gs::Ref<gs::GameObject> mg_BtnContinue;

    void OnEnable() override;

    static constexpr float kTime = 0.75f;
    static constexpr float kTitleDelay = 0.5f;
    static constexpr float kButtonDelay = 0.75f;
    static constexpr float kFillDelay = 1.0f;
};
