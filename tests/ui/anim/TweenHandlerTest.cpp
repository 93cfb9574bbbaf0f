/*
 * Checks TweenHandler, which hides its element when enabled, brings it in on Call_Anim() and takes
 * it away on Reverse_Anim(), and PageAnimHandler, which passes both calls on to the handlers it
 * gathered from its page. The hide step reads the handler's fields, so tests set them while the
 * element is inactive and activate it afterwards. Entrances wait for mf_Delay. Slide, scale and
 * fill exits take effect by the next frame, fades wait for mf_RevDelay and single-axis stretches
 * wait for mf_Delay. A page hidden and shown again has to start from the hidden state.
 */
#include "tests/ui/anim/UiAnimFixture.h"

#include "platform/core/Mathf.h"
#include "ui/anim/PageAnimHandler.h"
#include "ui/anim/TweenHandler.h"

using gs::EaseType;
using gs::LoopType;
using Effect = TweenHandler::e_EffectType;
using From = TweenHandler::e_SlideFrom;

namespace {

class TweenHandlerTest : public UiAnimTest {
protected:
    // A page holding one element with a handler configured by `setup`, then shown.
    template <class F>
    TweenHandler* element(F setup, glm::vec2 at = {100, 50}, bool withText = false) {
        root = page("Page");
        el = widget("Element", root, at, withText);
        auto* h = el->AddComponent<TweenHandler>();
        // Runs while the page is inactive, so that the hide step triggered by the activation below
        // already sees these settings.
        setup(*h);
        root->SetActive(true);
        return h;
    }
    gs::GameObject* root = nullptr;
    gs::GameObject* el = nullptr;
};

TEST_F(TweenHandlerTest, SlidesHideOffTheirEdgeAndComeBackToTheirRestingPlace) {
    struct Case {
        From from;
        glm::vec2 hidden;
    };
    // The slide replaces one coordinate and keeps the other: from the left, (100, 50) is hidden at
    // (-1500, 50), not at 100 - 1500.
    const Case cases[] = {
        {From::Left, {-1500, 50}}, {From::Right, {1500, 50}}, {From::Up, {100, 1500}}, {From::Down, {100, -1500}}};
    for (const Case& c : cases) {
        // Repeats the fixture's set-up, so that each case has its own start.
        SetUp();
        SCOPED_TRACE(int(c.from));
        TweenHandler* h = element([&](TweenHandler& t) {
            t.m_SlideFrom = c.from;
            t.effectType = EaseType::linear;
            t.mf_Time = 0.5f;
            t.mf_Delay = 0.2f;
        });
        EXPECT_EQ(anchored(el), c.hidden);
        // The resting place has to be recorded before the element is moved away, since the
        // entrance needs it as its target.
        EXPECT_EQ(h->mv_PosVec, glm::vec2(100, 50));
        EXPECT_EQ(h->m_rect.get(), el->GetComponent<gs::RectTransform>());

        const double t0 = now();
        h->Call_Anim();
        runUntil(t0, 0.15);
        EXPECT_EQ(anchored(el), c.hidden); // still in its delay
        // 0.25 s into a linear slide of 0.5 s is half-way: from the left, x is near (-1500 + 100)
        // / 2 = -700 while y stays at 50.
        runUntil(t0, 0.45);
        glm::vec2 mid = anchored(el);
        EXPECT_NEAR(mid.x, (c.hidden.x + 100) / 2, 20.0f);
        EXPECT_NEAR(mid.y, (c.hidden.y + 50) / 2, 20.0f);
        runUntil(t0, 0.75);
        EXPECT_EQ(anchored(el), glm::vec2(100, 50));

        // The exit takes no time.
        h->Reverse_Anim();
        // A single frame is enough although mf_Delay is 0.2: that delay does not apply to a
        // slide's exit.
        frame();
        EXPECT_EQ(anchored(el), c.hidden);
    }
}

TEST_F(TweenHandlerTest, ASlideFromNoneNeitherHidesNorMovesButStillFadesAndSwitchesItsBackground) {
    TweenHandler* h = element([](TweenHandler& t) {
        t.m_SlideFrom = From::None;
        t.mb_WithAlphaFade = true;
        t.mb_isBG = true;
        t.mf_AlphaVal = 0.8f;
        t.mf_Time = 0.3f;
        t.effectType = EaseType::linear;
    });
    EXPECT_EQ(anchored(el), glm::vec2(100, 50));
    EXPECT_EQ(image(el)->color().a, 0.0f);
    // With mb_isBG the image component itself is off while the element is hidden, on top of its
    // zero alpha.
    EXPECT_FALSE(image(el)->enabled());

    const double t0 = now();
    h->Call_Anim();
    EXPECT_TRUE(image(el)->enabled());
    runUntil(t0, 0.5);
    EXPECT_EQ(anchored(el), glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(image(el)->color().a, 0.8f);

    h->Reverse_Anim();
    // The component is switched off inside the call, whereas the alpha needs the frame below to
    // reach 0.
    EXPECT_FALSE(image(el)->enabled());
    frame();
    EXPECT_EQ(anchored(el), glm::vec2(100, 50));
    EXPECT_EQ(image(el)->color().a, 0.0f);
}

TEST_F(TweenHandlerTest, ScaleGrowsXAndYAndTurnsInFrom45Degrees) {
    TweenHandler* h = element([](TweenHandler& t) {
        t.m_EffectType = Effect::Scale;
        t.mb_NeedRotation = true;
        t.mf_Time = 0.4f;
        t.mf_Delay = 0.1f;
        t.effectType = EaseType::easeOutBack;
    });
    EXPECT_EQ(scale(el), glm::vec3(0));
    const double t0 = now();
    h->Call_Anim();
    // The turn is set inside Call_Anim(), before any frame, so the element does not grow from an
    // upright position.
    EXPECT_NEAR(gs::Quaternion::ToEuler(el->transform()->localRotation()).z, 45.0f, 1e-3f);
    runUntil(t0, 0.6);
    EXPECT_EQ(scale(el), glm::vec3(1, 1, 0)); // z is left where the hide step put it
    // Measures the angle between the rotations instead of comparing Euler angles, which can read
    // close to 360 for a tiny turn the other way.
    EXPECT_LT(gs::Quaternion::Angle(el->transform()->localRotation(), gs::Quaternion::identity()), 1e-2f);

    h->Reverse_Anim();
    frame();
    EXPECT_EQ(scale(el), glm::vec3(0, 0, 0));
}

TEST_F(TweenHandlerTest, StretchesGrowOneAxisAndTheirExitWaitsForTheDelay) {
    for (Effect e : {Effect::Scale_X, Effect::Scale_Y}) {
        SetUp();
        const bool onX = e == Effect::Scale_X;
        TweenHandler* h = element([&](TweenHandler& t) {
            t.m_EffectType = e;
            t.mf_Time = 0.2f;
            t.mf_Delay = 0.3f;
        });
        // Only the stretched axis is hidden. The other two stay at 1, unlike with Scale, which
        // sets z to 0 as well.
        EXPECT_EQ(scale(el), onX ? glm::vec3(0, 1, 1) : glm::vec3(1, 0, 1));
        double t0 = now();
        h->Call_Anim();
        runUntil(t0, 0.6);
        EXPECT_EQ(scale(el), glm::vec3(1));

        t0 = now();
        h->Reverse_Anim();
        // The exit reuses the entrance's 0.3 s delay, so the element is still at full size at 0.25
        // and gone by 0.35.
        runUntil(t0, 0.25);
        EXPECT_EQ(scale(el), glm::vec3(1)); // waiting out mf_Delay
        runUntil(t0, 0.35);
        EXPECT_EQ(scale(el), onX ? glm::vec3(0, 1, 1) : glm::vec3(1, 0, 1));
    }
}

TEST_F(TweenHandlerTest, TextFadeStartsFromZeroEvenWhenTheTextWasVisible) {
    TweenHandler* h = element(
        [](TweenHandler& t) {
            t.m_EffectType = Effect::AlphaFade;
            t.mb_IsText = true;
            t.mf_AlphaVal = 0.9f;
            // The colour has to be set before activation, because the handler records it as
            // mc_Originalcolor before it clears the alpha.
            t.gameObject()->GetComponent<gs::Text>()->color({0.9f, 0.8f, 0.1f, 1.0f});
            t.mf_Time = 0.5f;
            t.effectType = EaseType::linear;
        },
        {0, 0}, true);
    EXPECT_EQ(h->mc_Originalcolor, glm::vec4(0.9f, 0.8f, 0.1f, 1.0f));
    EXPECT_EQ(text(el)->color(), glm::vec4(0.9f, 0.8f, 0.1f, 0.0f));

    text(el)->color({0.9f, 0.8f, 0.1f, 1.0f}); // visible again before the entrance
    const double t0 = now();
    h->Call_Anim();
    frame();
    // The fade has to begin at 0 and not at the alpha it finds. One frame of it adds only a few
    // hundredths, well under the 0.1 allowed here.
    EXPECT_LT(text(el)->color().a, 0.1f);
    runUntil(t0, 0.2);
    // The fade lasts mf_Time - 0.1 = 0.4 s, so at 0.2 s the alpha is half of 0.9.
    EXPECT_NEAR(text(el)->color().a, 0.45f, 0.05f); // half of the 0.4 s fade
    runUntil(t0, 0.42);
    EXPECT_FLOAT_EQ(text(el)->color().a, 0.9f);
    EXPECT_EQ(glm::vec3(text(el)->color()), glm::vec3(0.9f, 0.8f, 0.1f));
}

TEST_F(TweenHandlerTest, ImageFadeKeepsItsColourAndItsExitWaitsForTheReverseDelay) {
    root = page("Page");
    el = widget("Element", root);
    // Set before the handler is enabled, so that this colour, and not the image's default, is the
    // one it remembers and keeps through both fades.
    image(el)->color({0.2f, 0.4f, 0.6f, 1.0f});
    auto* h = el->AddComponent<TweenHandler>();
    h->m_EffectType = Effect::AlphaFade;
    h->mf_AlphaVal = 1.0f;
    h->mf_Time = 0.3f;
    h->mf_RevDelay = 0.5f;
    root->SetActive(true);
    EXPECT_EQ(h->mc_Originalcolor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(image(el)->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));

    double t0 = now();
    h->Call_Anim();
    runUntil(t0, 0.3);
    EXPECT_EQ(image(el)->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

    t0 = now();
    h->Reverse_Anim();
    // The exit waits for its own 0.5 s in mf_RevDelay: still opaque at 0.45, transparent at 0.55.
    runUntil(t0, 0.45);
    EXPECT_EQ(image(el)->color().a, 1.0f);
    runUntil(t0, 0.55);
    EXPECT_EQ(image(el)->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenHandlerTest, FadesEndATenthOfASecondBeforeTheScale) {
    TweenHandler* h = element([](TweenHandler& t) {
        t.m_EffectType = Effect::Scale;
        t.mb_WithAlphaFade = true;
        t.mf_Time = 0.5f;
        t.effectType = EaseType::linear;
    });
    const double t0 = now();
    h->Call_Anim();
    // Of() lists the scale before the fade, the order in which Call_Anim() issues them. The fade
    // gets 0.5 - 0.1 = 0.4 s.
    auto tweens = gs::Tween::Of(el);
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_EQ(tweens[0].kind, gs::TweenKind::Scale);
    EXPECT_FLOAT_EQ(tweens[0].args.time, 0.5f);
    EXPECT_EQ(tweens[1].kind, gs::TweenKind::Value);
    EXPECT_FLOAT_EQ(tweens[1].args.time, 0.4f);
    // At 0.42 the fade is over while the linear scale is only at about 0.84.
    runUntil(t0, 0.42);
    EXPECT_FLOAT_EQ(image(el)->color().a, 1.0f);
    EXPECT_LT(scale(el).x, 1.0f);
    runUntil(t0, 0.52);
    EXPECT_EQ(scale(el).x, 1.0f);
}

TEST_F(TweenHandlerTest, APingPongFillKeepsFillingAndEmptyingUntilTheElementIsHidden) {
    TweenHandler* h = element([](TweenHandler& t) {
        t.m_EffectType = Effect::ImageFill;
        t.loopType = LoopType::pingPong;
        t.mf_FillVal = 0.8f;
        t.mf_Time = 0.5f;
        t.effectType = EaseType::linear;
    });
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);
    const double t0 = now();
    h->Call_Anim();
    float lo = 1, hi = 0;
    // Samples from 2 to 3 s. One direction takes no more than 0.5 s, so that second holds a whole
    // cycle and has to show both ends.
    while (now() < t0 + 3.0) {
        frame();
        if (now() > t0 + 2.0) {
            lo = std::min(lo, image(el)->fillAmount());
            hi = std::max(hi, image(el)->fillAmount());
        }
    }
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.75f);

    // The loop has no end of its own, so the exit has to stop it. If it were still running, it
    // would have refilled the image within these 60 frames.
    h->Reverse_Anim();
    frames(60);
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);

    // Shown again: it starts empty and fills once more, with nothing left over fighting it.
    root->SetActive(false);
    // Activation alone must not start a fill: until Call_Anim() the image stays empty and the
    // element carries no tween.
    root->SetActive(true);
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);
    frames(10);
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);
    EXPECT_EQ(gs::Tween::Count(el), 0u);
}

TEST_F(TweenHandlerTest, FillEntranceStopsAtItsValueWithoutLoop) {
    TweenHandler* h = element([](TweenHandler& t) {
        t.m_EffectType = Effect::ImageFill;
        t.mf_FillVal = 0.6f;
        t.mf_Time = 0.2f;
        t.mf_Delay = 0.1f;
    });
    const double t0 = now();
    h->Call_Anim();
    // Still within the 0.1 s delay. The fill ends at 0.1 + 0.2 = 0.3, before the next check, and
    // has to stop at mf_FillVal instead of going on to 1.
    runUntil(t0, 0.08);
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);
    runUntil(t0, 0.35);
    EXPECT_FLOAT_EQ(image(el)->fillAmount(), 0.6f);
    h->Reverse_Anim();
    frame();
    EXPECT_EQ(image(el)->fillAmount(), 0.0f);
}

TEST_F(TweenHandlerTest, HandlerFieldsAreReflectedForSceneData) {
    const gs::TypeInfo& type = TweenHandler::StaticType();
    // Scene data addresses fields by these strings, for example "m_SlideFrom": "Right", and
    // methods are called by name too, so renaming a member without its string breaks scenes that
    // no compiler checks.
    for (const char* f : {"m_EffectType", "mb_WithAlphaFade", "mb_isBG", "mb_NeedRotation", "m_SlideFrom", "effectType",
                          "loopType", "mf_AlphaVal", "mf_Time", "mf_Delay", "mf_RevDelay", "mf_XVal", "mf_YVal", "mf_FillVal",
                          "mb_IsText", "mc_Originalcolor", "m_rect", "mv_PosVec"})
        EXPECT_NE(type.findField(f), nullptr) << f;
    for (const char* m : {"Call_Anim", "Reverse_Anim", "MoveToObj", "ChangeVal", "TextFade", "SpriteFade", "OnTextFadeComplete",
                          "OnSpriteFadeComplete", "OnTextFadeReverseComplete", "OnSpriteFadeReverseComplete"})
        EXPECT_NE(type.findMethod(m), nullptr) << m;
    TweenHandler h;
    EXPECT_EQ(h.mc_Originalcolor, glm::vec4(1, 1, 1, 1));
    std::string err;
    const gs::FieldInfo* effect = type.findField("effectType");
    // Enum fields take the enumerator's name as text, as scene files write it. When set() fails,
    // err is printed with the failed check.
    ASSERT_TRUE(effect->set(&h, gs::Value(std::string("easeOutBack")), err)) << err;
    EXPECT_EQ(h.effectType, EaseType::easeOutBack);
    const gs::FieldInfo* slide = type.findField("m_SlideFrom");
    ASSERT_TRUE(slide->set(&h, gs::Value(std::string("Down")), err)) << err;
    EXPECT_EQ(h.m_SlideFrom, From::Down);
}

// ---- PageAnimHandler ----

class PageAnimTest : public UiAnimTest {
protected:
    // A page of a sliding title, a growing button, a filling bar and a hidden extra element
    // whose handler is not on the page's list.
    void SetUp() override {
        UiAnimTest::SetUp();
        root = page("Page");
        title = widget("Title", root, {0, 300});
        auto* t = title->AddComponent<TweenHandler>();
        t->m_SlideFrom = From::Up;
        t->mf_Time = 0.3f;
        button = widget("Button", root, {0, -200});
        auto* b = button->AddComponent<TweenHandler>();
        b->m_EffectType = Effect::Scale;
        b->mf_Time = 0.3f;
        b->mf_Delay = 0.2f;
        bar = widget("Bar", root, {0, 0});
        auto* f = bar->AddComponent<TweenHandler>();
        f->m_EffectType = Effect::ImageFill;
        f->mf_FillVal = 1.0f;
        f->mf_Time = 0.3f;
        f->mf_Delay = 0.4f;
        extra = widget("Extra", root);
        extra->AddComponent<TweenHandler>()->m_EffectType = Effect::Scale;
        // Has to happen before the page is activated, because PageAnimHandler gathers only the
        // handlers that are active at that moment.
        extra->SetActive(false);
        pageAnim = root->AddComponent<PageAnimHandler>();
        root->SetActive(true);
    }
    void expectHidden() {
        EXPECT_EQ(anchored(title), glm::vec2(0, 1500));
        EXPECT_EQ(scale(button), glm::vec3(0));
        EXPECT_EQ(image(bar)->fillAmount(), 0.0f);
    }
    void expectShown() {
        EXPECT_EQ(anchored(title), glm::vec2(0, 300));
        // Hiding sets the scale to 0 on three axes, and the entrance brings back only x and y.
        EXPECT_EQ(scale(button), glm::vec3(1, 1, 0));
        EXPECT_FLOAT_EQ(image(bar)->fillAmount(), 1.0f);
    }
    gs::GameObject *root = nullptr, *title = nullptr, *button = nullptr, *bar = nullptr, *extra = nullptr;
    PageAnimHandler* pageAnim = nullptr;
};

TEST_F(PageAnimTest, GathersTheHandlersActiveWhenThePageIsCreated) {
    // The page has four handlers. The one on Extra is left out because its object is inactive, and
    // the others come in the order of their objects on the page.
    ASSERT_EQ(pageAnim->Tween_Objs.size(), 3u);
    EXPECT_EQ(pageAnim->Tween_Objs[0]->gameObject(), title);
    EXPECT_EQ(pageAnim->Tween_Objs[1]->gameObject(), button);
    EXPECT_EQ(pageAnim->Tween_Objs[2]->gameObject(), bar);
}

TEST_F(PageAnimTest, PlaysEveryEntranceAndExitTogether) {
    expectHidden();
    const double t0 = now();
    pageAnim->Call_TweenIn();
    runUntil(t0, 0.15);
    EXPECT_NE(anchored(title), glm::vec2(0, 1500)); // no delay
    EXPECT_EQ(scale(button), glm::vec3(0));         // 0.2 s delay
    EXPECT_EQ(image(bar)->fillAmount(), 0.0f);      // 0.4 s delay
    // The bar is the last to finish, at 0.4 + 0.3 = 0.7 s.
    runUntil(t0, 0.8);
    expectShown();
    pageAnim->Call_TweenOut();
    frame();
    expectHidden();
}

TEST_F(PageAnimTest, APageSwitchedAwayAndShownAgainStartsHiddenAndPlaysItsEntrance) {
    // The menu's page switch: exits, then the page goes inactive in the same frame.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const double t0 = now();
        pageAnim->Call_TweenIn();
        runUntil(t0, 0.8);
        expectShown();
        pageAnim->Call_TweenOut();
        // The exits called just before have had no frame to run in, so the hidden state checked
        // below has to come from enabling the page again.
        root->SetActive(false);
        frames(5);
        root->SetActive(true);
        expectHidden();
        // Neither a leftover exit or entrance nor the activation itself may move anything in these
        // frames. The later rounds would also fail if a handler took its hidden place for its
        // resting place when enabled again.
        frames(2);
        expectHidden();
    }
}

TEST_F(PageAnimTest, AnExitHalfWayThroughTheEntranceHidesEverythingWhenThePageGoes) {
    const double t0 = now();
    pageAnim->Call_TweenIn();
    runUntil(t0, 0.5); // the bar is half-way through its fill
    // As the menu's page switch does it: every exit, then the page goes inactive at once.
    pageAnim->Call_TweenOut();
    // The bar's fill is still under way here. It must not carry on once the page is back, which is
    // why the elements have to be hidden after the 60 frames too.
    root->SetActive(false);
    frames(60);
    root->SetActive(true);
    expectHidden();
    const double t1 = now();
    pageAnim->Call_TweenIn();
    runUntil(t1, 1.0);
    expectShown();
}

TEST_F(PageAnimTest, AnExitLeavesTheEntrancesOwnValueTweensToRunTheirCourse) {
    // A fading text whose exit waits 0.3 s: the fade-in under way goes on through that delay
    // (it used to freeze half-way) and the exit then takes it to 0.
    gs::GameObject* label = widget("Label", root, {0, 0}, true);
    // The page is already active, so the handler is enabled with its default fields. Switching the
    // label off and on further down runs the hide step again with the values set here.
    auto* h = label->AddComponent<TweenHandler>();
    h->m_EffectType = Effect::AlphaFade;
    h->mb_IsText = true;
    h->mf_AlphaVal = 1.0f;
    h->mf_Time = 0.5f;
    h->mf_RevDelay = 0.3f;
    h->effectType = EaseType::linear;
    label->SetActive(false);
    label->SetActive(true);
    const double t0 = now();
    h->Call_Anim();
    // The fade takes 0.5 - 0.1 = 0.4 s, so it is about half-way now. The exit called here waits
    // until 0.2 + 0.3 = 0.5, by which time the fade-in has ended at 0.4.
    runUntil(t0, 0.2);
    const float halfWay = text(label)->color().a;
    EXPECT_GT(halfWay, 0.2f);
    EXPECT_LT(halfWay, 0.8f);
    h->Reverse_Anim();
    runUntil(t0, 0.45);
    EXPECT_FLOAT_EQ(text(label)->color().a, 1.0f); // the fade-in finished during the exit's delay
    // Past the start of the exit at 0.5, which then clears the alpha at once.
    runUntil(t0, 0.6);
    EXPECT_EQ(text(label)->color().a, 0.0f);
}

TEST_F(PageAnimTest, DestroyedElementsAreSkipped) {
    // The page gathered its handlers before this, so both calls have to get past the destroyed one
    // and still reach the title.
    gs::World::get().DestroyImmediate(button);
    const double t0 = now();
    pageAnim->Call_TweenIn();
    runUntil(t0, 0.8);
    EXPECT_EQ(anchored(title), glm::vec2(0, 300));
    pageAnim->Call_TweenOut();
    frame();
    EXPECT_EQ(anchored(title), glm::vec2(0, 1500));
}

} // namespace
