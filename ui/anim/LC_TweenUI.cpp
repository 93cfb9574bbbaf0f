/*
 * Supplies the constants with which ScreenTweenUI schedules and paces this screen's single
 * entrance. The table is built on first use and then shared by reference, so it must stay
 * unchanged.
 */
#include "ui/anim/LC_TweenUI.h"

GS_REGISTER_COMPONENT(LC_TweenUI)

void LC_TweenUI::Reflect(gs::TypeBuilder<LC_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> LC_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& LC_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::Creation;
        k.callAfter = 0.0f;
        k.hidesAtCreation = true;
        k.transparentAtStart = true;
        k.alphaStep = 0.1f;
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::linear;
        k.scaleStep = 0.13f;
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        // Left items start at delay 0 yet still advance the running delay, so three of them hold
        // the first right item back by 0.3 s.
        k.leftAtOnce = true;
        k.rightStep = 0.1f;
        return k;
    }();
    return timing;
}
