/*
 * Runs the tween engine against a simulated world that is stepped in fixed frames, then checks
 * transforms, tween counts and recorded callbacks. The fixture gives a test a freshly reset world
 * holding one object with a probe component. Tweens name their callbacks as strings, which the
 * probe's reflection table maps to methods that append to its lists or raise its counters. World,
 * clock and tween list are global state, so both are cleared before and after a test. Times in the
 * tests are game times counted from that reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

using namespace gs;

// Receives tween callbacks by name and records them.
class TweenProbe : public Behaviour {
    GS_COMPONENT(TweenProbe, Behaviour)
public:
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<glm::vec2> vecs;
    int done = 0;
    int otherDone = 0;
    void OnFloat(float v) { floats.push_back(v); }
    void OnInt(int v) { ints.push_back(v); }
    void OnVec(glm::vec2 v) { vecs.push_back(v); }
    void OnDone() { ++done; }
    void OnOtherDone() { ++otherDone; }
    // Runs as a completion callback, so it issues a new tween while the engine is still dealing
    // with the one that just ended.
    void Chain() {
        ++done;
        Tween::MoveTo(gameObject(), glm::vec3(0, 5, 0), {.time = 0.1f});
    }
};
GS_REGISTER_COMPONENT(TweenProbe)
void TweenProbe::Reflect(TypeBuilder<TweenProbe>& t) {
    // Callbacks are looked up by these strings, so they must match the names that the tests put in
    // onupdate and oncomplete.
    t.method("OnFloat", &TweenProbe::OnFloat)
        .method("OnInt", &TweenProbe::OnInt)
        .method("OnVec", &TweenProbe::OnVec)
        .method("OnDone", &TweenProbe::OnDone)
        .method("OnOtherDone", &TweenProbe::OnOtherDone)
        .method("Chain", &TweenProbe::Chain);
}

namespace {

// One game second is 100 frames. A linear move of 10 units in one second covers 0.1 per frame, so
// a check at 0.5 s with a tolerance of 0.02 relies on that time falling on a whole frame.
constexpr float kDt = 0.01f;

class TweenTest : public ::testing::Test {
protected:
    // Builds a new object and probe on a cleared world. One test also calls this by hand between
    // its cases, so it must work when run again.
    void SetUp() override {
        World::get().reset();
        Tween::StopAll();
        obj = GameObject::Create("Widget");
        probe = obj->AddComponent<TweenProbe>();
    }
    void TearDown() override {
        Tween::StopAll();
        World::get().reset();
    }
    // Runs frames until `seconds` of game time have passed since the test began.
    void runUntil(double seconds) {
        while (World::get().time() + 1e-6 < seconds) World::get().step(kDt);
    }
    // Counts frames, not game time, so it still ends when the time scale is zero. The game clock
    // stands still then, and runUntil would loop forever.
    void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().step(kDt);
    }
    // Position is read in world space but scale in local space, which matters once an object has a
    // parent.
    glm::vec3 pos() const { return obj->transform()->position(); }
    glm::vec3 scale() const { return obj->transform()->localScale(); }

    // Plain pointers that nothing here deletes. Resetting the world makes them stale until SetUp
    // assigns them again.
    GameObject* obj = nullptr;
    TweenProbe* probe = nullptr;
};

TEST_F(TweenTest, MoveToArrivesOnTimeAndCallsItsCompletion) {
    Tween::MoveTo(obj, glm::vec3(10, 0, 0), {.time = 1.0f, .easetype = EaseType::linear, .oncomplete = "OnDone"});
    runUntil(0.5);
    // A linear move is half way at half its time: 10 * 0.5 = 5.
    EXPECT_NEAR(pos().x, 5.0f, 0.02f);
    EXPECT_EQ(probe->done, 0);
    runUntil(1.02);
    // Exact equality holds only if the last update writes the end value itself and not an
    // interpolation close to it.
    EXPECT_EQ(pos(), glm::vec3(10, 0, 0));
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(Tween::Count(obj), 0u);
    // Further frames show that the completion is delivered once and not repeated.
    frames(5);
    EXPECT_EQ(probe->done, 1);
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoNoLoopWorldSpace) {
    Tween::MoveTo(obj, glm::vec3(1, 0, 0));
    // Read before any frame has run, so the defaults must already be filled in when the tween is
    // issued.
    auto info = Tween::Of(obj);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].args.time, 1.0f);
    EXPECT_EQ(info[0].args.delay, 0.0f);
    EXPECT_EQ(info[0].args.easetype, EaseType::easeOutExpo);
    EXPECT_EQ(info[0].args.looptype, LoopType::none);
    EXPECT_FALSE(info[0].args.islocal);
    // The curve is 1 - 2^(-10t), and at t = 0.25 that gives 1 - 2^-2.5, about 0.8232.
    runUntil(0.25);
    EXPECT_NEAR(pos().x, 0.8232f, 0.03f); // easeOutExpo at a quarter
}

TEST_F(TweenTest, CompletionGoesToTheGivenTarget) {
    GameObject* other = GameObject::Create("Other");
    auto* otherProbe = other->AddComponent<TweenProbe>();
    // Both objects carry a probe with this method, so a callback sent to the tweened object by
    // mistake would show up in its own counter.
    Tween::ScaleTo(obj, glm::vec3(2), {.time = 0.1f, .oncomplete = "OnOtherDone", .oncompletetarget = other});
    runUntil(0.2);
    EXPECT_EQ(otherProbe->otherDone, 1);
    EXPECT_EQ(probe->otherDone, 0);
}

TEST_F(TweenTest, MoveFromPlacesOneAxisAtOnceAndWaitsThereThroughTheDelay) {
    obj->transform()->position({3, 4, 5});
    // Only y is named, so x and z keep 3 and 5. The start value is applied in the call itself,
    // before any frame and before the delay has passed.
    Tween::MoveFrom(obj, {.time = 0.25f, .delay = 0.5f, .easetype = EaseType::easeOutCirc, .y = 1000.0f});
    EXPECT_EQ(pos(), glm::vec3(3, 1000, 5));
    runUntil(0.45);
    EXPECT_EQ(pos(), glm::vec3(3, 1000, 5));
    // The delay ends at 0.5 s, so this is 0.1 s into a 0.25 s move: t = 0.4, the curve gives 0.8,
    // and y is about 1000 - 996 * 0.8 = 203.
    runUntil(0.6);
    EXPECT_GT(pos().y, 4.0f);
    EXPECT_LT(pos().y, 1000.0f);
    runUntil(0.8);
    EXPECT_EQ(pos(), glm::vec3(3, 4, 5));
}

TEST_F(TweenTest, LocalMovesUseTheParentsSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->position({100, 0, 0});
    // Passing false keeps the local values, so the child sits at the parent's origin and not at
    // its old world place.
    obj->transform()->SetParent(parent->transform(), false);
    Tween::MoveTo(obj, {.time = 0.1f, .islocal = true, .z = 7.0f});
    // The parent moves while the child does. If the child's goal were held in world space, the
    // parent's 2 units in y would leave the child at a local y of -2.
    Tween::MoveBy(parent, glm::vec3(0, 2, 0), {.time = 0.1f});
    runUntil(0.2);
    EXPECT_EQ(obj->transform()->localPosition(), glm::vec3(0, 0, 7));
    EXPECT_EQ(parent->transform()->position(), glm::vec3(100, 2, 0));
}

TEST_F(TweenTest, ScaleToNamedAxesLeavesTheOthers) {
    obj->transform()->localScale({0, 0, 3});
    // z is not named, so it must stay 3 and not fall to a default of 0 or 1.
    Tween::ScaleTo(obj, {.time = 0.2f, .x = 1.0f, .y = 1.0f});
    runUntil(0.3);
    EXPECT_EQ(scale(), glm::vec3(1, 1, 3));
}

TEST_F(TweenTest, ScaleFromStartsAtTheGivenScaleAndReturns) {
    obj->transform()->localScale({2, 2, 2});
    // The tween waits until 0.2 s and ends at 0.7 s. The checks at 0 and 0.1 s fall in the wait,
    // where the starting scale must already show.
    Tween::ScaleFrom(obj, glm::vec3(0), {.time = 0.5f, .delay = 0.2f});
    EXPECT_EQ(scale(), glm::vec3(0));
    runUntil(0.1);
    EXPECT_EQ(scale(), glm::vec3(0));
    runUntil(0.8);
    EXPECT_EQ(scale(), glm::vec3(2));
}

TEST_F(TweenTest, RotateFromTurnsBackToTheOriginalRotation) {
    obj->transform()->localEulerAngles({0, 30, 0});
    Tween::RotateFrom(obj, {.time = 0.5f, .easetype = EaseType::linear, .islocal = true, .z = 45.0f});
    // Only z was named, so the 30 degrees about y must survive the jump to the starting rotation.
    glm::vec3 e = Quaternion::ToEuler(obj->transform()->localRotation());
    EXPECT_NEAR(e.z, 45.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
    runUntil(0.25);
    // Half way from 45 back to 0 is 22.5. One frame turns 0.9 degrees, so the tolerance is less
    // than a frame.
    EXPECT_NEAR(Quaternion::ToEuler(obj->transform()->localRotation()).z, 22.5f, 0.5f);
    runUntil(0.6);
    // Compares the angle between two rotations, because several sets of Euler angles can describe
    // the same one.
    EXPECT_LT(Quaternion::Angle(obj->transform()->localRotation(), Quaternion::Euler(0, 30, 0)), 1e-2f);
}

TEST_F(TweenTest, ShakeRotationStaysWithinItsAmountAndSettles) {
    // A fixed seed gives the shake the same random offsets on each run, so the bounds below don't
    // pass or fail by chance.
    Random::InitState(7);
    const glm::quat base = Quaternion::Euler(0, 90, 0);
    obj->transform()->rotation(base);
    Tween::ShakeRotation(obj, glm::vec3(0, 0, 10), {.time = 0.5f});
    float largest = 0;
    // The offset at a given moment isn't predictable, so the widest angle over the frames is
    // measured. Sampling stops short of the end at 0.5 s, while the object is still shaking.
    while (World::get().time() < 0.45) {
        World::get().step(kDt);
        largest = std::max(largest, Quaternion::Angle(obj->transform()->rotation(), base));
    }
    // The lower bound proves that the object moved at all. The upper one is the requested 10
    // degrees plus a little for rounding.
    EXPECT_GT(largest, 0.5f);
    EXPECT_LE(largest, 10.01f);
    runUntil(0.6);
    EXPECT_LT(Quaternion::Angle(obj->transform()->rotation(), base), 1e-3f);
}

TEST_F(TweenTest, ValueTweensCallTheUpdateMethodWithEachType) {
    // The types of the two end values choose the overload: floats here, then ints, then vec2. The
    // method named must take the same type.
    Tween::ValueTo(obj, 0.0f, 10.0f, {.time = 0.5f, .easetype = EaseType::linear, .onupdate = "OnFloat"});
    Tween::ValueTo(obj, 0, 5, {.time = 0.5f, .easetype = EaseType::linear, .onupdate = "OnInt"});
    Tween::ValueTo(obj, glm::vec2(0, 0), glm::vec2(4, -4), {.time = 0.5f, .easetype = EaseType::linear, .onupdate = "OnVec"});
    runUntil(0.6);
    ASSERT_FALSE(probe->floats.empty());
    EXPECT_EQ(probe->floats.back(), 10.0f);
    // A linear tween makes its middle call near half time, so near 5. A frame is worth 10 / 50 =
    // 0.2, and the tolerance leaves room for one frame of shift.
    EXPECT_NEAR(probe->floats[probe->floats.size() / 2], 5.0f, 0.3f);
    for (std::size_t i = 1; i < probe->floats.size(); ++i) EXPECT_GE(probe->floats[i], probe->floats[i - 1]);
    ASSERT_FALSE(probe->ints.empty());
    EXPECT_EQ(probe->ints.back(), 5);
    // Whole numbers must not be rounded past either end of the range.
    for (int v : probe->ints) EXPECT_TRUE(v >= 0 && v <= 5);
    ASSERT_FALSE(probe->vecs.empty());
    EXPECT_EQ(probe->vecs.back(), glm::vec2(4, -4));
}

TEST_F(TweenTest, UpdatesGoToTheGivenObject) {
    GameObject* other = GameObject::Create("Other");
    auto* otherProbe = other->AddComponent<TweenProbe>();
    Tween::ValueTo(obj, 1.0f, 2.0f, {.time = 0.1f, .onupdate = "OnFloat", .onupdatetarget = other});
    runUntil(0.2);
    EXPECT_TRUE(probe->floats.empty());
    ASSERT_FALSE(otherProbe->floats.empty());
    EXPECT_EQ(otherProbe->floats.back(), 2.0f);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    // No time is given: 4 units at 8 units per second make 0.5 s. At 0.25 s the move is therefore
    // half way, at z = 2.
    Tween::MoveTo(obj, glm::vec3(0, 0, 4), {.speed = 8.0f, .easetype = EaseType::linear});
    runUntil(0.25);
    EXPECT_NEAR(pos().z, 2.0f, 0.1f);
    auto info = Tween::Of(obj);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_FLOAT_EQ(info[0].duration, 0.5f);
    runUntil(0.55);
    EXPECT_EQ(pos().z, 4.0f);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
    const TweenId old = Tween::ScaleTo(obj, glm::vec3(5), {.time = 1.0f, .oncomplete = "OnDone"});
    runUntil(0.3);
    const TweenId now = Tween::ScaleTo(obj, glm::vec3(2), {.time = 0.2f, .easetype = EaseType::linear});
    EXPECT_NE(now, old);
    EXPECT_FALSE(Tween::IsRunning(old));
    EXPECT_TRUE(Tween::IsRunning(now));
    EXPECT_EQ(Tween::Count(obj), 1u);
    // The new tween ends at 0.5 s. Running on to 1.5 s passes the 1.0 s at which the old one would
    // have completed, so a late callback would be caught.
    runUntil(1.5);
    EXPECT_EQ(scale(), glm::vec3(2));
    EXPECT_EQ(probe->done, 0); // a replaced tween never completes
}

// Replacement happens when a tween starts, between tweens of one operation ("scale to" and
// "scale from" are two), and only of tweens that are running, not waiting out a delay.
TEST_F(TweenTest, ReplacementTakesTheOperationAndTheMomentATweenStarts) {
    // One row of the table. The issue functions capture nothing, which is what lets the lambdas
    // convert to plain function pointers.
    struct Case {
        const char* what;
        void (*issue)(GameObject*);
        glm::vec3 scaleAtEnd;
        int completions; // of the first tween (OnDone)
    };
    const Case cases[] = {
        {"an exit issued during the entrance's delay does not cancel the entrance",
         [](GameObject* o) {
             // The zero-length exit acts while the entrance is still waiting. The entrance then
             // starts at 0.5 s and ends at 0.7 s, so scale 1 wins and its completion is called.
             Tween::ScaleTo(o, glm::vec3(1), {.time = 0.2f, .delay = 0.5f, .oncomplete = "OnDone"});
             Tween::ScaleTo(o, glm::vec3(0), {.time = 0.0f});
         },
         glm::vec3(1), 1},
        {"a delayed tween replaces the running one when its delay is over",
         [](GameObject* o) {
             // The second tween starts at 0.5 s, ends the first there, and reaches 2 at 0.6 s. The
             // first would have finished at 2.0 s, before the check at 2.5 s.
             Tween::ScaleTo(o, glm::vec3(5), {.time = 2.0f, .oncomplete = "OnDone"});
             Tween::ScaleTo(o, glm::vec3(2), {.time = 0.1f, .delay = 0.5f});
         },
         glm::vec3(2), 0},
        {"a scale to does not replace a running scale from",
         [](GameObject* o) {
             // Both tweens write the scale for a while. The scale to is over by 0.2 s, but the
             // scale from runs until 0.3 s and writes last, so z ends at 1 and not 4.
             Tween::ScaleFrom(o, glm::vec3(0), {.time = 0.3f, .oncomplete = "OnDone"});
             Tween::ScaleTo(o, {.time = 0.1f, .delay = 0.1f, .z = 4.0f});
         },
         glm::vec3(1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a clock that starts at zero, because runUntil counts from the reset. The
        // fixture also runs SetUp before and TearDown after the whole test, so both are called
        // more than once.
        SetUp();
        obj->transform()->localScale(glm::vec3(1));
        c.issue(obj);
        runUntil(2.5);
        EXPECT_EQ(scale(), c.scaleAtEnd);
        EXPECT_EQ(probe->done, c.completions);
        TearDown();
    }
}

TEST_F(TweenTest, AnIdenticalTweenIsDroppedAndTheRunningOneCarriesOn) {
    const TweenArgs args{.time = 1.0f, .easetype = EaseType::linear, .oncomplete = "OnDone"};
    const TweenId first = Tween::ScaleTo(obj, glm::vec3(0), args);
    runUntil(0.5);
    // Everything matches the running tween, target scale and all arguments, so the call hands back
    // the running tween's id.
    const TweenId again = Tween::ScaleTo(obj, glm::vec3(0), args);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Tween::Count(obj), 1u);
    // Had it restarted, it would run from 0.5 for another full second.
    runUntil(1.05);
    EXPECT_EQ(scale(), glm::vec3(0));
    EXPECT_EQ(probe->done, 1);
}

TEST_F(TweenTest, TweensThatDifferInOneParameterAreNotIdentical) {
    Tween::ScaleTo(obj, glm::vec3(3), {.time = 1.0f, .easetype = EaseType::linear});
    runUntil(0.5);
    Tween::ScaleTo(obj, glm::vec3(3), {.time = 1.0f, .easetype = EaseType::linear, .oncomplete = "OnDone"});
    EXPECT_EQ(Tween::Count(obj), 1u);
    // The first tween had grown from 1 to 2 by 0.5 s. The second runs from 2 to 3 until 1.5 s, so
    // at 1.05 s the scale is about 2.55.
    runUntil(1.05);
    EXPECT_LT(scale().x, 3.0f); // restarted from 2 at 0.5 s
    runUntil(1.6);
    EXPECT_EQ(scale(), glm::vec3(3));
    EXPECT_EQ(probe->done, 1);
}

TEST_F(TweenTest, DifferentKindsAndValueTweensRunSideBySide) {
    Tween::MoveTo(obj, glm::vec3(1, 0, 0), {.time = 0.5f});
    Tween::ScaleTo(obj, glm::vec3(2), {.time = 0.5f});
    Tween::RotateFrom(obj, glm::vec3(0, 0, 45), {.time = 0.5f});
    const TweenArgs args{.time = 0.5f, .onupdate = "OnFloat", .oncomplete = "OnDone"};
    Tween::ValueTo(obj, 0.0f, 1.0f, args);
    // Value tweens are exempt from both rules: an identical one is neither dropped nor allowed to
    // replace the first. Three transform tweens and these two make five.
    Tween::ValueTo(obj, 0.0f, 1.0f, args);
    EXPECT_EQ(Tween::Count(obj), 5u);
    runUntil(0.6);
    EXPECT_EQ(probe->done, 2);
    EXPECT_EQ(pos(), glm::vec3(1, 0, 0));
    EXPECT_EQ(scale(), glm::vec3(2));
}

TEST_F(TweenTest, AMoveFromThatTakesOverReturnsToTheRestingPlace) {
    obj->transform()->position({0, 50, 0});
    Tween::MoveFrom(obj, {.time = 1.0f, .easetype = EaseType::linear, .y = 1000.0f});
    runUntil(0.5); // half way down
    ASSERT_GT(pos().y, 400.0f);
    // The object is at about 525 now. The new tween must return to 50, the goal of the one it
    // replaces, and not to the height at which it took over.
    Tween::MoveFrom(obj, {.time = 0.5f, .easetype = EaseType::linear, .y = 1000.0f});
    runUntil(1.1);
    EXPECT_EQ(pos(), glm::vec3(0, 50, 0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesRunningAndDelayedTweens) {
    GameObject* late = GameObject::Create("Late");
    Tween::MoveTo(obj, glm::vec3(10, 0, 0), {.time = 1.0f, .easetype = EaseType::linear});
    Tween::ScaleTo(late, glm::vec3(3), {.time = 0.1f, .delay = 0.5f});
    runUntil(0.3);
    const glm::vec3 held = pos();
    Time::timeScale(0.0f);
    // These frames would be two seconds of game time at normal scale, far more than either tween
    // needs to finish.
    frames(200);
    EXPECT_EQ(pos(), held);
    EXPECT_EQ(late->transform()->localScale(), glm::vec3(1));
    Time::timeScale(1.0f);
    // The clock resumes from 0.3 s, so at 0.65 s the move is at 6.5. The late scale ran from 0.5
    // to 0.6 s and is done.
    runUntil(0.65);
    EXPECT_NEAR(pos().x, 6.5f, 0.05f);
    EXPECT_EQ(late->transform()->localScale(), glm::vec3(3));
}

TEST_F(TweenTest, ATweenThatIgnoresTheTimeScaleRunsWhilePaused) {
    Time::timeScale(0.0f);
    Tween::ScaleTo(obj, glm::vec3(3), {.time = 0.2f, .delay = 0.1f, .ignoretimescale = true});
    // Eight frames are 0.08 s, still inside the 0.1 s delay. With 25 more the total is 0.33 s,
    // past the end at 0.3 s, though the game clock never left zero.
    frames(8);
    EXPECT_EQ(scale(), glm::vec3(1));
    frames(25);
    EXPECT_EQ(scale(), glm::vec3(3));
    EXPECT_EQ(World::get().time(), 0.0);
}

TEST_F(TweenTest, DurationZeroJumpsAtTheEndOfItsDelayThenCompletes) {
    Tween::ValueTo(obj, 0.0f, 7.0f, {.time = 0.0f, .delay = 0.3f, .onupdate = "OnFloat", .oncomplete = "OnDone"});
    Tween::ScaleTo(obj, glm::vec3(0), {.time = 0.0f, .delay = 0.3f});
    runUntil(0.29);
    EXPECT_TRUE(probe->floats.empty());
    EXPECT_EQ(scale(), glm::vec3(1));
    runUntil(0.31);
    // Exactly one update arrives, with the end value. The start value 0 is not reported first.
    EXPECT_EQ(probe->floats, std::vector<float>{7.0f});
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(scale(), glm::vec3(0));
    frames(10);
    EXPECT_EQ(probe->floats.size(), 1u);
    EXPECT_EQ(Tween::Count(obj), 0u);
}

TEST_F(TweenTest, DurationZeroEndsEvenWhenAskedToLoop) {
    Tween::ValueTo(obj, 1.0f, 0.0f,
                   {.time = 0.0f, .looptype = LoopType::pingPong, .onupdate = "OnFloat", .oncomplete = "OnDone"});
    frames(5);
    // A pass of no length can't be repeated, so the loop type is ignored: one update with the end
    // value, then completion.
    EXPECT_EQ(probe->floats, std::vector<float>{0.0f});
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, DurationZeroWithoutDelayActsInTheFrameItWasIssued) {
    // Moves the clock off zero first, so the tween is issued in the middle of a run and not at its
    // very start.
    World::get().step(kDt);
    Tween::MoveTo(obj, glm::vec3(0, 0, -3), {.time = 0.0f, .oncomplete = "OnDone"});
    Tween::UpdateAll(); // the tween phase of the same frame
    EXPECT_EQ(pos(), glm::vec3(0, 0, -3));
    EXPECT_EQ(probe->done, 1);
}

TEST_F(TweenTest, LoopAndPingPongNeverComplete) {
    GameObject* pinger = GameObject::Create("Pinger");
    auto* pingProbe = pinger->AddComponent<TweenProbe>();
    Tween::ValueTo(
        obj, 0.0f, 1.0f,
        {.time = 1.0f, .easetype = EaseType::linear, .looptype = LoopType::loop, .onupdate = "OnFloat", .oncomplete = "OnDone"});
    Tween::ValueTo(pinger, 0.0f, 1.0f,
                   {.time = 1.0f,
                    .easetype = EaseType::linear,
                    .looptype = LoopType::pingPong,
                    .onupdate = "OnFloat",
                    .oncomplete = "OnDone"});
    // A ping-pong goes forth on its first and third passes and back on the second and fourth. At
    // 3.5 s both tweens read 0.5, so the check at 3.8 s tells them apart: 0.8 against 1 - 0.8 =
    // 0.2.
    runUntil(3.5);
    // Half way into the fourth pass: the loop restarted, the ping-pong is on its way back.
    EXPECT_NEAR(probe->floats.back(), 0.5f, 0.02f);
    EXPECT_NEAR(pingProbe->floats.back(), 0.5f, 0.02f);
    runUntil(3.8);
    EXPECT_GT(probe->floats.back(), 0.75f);
    EXPECT_LT(pingProbe->floats.back(), 0.25f);
    runUntil(10.0);
    EXPECT_EQ(probe->done, 0);
    EXPECT_EQ(pingProbe->done, 0);
    EXPECT_EQ(Tween::Count(), 2u);
    // The limits start the wrong way round, so that real samples set both of them.
    float lo = 1, hi = 0;
    for (float v : pingProbe->floats) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_NEAR(lo, 0.0f, 0.02f);
    EXPECT_NEAR(hi, 1.0f, 0.02f);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjectsButCallbacksWaitForActiveReceivers) {
    Tween::ScaleTo(obj, glm::vec3(4), {.time = 0.2f, .oncomplete = "OnDone"});
    Tween::ValueTo(obj, 0.0f, 1.0f, {.time = 0.2f, .onupdate = "OnFloat"});
    // The probe sits on the object being switched off, so its callbacks are not delivered, while
    // the scale still reaches its goal and both tweens are removed.
    obj->SetActive(false);
    runUntil(0.3);
    EXPECT_EQ(scale(), glm::vec3(4));
    EXPECT_TRUE(probe->floats.empty());
    EXPECT_EQ(probe->done, 0);
    EXPECT_EQ(Tween::Count(obj), 0u);
}

TEST_F(TweenTest, StoppingOneTweenLeavesTheOthersAndSkipsItsCompletion) {
    const TweenId a = Tween::ValueTo(obj, 0.0f, 1.0f, {.time = 0.2f, .oncomplete = "OnDone"});
    const TweenId b = Tween::ValueTo(obj, 0.0f, 1.0f, {.time = 0.2f, .oncomplete = "OnDone"});
    frames(3);
    // The two tweens are alike in everything but their ids, so the single completion counted below
    // must come from b.
    Tween::Stop(a);
    EXPECT_FALSE(Tween::IsRunning(a));
    EXPECT_TRUE(Tween::IsRunning(b));
    runUntil(0.3);
    EXPECT_EQ(probe->done, 1);
}

TEST_F(TweenTest, DestroyingTheObjectEndsItsTweens) {
    Tween::MoveTo(obj, glm::vec3(1), {.time = 1.0f});
    Tween::ValueTo(obj, 0, 10, {.time = 1.0f, .onupdate = "OnInt"});
    frames(2);
    Destroy(obj);
    // Checked before any frame runs: the tweens are gone as soon as Destroy returns. The later
    // frames show that updating after that is harmless too.
    EXPECT_EQ(Tween::Count(), 0u);
    frames(3);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, ACompletionMayIssueTheNextTween) {
    Tween::ScaleTo(obj, glm::vec3(2), {.time = 0.1f, .oncomplete = "Chain"});
    // The scale ended at 0.1 s and its callback issued a move of another 0.1 s, so one tween is
    // left at 0.15 s.
    runUntil(0.15);
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(Tween::Count(obj), 1u);
    runUntil(0.3);
    EXPECT_EQ(pos(), glm::vec3(0, 5, 0));
}

} // namespace
