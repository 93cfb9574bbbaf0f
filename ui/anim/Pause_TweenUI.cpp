#include "ui/anim/Pause_TweenUI.h"

GS_REGISTER_COMPONENT(Pause_TweenUI)

void Pause_TweenUI::Reflect(gs::TypeBuilder<Pause_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> Pause_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& Pause_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::Creation;
        k.callAfter = 0.0f;
        k.hidesAtCreation = true;
        k.transparentAtStart = true;
        k.alphaStep = 0.1f;
        k.moveStep = 0.2f;
        k.scaleTime = 0.1f;
        k.scaleEase = gs::EaseType::linear;
        k.scaleStep = 0.0f; // every scale entry starts together
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        k.rightStep = 0.1f;
        // The pause screen opens at time scale 0: on game time its widgets would never arrive.
        k.unscaled = true;
        return k;
    }();
    return timing;
}
