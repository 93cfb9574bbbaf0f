/*
 * Pins down the number rules that game code relies on: range bounds, seeded replay, rounding,
 * angle wrapping, noise and the axis convention of rotations. The random tests share one global
 * generator and therefore seed it first; the other tests are plain calls with known results.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"

namespace gs {
namespace {

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatsIncludeBoth) {
    Random::InitState(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        // The argument types pick the overload: ints give 0, 1 or 2 here, floats may reach both
        // bounds.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its bound instead of failing, and a range of width one has a single
    // result.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(4, 5), 4);
}

TEST(Random, TheSameSeedReplaysTheSameSequence) {
    Random::InitState(42);
    std::vector<int> a, b;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(Mathf, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (auto c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, HelpersKeepTheirUsualMeanings) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10) << "Lerp clamps t";
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10) << "never overshoots";
    // The short way across zero: 350 to 10 is 20, not -340. PingPong below climbs to 2 and comes
    // back, so 3 gives 1.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    float n1 = Mathf::PerlinNoise(1.3f, 2.7f), n2 = Mathf::PerlinNoise(1.3f, 2.7f);
    EXPECT_EQ(n1, n2);
    EXPECT_GE(n1, 0);
    EXPECT_LE(n1, 1);
    // Both points have the same fractional parts, so differing values show that the whole-number
    // cell matters too. Whole coordinates would not do, as Perlin noise is equal at all of them.
    EXPECT_NE(Mathf::PerlinNoise(0.3f, 0.1f), Mathf::PerlinNoise(5.3f, 7.1f));
}

TEST(Quaternion, EulerAnglesFollowTheLeftHandedYUpConvention) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    glm::vec3 fwd(0, 0, 1);
    EXPECT_TRUE(near(Quaternion::Euler(0, 90, 0) * fwd, {1, 0, 0})) << "positive Y turns right";
    EXPECT_TRUE(near(Quaternion::Euler(90, 0, 0) * fwd, {0, -1, 0})) << "positive X pitches down";
    // Z, then X, then Y: roll does not change where a yawed and pitched view looks.
    glm::quat q = Quaternion::Euler(30, 45, 60);
    glm::quat noRoll = Quaternion::Euler(30, 45, 0);
    EXPECT_TRUE(near(q * fwd, noRoll * fwd));
    EXPECT_TRUE(near(Quaternion::ToEuler(q), {30, 45, 60}));
    // ToEuler answers from 0 up to 360, so -10 comes back as 350 and -20 as 340.
    EXPECT_TRUE(near(Quaternion::ToEuler(Quaternion::Euler(-10, -20, 0)), {350, 340, 0}));
    glm::quat look = Quaternion::LookRotation({1, 0, 1});
    EXPECT_TRUE(near(look * fwd, glm::normalize(glm::vec3(1, 0, 1))));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
                                  Quaternion::Euler(0, 45, 0)),
                0.0f, 1e-2f);
}

} // namespace
} // namespace gs
