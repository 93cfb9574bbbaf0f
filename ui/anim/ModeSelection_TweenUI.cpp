/*
 * Supplies the timing that the shared entrance reads, and adds no behaviour of its own.
 */
#include "ui/anim/ModeSelection_TweenUI.h"

GS_REGISTER_COMPONENT(ModeSelection_TweenUI)

void ModeSelection_TweenUI::Reflect(gs::TypeBuilder<ModeSelection_TweenUI>& t) { (void)t; }

const ScreenTweenUI::Timing& ModeSelection_TweenUI::timing() const {
    static const Timing timing = [] {
        Timing k;
        k.runs = RunsWhen::EveryEnable;
        // With the 0.15 s start delay, three MoveObj entries start at 0.15, 0.35 and 0.55 s.
        k.moveStep = 0.2f;
        k.scaleTime = 0.25f;
        k.scaleEase = gs::EaseType::spring;
        k.scaleStep = 0.1f;
        k.leftOffset = -2000.0f;
        k.rightOffset = 2000.0f;
        k.rightStep = 0.1f;
        return k;
    }();
    return timing;
}
