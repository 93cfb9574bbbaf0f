/*
 * Checks the entrances of the screen animators: where widgets start, when each tween begins and
 * where it ends. A test fills an animator's lists on an inactive page and activates it through
 * screen(); the entrance then runs in a later frame, after which the issued tweens can be read
 * with tweenOf() or played out with runUntil(). The lists share one running delay, so an entry
 * pushes back the lists handled after it, and much of the file pins down each screen's steps and
 * its exceptions to that rule. Null entries take no step.
 */
#include "tests/ui/anim/UiAnimFixture.h"

#include "platform/core/Time.h"

#include "ui/anim/FreeCoins_TweenUI.h"
#include "ui/anim/LC_TweenUI.h"
#include "ui/anim/LF_TweenUI.h"
#include "ui/anim/LevelSelection_TweenUI.h"
#include "ui/anim/Menu_TweenUI.h"
#include "ui/anim/MissionPopup_TweenUI.h"
#include "ui/anim/ModeSelection_TweenUI.h"
#include "ui/anim/Pause_TweenUI.h"
#include "ui/anim/Settings_TweenUI.h"
#include "ui/anim/Upgrade_TweenUI.h"

using gs::EaseType;
using gs::Tween;

namespace {

class ScreenTweenUITest : public UiAnimTest {
protected:
    // The delay and duration of the one tween of kind `kind` on `g`.
    static gs::TweenInfo tweenOf(gs::GameObject* g, gs::TweenKind kind) {
        // Returns the first match by value, so an older tween of the same kind still on the object
        // would hide a newer one. Tests that replay an entrance therefore let the first one
        // finish.
        for (auto& i : Tween::Of(g))
            if (i.kind == kind) return i;
        // ASSERT macros cannot be used in a function that returns a value. This records the
        // failure and hands back a default TweenInfo, so the test goes on with its other checks.
        ADD_FAILURE() << "no tween of that kind on " << g->name();
        return {};
    }
    static float moveDelay(gs::GameObject* g) { return tweenOf(g, gs::TweenKind::Move).args.delay; }
    static float scaleDelay(gs::GameObject* g) { return tweenOf(g, gs::TweenKind::Scale).args.delay; }

    // A screen whose lists are filled by `fill`; returns once its Call_TweenIn has run.
    template <class T, class F>
    T* screen(F fill) {
        // root is set before fill runs because the lambdas parent their widgets to it. The page
        // stays inactive until the lists are complete, so the animator wakes with them in place.
        root = page("Screen");
        auto* s = root->template AddComponent<T>();
        fill(*s);
        root->SetActive(true);
        return s;
    }
    // The page of the latest screen() call. A test that builds two has to save the first before
    // building the second.
    gs::GameObject* root = nullptr;
};

TEST_F(ScreenTweenUITest, MainMenuMoveStartsAfterTheAlphaStepsAndTheScaleAfterTheMove) {
    gs::GameObject *move, *grow, *a1, *a2;
    auto* menu = screen<Menu_TweenUI>([&](Menu_TweenUI& m) {
        move = widget("Logo", root);
        move->transform()->position({0, 200, 0});
        grow = widget("Play", root);
        a1 = widget("Shade1", root);
        a2 = widget("Shade2", root);
        image(a1)->color({0.5f, 0.5f, 0.5f, 1.0f});
        m.MoveObj = {move};
        m.ScaleObj = {grow};
        m.AlphaObjs = {a1, nullptr, a2};
    });
    EXPECT_EQ(Menu_TweenUI::_instance.get(), menu);
    // Activation has already made the shade transparent, with no frame run, and has kept its
    // colour: only the alpha changes.
    EXPECT_EQ(image(a1)->color(), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_EQ(image(a2)->color().a, 0.0f);

    frame(); // the entrance runs in the frame after the page is enabled
    const double t0 = now();
    // Each alpha entry adds 0.01 and the null one nothing: 0.15 + 2 x 0.01 = 0.17. The one move
    // then adds 0.2, which puts the scale at 0.37.
    EXPECT_NEAR(moveDelay(move), 0.17f, 1e-6f);
    EXPECT_NEAR(scaleDelay(grow), 0.37f, 1e-6f);
    EXPECT_EQ(tweenOf(move, gs::TweenKind::Move).args.easetype, EaseType::easeOutCirc);
    EXPECT_FLOAT_EQ(tweenOf(move, gs::TweenKind::Move).args.time, 0.25f);
    EXPECT_EQ(tweenOf(grow, gs::TweenKind::Scale).args.easetype, EaseType::linear);

    // The starting place and the zero scale are applied when the tween is issued, not when its
    // delay ends; otherwise the widgets would show at rest until then.
    EXPECT_EQ(pos(move).y, 1000.0f);
    EXPECT_EQ(scale(grow), glm::vec3(0));
    // The pairs of times from here on lie on either side of 0.17 and 0.37, so they catch a tween
    // that starts too early as well as one that starts too late.
    runUntil(t0, 0.16);
    EXPECT_EQ(pos(move).y, 1000.0f);
    runUntil(t0, 0.19);
    EXPECT_LT(pos(move).y, 1000.0f);
    runUntil(t0, 0.36);
    EXPECT_EQ(scale(grow), glm::vec3(0));
    runUntil(t0, 0.39);
    EXPECT_GT(scale(grow).x, 0.0f);
    runUntil(t0, 1.0);
    // The move ends at the 200 the widget was given before the page opened, so its resting place
    // was read before it was sent to 1000.
    EXPECT_EQ(pos(move), glm::vec3(0, 200, 0));
    EXPECT_EQ(scale(grow), glm::vec3(1));
    EXPECT_EQ(image(a1)->color().a, 0.0f); // never faded back by the animator
}

TEST_F(ScreenTweenUITest, EveryListHasItsOffsetAndItsStep) {
    gs::GameObject *m1, *m2, *s1, *s2, *d1, *l1, *l2, *r1, *r2;
    screen<Menu_TweenUI>([&](Menu_TweenUI& m) {
        m1 = widget("M1", root), m2 = widget("M2", root);
        s1 = widget("S1", root), s2 = widget("S2", root);
        d1 = widget("D1", root);
        l1 = widget("L1", root), l2 = widget("L2", root);
        r1 = widget("R1", root), r2 = widget("R2", root);
        m.MoveObj = {m1, nullptr, m2};
        m.ScaleObj = {s1, s2};
        m.MoveObj_FromDown = {d1};
        m.MoveObj_FromLeft = {l1, l2};
        m.MoveObj_FromRight = {r1, r2};
    });
    frame();
    // 0.15, moves every 0.2, scales every 0.1, down, left and right every 0.1, 0.1 and 0.05.
    struct Expect {
        gs::GameObject* g;
        gs::TweenKind kind;
        float delay;
    };
    // The running delay goes from 0.15 to 0.55 over two moves, to 0.75 over two scales, to 0.85
    // after the one from below and to 1.05 after the two from the left. Had the null between M1
    // and M2 taken a step, M2 would start at 0.55 instead of 0.35.
    const Expect expects[] = {
        {m1, gs::TweenKind::Move, 0.15f},  {m2, gs::TweenKind::Move, 0.35f}, {s1, gs::TweenKind::Scale, 0.55f},
        {s2, gs::TweenKind::Scale, 0.65f}, {d1, gs::TweenKind::Move, 0.75f}, {l1, gs::TweenKind::Move, 0.85f},
        {l2, gs::TweenKind::Move, 0.95f},  {r1, gs::TweenKind::Move, 1.05f}, {r2, gs::TweenKind::Move, 1.10f},
    };
    for (const Expect& e : expects) EXPECT_NEAR(tweenOf(e.g, e.kind).args.delay, e.delay, 1e-5f) << e.g->name();
    // One frame in, M1, the first to start, is still in its 0.15 s delay, so these are the
    // untouched starting places.
    EXPECT_EQ(pos(m1), glm::vec3(0, 1000, 0));
    EXPECT_EQ(pos(d1), glm::vec3(0, -1000, 0));
    EXPECT_EQ(pos(l1), glm::vec3(-4000, 0, 0));
    EXPECT_EQ(pos(r1), glm::vec3(4000, 0, 0));
}

TEST_F(ScreenTweenUITest, SettingsPageStartsItsFirstMoveAtAQuarterSecondEveryTimeItOpens) {
    gs::GameObject *move, *shade, *left;
    auto* settings = screen<Settings_TweenUI>([&](Settings_TweenUI& s) {
        move = widget("Title", root);
        shade = widget("Shade", root);
        left = widget("Back", root);
        s.MoveObj = {move};
        s.AlphaObjs = {shade};
        s.MoveObj_FromLeft = {left};
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frame();
        // From here the one move adds 0.2, which gives 0.45 for the item from the left, and that
        // item adds 0.1, which leaves 0.55 in the field.
        EXPECT_NEAR(moveDelay(move), 0.25f, 1e-6f); // no alpha step on this page
        EXPECT_NEAR(moveDelay(left), 0.45f, 1e-6f);
        EXPECT_EQ(pos(left).x, -2000.0f);
        EXPECT_NEAR(settings->_delay, 0.55f, 1e-6f); // the running delay is the field
        frames(100);
        root->SetActive(false);
        root->SetActive(true);
        // Enabling the page has to put the field back at once. If it kept 0.55, the second opening
        // would begin that much later.
        EXPECT_NEAR(settings->_delay, 0.25f, 1e-6f);
    }
}

TEST_F(ScreenTweenUITest, SpringScalesOnTheSelectionPages) {
    gs::GameObject *m1, *m2, *s1, *s2;
    screen<LevelSelection_TweenUI>([&](LevelSelection_TweenUI& l) {
        m1 = widget("M1", root), m2 = widget("M2", root);
        s1 = widget("S1", root), s2 = widget("S2", root);
        l.MoveObj = {m1, m2};
        l.ScaleObj = {s1, s2};
    });
    frame();
    // The moves are 0.02 apart, starting from 0.15, and the scales 0.05 apart: 0.15 + 2 x 0.02 =
    // 0.19, then 0.24.
    EXPECT_NEAR(moveDelay(m2), 0.17f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s1), 0.19f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s2), 0.24f, 1e-6f);
    EXPECT_EQ(tweenOf(s1, gs::TweenKind::Scale).args.easetype, EaseType::spring);
    // The selection pages have no alpha list.
    EXPECT_EQ(LevelSelection_TweenUI::StaticType().findField("AlphaObjs"), nullptr);
    // These look only at the reflected type data, so no page has to be built for them.
    EXPECT_EQ(ModeSelection_TweenUI::StaticType().findField("AlphaObjs"), nullptr);
    EXPECT_NE(ModeSelection_TweenUI::StaticType().findField("MoveObj_FromRight"), nullptr);
    EXPECT_NE(Menu_TweenUI::StaticType().findField("AlphaObjs"), nullptr);
}

TEST_F(ScreenTweenUITest, APageHiddenBeforeItsEntranceStaysHidden) {
    gs::GameObject* move;
    screen<ModeSelection_TweenUI>([&](ModeSelection_TweenUI& m) {
        move = widget("Mode", root);
        m.MoveObj = {move};
    });
    // The entrance is still pending here. Hiding the page has to call it off, or the page would
    // come back by itself and issue its tweens; three frames are enough to see either.
    root->SetActive(false);
    frames(3);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(Tween::Count(move), 0u);
}

TEST_F(ScreenTweenUITest, LevelFailScaleEntriesStartAtAGrowingScaleDelay) {
    gs::GameObject *s1, *s2, *s3, *l1;
    auto* lf = screen<LF_TweenUI>([&](LF_TweenUI& l) {
        l._scaledelay = 0.6f;
        s1 = widget("S1", root), s2 = widget("S2", root), s3 = widget("S3", root);
        l1 = widget("L1", root);
        l.ScaleObj = {s1, s2, s3};
        l.MoveObj_FromLeft = {l1};
    });
    EXPECT_FALSE(root->activeSelf()); // hidden at once when created
    frame();
    EXPECT_TRUE(root->activeSelf());
    // The scales count on _scaledelay, in steps of 0.13 from the 0.6 set above, and leave it at
    // 0.6 + 3 x 0.13 = 0.99.
    EXPECT_NEAR(scaleDelay(s1), 0.6f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s2), 0.73f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s3), 0.86f, 1e-6f);
    EXPECT_NEAR(moveDelay(l1), 0.15f, 1e-6f); // the scales add nothing to the running delay
    EXPECT_EQ(pos(l1).x, -4000.0f);
    EXPECT_NEAR(lf->_scaledelay, 0.99f, 1e-5f);

    // Shown again in the same scene: the field carries on from where it was.
    frames(200);
    // Called directly, the entrance issues its tweens at once with no frame in between. The 200
    // frames before it let the first tweens end, so tweenOf() finds the new ones. The field goes
    // from 0.99 to 0.99 + 0.39 = 1.38.
    lf->Call_TweenIn();
    EXPECT_NEAR(scaleDelay(s1), 0.99f, 1e-5f);
    EXPECT_NEAR(lf->_scaledelay, 1.38f, 1e-5f);
}

TEST_F(ScreenTweenUITest, LevelCompleteItemsFromTheLeftStartAtOnce) {
    gs::GameObject *a, *m, *s, *l1, *l2, *r;
    screen<LC_TweenUI>([&](LC_TweenUI& lc) {
        a = widget("Shade", root);
        m = widget("Title", root), s = widget("Star", root);
        l1 = widget("L1", root), l2 = widget("L2", root), r = widget("R", root);
        lc.AlphaObjs = {a};
        lc.MoveObj = {m};
        lc.ScaleObj = {s};
        lc.MoveObj_FromLeft = {l1, l2};
        lc.MoveObj_FromRight = {r};
    });
    frame();
    const double t0 = now();
    EXPECT_EQ(moveDelay(l1), 0.0f);
    EXPECT_EQ(moveDelay(l2), 0.0f);
    EXPECT_NEAR(moveDelay(m), 0.25f, 1e-6f); // 0.15 + one alpha step of 0.1
    EXPECT_NEAR(scaleDelay(s), 0.45f, 1e-6f);
    // ... but they still push the items from the right back: 0.45 + 0.13 + 0.1 + 0.1
    EXPECT_NEAR(moveDelay(r), 0.78f, 1e-6f);
    frame();
    // Without a delay a single frame is enough to leave the starting x of -2000.
    EXPECT_GT(pos(l1).x, -2000.0f);
    runUntil(t0, 0.3);
    EXPECT_EQ(pos(l1), glm::vec3(0));
}

TEST_F(ScreenTweenUITest, PauseScalesStartTogetherAndTakeATenth) {
    std::vector<gs::GameObject*> items;
    gs::GameObject* a;
    screen<Pause_TweenUI>([&](Pause_TweenUI& p) {
        a = widget("Shade", root);
        p.AlphaObjs = {a};
        for (int i = 0; i < 4; ++i) {
            items.push_back(widget("Btn" + std::to_string(i), root));
            p.ScaleObj.emplace_back(items.back());
        }
    });
    frame();
    const double t0 = now();
    for (gs::GameObject* g : items) {
        auto info = tweenOf(g, gs::TweenKind::Scale);
        EXPECT_NEAR(info.args.delay, 0.25f, 1e-6f); // 0.15 + 0.1 for the one alpha entry
        EXPECT_FLOAT_EQ(info.args.time, 0.1f);
    }
    // The scales run from 0.25 to 0.35, so at 0.3 they are about half grown. The tolerance allows
    // for the point at which a frame happens to fall.
    runUntil(t0, 0.3);
    for (gs::GameObject* g : items) EXPECT_NEAR(scale(g).x, 0.5f, 0.11f);
    runUntil(t0, 0.36);
    for (gs::GameObject* g : items) EXPECT_EQ(scale(g), glm::vec3(1));
}

TEST_F(ScreenTweenUITest, PauseScreenPlaysItsEntranceWhileTheGameIsPaused) {
    gs::GameObject *s, *m;
    root = page("PausePage");
    auto* p = root->AddComponent<Pause_TweenUI>();
    s = widget("Resume", root);
    m = widget("Title", root);
    m->transform()->position({0, 300, 0});
    p->ScaleObj = {s};
    p->MoveObj = {m};
    // Set before the page is activated, so both the wait for the next frame and the tweens
    // themselves have to do without game time.
    gs::Time::timeScale(0.0f); // the pause button stops the game, then shows the page
    root->SetActive(true);
    // Counts frames because runUntil() waits for now() to advance, and with a time scale of 0 it
    // does not. The last check confirms that it stood still.
    frames(100);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(scale(s), glm::vec3(1));
    EXPECT_EQ(pos(m), glm::vec3(0, 300, 0));
    EXPECT_EQ(now(), 0.0);
}

TEST_F(ScreenTweenUITest, FreeCoinsShowsHalfASecondLaterWithTheAlphaStepsAfterTheMoves) {
    gs::GameObject *m, *a1, *a2, *s;
    screen<FreeCoins_TweenUI>([&](FreeCoins_TweenUI& f) {
        m = widget("Title", root);
        a1 = widget("Shade1", root), a2 = widget("Shade2", root);
        s = widget("Coin", root);
        f.MoveObj = {m};
        f.AlphaObjs = {a1, a2};
        f.ScaleObj = {s};
    });
    const double t0 = now();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(image(a1)->color().a, 0.0f);
    // The wait is measured from activation, and these two times lie on either side of its half
    // second.
    runUntil(t0, 0.45);
    EXPECT_FALSE(root->activeSelf());
    runUntil(t0, 0.55);
    EXPECT_TRUE(root->activeSelf());
    // The page came up about 0.05 s ago, less than the shortest delay of 0.15, so both tweens are
    // still waiting and can be read.
    EXPECT_NEAR(moveDelay(m), 0.15f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s), 0.75f, 1e-6f); // 0.15 + 0.2 move + 2 x 0.2 alpha
}

TEST_F(ScreenTweenUITest, MissionPopupTurnsItsAlphaObjectsTransparentAtEveryEntrance) {
    gs::GameObject *a, *s1, *s2;
    auto* popup = screen<MissionPopup_TweenUI>([&](MissionPopup_TweenUI& p) {
        a = widget("Shade", root);
        s1 = widget("S1", root), s2 = widget("S2", root);
        p.AlphaObjs = {a};
        p.ScaleObj = {s1, s2};
    });
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(image(a)->color().a, 1.0f); // not at creation
    frame();
    EXPECT_EQ(image(a)->color().a, 0.0f);
    EXPECT_NEAR(scaleDelay(s1), 0.35f, 1e-6f);
    EXPECT_NEAR(scaleDelay(s2), 0.70f, 1e-6f);

    frames(100);
    // Makes the shade opaque again, so that the zero alpha checked below can only come from the
    // second entrance.
    image(a)->color({1, 1, 1, 1});
    popup->Call_TweenOut();
    // Both calls act at once: the page is inactive right after the exit and active right after the
    // entrance, with no frame run in between.
    EXPECT_FALSE(root->activeSelf());
    popup->Call_TweenIn();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(image(a)->color().a, 0.0f);
    EXPECT_EQ(scale(s1), glm::vec3(0));
}

TEST_F(ScreenTweenUITest, CreationMembersPlayOnceAndEveryEnableMembersEveryTime) {
    gs::GameObject *upMove, *menuMove;
    screen<Upgrade_TweenUI>([&](Upgrade_TweenUI& u) {
        upMove = widget("Gun", root);
        u.MoveObj = {upMove};
    });
    // Kept here because the next screen() call replaces root.
    gs::GameObject* upgradeRoot = root;
    EXPECT_TRUE(upgradeRoot->activeSelf()); // the upgrade screen does not hide itself
    screen<Menu_TweenUI>([&](Menu_TweenUI& m) {
        menuMove = widget("Logo", root);
        m.MoveObj = {menuMove};
    });
    gs::GameObject* menuRoot = root;
    frame();
    EXPECT_EQ(Tween::Count(upMove), 1u);
    EXPECT_EQ(Tween::Count(menuMove), 1u);
    // Lets the first entrances finish, so that the counts below show only tweens issued after the
    // pages are opened again.
    frames(100);
    for (gs::GameObject* g : {upgradeRoot, menuRoot}) {
        g->SetActive(false);
        g->SetActive(true);
    }
    frame();
    // Opening the upgrade page again issues nothing, while the menu issues its move a second time.
    EXPECT_EQ(Tween::Count(upMove), 0u);
    EXPECT_EQ(Tween::Count(menuMove), 1u);
    EXPECT_EQ(Upgrade_TweenUI::_instance->gameObject(), upgradeRoot);
}

TEST_F(ScreenTweenUITest, EmptyListsAndEntriesAddNothing) {
    auto* pause = screen<Pause_TweenUI>([](Pause_TweenUI& p) { p.ScaleObj = {nullptr, nullptr}; });
    frame();
    EXPECT_TRUE(root->activeSelf());
    // Counts the tweens of all objects, not just those of one widget.
    EXPECT_EQ(Tween::Count(), 0u);
    pause->Call_TweenOut();
    EXPECT_FALSE(root->activeSelf());
}

} // namespace
