/*
 * Gives ScreenTweenUI the values for one screen's animation: timing() returns a fixed set of
 * delays, steps and offsets, and Reflect exposes an inherited object list as a field.
 */
#include "ui/anim/FreeCoins_TweenUI.h"

GS_REGISTER_COMPONENT(FreeCoins_TweenUI)

void FreeCoins_TweenUI::Reflect(gs::TypeBuilder<FreeCoins_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> FreeCoins_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& FreeCoins_TweenUI::timing() const {
    // Built on the first call and shared by all instances, so the returned reference stays valid.
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::Creation;
        k.callAfter = 0.5f;
        k.hidesAtCreation = true;
        k.transparentAtStart = true;
        k.alphaStep = 0.2f;
        k.alphaAfterMoves = true;
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::linear;
        k.scaleStep = 0.1f;
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        k.rightStep = 0.1f;
        return k;
    }();
    return timing;
}
