/*
 * Supplies the pacing for an entrance that ScreenTweenUI schedules on each enable, after clearing
 * the AlphaObjs images.
 */
#include "ui/anim/Menu_TweenUI.h"

GS_REGISTER_COMPONENT(Menu_TweenUI)

void Menu_TweenUI::Reflect(gs::TypeBuilder<Menu_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> Menu_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& Menu_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::EveryEnable;
        k.transparentAtStart = true;
        // Ten AlphaObjs entries add 0.1 s, which moves the first MoveObj start from 0.15 s to 0.25
        // s.
        k.alphaStep = 0.01f;
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::linear;
        k.scaleStep = 0.1f;
        k.leftOffset = -4000.0f;
        k.rightOffset = 4000.0f;
        k.rightStep = 0.05f;
        return k;
    }();
    return timing;
}
