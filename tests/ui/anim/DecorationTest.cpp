/*
 * Checks three decorative animations by the tweens they start and by the state of their objects at
 * chosen moments. The page objects are activated only after the component's fields are set, since
 * activation starts the animation. The clock is read once the animation is started, and later
 * checks run to offsets from that reading, placed shortly before and after each expected change.
 */
#include "tests/ui/anim/UiAnimFixture.h"

#include "ui/anim/HeroGlow.h"
#include "ui/anim/PingPongAnim.h"
#include "ui/anim/TitlePageAnimation.h"

using gs::EaseType;
using gs::Tween;

namespace {

class DecorationTest : public UiAnimTest {};

TEST_F(DecorationTest, TitlePageGrowsTheTitleThenTheButtonThenSpringsTheFill) {
    gs::GameObject* root = page("TitlePage");
    gs::GameObject* title = widget("Title", root);
    // Differs from 1, so the end check shows that the title returns to its own scale and not to a
    // fixed one.
    title->transform()->localScale({2, 2, 1});
    gs::GameObject* fill = widget("TitleFill", root);
    fill->transform()->localPosition({10, 20, 30});
    gs::GameObject* button = widget("Continue", root);
    auto* anim = root->AddComponent<TitlePageAnimation>();
    anim->mg_Title = title;
    anim->mg_TitleFill = fill;
    anim->mg_BtnContinue = button;
    root->SetActive(true);
    const double t0 = now();

    EXPECT_EQ(scale(title), glm::vec3(0, 0, 1));
    EXPECT_EQ(scale(button), glm::vec3(0, 0, 1));
    auto t = Tween::Of(title), b = Tween::Of(button), f = Tween::Of(fill);
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(f.size(), 1u);
    // Each tween lasts 0.75 s, so delays of 0.5, 0.75 and 1.0 s end at 1.25, 1.5 and 1.75 s, all
    // before the final look at 2.0 s.
    EXPECT_EQ(t[0].args.delay, 0.5f);
    EXPECT_EQ(t[0].args.easetype, EaseType::easeOutQuint);
    EXPECT_EQ(b[0].args.delay, 0.75f);
    EXPECT_EQ(b[0].args.easetype, EaseType::easeOutElastic);
    EXPECT_EQ(f[0].args.delay, 1.0f);
    EXPECT_EQ(f[0].args.easetype, EaseType::easeOutElastic);
    EXPECT_TRUE(f[0].args.islocal);
    for (auto* list : {&t, &b, &f}) EXPECT_EQ((*list)[0].args.time, 0.75f);

    // Just before the fill's delay of 1.0 s is over: it must not have moved yet.
    runUntil(t0, 0.95);
    EXPECT_EQ(fill->transform()->localPosition(), glm::vec3(10, 20, 30));
    runUntil(t0, 2.0);
    EXPECT_EQ(scale(title), glm::vec3(2, 2, 1));
    EXPECT_EQ(scale(button), glm::vec3(1));
    // Only z travels, from 30 to 0; x and y stay.
    EXPECT_EQ(fill->transform()->localPosition(), glm::vec3(10, 20, 0));
}

TEST_F(DecorationTest, HeroGlowBlinksEveryThreeSeconds) {
    gs::GameObject* hero = gs::GameObject::Create("Hero");
    gs::GameObject* mask = gs::GameObject::Create("Mask");
    mask->SetActive(false);
    hero->AddComponent<HeroGlow>()->heroMaskImg = mask;
    frame(); // Start
    const double t0 = now();
    struct Check {
        double at;
        bool on;
    };
    // The mask comes on at about 1 s, goes off just after 2.5 s and is on again at about 4 and 7
    // s, a period of 3 s.
    for (Check c : {Check{0.95, false},
                    {1.05, true},
                    {2.5, true},
                    {2.6, false},
                    {3.95, false},
                    {4.05, true},
                    {5.5, true},
                    {5.6, false},
                    {7.05, true}}) {
        runUntil(t0, c.at);
        EXPECT_EQ(mask->activeSelf(), c.on) << "at " << c.at;
    }
}

TEST_F(DecorationTest, PingPongPulsesAfterItsDelayWithoutEnd) {
    gs::GameObject* root = page("Button");
    auto* pulse = root->AddComponent<PingPongAnim>();
    EXPECT_FLOAT_EQ(pulse->ScaleVal, 1.1f);
    pulse->ScaleVal = 1.5f;
    pulse->AnimSpeed = 1.0f;
    pulse->delay = 0.5f;
    root->SetActive(true);
    const double t0 = now();
    runUntil(t0, 0.45);
    EXPECT_EQ(scale(root), glm::vec3(1));
    // Starting values outside or at the edge of the swing from 1 to 1.5, so that the samples
    // replace them.
    float hi = 1, lo = 2;
    while (now() < t0 + 6.0) {
        frame();
        // The first rise ends at about 0.5 + 0.71 = 1.21 s, so sampling from 1.5 to 6 s takes in
        // several full swings.
        if (now() > t0 + 1.5) {
            hi = std::max(hi, scale(root).x);
            lo = std::min(lo, scale(root).x);
        }
        EXPECT_EQ(scale(root).z, 1.0f);
    }
    EXPECT_NEAR(hi, 1.5f, 0.01f);
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    auto info = Tween::Of(root);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].args.looptype, gs::LoopType::pingPong);
    EXPECT_NEAR(info[0].duration, std::sqrt(0.5f), 1e-4f); // (0.5, 0.5) of scale at speed 1

    // Disabling does nothing; enabling again keeps the pulse that runs: the new request is the
    // same in every parameter, so it gives way when its delay is over.
    root->SetActive(false);
    root->SetActive(true);
    // Just past the 0.5 s delay, when the repeated request has had its turn.
    runUntil(now(), 0.55);
    EXPECT_EQ(Tween::Count(root), 1u);
    // The same id shows that the old tween ran on and was not replaced by an equal one.
    EXPECT_EQ(Tween::Of(root)[0].id, info[0].id);
}

} // namespace
