// The legacy clip player of the weapon models: play by name, stop, cross-fade, is-playing,
// per-clip speed and length, the default clip, and events.

#include "platform/anim/Animation.h"
#include "tests/platform/anim/AnimFixture.h"

namespace gs::test {
namespace {

// Plays clips by name on the fixture's body and checks both the player's answers and the angle the
// arm reaches. Setup leaves a looping idle and fire and a one-shot reload ready, with nothing
// playing. Tests start a clip, advance time with frames() and read the result, so an expected
// angle follows from the frames run (30 a second) and the clip's swing.
class WeaponFixture : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        idle = swing("idle", 2.0f, 10.0f, true);
        fire = swing("fire", 0.2f, 30.0f, true);
        reload = swing("reload", 1.5f, 80.0f, false);
        reload->AddEvent(0.75f, "Footstep", 7);
        anim = body->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->clip = idle;
        anim->clips = {idle, fire, reload};
    }
    ClipPtr idle, fire;
    std::shared_ptr<AnimationClip> reload;
    Animation* anim = nullptr;
};

TEST_F(WeaponFixture, PlayStopAndIsPlaying) {
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play("reload"));
    EXPECT_TRUE(anim->IsPlaying("reload"));
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_NEAR((*anim)["reload"]->length(), 1.5f, 1e-6f);
    frames(15); // half a second
    // A third of the 80 degree swing is 26.7. One frame turns the arm about 1.8 degrees, so a
    // tolerance of 1 also catches being a frame off.
    EXPECT_NEAR(armAngle(), 80.0f * 0.5f / 1.5f, 1.0f);
    // Playing another clip stops the first.
    anim->Play("fire");
    EXPECT_FALSE(anim->IsPlaying("reload"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    // A stopped clip starts again from the beginning.
    anim->Play("reload");
    frames(1);
    EXPECT_LT(armAngle(), 3.0f);
}

TEST_F(WeaponFixture, AClipPlayedOnceEndsLoopsPlayOn) {
    anim->Play("reload");
    frames(int(1.4f / kDt));
    EXPECT_TRUE(anim->IsPlaying("reload"));
    // About 1.4 s have run; six more frames add 0.2 s and pass the 1.5 s end.
    frames(6);
    EXPECT_FALSE(anim->IsPlaying("reload"));
    EXPECT_NEAR(armAngle(), 80.0f, 0.5f); // the last pose stays
    EXPECT_EQ(listener->steps, std::vector<int>{7});
    anim->Play("fire");
    frames(60);
    EXPECT_TRUE(anim->IsPlaying("fire"));
}

TEST_F(WeaponFixture, PerClipSpeedAndHoldingAtZero) {
    (*anim)["reload"]->speed = 3.0f;
    anim->Play("reload");
    frames(16); // 0.53 s at triple speed: over
    EXPECT_FALSE(anim->IsPlaying("reload"));
    // The flame thrower holds its fire clip at speed 0: still playing, not moving.
    (*anim)["fire"]->speed = 0.0f;
    anim->Play("fire");
    frames(2);
    float a = armAngle();
    frames(30);
    EXPECT_TRUE(anim->IsPlaying("fire"));
    EXPECT_EQ(armAngle(), a);
}

TEST_F(WeaponFixture, CrossFadeBlendsAndTheOldClipStopsAfterTheFade) {
    anim->Play("reload");
    frames(30);
    anim->CrossFade("idle", 0.3f);
    EXPECT_TRUE(anim->IsPlaying("reload"));
    EXPECT_TRUE(anim->IsPlaying("idle"));
    frames(4);
    // Four frames are 0.133 s of the 0.3 s fade: weight about 0.44, with room for a frame either
    // way.
    EXPECT_GT((*anim)["idle"]->weight, 0.3f);
    EXPECT_LT((*anim)["idle"]->weight, 0.6f);
    frames(6);
    // Reload has now run 1.33 s of its 1.5 s, so it is the finished fade that stops it, not its
    // own end.
    EXPECT_FALSE(anim->IsPlaying("reload"));
    EXPECT_NEAR((*anim)["idle"]->weight, 1.0f, 1e-5f);
}

TEST_F(WeaponFixture, TheDefaultClipPlaysAutomaticallyWhenEnabled) {
    GameObject* gun = GameObject::Create("Gun");
    GameObject::Create("Arm")->transform()->SetParent(gun->transform(), false);
    // Inactive during setup, so the clip is already assigned when activation starts the automatic
    // play.
    gun->SetActive(false);
    auto* a = gun->AddComponent<Animation>();
    a->clip = idle;
    EXPECT_FALSE(a->isPlaying());
    gun->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("idle"));
    EXPECT_TRUE(a->Play());
}

TEST_F(WeaponFixture, MissingClipsAreLoggedOnceAndDoNotCrash) {
    EXPECT_FALSE(anim->Play("throwAnim"));
    EXPECT_FALSE(anim->Play("throwAnim"));
    // A missing name still yields a state of zero length, so setting its speed needs no null
    // check.
    AnimationState* s = (*anim)["throwAnim"];
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->length(), 0.0f);
    s->speed = 2.0f;
    EXPECT_FALSE(anim->IsPlaying("throwAnim"));
    EXPECT_EQ(Log::countContaining("no clip 'throwAnim'"), 1u);
}

} // namespace
} // namespace gs::test
