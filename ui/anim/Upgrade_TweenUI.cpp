/*
 * Supplies the inherited screen tween with one fixed set of timings and registers the inherited
 * AlphaObjs list for reflection.
 */
#include "ui/anim/Upgrade_TweenUI.h"

GS_REGISTER_COMPONENT(Upgrade_TweenUI)

void Upgrade_TweenUI::Reflect(gs::TypeBuilder<Upgrade_TweenUI>& t) {
    // AlphaObjs belongs to the base, so its member pointer is cast to this class's type.
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> Upgrade_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& Upgrade_TweenUI::timing() const {
    // Built on the first call, then shared, so the returned reference stays valid.
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::Creation;
        k.callAfter = 0.0f;
        k.transparentAtStart = true;
        k.alphaStep = 0.0f;
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::linear;
        k.scaleStep = 0.1f;
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        k.rightStep = 0.05f;
        return k;
    }();
    return timing;
}
