#pragma once
// Parameters of one tween, with their defaults. Written with designated initialisers (fields in
// this order):
//
//   gs::Tween::MoveFrom(obj, {.time = 0.25f, .delay = t, .easetype = gs::EaseType::easeOutCirc, .y = 1000.0f});

#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace gs {

struct TweenArgs {
    float time = 1.0f;  // duration in seconds
    float speed = 0.0f; // when > 0 it replaces time: units (degrees for rotations) per second
    float delay = 0.0f; // seconds of game time before the tween starts
    EaseType easetype = EaseType::easeOutExpo;
    LoopType looptype = LoopType::none;
    bool islocal = false; // local (parent) space instead of world space

    // Single axes for moves, scales and rotations: only the axes given are animated, the others
    // keep their value. For "from" tweens they are absolute coordinates.
    std::optional<float> x{}, y{}, z{};

    std::string onupdate{};             // method called by name with the current value
    Ref<GameObject> onupdatetarget{};   // receiver of onupdate; default the tweened object
    std::string oncomplete{};           // method called by name when the tween ends
    Ref<GameObject> oncompletetarget{}; // receiver of oncomplete; default the tweened object

    // Runs on unscaled time, for screens that animate while the game is paused at time scale 0.
    bool ignoretimescale = false;

    bool operator==(const TweenArgs& o) const {
        return time == o.time && speed == o.speed && delay == o.delay && easetype == o.easetype && looptype == o.looptype &&
               islocal == o.islocal && x == o.x && y == o.y && z == o.z && oncomplete == o.oncomplete &&
               oncompletetarget.get() == o.oncompletetarget.get() && onupdate == o.onupdate &&
               onupdatetarget.get() == o.onupdatetarget.get() && ignoretimescale == o.ignoretimescale;
    }
};

} // namespace gs
