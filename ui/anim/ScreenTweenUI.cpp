#include "ui/anim/ScreenTweenUI.h"

#include <algorithm>

#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using gs::EaseType;
using gs::Tween;

GS_REGISTER_COMPONENT(ScreenTweenUI)

void ScreenTweenUI::Reflect(gs::TypeBuilder<ScreenTweenUI>& t) {
    // Invoke and CancelInvoke refer to Call_TweenIn by string, so a rename must change the name
    // here and in those calls.
    t.field("MoveObj", &ScreenTweenUI::MoveObj)
        .field("ScaleObj", &ScreenTweenUI::ScaleObj)
        .field("MoveObj_FromDown", &ScreenTweenUI::MoveObj_FromDown)
        .field("MoveObj_FromLeft", &ScreenTweenUI::MoveObj_FromLeft)
        .field("MoveObj_FromRight", &ScreenTweenUI::MoveObj_FromRight)
        .method("Call_TweenIn", &ScreenTweenUI::Call_TweenIn)
        .method("Call_TweenOut", &ScreenTweenUI::Call_TweenOut);
}

void ScreenTweenUI::Awake() {
    rememberInstance();
    const Timing& k = timing();
    if (k.runs != RunsWhen::Creation) return;
    // Shown again by the scheduled entrance, which runs even while the object is inactive.
    if (k.hidesAtCreation) gameObject()->SetActive(false);
    // Done now rather than in the entrance, so the images are already clear when the screen
    // appears.
    if (k.transparentAtStart) makeTransparent();
    Invoke("Call_TweenIn", k.callAfter);
}

void ScreenTweenUI::OnEnable() {
    rememberInstance();
    const Timing& k = timing();
    if (k.runs != RunsWhen::EveryEnable) return;
    if (k.transparentAtStart) makeTransparent();
    Invoke("Call_TweenIn", k.callAfter);
}

void ScreenTweenUI::OnDisable() {
    // Call_TweenOut has nothing left to do here: the object is already going inactive. A screen
    // that was shown and hidden again before its entrance came round must stay hidden, so the
    // pending entrance of the every-enable members goes too (creation members hide themselves
    // on purpose and keep theirs).
    if (timing().runs == RunsWhen::EveryEnable) CancelInvoke("Call_TweenIn");
}

// The offsets are screen pixels and assume a screen about the reference's size: on a 2400 x 1080
// phone x = 2000 and y = 1000 are still on screen. Where the member's offset would leave any of
// the widget on screen, the entrance starts just far enough out for its near edge to be off.
float ScreenTweenUI::offScreen(gs::GameObject* g, int axis, float offset) {
    const float at = g->transform()->position()[axis];
    float lo = at, hi = at; // the widget's extent on the axis, in screen pixels
    if (auto* rt = g->GetComponent<gs::RectTransform>()) {
        const glm::vec4 r = rt->screenRect();
        lo = axis == 0 ? r.x : r.y;
        hi = lo + (axis == 0 ? r.z : r.w);
    }
    const float screen = float(axis == 0 ? gs::Screen::width() : gs::Screen::height());
    return offset < 0.0f ? std::min(offset, at - hi) : std::max(offset, screen + (at - lo));
}

// Returns a reference because Call_TweenIn advances the value in place. Resetting it here makes
// each entrance start again at 0.15 s.
float& ScreenTweenUI::runningDelay() {
    delay_ = kStartDelay;
    return delay_;
}

// Returns the delay before the step is added, so the first entry starts at t itself.
float ScreenTweenUI::nextScaleDelay(float& t) {
    float d = t;
    t += timing().scaleStep;
    return d;
}

// Null entries and objects without an Image are passed over. Only alpha changes, so the tint
// survives.
void ScreenTweenUI::makeTransparent() {
    for (auto& ref : AlphaObjs) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        if (auto* img = g->GetComponent<gs::Image>()) {
            glm::vec4 c = img->color();
            c.a = 0.0f;
            img->color(c);
        }
    }
}

void ScreenTweenUI::Call_TweenIn() {
    const Timing& k = timing();
    gameObject()->SetActive(true);
    for (auto& ref : ScaleObj)
        if (gs::GameObject* g = ref.get()) g->transform()->localScale({0.0f, 0.0f, 0.0f});
    if (k.transparentInTweenIn) makeTransparent();

    float& t = runningDelay();
    auto alphaSteps = [&] {
        for (auto& ref : AlphaObjs)
            if (ref) t += k.alphaStep;
    };
    if (!k.alphaAfterMoves) alphaSteps();
    for (auto& ref : MoveObj) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        Tween::MoveFrom(g, {.time = kMoveTime,
                            .delay = t,
                            .easetype = EaseType::easeOutCirc,
                            .y = offScreen(g, 1, kFromAbove),
                            .ignoretimescale = k.unscaled});
        t += k.moveStep;
    }
    if (k.alphaAfterMoves) alphaSteps();
    for (auto& ref : ScaleObj) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        Tween::ScaleTo(g, glm::vec3(1.0f),
                       {.time = k.scaleTime, .delay = nextScaleDelay(t), .easetype = k.scaleEase, .ignoretimescale = k.unscaled});
    }
    for (auto& ref : MoveObj_FromDown) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        Tween::MoveFrom(g, {.time = kMoveTime,
                            .delay = t,
                            .easetype = EaseType::easeOutCirc,
                            .y = offScreen(g, 1, kFromBelow),
                            .ignoretimescale = k.unscaled});
        t += kDownStep;
    }
    for (auto& ref : MoveObj_FromLeft) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        Tween::MoveFrom(g, {.time = kMoveTime,
                            .delay = k.leftAtOnce ? 0.0f : t,
                            .easetype = EaseType::easeOutCirc,
                            .x = offScreen(g, 0, k.leftOffset),
                            .ignoretimescale = k.unscaled});
        t += kLeftStep;
    }
    for (auto& ref : MoveObj_FromRight) {
        gs::GameObject* g = ref.get();
        if (!g) continue;
        Tween::MoveFrom(g, {.time = kMoveTime,
                            .delay = t,
                            .easetype = EaseType::easeOutCirc,
                            .x = offScreen(g, 0, k.rightOffset),
                            .ignoretimescale = k.unscaled});
        t += k.rightStep;
    }
}

void ScreenTweenUI::Call_TweenOut() { gameObject()->SetActive(false); }
