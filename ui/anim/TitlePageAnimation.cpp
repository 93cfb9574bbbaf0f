/*
 * Starts three independent tweens at each enable, set apart only by their delays. They overlap:
 * the title runs from 0.5 to 1.25 s, the button from 0.75 to 1.5 s and the fill from 1 to 1.75 s.
 */
#include "ui/anim/TitlePageAnimation.h"

#include "platform/tween/Tween.h"

using gs::EaseType;
using gs::Tween;

GS_REGISTER_COMPONENT(TitlePageAnimation)

void TitlePageAnimation::Reflect(gs::TypeBuilder<TitlePageAnimation>& t) {
    t.field("mg_Title", &TitlePageAnimation::mg_Title)
        .field("mg_TitleFill", &TitlePageAnimation::mg_TitleFill)
        .field("mg_BtnContinue", &TitlePageAnimation::mg_BtnContinue);
}

void TitlePageAnimation::OnEnable() {
    if (mg_Title)
        Tween::ScaleFrom(mg_Title,
                         {.time = kTime, .delay = kTitleDelay, .easetype = EaseType::easeOutQuint, .x = 0.0f, .y = 0.0f});
    if (mg_BtnContinue)
        Tween::ScaleFrom(mg_BtnContinue,
                         {.time = kTime, .delay = kButtonDelay, .easetype = EaseType::easeOutElastic, .x = 0.0f, .y = 0.0f});
    // Only local z is given a target here.
    if (mg_TitleFill)
        Tween::MoveTo(mg_TitleFill,
                      {.time = kTime, .delay = kFillDelay, .easetype = EaseType::easeOutElastic, .islocal = true, .z = 0.0f});
}
