#pragma once
// The screen animators: each flies its screen's widgets in from outside the screen, one after
// another, whenever the screen opens. The members of the family share the lists and the two
// operations and differ in when they run and in their timing constants (Timing).
//
// Entrance, Call_TweenIn, with a running delay t:
//   activate the screen; ScaleObj entries to scale 0; t = start delay; each AlphaObjs entry adds
//   the alpha step; MoveObj entries drop in from y = 1000 (t += move step); ScaleObj entries grow
//   to 1 (t += scale step); MoveObj_FromDown rise from y = -1000, MoveObj_FromLeft and
//   MoveObj_FromRight come in from the side offsets (t += 0.1, 0.1 and the right step).
// Moves take 0.25 s with easeOutCirc; null entries are skipped and add no step.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Ease.h"

class ScreenTweenUI : public gs::Behaviour {
    GS_COMPONENT(ScreenTweenUI, gs::Behaviour)
public:
    std::vector<gs::Ref<gs::GameObject>> MoveObj;
    std::vector<gs::Ref<gs::GameObject>> ScaleObj;
    std::vector<gs::Ref<gs::GameObject>> MoveObj_FromDown;
    std::vector<gs::Ref<gs::GameObject>> MoveObj_FromLeft;
    std::vector<gs::Ref<gs::GameObject>> MoveObj_FromRight;
    // Made fully transparent (colour kept); the animator never fades them back. Members without
    // the list in their scene data leave it empty.
    std::vector<gs::Ref<gs::GameObject>> AlphaObjs;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Activates the screen's own object and plays the entrance.
    void Call_TweenIn();
    // Deactivates the screen's own object.
    void Call_TweenOut();

    static constexpr float kMoveTime = 0.25f;
    static constexpr float kFromAbove = 1000.0f;
    static constexpr float kFromBelow = -1000.0f;
    static constexpr float kStartDelay = 0.15f;
    static constexpr float kDownStep = 0.1f;
    static constexpr float kLeftStep = 0.1f;

protected:
    enum class RunsWhen { EveryEnable, Creation };
    struct Timing {
        RunsWhen runs = RunsWhen::EveryEnable;
        float callAfter = 0.0f;            // delay of the scheduled Call_TweenIn
        bool hidesAtCreation = false;      // deactivates its own object when created
        bool transparentAtStart = false;   // AlphaObjs made transparent when it runs
        bool transparentInTweenIn = false; // ... or inside every Call_TweenIn, after the scales reset
        float alphaStep = 0.0f;            // per AlphaObjs entry
        bool alphaAfterMoves = false;      // the alpha steps come after the moves from above
        float moveStep = 0.2f;
        float scaleTime = 0.25f;
        gs::EaseType scaleEase = gs::EaseType::linear;
        float scaleStep = 0.1f;
        float leftOffset = -2000.0f;
        float rightOffset = 2000.0f;
        float rightStep = 0.1f;
        bool leftAtOnce = false; // items from the left start without delay
        bool unscaled = false;   // plays on unscaled time (a screen shown while paused)
    };
    virtual const Timing& timing() const = 0;
    virtual void rememberInstance() = 0;
    // The running delay: a fresh start delay by default; a member may keep it in a field.
    virtual float& runningDelay();
    // The delay of one ScaleObj entry; advances whatever the member's scale steps advance.
    virtual float nextScaleDelay(float& t);

    void makeTransparent();
    // Where a move-from on an axis (0 x, 1 y) starts: the member's offset, or further out when
    // that would still be on screen.
    static float offScreen(gs::GameObject* g, int axis, float offset);

private:
    float delay_ = 0.0f;
};

// Gives each member its own `_instance`: the animator of that kind last created or enabled.
template <class Self>
class ScreenTweenUIOf : public ScreenTweenUI {
public:
    inline static gs::Ref<Self> _instance;

protected:
    void rememberInstance() override { _instance = static_cast<Self*>(this); }
};
