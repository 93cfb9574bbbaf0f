// The Animator: "AnimCount" picks states through any-state transitions with cross-fades, the
// attack clip's event lands once per cycle, damped floats, speed and switching off.

#include <cmath>

#include "platform/anim/Animator.h"
#include "tests/platform/anim/AnimFixture.h"

namespace gs::test {

// Steps an Animator through the world frame by frame and reads the outcome from three places: the
// state info, the angle of the rig's arm and the calls the listener recorded. Clips turn the arm
// at known rates, so an angle tells how much clip time has passed and how poses were mixed.
// AnimatorFixture supplies a ready three-state controller; tests that need other states or
// transitions copy it or build their own. The last tests feed the JSON loaders, including input
// they must refuse with a message.
GS_REGISTER_COMPONENT(BlowListener)
void BlowListener::Reflect(TypeBuilder<BlowListener>& t) {
    // Clip events carry their target as text, so these names must match the ones passed to
    // AddEvent. The header only declares the listener; this single definition also serves the
    // listeners of AnimationRateTest.
    t.method("DamagetoPlayer", &BlowListener::DamagetoPlayer).method("Footstep", &BlowListener::Footstep);
}

namespace {

// Adds an Animator to the rig's body. No transition matches AnimCount's initial 0, so a test stays
// in idle until it sets 1, 5 or 13 or calls Play.
class AnimatorFixture : public AnimFixture {
protected:
    void SetUp() override {
        // Must run first: it resets the world and creates the body that receives the Animator
        // below.
        AnimFixture::SetUp();
        // 90 degrees in one second is 3 degrees a frame, with the blow due at 45 degrees.
        auto attack = swing("zombie_attack", 1.0f, 90.0f, true);
        attack->AddEvent(0.5f, "DamagetoPlayer");
        auto c = std::make_shared<AnimatorController>();
        c->name = "zombie";
        // Idle is added first and no defaultState is set, which makes it the starting state.
        c->AddParameter("AnimCount", AnimatorParameterDef::Type::Int)
            .AddParameter("grounded", AnimatorParameterDef::Type::Bool)
            .AddParameter("speed", AnimatorParameterDef::Type::Float)
            .AddState("idle", swing("zombie_idle", 2.0f, 10.0f, true))
            .AddState("walk1", swing("zombie_walk1", 1.0f, 45.0f, true))
            .AddState("attack", attack);
        // Leaves `from` unset, so the transition applies from whichever state is playing.
        auto when = [](const char* to, int count, float fade) {
            AnimatorTransitionDef t;
            t.to = to;
            t.conditions.push_back({"AnimCount", AnimatorCondition::Mode::Equals, float(count)});
            t.duration = fade;
            return t;
        };
        // The attack has no fade, so its arm angle is the clip's own from the first frame.
        c->AddTransition(when("walk1", 5, 0.25f)).AddTransition(when("attack", 13, 0.0f)).AddTransition(when("idle", 1, 0.2f));
        controller = c;
        animator = body->AddComponent<Animator>();
        animator->runtimeAnimatorController(controller);
    }
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndAnimCountPicksTheClip) {
    frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    animator->SetInteger("AnimCount", 5);
    EXPECT_EQ(animator->GetInteger("AnimCount"), 5);
    frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("walk1"));
    // One frame into the fade the state info already names the new state, while IsInTransition
    // still reports the blend.
    EXPECT_TRUE(animator->IsInTransition(0));
    frames(10); // past the quarter-second fade
    EXPECT_FALSE(animator->IsInTransition(0));
    // Walking: the arm follows the walk clip (45 degrees a second).
    float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // normalizedTime keeps counting past 1 in a loop, so fmod takes the position within the cycle.
    // The clip lasts one second, so that fraction is also seconds: 0.35 would give 15.75 degrees.
    EXPECT_NEAR(armAngle(), 45.0f * std::fmod(t, 1.0f), 0.5f);
    // The same value again does not restart the state.
    animator->SetInteger("AnimCount", 5);
    frames(1);
    // The condition AnimCount == 5 still holds inside walk1. Were the transition taken again, the
    // time would fall back to nearly 0.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(AnimatorFixture, ACrossFadeBlendsFromTheOldPoseToTheNew) {
    animator->SetInteger("AnimCount", 13);
    frames(15); // attack, half way: 45 degrees
    // The tolerance is half a frame's 3 degrees, so being one frame early or late fails.
    EXPECT_NEAR(armAngle(), 45.0f, 1.5f);
    animator->SetInteger("AnimCount", 1);
    float during = 0.0f;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        during = armAngle();
    }
    // 0.1 s into a 0.2 s fade towards idle (nearly 0 degrees): somewhere between.
    EXPECT_LT(during, 45.0f);
    // Idle adds only about 0.5 degrees here. An even mix gives about 23 if the attack pose stays
    // at 45, or about 27 if it plays on to 54; both lie within the bounds.
    EXPECT_GT(during, 15.0f);
    frames(10);
    // Thirteen frames after the change the fade is over and idle itself stands near 2 degrees.
    EXPECT_LT(armAngle(), 5.0f);
}

TEST_F(AnimatorFixture, TheAttackEventLandsOncePerCycleOnTime) {
    animator->SetInteger("AnimCount", 13);
    // Blows are due at 0.5, 1.5, 2.5 and 3.5 s. The last is still reached if the cast to int drops
    // a frame and gives 107 instead of 108.
    frames(int(3.6f / kDt));
    // Blows at 0.5 s into each pass of the one-second clip (it started in the first frame).
    ASSERT_EQ(listener->blows.size(), 4u);
    for (std::size_t i = 0; i < listener->blows.size(); ++i) EXPECT_NEAR(listener->blows[i], 0.5 + double(i), kDt + 1e-3);
    // Half speed (slow motion): half as many blows.
    listener->blows.clear();
    animator->speed = 0.5f;
    // Four seconds at half speed move the clip from about 3.6 to 5.6 cycles, past the blows at 4.5
    // and 5.5.
    frames(int(4.0f / kDt));
    EXPECT_EQ(listener->blows.size(), 2u);
    // Long frames still give one blow per cycle passed, never more.
    listener->blows.clear();
    animator->speed = 1.0f;
    // 3.6 cycles pass a given point three or four times, depending on where they start. Each step
    // is shorter than a cycle, so no step is owed two blows, yet most cross the loop's end.
    frames(4, 0.9f);
    EXPECT_TRUE(listener->blows.size() == 3u || listener->blows.size() == 4u) << listener->blows.size();
}

TEST_F(AnimatorFixture, AnEventInAClipPlayedOnceFiresOnce) {
    // The events sit on the clip's very first and very last moment, where a clip that does not
    // loop could easily miss or repeat one.
    auto strike = swing("strike", 0.5f, 30.0f, false);
    strike->AddEvent(0.0f, "Footstep", 1);
    strike->AddEvent(0.5f, "Footstep", 2);
    // A copy, so the fixture's shared controller keeps its three states.
    auto c = std::make_shared<AnimatorController>(*controller);
    c->AddState("strike", strike);
    animator->runtimeAnimatorController(c);
    animator->Play("strike");
    // Two seconds, four times the clip's length, so a repeated event would show in the list.
    frames(60);
    EXPECT_EQ(listener->steps, (std::vector<int>{1, 2}));
    EXPECT_NEAR(armAngle(), 30.0f, 0.1f); // held at the end
}

TEST_F(AnimatorFixture, SwitchedOffItHoldsThePoseAndFiresNothing) {
    animator->SetInteger("AnimCount", 13);
    // Five frames stop at about 15 degrees, well before the blow at 0.5 s; the 60 frames that
    // follow would pass it if the clip still ran.
    frames(5);
    float held = armAngle();
    animator->enabled(false);
    frames(60);
    EXPECT_EQ(armAngle(), held);
    EXPECT_TRUE(listener->blows.empty());
}

TEST_F(AnimatorFixture, DampedFloatsApproachTheTargetWithoutOvershoot) {
    // As the player's controller does it: the same target every frame with a fixed step.
    float last = 0.0f;
    bool monotonic = true;
    for (int i = 0; i < 10; ++i) {
        // The arguments are target, damping time and time step. Each call moves the value by
        // itself; the world is not stepped here.
        animator->SetFloat("speed", 8.0f, 2.0f, 0.1f);
        float v = animator->GetFloat("speed");
        monotonic = monotonic && v >= last && v <= 8.0f;
        last = v;
    }
    EXPECT_TRUE(monotonic);
    EXPECT_GT(last, 0.5f); // one damping time's worth is well under way...
    EXPECT_LT(last, 7.0f); // ...and not there yet
    // 200 steps of 0.1 s make 20 s, ten damping times, enough to settle.
    for (int i = 0; i < 200; ++i) animator->SetFloat("speed", 8.0f, 2.0f, 0.1f);
    EXPECT_NEAR(animator->GetFloat("speed"), 8.0f, 0.01f);
    // Turning back is smooth too: no jump.
    animator->SetFloat("speed", 0.0f, 2.0f, 0.1f);
    EXPECT_GT(animator->GetFloat("speed"), 7.5f);
    // No damping time: at once.
    animator->SetFloat("speed", 0.0f, 0.0f, 0.1f);
    // The exact 0 also gives both animators the same starting value for the comparison below.
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
    // A shorter damping time gets there faster.
    Animator* other = GameObject::Create("Other")->AddComponent<Animator>();
    // The controller is shared, but parameter values belong to each Animator.
    other->runtimeAnimatorController(controller);
    for (int i = 0; i < 5; ++i) {
        animator->SetFloat("speed", 1.0f, 0.5f, 0.1f);
        other->SetFloat("speed", 1.0f, 2.0f, 0.1f);
    }
    EXPECT_GT(animator->GetFloat("speed"), other->GetFloat("speed"));
}

TEST_F(AnimatorFixture, BoolAndFloatConditionsAndTriggers) {
    auto c = std::make_shared<AnimatorController>(*controller);
    c->AddParameter("fire", AnimatorParameterDef::Type::Trigger);
    AnimatorTransitionDef run;
    run.from = "idle";
    run.to = "walk1";
    run.duration = 0.0f;
    // Both conditions must hold: speed 1 passes 0.5 at once, yet idle stays until grounded is set.
    run.conditions = {{"grounded", AnimatorCondition::Mode::If, 0}, {"speed", AnimatorCondition::Mode::Greater, 0.5f}};
    AnimatorTransitionDef back;
    back.from = "walk1";
    back.to = "idle";
    back.duration = 0.0f;
    // Speed stays at 1 throughout, so this way back never opens and cannot compete with `shoot`
    // for leaving walk1.
    back.conditions = {{"speed", AnimatorCondition::Mode::Less, 0.5f}};
    AnimatorTransitionDef shoot;
    shoot.from = "walk1";
    shoot.to = "attack";
    shoot.duration = 0.0f;
    shoot.conditions = {{"fire", AnimatorCondition::Mode::If, 0}};
    c->AddTransition(run).AddTransition(back).AddTransition(shoot);
    animator->runtimeAnimatorController(c);
    animator->SetFloat("speed", 1.0f);
    frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("idle")); // not grounded
    animator->SetBool("grounded", true);
    frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("walk1"));
    animator->SetTrigger("fire");
    frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("attack"));
    // A trigger reads as a bool; the transition that used it has cleared it.
    EXPECT_FALSE(animator->GetBool("fire")); // spent
}

TEST_F(AnimFixture, ABlendFollowsItsFloatParameter) {
    // The weapon bob: still at speed 0, a full swing at speed 8, half of it at 4.
    AnimationClip::Register(swing("still", 1.0f, 0.0f, true));
    // Both keys hold 40 degrees, so the angle measured depends on the blend weight alone and not
    // on the time.
    auto run = std::make_shared<AnimationClip>("bob");
    run->AddEulerKey("Arm", 0.0f, {40, 0, 0});
    run->AddEulerKey("Arm", 1.0f, {40, 0, 0});
    run->loop(true);
    AnimationClip::Register(run);
    // The children name their clips, so both must be registered before this call. They are listed
    // with the higher threshold first, and the blend must cope with that order.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "speed", "type": "float"}],
        "states": [{"name": "move", "blend": {"parameter": "speed",
                    "children": [{"clip": "bob", "threshold": 8}, {"clip": "still", "threshold": 0}]}}]})"),
                                          "weapon", nullptr);
    ASSERT_TRUE(c);
    Animator* a = body->AddComponent<Animator>();
    a->runtimeAnimatorController(c);
    // Pairs of speed and expected degrees. Speed 4 lies half way between thresholds 0 and 8,
    // giving 20; speed 12 is past the last threshold and stays at 40.
    const float cases[][2] = {{0, 0}, {4, 20}, {8, 40}, {12, 40}};
    for (const auto& k : cases) {
        a->SetFloat("speed", k[0]);
        frames(1);
        EXPECT_NEAR(armAngle(), k[1], 0.2f) << "speed " << k[0];
    }
}

TEST_F(AnimatorFixture, UnknownStatesAndParametersAreLoggedOnceByName) {
    animator->Play("dance");
    animator->Play("dance");
    EXPECT_EQ(Log::countContaining("no state 'dance'"), 1u);
    animator->SetInteger("Mood", 3);
    animator->SetInteger("Mood", 4);
    EXPECT_EQ(animator->GetInteger("Mood"), 4); // kept anyway
    EXPECT_EQ(Log::countContaining("no parameter 'Mood'"), 1u);
    frames(3);
    // The failed Play calls left the default state running.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("idle"));
}

// Bodies of one crowd playing one clip at one time share its sampling: each must still get the
// values of its own bones, even where its bones were bound in another order (here the second body
// met a leg-only clip first, so its leg is its first bone).
TEST_F(AnimFixture, BodiesSharingAClipAndTimeEachGetTheirOwnBonesValues) {
    auto walk = std::make_shared<AnimationClip>("walk");
    walk->AddEulerKey("Arm", 0.0f, {0, 0, 0});
    walk->AddEulerKey("Arm", 1.0f, {90, 0, 0});
    walk->AddEulerKey("Leg", 0.0f, {0, 0, 0});
    walk->AddEulerKey("Leg", 1.0f, {0, 30, 0});
    walk->loop(true);
    auto kick = std::make_shared<AnimationClip>("kick");
    kick->AddEulerKey("Leg", 0.0f, {0, 0, 45});
    auto c = std::make_shared<AnimatorController>();
    c->name = "crowd";
    c->AddState("kick", kick).AddState("walk", walk);
    // Needed because kick is added first and would otherwise be the starting state.
    c->defaultState = "walk";
    auto makeBody = [&](const char* name, const char* first) {
        GameObject* b = GameObject::Create(name);
        for (const char* bone : {"Arm", "Leg"}) GameObject::Create(bone)->transform()->SetParent(b->transform(), false);
        auto* a = b->AddComponent<Animator>();
        a->runtimeAnimatorController(c);
        a->Play(first);
        return a;
    };
    Animator* plain = makeBody("Plain", "walk");
    Animator* reordered = makeBody("Reordered", "kick");
    // Lets each body really play its first clip, so that the bones are bound in different orders
    // before both turn to walk.
    frames(1);
    plain->Play("walk");
    // Both restart walk between the same two frames, which puts them at the same clip time.
    reordered->Play("walk");
    frames(10);
    auto local = [](Animator* a, const char* bone) { return a->transform()->Find(bone)->localRotation(); };
    EXPECT_EQ(local(plain, "Arm"), local(reordered, "Arm"));
    EXPECT_EQ(local(plain, "Leg"), local(reordered, "Leg"));
    EXPECT_NEAR(glm::degrees(glm::angle(local(reordered, "Arm"))), 30.0f, 1.0f) << "a third of the swing";
    // A third of the leg's 30 degrees. Kick's 45 degrees must not linger in the pose.
    EXPECT_NEAR(glm::degrees(glm::angle(local(reordered, "Leg"))), 10.0f, 1.0f);
}

TEST_F(AnimFixture, StatesFromDataWithAMissingClip) {
    // AnimCount defaults to 2, so the transition to walk opens without a Set call. A missing clip
    // is only logged and the controller still loads.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "AnimCount", "type": "int", "default": 2}],
        "states": [{"name": "idle", "clip": "no_such_clip"},
                   {"name": "walk", "clip": {"length": 1, "loop": true, "curves": [{"path": "Arm", "rotation": [[0, 0, 0, 0], [1, 60, 0, 0]]}]}}],
        "transitions": [{"from": "*", "to": "walk", "conditions": [["AnimCount", "==", 2]], "duration": 0}]
    })"),
                                          "zombie", nullptr);
    ASSERT_TRUE(c);
    Animator* a = body->AddComponent<Animator>();
    a->runtimeAnimatorController(c);
    frames(16);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("walk"));
    // 16 frames at 60 degrees a second give 32 degrees.
    EXPECT_NEAR(armAngle(), 60.0f * 16 * kDt, 1.0f);
    EXPECT_EQ(Log::countContaining("no clip named 'no_such_clip'"), 1u);

    std::string err;
    // An unknown operator, unlike a missing clip, refuses the whole controller and explains itself
    // through `err`.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "a"}],
        "transitions": [{"to": "a", "conditions": [["x", "~", 1]]}]})"),
                                              "bad", &err));
    EXPECT_NE(err.find("operator"), std::string::npos) << err;
}

// Numbers past float (or int) range in clip and animator files are refused by name, not cast.
TEST(AnimationFiles, NumbersOutOfRangeAreRefused) {
    // `clip` picks the loader and `mention` is text the error must contain. 1e39 exceeds a float's
    // largest value, about 3.4e38, and 4294967296 is 2^32, beyond a 32-bit int. 1e30 would fit a
    // float but is refused as a default all the same.
    struct Case {
        bool clip;
        const char* text;
        const char* mention;
    } cases[] = {
        {true, R"({"length": 1e39})", "length"},
        {true, R"({"events": [{"time": 1e39, "function": "Step"}]})", "time"},
        {true, R"({"events": [{"time": 0, "function": "Step", "parameter": 4294967296}]})", "parameter"},
        {true, R"({"events": [{"time": 0, "function": "Step", "parameter": 1e39}]})", "parameter"},
        {false, R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "exitTime": 1e39}]})", "exitTime"},
        {false, R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "duration": -1e39}]})", "duration"},
        {false, R"({"parameters": [{"name": "speed", "default": 1e30}], "states": [{"name": "a"}]})", "bad default"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy a later check.
        std::string err;
        const auto j = nlohmann::json::parse(c.text);
        // The loaders return different pointer types, so each result becomes a bool before the two
        // branches meet.
        const bool made =
            c.clip ? bool(AnimationClip::FromJson(j, "bad", &err)) : bool(AnimatorController::FromJson(j, "bad", &err));
        EXPECT_FALSE(made) << c.text;
        EXPECT_NE(err.find(c.mention), std::string::npos) << c.text << ": " << err;
    }
}

} // namespace
} // namespace gs::test
