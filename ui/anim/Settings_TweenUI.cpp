/*
 * Supplies the timing table and keeps the running delay in a field that outlives the call. Each
 * enable resets that field and then lets ScreenTweenUI schedule the entrance, which advances it.
 */
#include "ui/anim/Settings_TweenUI.h"

GS_REGISTER_COMPONENT(Settings_TweenUI)

void Settings_TweenUI::Reflect(gs::TypeBuilder<Settings_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> Settings_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
    t.field("_delay", &Settings_TweenUI::_delay);
}

const ScreenTweenUI::Timing& Settings_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::EveryEnable;
        k.transparentAtStart = true;
        // AlphaObjs add no wait, so the first two MoveObj entries start at 0.25 s and 0.45 s.
        k.alphaStep = 0.0f;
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

void Settings_TweenUI::OnEnable() {
    // Must precede the scheduled entrance, which would otherwise continue from the delay the last
    // one reached.
    _delay = kDelayAtEnable;
    ScreenTweenUI::OnEnable();
}
