#pragma once
// Ease curves and loop types of the tween facility. The curves are the standard ones: Robert
// Penner's easing equations, a spring that overshoots and settles, and a punch that kicks
// towards the end value and settles back at the start.

#include "platform/core/Codec.h"

namespace gs {

// Scene files name these; the numbers follow this order.
enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

enum class LoopType { none = 0, loop = 1, pingPong = 2 };

class Ease {
public:
    // Progress along the curve for t in 0..1: 0 at the start, 1 at the end (punch: 0 at both
    // ends). Back, elastic and spring leave 0..1 on the way.
    static float Evaluate(EaseType type, float t);
    static float Evaluate(EaseType type, float from, float to, float t) { return from + (to - from) * Evaluate(type, t); }
};

} // namespace gs

GS_ENUM_NAMES(gs::EaseType, {"easeInQuad", 0}, {"easeOutQuad", 1}, {"easeInOutQuad", 2}, {"easeInCubic", 3}, {"easeOutCubic", 4},
              {"easeInOutCubic", 5}, {"easeInQuart", 6}, {"easeOutQuart", 7}, {"easeInOutQuart", 8}, {"easeInQuint", 9},
              {"easeOutQuint", 10}, {"easeInOutQuint", 11}, {"easeInSine", 12}, {"easeOutSine", 13}, {"easeInOutSine", 14},
              {"easeInExpo", 15}, {"easeOutExpo", 16}, {"easeInOutExpo", 17}, {"easeInCirc", 18}, {"easeOutCirc", 19},
              {"easeInOutCirc", 20}, {"linear", 21}, {"spring", 22}, {"easeInBounce", 23}, {"easeOutBounce", 24},
              {"easeInOutBounce", 25}, {"easeInBack", 26}, {"easeOutBack", 27}, {"easeInOutBack", 28}, {"easeInElastic", 29},
              {"easeOutElastic", 30}, {"easeInOutElastic", 31}, {"punch", 32})

GS_ENUM_NAMES(gs::LoopType, {"none", 0}, {"loop", 1}, {"pingPong", 2})
