/*
 * Checks the easing functions against a fixed table of sampled values. One test evaluates each
 * table row at four points, a second proves that the table and the enum's name list agree entry by
 * entry, and a third covers the overload that maps a curve onto a start and end value. The first
 * test uses enum values as list positions, which is sound only while the second one passes.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using gs::Ease;
using gs::EaseType;

namespace {

// One curve with its expected output at progress 0, 0.25, 0.5 and 1.
struct Row {
    EaseType type;
    // Outputs are not confined to 0..1: easeOutBack reaches 1.087697 half way and easeInBack dips
    // to -0.087698, so clamping a result would fail the test.
    float at0, at25, at50, at100;
};

// Reference values of the standard curves, computed independently in double precision.
const Row kCurves[] = {
    {EaseType::easeInQuad, 0.000000f, 0.062500f, 0.250000f, 1.000000f},
    {EaseType::easeOutQuad, 0.000000f, 0.437500f, 0.750000f, 1.000000f},
    {EaseType::easeInOutQuad, 0.000000f, 0.125000f, 0.500000f, 1.000000f},
    {EaseType::easeInCubic, 0.000000f, 0.015625f, 0.125000f, 1.000000f},
    {EaseType::easeOutCubic, 0.000000f, 0.578125f, 0.875000f, 1.000000f},
    {EaseType::easeInOutCubic, 0.000000f, 0.062500f, 0.500000f, 1.000000f},
    {EaseType::easeInQuart, 0.000000f, 0.003906f, 0.062500f, 1.000000f},
    {EaseType::easeOutQuart, 0.000000f, 0.683594f, 0.937500f, 1.000000f},
    {EaseType::easeInOutQuart, 0.000000f, 0.031250f, 0.500000f, 1.000000f},
    {EaseType::easeInQuint, 0.000000f, 0.000977f, 0.031250f, 1.000000f},
    {EaseType::easeOutQuint, 0.000000f, 0.762695f, 0.968750f, 1.000000f},
    {EaseType::easeInOutQuint, 0.000000f, 0.015625f, 0.500000f, 1.000000f},
    {EaseType::easeInSine, 0.000000f, 0.076120f, 0.292893f, 1.000000f},
    {EaseType::easeOutSine, 0.000000f, 0.382683f, 0.707107f, 1.000000f},
    {EaseType::easeInOutSine, -0.000000f, 0.146447f, 0.500000f, 1.000000f},
    {EaseType::easeInExpo, 0.000000f, 0.005524f, 0.031250f, 1.000000f},
    {EaseType::easeOutExpo, 0.000000f, 0.823223f, 0.968750f, 1.000000f},
    {EaseType::easeInOutExpo, 0.000000f, 0.015625f, 0.500000f, 1.000000f},
    {EaseType::easeInCirc, -0.000000f, 0.031754f, 0.133975f, 1.000000f},
    {EaseType::easeOutCirc, 0.000000f, 0.661438f, 0.866025f, 1.000000f},
    {EaseType::easeInOutCirc, -0.000000f, 0.066987f, 0.500000f, 1.000000f},
    {EaseType::linear, 0.000000f, 0.250000f, 0.500000f, 1.000000f},
    {EaseType::spring, 0.000000f, 0.663337f, 1.051016f, 1.000000f},
    {EaseType::easeInBounce, 0.000000f, 0.027344f, 0.234375f, 1.000000f},
    {EaseType::easeOutBounce, 0.000000f, 0.472656f, 0.765625f, 1.000000f},
    {EaseType::easeInOutBounce, 0.000000f, 0.117188f, 0.500000f, 1.000000f},
    {EaseType::easeInBack, -0.000000f, -0.064137f, -0.087698f, 1.000000f},
    {EaseType::easeOutBack, 0.000000f, 0.817410f, 1.087697f, 1.000000f},
    {EaseType::easeInOutBack, -0.000000f, -0.099682f, 0.500000f, 1.000000f},
    {EaseType::easeInElastic, 0.000000f, -0.005524f, -0.015625f, 1.000000f},
    {EaseType::easeOutElastic, 0.000000f, 0.911612f, 1.015625f, 1.000000f},
    {EaseType::easeInOutElastic, 0.000000f, 0.011969f, 0.500000f, 1.000000f},
    {EaseType::punch, 0.000000f, -0.153093f, -0.027063f, 0.000000f},
};

// The end value cannot be assumed to be 1 for each curve, since punch returns to 0; that is why
// the table stores it.
TEST(Ease, EveryCurveMatchesItsReferenceValues) {
    for (const Row& r : kCurves) {
        // Adds the curve's name to a failure message. The index works because enum values run from
        // 0 without gaps in list order.
        SCOPED_TRACE(gs::EnumNames<EaseType>::list()[int(r.type)].first);
        EXPECT_NEAR(Ease::Evaluate(r.type, 0.0f), r.at0, 1e-5f);
        // The table is rounded to six decimals, so an exact comparison would fail; easeInQuart
        // gives 0.00390625 here against a stored 0.003906.
        EXPECT_NEAR(Ease::Evaluate(r.type, 0.25f), r.at25, 1e-5f);
        EXPECT_NEAR(Ease::Evaluate(r.type, 0.5f), r.at50, 1e-5f);
        EXPECT_NEAR(Ease::Evaluate(r.type, 1.0f), r.at100, 1e-5f);
    }
}

TEST(Ease, TableCoversEveryNamedEaseType) {
    const auto& names = gs::EnumNames<EaseType>::list();
    // This must abort on a mismatch, because the loop below indexes kCurves up to the length of
    // the name list.
    ASSERT_EQ(std::size(kCurves), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(int(kCurves[i].type), names[i].second) << names[i].first;
        // Pins the values to 0, 1, 2 and so on, which code using an EaseType as an array index
        // depends on.
        EXPECT_EQ(int(kCurves[i].type), int(i));
    }
}

TEST(Ease, RangeFormScalesTheCurve) {
    // easeOutQuad is 0.75 at half way, so the result is 10 + (20 - 10) * 0.75 = 17.5.
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::easeOutQuad, 10.0f, 20.0f, 0.5f), 17.5f);
    // A falling range works the same way: 5 + (-5 - 5) * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::linear, 5.0f, -5.0f, 0.25f), 2.5f);
}

} // namespace
