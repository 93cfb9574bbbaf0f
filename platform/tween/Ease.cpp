/*
 * Turns a fraction of elapsed time into eased progress. The code keeps no state: Evaluate switches
 * on the curve and computes polynomial, sine, exponential, circular and back curves in place,
 * while bounce and elastic go through the helpers above it. The in-out curves all pass through 0.5
 * at half time. Tween's apply blends start and end values by the result, but sets the last value
 * itself without asking the curve.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Depth of the back curves' swing: this value carries them about 0.1 beyond the end they swing
// past.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness. As 7.5625 is 2.75 squared, each piece meets the next at
// exactly 1: at t = 2 / 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing
// one constant alone opens a jump.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The same bounces run backwards in time and upside down, so the small ones come first.
float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

// Penner's elastic with amplitude 1: the phase offset is a quarter period.
float elasticIn(float t, float period) {
    // The formula alone would give about -0.0005 here, since 2^-10 is small but not zero.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period));
}

float elasticOut(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    // Pins the end, where the decaying sine would still be about 0.0005 too high.
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

} // namespace

// Most cases use t unclamped, so callers keep it in 0..1. It is a copy, which the cases rescale
// freely.
float Ease::Evaluate(EaseType type, float t) {
    switch (type) {
        case EaseType::linear: return t;

        case EaseType::easeInQuad: return t * t;
        case EaseType::easeOutQuad: return t * (2.0f - t);
        case EaseType::easeInOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            // Remaps the second half to 0..1: t = 0.75 becomes 0.5 and yields 0.875.
            t = 2.0f * t - 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);

        case EaseType::easeInCubic: return t * t * t;
        case EaseType::easeOutCubic: t -= 1.0f; return t * t * t + 1.0f;
        case EaseType::easeInOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);

        case EaseType::easeInQuart: return t * t * t * t;
        // With t shifted to -1..0 an even power is positive, so it is subtracted from 1; the odd
        // powers of cubic and quint are negative and are added.
        case EaseType::easeOutQuart: t -= 1.0f; return 1.0f - t * t * t * t;
        case EaseType::easeInOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);

        case EaseType::easeInQuint: return t * t * t * t * t;
        case EaseType::easeOutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
        case EaseType::easeInOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);

        case EaseType::easeInSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine: return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);

        // The exact ends are special-cased: the exponential never quite reaches them.
        case EaseType::easeInExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case EaseType::easeOutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::easeInOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));

        // The max keeps a t outside -1..1 from giving sqrt a negative number, and so NaN.
        case EaseType::easeInCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case EaseType::easeOutCirc: t -= 1.0f; return std::sqrt(std::max(0.0f, 1.0f - t * t));
        case EaseType::easeInOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);

        case EaseType::easeInBounce: return bounceIn(t);
        case EaseType::easeOutBounce: return bounceOut(t);
        case EaseType::easeInOutBounce:
            if (t < 0.5f) return 0.5f * bounceIn(2.0f * t);
            return 0.5f * bounceOut(2.0f * t - 1.0f) + 0.5f;

        case EaseType::easeInBack: {
            const float s = kBackOvershoot;
            // Negative until t = s / (s + 1), about 0.63; the lowest point is near t = 0.42.
            return t * t * ((s + 1.0f) * t - s);
        }
        case EaseType::easeOutBack: {
            const float s = kBackOvershoot;
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        }
        case EaseType::easeInOutBack: {
            // Each half is scaled by 0.5, so the larger factor keeps the swing at about 0.1.
            const float s = kBackOvershoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }

        case EaseType::easeInElastic: return elasticIn(t, kElasticPeriod);
        case EaseType::easeOutElastic: return elasticOut(t, kElasticPeriod);
        case EaseType::easeInOutElastic: {
            // The in-out form stretches the period by half so each half still rings.
            const float period = kElasticPeriod * 1.5f;
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float s = period / 4.0f;
            t = 2.0f * t - 1.0f;
            // Both halves give 0.5 at t = 0, where the sine is -1.
            if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
            return 0.5f * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
        }

        case EaseType::spring: {
            // Overshoots, swings back and settles on the end value.
            t = std::clamp(t, 0.0f, 1.0f);
            float u = 1.0f - t;
            // The clamp keeps u from going negative, for which pow with exponent 2.2 gives NaN. At
            // t = 0.5 the result is already about 1.05; at t = 1, u is 0 and it is exactly 1.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
        }

        case EaseType::punch: {
            // A kick towards the end value that rings out and comes back to the start.
            if (t <= 0.0f || t >= 1.0f) return 0.0f;
            // The first swing is the largest, about 0.59 at t = 0.075; later ones alternate in
            // sign and shrink.
            return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / kElasticPeriod);
        }
    }
    // A value that matches no enumerator behaves as linear.
    return t;
}

} // namespace gs
