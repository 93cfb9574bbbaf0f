/*
 * Supplies the pacing for a one-time entrance that ScreenTweenUI schedules when the object is
 * created.
 */
#include "ui/anim/MissionPopup_TweenUI.h"

GS_REGISTER_COMPONENT(MissionPopup_TweenUI)

void MissionPopup_TweenUI::Reflect(gs::TypeBuilder<MissionPopup_TweenUI>& t) {
    t.field("AlphaObjs", static_cast<std::vector<gs::Ref<gs::GameObject>> MissionPopup_TweenUI::*>(&ScreenTweenUI::AlphaObjs));
}

const ScreenTweenUI::Timing& MissionPopup_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::Creation;
        k.callAfter = 0.0f;
        k.hidesAtCreation = true;
        // Clears the images on each Call_TweenIn, so a later direct call hides them again.
        k.transparentInTweenIn = true;
        k.alphaStep = 0.2f;
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::linear;
        // Longer than scaleTime, so each entry finishes 0.1 s before the next begins.
        k.scaleStep = 0.35f;
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        k.rightStep = 0.1f;
        return k;
    }();
    return timing;
}
