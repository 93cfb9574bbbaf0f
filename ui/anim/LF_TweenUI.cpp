/*
 * Supplies the timing table for the shared entrance and replaces its scale pacing with a counter
 * of its own. ScreenTweenUI calls timing() for the constants and nextScaleDelay() once per live
 * ScaleObj entry.
 */
#include "ui/anim/LF_TweenUI.h"

GS_REGISTER_COMPONENT(LF_TweenUI)

void LF_TweenUI::Reflect(gs::TypeBuilder<LF_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> LF_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
    t.field("_scaledelay", &LF_TweenUI::_scaledelay);
}

const ScreenTweenUI::Timing& LF_TweenUI::timing() const {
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
        k.scaleStep = 0.13f; // added to _scaledelay, not to the running delay
        k.leftOffset = -4000.0f;
        k.rightOffset = 4000.0f;
        k.rightStep = 0.1f;
        return k;
    }();
    return timing;
}

// Leaves the running delay alone, so ScaleObj entries do not postpone the items from below and the
// sides.
float LF_TweenUI::nextScaleDelay(float&) {
    float d = _scaledelay;
    _scaledelay += kScaleDelayStep;
    return d;
}
