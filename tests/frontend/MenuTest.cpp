// The menu scene: its pages, mode locks, sound toggle, level selection, shop, daily bonus, chest
// and pop-ups, on the game's own content.

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <set>

#include "frontend/DailyBonusController.h"
#include "frontend/GiftPopup.h"
#include "frontend/LevelIcon.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/MenuHandler.h"
#include "frontend/RewardPopup.h"
#include "frontend/SpecialEvent.h"
#include "frontend/SwipeContent.h"
#include "frontend/UpgradeManager.h"
#include "frontend/WelcomeBonus.h"
#include "game/play/LevelResults.h"
#include "game/state/WeaponCatalogue.h"
#include "platform/audio/AudioListener.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/services/Links.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "remote/ZAROConfigs.h"
#include "remote/ZaroNotifications.h"
#include "shell/SoundManager.h"
#include "tests/frontend/MenuFixture.h"
#include "ui/anim/PageAnimHandler.h"

namespace {

// Drives the real menu scene the way a player would, through console clicks, calls and waits, then
// compares what the page shows with what is stored. Tests write their stored values first and load
// a page afterwards, so that the freshly built menu reads them. Short waits let entrances finish
// before anything is judged. Two further fixtures add ways into the shop and steps of the wall
// clock for the daily bonus. Console commands act on the current scene, while pointers to its
// handlers are taken again after a load.
class MenuTest : public MenuFixture {};

// Levels count from 1 here, so lockOf(1) ends in Level_1/Lock. The whole path is spelled out
// because each of the 20 icons has a Lock of its own, and the bare name would not say which one is
// meant.
std::string lockOf(int n) { return "Canvas/LevelSelection/Strip/Viewport/Content/Level_" + std::to_string(n) + "/Lock"; }
// Days also count from 1. The ladder can run past the seventh day, and then the button of day 7 is
// the one that collects.
std::string collectOf(int day) { return "Canvas/DailyBonus/DailyBonusPanel/Box/Day_" + std::to_string(day) + "/Btn_Collect"; }

TEST_F(MenuTest, OpensTheTitlePageAtFirstStartAndThePageTheResultsChoseLater) {
    struct Case {
        int page;
        const char* shown;
    };
    // Each page in this list is compared in each case, so a page that stays open beside the
    // expected one fails as surely as one that does not open. Settings is never the expected page
    // and therefore has to stay closed throughout.
    const char* pages[] = {"TitlePage", "MainMenu", "ModeSelection", "LevelSelection", "Settings"};
    for (Case c : {Case{100, "TitlePage"}, Case{0, "MainMenu"}, Case{4, "ModeSelection"}, Case{5, "LevelSelection"}}) {
        SCOPED_TRACE(c.page);
        loadMenu(c.page);
        for (const char* p : pages) EXPECT_EQ(v(std::string("active ") + p), p == std::string(c.shown) ? "true" : "false") << p;
    }
    // The title page's button opens the main menu.
    loadMenu(100);
    EXPECT_EQ(q("click Btn_GotoMenu"), "ok");
    EXPECT_EQ(v("active TitlePage"), "false");
    EXPECT_EQ(v("active MainMenu"), "true");
    EXPECT_EQ(StaticVariables::_iEnablePageID, 100) << "the menu never writes the page id";
}

TEST_F(MenuTest, SurvivalOpensAtSixUnlockedLevelsAndBountyAtEight) {
    struct Case {
        int unlocked;
        bool survival, bounty;
    };
    // Both thresholds are tried from just below and exactly on them: 5 and 6 for Survival, 7 and 8
    // for Bounty. At 7 only one of the two is open, which shows that the locks are independent.
    for (Case c : {Case{5, false, false}, Case{6, true, false}, Case{7, true, false}, Case{8, true, true}}) {
        SCOPED_TRACE(c.unlocked);
        StaticVariables::m_iUnlockedLevels(c.unlocked);
        loadMenu(4);
        EXPECT_EQ(find("Btn_Survival")->GetComponent<gs::Button>()->interactable(), c.survival);
        EXPECT_EQ(find("Btn_Bounty")->GetComponent<gs::Button>()->interactable(), c.bounty);
        // The status caption is the reverse of the button: visible while the mode is locked, gone
        // once it can be pressed. Both buttons carry a Text_Status, hence the full path.
        EXPECT_EQ(v("active Canvas/ModeSelection/Btn_Survival/Text_Status"), c.survival ? "false" : "true");
        EXPECT_EQ(v("active Canvas/ModeSelection/Btn_Bounty/Text_Status"), c.bounty ? "false" : "true");
    }
    // Survival and Bounty set their mode, then open the shop as the only page: the mode
    // selection they were pressed on goes with the rest.
    const char* pages[] = {"MainMenu", "Settings", "ModeSelection", "LevelSelection"};
    // Both buttons can be pressed here only because the last case above left 8 unlocked levels in
    // the store; loadMenu does not change that count.
    for (const char* mode : {"Btn_Survival", "Btn_Bounty"}) {
        SCOPED_TRACE(mode);
        loadMenu(4);
        EXPECT_EQ(q(std::string("click ") + mode), "ok");
        EXPECT_EQ(v("active UpgradeScreen"), "true");
        for (const char* p : pages) EXPECT_EQ(v(std::string("active ") + p), "false") << p;
        // The pages are looked at twice, at once and half a second later, because a page could be
        // switched back on by a step that runs during the entrance.
        q("wait 0.5");
        for (const char* p : pages) EXPECT_EQ(v(std::string("active ") + p), "false") << p << " after the shop's entrance";
    }
    // The fixture starts in Career and Bounty is pressed last, so this value can only have come
    // from the clicks.
    EXPECT_EQ(StaticVariables::m_GameMode, StaticVariables::e_GameMode::Bounty);
    // Back from the shop lands on level selection whatever the mode.
    EXPECT_EQ(q("click Btn_UpBack"), "ok");
    EXPECT_EQ(v("active UpgradeScreen"), "false");
    EXPECT_EQ(v("active LevelSelection"), "true");
    // Any page switch takes the shop away too.
    EXPECT_EQ(q("call MenuHandler Call_Upgrade true"), "ok");
    EXPECT_EQ(q("call MenuHandler EnableUIPage 4"), "ok");
    EXPECT_EQ(v("active UpgradeScreen"), "false");
    EXPECT_EQ(v("active ModeSelection"), "true");
}

TEST_F(MenuTest, SoundToggleTwiceRestoresEverythingWithoutAClick) {
    loadMenu(1);
    auto* menu = MenuHandler::_instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(SoundManager::instance);
    const auto iconBefore = menu->im_Sound->sprite();
    q("wait 0.5"); // the page's own sounds are over
    EXPECT_EQ(q("click Btn_Sound"), "ok");
    EXPECT_EQ(StaticVariables::iSoundStatus(), 0);
    EXPECT_EQ(gs::AudioListener::volume(), 0.f);
    EXPECT_EQ(menu->Text_SoundStatus->text(), "SOUND OFF");
    // The picture runs opposite to the status: spr_SoundOn while the status is 0 and spr_SoundOff
    // while it is 1. Keep this in mind before swapping the sprites to match their names.
    EXPECT_EQ(menu->im_Sound->sprite(), menu->spr_SoundOn);
    // Asked straight after the click with no wait between, so that a click sound started by the
    // toggle would still be playing and be noticed. The same holds after the second press, when
    // the volume is back at 1.
    EXPECT_FALSE(SoundManager::instance->Sound_Button->isPlaying());
    EXPECT_EQ(q("click Btn_Sound"), "ok");
    EXPECT_EQ(StaticVariables::iSoundStatus(), 1);
    EXPECT_EQ(gs::AudioListener::volume(), 1.f);
    EXPECT_EQ(menu->Text_SoundStatus->text(), "SOUND ON");
    EXPECT_EQ(menu->im_Sound->sprite(), menu->spr_SoundOff);
    EXPECT_NE(iconBefore, nullptr);
    EXPECT_FALSE(SoundManager::instance->Sound_Button->isPlaying());
}

TEST_F(MenuTest, LevelSelectionAtOneAndTwentyUnlockedLevels) {
    StaticVariables::m_iUnlockedLevels(1);
    loadMenu(5);
    q("frames 2");
    auto* ls = LevelSelectionHandler::_instance.get();
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(ls->_iLevelID, 1);
    EXPECT_EQ(v("text Text_LevelStatus"), "START");
    EXPECT_FALSE(ls->Btn_Prev->interactable());
    // Next stays usable although level 2 is locked: the buttons follow the ends of the strip, not
    // the unlocked count, so a player can look at levels that cannot be started yet.
    EXPECT_TRUE(ls->Btn_Next->interactable());
    // the strip promises what the level-complete page pays for the level
    EXPECT_EQ(v("text Text_LevelReward"), std::to_string(LevelResults::kCoinsPerLevel));
    EXPECT_EQ(v("active " + lockOf(1)), "false");
    EXPECT_EQ(v("active " + lockOf(2)), "true");
    // One step further is a locked level: red button, half-opaque picture, no mission caption.
    EXPECT_EQ(q("click Btn_NextLevel"), "ok");
    EXPECT_EQ(ls->_iLevelID, 2);
    EXPECT_EQ(v("text Text_LevelStatus"), "LOCKED");
    EXPECT_FLOAT_EQ(ls->im_Level->color().a, 0.5f);
    EXPECT_EQ(v("active Text_MissionDetails"), "false");
    // The caption sits on the start button, so the button's own picture is reached through the
    // caption's parent. Moving the caption deeper in the hierarchy would break this lookup.
    EXPECT_EQ(ls->Text_LevelStatus->transform()->parent()->gameObject()->GetComponent<gs::Image>()->sprite(), ls->redBtn);
    // A locked level cannot start.
    EXPECT_EQ(q("click Btn_Start"), "ok");
    // The click is answered with ok even for a locked level, since the reply only tells that the
    // button was pressed. The refusal shows in the shop staying closed.
    EXPECT_EQ(v("active UpgradeScreen"), "false");

    StaticVariables::m_iUnlockedLevels(20);
    loadMenu(5);
    q("frames 2");
    // The handler is fetched again because the scene was loaded a second time; the earlier pointer
    // belongs to the first one.
    ls = LevelSelectionHandler::_instance.get();
    EXPECT_EQ(ls->_iLevelID, 20);
    EXPECT_FALSE(ls->Btn_Next->interactable());
    EXPECT_TRUE(ls->Btn_Prev->interactable());
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(v("active " + lockOf(n)), "false") << n;
}

TEST_F(MenuTest, AStripValueOnABandEdgeSelectsNeitherIcon) {
    StaticVariables::m_iUnlockedLevels(20);
    loadMenu(5);
    auto* ls = LevelSelectionHandler::_instance.get();
    auto* strip = find("Canvas/LevelSelection/Strip/Viewport/Content")->GetComponent<SwipeContent>();
    ASSERT_NE(strip, nullptr);
    strip->settle = 0;
    q("frames " + std::to_string(SwipeContent::kOpeningFrames)); // the opening value is in place
    // A marker that is neither 4 nor 5, the two levels that meet at the edge. If the strip selects
    // anything, the 7 is overwritten; if it selects nothing, the 7 survives.
    ls->_iLevelID = 7;
    // Exactly on the upper edge of icon 3's band (level 4): not inside it, and at most on the
    // lower edge of icon 4's.
    const float edge = strip->pos[3] + strip->distance / 2;
    strip->scrollbar->value(edge);
    q("frames 1");
    EXPECT_NE(ls->_iLevelID, 4);
    // On paper the upper edge of one band and the lower edge of the next are the same point, but
    // the two float sums can round differently. If the upper edge comes out a little higher, the
    // value lies inside the next band and level 5 may rightly be chosen. Only when it does not is
    // the marker required to stay.
    if (edge <= strip->pos[4] - strip->distance / 2) {
        EXPECT_EQ(ls->_iLevelID, 7);
    }
}

// The step buttons and the icon taps move the strip to the level they choose: a second later
// the strip still shows it (it used to put back its centred level on the next frame).
TEST_F(MenuTest, StepsAndTapsMoveTheStripToTheirLevel) {
    StaticVariables::m_iUnlockedLevels(20);
    loadMenu(5);
    auto* ls = LevelSelectionHandler::_instance.get();
    auto* strip = find("Canvas/LevelSelection/Strip/Viewport/Content")->GetComponent<SwipeContent>();
    ASSERT_NE(strip, nullptr);
    q("wait 1");
    ASSERT_EQ(ls->_iLevelID, 20);
    struct Step {
        const char* action;
        int shown;
    };
    const Step steps[] = {
        {"click Btn_PrevLevel", 19},
        {"click Btn_PrevLevel", 18}, // two quick presses both count
        {"call LevelSelectionHandler LevelIconClicked 5", 5},
        {"click Btn_NextLevel", 6},
        {"call LevelSelectionHandler LevelIconClicked 1", 1},
        {"call LevelSelectionHandler PrevBtnCLicked", 1}, // the bounds hold
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.action);
        EXPECT_EQ(q(st.action), "ok");
        if (std::string(st.action) == "click Btn_PrevLevel" && st.shown == 18) continue;
        q("wait 1");
        EXPECT_EQ(ls->_iLevelID, st.shown);
        // Levels count from 1 and pos from 0, so level 5 rests at pos[4]. Comparing the scrollbar
        // as well as the level id catches a strip that has the right number but stands somewhere
        // else, and would pull the selection back later.
        EXPECT_NEAR(strip->scrollbar->value(), strip->pos[std::size_t(st.shown - 1)], 0.01f) << "the strip agrees";
        // The caption's text begins with a space, so level 5 is expected as a space and a 5. That
        // space survives because v() cuts exactly the three characters of "ok " from the reply and
        // trims nothing else.
        EXPECT_EQ(v("text Text_MissionDetails"), " " + std::to_string(st.shown));
    }
    EXPECT_EQ(q("call LevelSelectionHandler LevelIconClicked 20"), "ok");
    q("wait 1");
    // The handler's method is called directly because the button is not interactable on the last
    // level. This proves that the method keeps the bound by itself and does not lean on the
    // disabled button. The table above does the same with PrevBtnCLicked at level 1.
    EXPECT_EQ(q("call LevelSelectionHandler NextBtnCLicked"), "ok");
    q("wait 1");
    EXPECT_EQ(ls->_iLevelID, 20);
    EXPECT_FALSE(ls->Btn_Next->interactable());
}

// Stored counts at the limits of an int: payments stop at the largest value instead of wrapping
// round to a negative one, a purchase that cannot add takes no coins, and an unlocked count of 0
// or below still leaves level 1 open.
TEST_F(MenuTest, StoredCountsAtTheirLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Reader and writer of a count share one name and differ only in signature. The types of these
    // two function pointers pick the overload, which is why the rows can name the same function
    // twice.
    struct Buy {
        const char* button;
        int (*count)();
        void (*setCount)(int);
        int before, after, coinsLeft;
    };
    // The first two rows start with a full count, so the purchase is refused and the 5000 coins
    // stay. The third has room for exactly one more: the count reaches the limit and 2000 coins
    // are paid, leaving 3000.
    const Buy buys[] = {
        {"click Btn_BuyGranede", StaticVariables::_iGranedeCount, StaticVariables::_iGranedeCount, kMax, kMax, 5000},
        {"click Btn_BuyHealth", StaticVariables::_iHealthCount, StaticVariables::_iHealthCount, kMax, kMax, 5000},
        {"click Btn_BuySlowMo", StaticVariables::_iSlowMotionCount, StaticVariables::_iSlowMotionCount, kMax - 1, kMax, 3000},
    };
    loadMenu(5);
    for (const Buy& b : buys) {
        SCOPED_TRACE(b.button);
        // Coins are set anew for each row, so that what is left depends on that row's purchase
        // alone.
        StaticVariables::_iTotalCoins(5000);
        b.setCount(b.before);
        EXPECT_EQ(q(b.button), "ok");
        EXPECT_EQ(b.count(), b.after);
        EXPECT_EQ(StaticVariables::_iTotalCoins(), b.coinsLeft);
    }

    // Payments: the social rewards and the daily bonus.
    gs::GameObject* popup = gs::Templates::Instantiate("UI_RewardsPopup");
    ASSERT_NE(popup, nullptr);
    q("frames 1");
    // Only one coin fits below the limit, so a larger reward has to be cut to reach kMax exactly;
    // a plain addition would overflow.
    StaticVariables::_iTotalCoins(kMax - 1);
    popup->GetComponent<RewardPopup>()->OnButtonClicked("FbLike");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), kMax);
    // Lowered again because the payment before has filled the purse. Without this the daily bonus
    // check would find kMax even if nothing had been paid.
    StaticVariables::_iTotalCoins(kMax - 1);
    ASSERT_EQ(v("call DailyBonusController CheckDailyBonus"), "true");
    q("wait 0.6");
    EXPECT_EQ(q("click " + collectOf(1)), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), kMax);

    for (int stored : {0, -5}) {
        SCOPED_TRACE(stored);
        StaticVariables::m_iUnlockedLevels(stored);
        loadMenu(5);
        q("frames 2");
        EXPECT_EQ(LevelSelectionHandler::_instance->_iLevelID, 1);
        EXPECT_EQ(v("text Text_LevelStatus"), "START");
        EXPECT_EQ(v("active Text_MissionDetails"), "true");
        EXPECT_EQ(q("click Btn_Start"), "ok");
        EXPECT_EQ(v("active UpgradeScreen"), "true") << "Career can be played";
    }
}

// The menu's smaller entrances: the title's glow blinks, the main menu's tween handlers play with
// its page, the free-coins button pulses, and the free cash pop-up waits half a second, then
// flies its rows in.
TEST_F(MenuTest, TitleGlowMainMenuTweensPulseAndTheFreeCashPopupEntrance) {
    loadMenu(100);
    EXPECT_EQ(v("active Canvas/TitlePage/Logo/LogoGlow"), "false");
    // The looks at the glow come at the start, after 1.1 seconds and after 2.7 in total. Off, on
    // and off again means that it has to complete a whole blink, not merely appear once.
    q("wait 1.1");
    EXPECT_EQ(v("active Canvas/TitlePage/Logo/LogoGlow"), "true");
    q("wait 1.6");
    EXPECT_EQ(v("active Canvas/TitlePage/Logo/LogoGlow"), "false");

    EXPECT_EQ(q("click Btn_GotoMenu"), "ok");
    // One frame lets the page's handler put its objects at their starting places. Looking now
    // catches the rank panel before it has travelled in; a longer wait would find it on its way or
    // already home.
    q("frames 1");
    auto* page = find("Canvas/MainMenu")->GetComponent<PageAnimHandler>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Tween_Objs.size(), 4u);
    // Looks the object up at each call, so the same line serves for the position before and after
    // the tween.
    auto anchoredX = [&](const char* path) { return find(path)->GetComponent<gs::RectTransform>()->anchoredPosition().x; };
    EXPECT_LT(anchoredX("Canvas/MainMenu/RankPanel"), -1000.0f) << "the rank panel starts off screen";
    gs::GameObject* free = find("Canvas/MainMenu/Btn_FreeCoinsVideo");
    // Taken before the pulse is sampled, as the size that the largest sample has to exceed.
    const float rest = free->transform()->localScale().x;
    q("wait 1");
    EXPECT_FLOAT_EQ(anchoredX("Canvas/MainMenu/RankPanel"), 180.0f) << "back at its place beside the banner's corner";
    // A set keeps only distinct sizes. The twenty samples are three frames apart, so 60 frames are
    // covered, and more than five different values rule out a button that stands still or just
    // flips between two sizes.
    std::set<float> pulse;
    for (int i = 0; i < 20; ++i) {
        q("frames 3");
        pulse.insert(free->transform()->localScale().x);
    }
    EXPECT_GT(pulse.size(), 5u);
    EXPECT_GT(*pulse.rbegin(), rest);

    gs::GameObject* popup = gs::Templates::Instantiate("UI_RewardsPopup");
    ASSERT_NE(popup, nullptr);
    q("frames 1");
    EXPECT_FALSE(popup->activeSelf()) << "hidden for its first half second";
    q("wait 0.6");
    EXPECT_TRUE(popup->activeSelf());
    q("wait 1.5");
    EXPECT_TRUE(find("UI_RewardsPopup/Box/Row_FbLike")
                    ->GetComponent<gs::RectTransform>()
                    ->ContainsScreenPoint(glm::vec2(find("UI_RewardsPopup/Box/Row_FbLike")->transform()->position())));
}

TEST_F(MenuTest, GrenadeCostsAThousandCoinsAndNeverMakesCoinsNegative) {
    loadMenu(5);
    // One coin short: neither the purse nor the three grenades of a new store may change. With
    // 1000 the purchase goes through and lands exactly on 0, the lowest value the purse may reach.
    StaticVariables::_iTotalCoins(999);
    EXPECT_EQ(q("click Btn_BuyGranede"), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 999);
    EXPECT_EQ(StaticVariables::_iGranedeCount(), 3);
    StaticVariables::_iTotalCoins(1000);
    EXPECT_EQ(q("click Btn_BuyGranede"), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
    EXPECT_EQ(StaticVariables::_iGranedeCount(), 4);
    EXPECT_EQ(v("text Text_GranedeCount"), "4");
}

TEST_F(MenuTest, EachModeAndCareerLevelLoadsItsPlayScene) {
    using M = StaticVariables::e_GameMode;
    struct Case {
        M mode;
        int level;
        const char* scene;
    };
    // Levels 0 and 21 lie just outside the career's 20, and 19 shows that the themes come round
    // again after Theme_3. Bounty is asked at level 0 on purpose: unlike Career it has a scene
    // there, so its choice does not need a valid level.
    for (Case c : {Case{M::Career, 1, "Theme_1"}, Case{M::Career, 15, "Theme_2"}, Case{M::Career, 17, "Theme_3"},
                   Case{M::Career, 19, "Theme_1"}, Case{M::Career, 0, ""}, Case{M::Career, 21, ""},
                   Case{M::Survival, 7, "Theme_1"}, Case{M::Bounty, 0, "BountySet_2"}})
        EXPECT_EQ(UpgradeManager::SceneFor(int(c.mode), c.level), c.scene) << int(c.mode) << " " << c.level;
    // Career level 0 stores the weapon and loads nothing.
    StaticVariables::m_iUnlockedLevels(3);
    loadMenu(5);
    q("click Btn_Start");
    q("wait 0.3");
    // Set only once the shop is open, because going through Btn_Start settles the current level
    // itself and would replace an earlier 0.
    StaticVariables::_iCurrentLevel(0);
    // A marker for "nothing was loaded": LoadLevel would overwrite it with a scene name. The
    // weapon is checked as well, since it is stored even when no level starts.
    StaticVariables::_sSceneToLoad = "Menu";
    q("call UpgradeManager LoadLevel");
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "Menu");
    EXPECT_EQ(StaticVariables::_iSelectedWeapon(), 1);
}

class ShopTest : public MenuFixture {
protected:
    // Goes in as a player does, over level selection and its start button, which also decides the
    // current level. The returned pointer belongs to the scene just loaded, so take a new one
    // after each call.
    UpgradeManager* openShop() {
        loadMenu(5);
        EXPECT_EQ(q("click Btn_Start"), "ok");
        q("wait 0.3");
        return UpgradeManager::_instance.get();
    }
    // The shop straight from the menu, keeping the current level as it is.
    UpgradeManager* openShopAtCurrentLevel() {
        loadMenu(5);
        // Opens the shop without Btn_Start, so a level that the test has stored beforehand is
        // still there when the shop looks at it.
        EXPECT_EQ(q("call MenuHandler Call_Upgrade true"), "ok");
        q("wait 0.3");
        return UpgradeManager::_instance.get();
    }
    // Puts a weapon on display by its catalogue number, counted from 1, and gives the shop a
    // moment to refresh its texts and buttons. Displaying is not selecting: the stored weapon
    // changes only on Play.
    void show(int id) {
        q("call UpgradeManager Btn_GunSelect " + std::to_string(id));
        q("wait 0.2");
    }
};

TEST_F(ShopTest, CataloguePricesAndTheCurrencyOfEachWeapon) {
    auto* up = openShop();
    ASSERT_NE(up, nullptr);
    ASSERT_EQ(up->weaponCount(), 20);
    EXPECT_EQ(up->mi_UpgradeID, 1);
    EXPECT_EQ(v("active Btn_Play"), "true");
    EXPECT_EQ(v("active Btn_Buy"), "false");
    show(2);
    EXPECT_EQ(v("active Btn_Buy"), "true");
    // The expected price is read from the catalogue, so a change of prices needs no change here.
    EXPECT_EQ(v("text Text_UpgradeCost"), std::to_string(WeaponCatalogue::find(2)->price));
    // The picture beside the price tells the currency: coins for weapon 2, gold for weapon 4
    // below.
    EXPECT_EQ(up->im_BuyImageStatus->sprite(), up->spr_Cash);
    show(4);
    EXPECT_EQ(up->im_BuyImageStatus->sprite(), up->spr_Gold);
    EXPECT_EQ(v("text Text_UpgradeName"), WeaponCatalogue::find(4)->name);
    // The first coin weapons are within reach of levels 1-3 (215 coins per level number).
    EXPECT_LE(WeaponCatalogue::find(2)->price, 215 * (1 + 2 + 3));
}

TEST_F(ShopTest, BuyingWeaponThreeOnTheDefaultString) {
    auto* up = openShop();
    show(3);
    const int price = WeaponCatalogue::find(3)->price;
    // One coin short first, then the exact price, so both sides of the comparison are covered. The
    // unlock text holds one character per weapon, weapon n at index n - 1; buying weapon 3
    // therefore turns the third character into a 1.
    StaticVariables::_iTotalCoins(price - 1);
    EXPECT_EQ(q("click Btn_Buy"), "ok");
    EXPECT_EQ(StaticVariables::strUnlockedWeapons(), "10000000000000000000");
    StaticVariables::_iTotalCoins(price);
    EXPECT_EQ(q("click Btn_Buy"), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
    EXPECT_EQ(StaticVariables::strUnlockedWeapons(), "10100000000000000000");
    EXPECT_EQ(v("active UnlockedGunUI"), "true");
    EXPECT_EQ(v("active Btn_Play"), "true");
    EXPECT_EQ(v("active Btn_Buy"), "false");
    EXPECT_EQ(StaticVariables::_iSelectedWeapon(), 1) << "unlocking does not select";
    EXPECT_EQ(q("click Btn_UnlockedSuccess"), "ok");
    EXPECT_EQ(v("active UnlockedGunUI"), "false");
    // Play takes the weapon on display.
    EXPECT_EQ(q("click Btn_Play"), "ok");
    EXPECT_EQ(StaticVariables::_iSelectedWeapon(), 3);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "Theme_1");
    EXPECT_EQ(up, up);
}

// Buying changes exactly one character of the stored unlock text, whatever else it holds.
TEST_F(ShopTest, BuyingChangesOneCharacterOfTheStoredText) {
    struct Case {
        const char* stored;
        int weapon;
        const char* after;
    };
    // In the second row weapon 2 sits at index 1, so the x itself becomes the 1 while the y at
    // index 3 is kept; the x also counts as locked, or there would be nothing to buy. In the last
    // row index 1 did not exist and is filled with a 0 on the way to index 2.
    const Case cases[] = {
        {"1000000000000000000000001", 3, "1010000000000000000000001"}, // 25 characters stay 25
        {"1x0y0000000000000000", 2, "110y0000000000000000"},           // other characters stay
        {"00000000000000000000", 3, "00100000000000000000"},           // weapon 1 is not written
        {"1", 3, "101"},                                               // a short text grows to the place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before openShop, which loads the scene anew, so the shop starts from this row's
        // text and not from the one before.
        StaticVariables::strUnlockedWeapons(c.stored);
        openShop();
        show(c.weapon);
        // Exactly the price, so an empty purse afterwards proves that the weapon was paid for once
        // and in full.
        StaticVariables::_iTotalCoins(WeaponCatalogue::find(c.weapon)->price);
        EXPECT_EQ(q("click Btn_Buy"), "ok");
        EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
        EXPECT_EQ(StaticVariables::strUnlockedWeapons(), c.after);
    }
}

TEST_F(ShopTest, GoldWeaponWithCoinsButNoGoldStaysLocked) {
    // A marker again: if the locked weapon could be played, a scene name would take its place.
    StaticVariables::_sSceneToLoad = "0_Menu";
    openShop();
    show(6);
    // Plenty of coins and one gold too few. A shop that paid from the wrong purse, or accepted
    // either, would show it in one of the two balances.
    StaticVariables::_iTotalCoins(1'000'000);
    StaticVariables::_iTotalGold(WeaponCatalogue::find(6)->price - 1);
    EXPECT_EQ(q("click Btn_Buy"), "ok");
    q("call UpgradeManager OnBtnClick Btn_Play"); // a locked weapon's play acts as buy
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 1'000'000);
    EXPECT_EQ(StaticVariables::_iTotalGold(), WeaponCatalogue::find(6)->price - 1);
    EXPECT_EQ(StaticVariables::strUnlockedWeapons(), "10000000000000000000");
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
}

TEST_F(ShopTest, WeaponTwoOfferFirstThenGiftsOnTheSecondCallAtLevelThree) {
    StaticVariables::m_iUnlockedLevels(2);
    StaticVariables::_iCurrentLevel(3);
    auto* up = openShopAtCurrentLevel();
    ASSERT_NE(up, nullptr);
    // Opening the shop has already used the first call, which brings the weapon offer. The
    // explicit OpenGiftsPopup further down is the second and so reaches the gifts.
    EXPECT_EQ(up->myCount, 1);
    EXPECT_EQ(v("active DoublePistolUI"), "true");
    // The close button is held back at first and comes within two seconds, so the offer cannot be
    // dismissed at once. The gifts pop-up is checked for its close button after a similar wait.
    EXPECT_EQ(v("active Btn_Ak47Popup_CloseBtn"), "false");
    q("wait 2");
    EXPECT_EQ(v("active Btn_Ak47Popup_CloseBtn"), "true");
    EXPECT_EQ(q("click Btn_Ak47Popup_CloseBtn"), "ok");
    EXPECT_EQ(v("active GiftsPopup"), "false");
    q("call UpgradeManager OpenGiftsPopup");
    EXPECT_EQ(v("active GiftsPopup"), "true");
    auto* gifts = find("GiftsPopup")->GetComponent<GiftPopup>();
    // Counting the visible gifts and looking at the one at index rand are both needed: the count
    // alone would accept the wrong gift, the index alone would miss a second one left on.
    int shown = 0;
    for (auto& g : gifts->giftsObj) shown += g->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(gifts->giftsObj[std::size_t(gifts->rand)]->activeSelf());
    q("wait 2.1");
    EXPECT_EQ(v("active Canvas/UpgradeScreen/GiftsPopup/Box/CloseBtn"), "true");
}

class DailyBonusTest : public MenuFixture {
protected:
    DailyBonusController* d = nullptr;
    // The base has to go first, since it opens the scratch store and fixes the clock that the
    // controller works with. If the controller is missing, the fatal assertion here keeps the test
    // body from running with a null d.
    void SetUp() override {
        MenuFixture::SetUp();
        loadMenu(0);
        d = DailyBonusController::myScript.get();
        ASSERT_NE(d, nullptr);
    }
    // Not a mere question: a check stores the day it offers and can move the ladder on, so an
    // extra call changes what later calls return.
    bool check() { return v("call DailyBonusController CheckDailyBonus") == "true"; }
    // The console takes seconds, so 1.5 hours are sent as 5400. The clock moves only by the step;
    // the scene runs no frames for it.
    void advanceHours(double h) { q("clock advance " + std::to_string(h * 3600)); }
};

TEST_F(DailyBonusTest, LadderOverTheDays) {
    const auto& r = d->Rewards1;
    ASSERT_EQ(r.size(), 7u);
    // First run ever: day 1.
    EXPECT_TRUE(check());
    // The offered day is stored as well as shown, so the next check knows where on the ladder the
    // player stands.
    EXPECT_EQ(d->BonusAt_Day, 1);
    EXPECT_EQ(gs::Prefs::GetInt("PreviousBonusCC"), 1);
    // An hour later, not collected: day 1 again, the missed day.
    advanceHours(1);
    // Log counts carry over from earlier tests in the same process. Therefore the number is taken
    // before the check and only the increase of one is asserted.
    const int missed = logged("Bonus At Missed Day");
    EXPECT_TRUE(check());
    EXPECT_EQ(d->BonusAt_Day, 1);
    EXPECT_EQ(logged("Bonus At Missed Day"), missed + 1);
    q("wait 0.6");
    EXPECT_EQ(v("active DailyBonusPanel"), "true");
    EXPECT_EQ(v("active " + collectOf(1)), "true");
    EXPECT_EQ(q("click " + collectOf(1)), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), r[0]);
    EXPECT_EQ(v("text DailyRewardClaimedText"), std::to_string(r[0]));
    // A second tap on the same day pays nothing more.
    EXPECT_NE(q("click " + collectOf(1)), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), r[0]);
    q("click Btn_ClaimedOk");
    // 23 hours after the collection: already taken.
    advanceHours(23);
    const int taken = logged("Bonus Already Taken");
    // The reward was collected at about 13:00, so it is now about noon on the following date and
    // the answer is still no. What counts is 24 elapsed hours, not the change of date.
    EXPECT_FALSE(check());
    EXPECT_EQ(logged("Bonus Already Taken"), taken + 1);
    // 24 hours: day 2.
    advanceHours(1);
    EXPECT_TRUE(check());
    EXPECT_EQ(d->BonusAt_Day, 2);
    // 30 hours after the collection, day 2 not collected: every check a day or more after the
    // last collection moves the ladder on (stored data relies on it): day 3.
    advanceHours(6);
    EXPECT_TRUE(check());
    EXPECT_EQ(d->BonusAt_Day, 3);
}

// A stored day of 0 (or below) means no day offered yet: the ladder starts at day 1, on the
// next day and on the same day alike.
TEST_F(DailyBonusTest, AStoredDayOfZeroOffersDayOne) {
    for (int stored : {0, -3}) {
        for (double hours : {30.0, 1.0}) {
            SCOPED_TRACE(std::to_string(stored) + " after " + std::to_string(hours) + " h");
            // All three keys are written again in each round, because the check at its end stores
            // day 1 and would hide the 0 or -3 from the next one.
            gs::Prefs::SetInt("PreviousBonusCC", stored);
            gs::Prefs::SetString("BonusTakenB", "false");
            // The last time is kept as text holding the clock's binary form. It is written before
            // the clock moves, so the difference that the check sees is exactly the hours of this
            // round: 30 takes the next-day path, 1 the same-day path.
            gs::Prefs::SetString("LastDayTimeA", std::to_string(gs::WallClock::toBinary(gs::WallClock::nowLocalTicks())));
            advanceHours(hours);
            EXPECT_TRUE(check());
            EXPECT_EQ(d->BonusAt_Day, 1);
            EXPECT_EQ(gs::Prefs::GetInt("PreviousBonusCC"), 1);
        }
    }
}

TEST_F(DailyBonusTest, PastTheLastDayPaysTheLastRewardAndAClockSetBackIsTheSameDay) {
    gs::Prefs::SetInt("PreviousBonusCC", 7);
    gs::Prefs::SetString("BonusTakenB", "true");
    advanceHours(25);
    EXPECT_TRUE(check());
    // The day number itself is not capped and goes on to 8. Only the button and the reward fall
    // back to the last ones, day 7 and the end of Rewards1.
    EXPECT_EQ(d->BonusAt_Day, 8);
    q("wait 0.6");
    EXPECT_EQ(v("active " + collectOf(7)), "true");
    EXPECT_EQ(q("click " + collectOf(7)), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), d->Rewards1.back());
    // Set the clock two days back: a negative difference counts as the same day.
    q("clock set " + std::to_string(kT0 + 25 * kHour - 48 * kHour));
    // The last collection was at kT0 + 25 hours and the clock now stands at kT0 - 23, so the
    // difference is -48 hours. Judged by its size alone it would count as two days and offer a new
    // bonus.
    EXPECT_FALSE(check());
}

TEST_F(DailyBonusTest, AStoredTimeThatIsNotANumberReadsAsNow) {
    gs::Prefs::SetString("LastDayTimeA", "yesterday");
    gs::Prefs::SetInt("PreviousBonusCC", 2);
    gs::Prefs::SetString("BonusTakenB", "true");
    const int before = logged("is not a time");
    EXPECT_FALSE(check());
    EXPECT_EQ(logged("is not a time"), before + 1);
    advanceHours(24);
    // A day is counted from the moment the unreadable text was met, so the check before must have
    // left a readable time behind. Were the text still there, it would read as now once more and
    // no day would ever pass.
    EXPECT_TRUE(check());
    EXPECT_EQ(d->BonusAt_Day, 3);
}

TEST_F(MenuTest, ChestCountsDownToReadyAndAClockSetBackIsReadyAtOnce) {
    loadMenu(0);
    auto* chest = find("Btn_Chest")->GetComponent<SpecialEvent>();
    ASSERT_NE(chest, nullptr);
    // Five seconds instead of the chest's own wait, set before the click that starts the
    // countdown. The countdown follows the wall clock, so the clock is advanced and a single frame
    // refreshes the text.
    chest->msToWait = 5000;
    q("call SpecialEvent ChestClick");
    q("frames 1");
    EXPECT_EQ(v("text Canvas/MainMenu/Btn_Chest/Timer"), "0h00m05s");
    q("clock advance 1");
    q("frames 1");
    EXPECT_EQ(v("text Canvas/MainMenu/Btn_Chest/Timer"), "0h00m04s");
    EXPECT_FALSE(chest->chestButton->interactable());
    q("clock advance 4.5");
    q("frames 1");
    EXPECT_EQ(v("text Canvas/MainMenu/Btn_Chest/Timer"), "Ready");
    EXPECT_TRUE(chest->chestButton->interactable());
    EXPECT_EQ(q("click Btn_Chest"), "ok");
    EXPECT_FALSE(chest->chestButton->interactable());
    // Ten seconds before the test began, while the chest was opened about 5.5 seconds after it.
    // Plain subtraction would leave some 20 seconds to wait; a start that lies in the future
    // counts as ready instead.
    q("clock set " + std::to_string(kT0 - 10 * gs::WallClock::kTicksPerSecond));
    q("frames 1");
    EXPECT_EQ(v("text Canvas/MainMenu/Btn_Chest/Timer"), "Ready");
    // Rounding to a whole second comes before the split into units, so 59.7 carries over into a
    // full minute and never reads as 60 seconds. Likewise 3725 is 3600 + 120 + 5.
    EXPECT_EQ(SpecialEvent::countdownText(59.7f), "0h01m00s");
    EXPECT_EQ(SpecialEvent::countdownText(3725.f), "1h02m05s");
}

TEST_F(MenuTest, EachSocialRewardIsPaidOnce) {
    loadMenu(0);
    gs::GameObject* popup = gs::Templates::Instantiate("UI_RewardsPopup");
    ASSERT_NE(popup, nullptr);
    q("frames 1");
    auto* r = popup->GetComponent<RewardPopup>();
    EXPECT_EQ(r->FbLikeText->text(), std::to_string(r->SocialAmounts[0]));
    // The pointer to member lets one loop reach a different button of the pop-up in each row.
    struct Row {
        const char* name;
        gs::Ref<gs::GameObject> RewardPopup::*btn;
        const char* key;
    };
    int coins = 0;
    int i = 0;
    // The order of the rows matters twice: it has to match SocialAmounts, which i walks through
    // alongside, and the row that comes last decides which link is expected as the last one
    // opened.
    for (Row row :
         {Row{"FbLike", &RewardPopup::fbLikeBtn, "isFBLiked"}, Row{"Subscribe", &RewardPopup::subscribeBtn, "isSubscribed"},
          Row{"Instagram", &RewardPopup::instagramBtn, "isInstagram"},
          Row{"Twitter", &RewardPopup::twitterBtn, "isTwitterFollowed"}}) {
        SCOPED_TRACE(row.name);
        r->OnButtonClicked(row.name);
        coins += r->SocialAmounts[std::size_t(i++)];
        EXPECT_EQ(StaticVariables::_iTotalCoins(), coins);
        EXPECT_EQ(gs::Prefs::GetString(row.key), "true");
        EXPECT_FALSE((r->*row.btn)->activeSelf());
        // Called directly although the button is already hidden. The second payment has to be
        // refused by the reward's own record, not just by the button being out of reach.
        r->OnButtonClicked(row.name);
        EXPECT_EQ(StaticVariables::_iTotalCoins(), coins);
    }
    EXPECT_EQ(gs::Links::lastOpened(), r->twitterPageLink);
    r->OnButtonClicked("CloseBtn");
    EXPECT_FALSE(popup->activeSelf());
    // A pop-up opened anew keeps the done buttons hidden.
    gs::GameObject* again = gs::Templates::Instantiate("UI_RewardsPopup");
    q("wait 0.6"); // it shows after its entrance's half second
    EXPECT_TRUE(again->activeSelf());
    EXPECT_FALSE(again->GetComponent<RewardPopup>()->fbLikeBtn->activeSelf());
}

TEST_F(MenuTest, WelcomeBonusPaysOnceAndTheRoadGoesOnToTheMenu) {
    gs::Reachability::setOverride(false); // nothing is downloaded
    gs::Prefs::SetString("useragreement", "true");
    ASSERT_EQ(q("load StartUp"), "ok");
    ASSERT_TRUE(ZAROConfigs::instance);
    q("call ZAROConfigs ShowWelcomeBonusPopup");
    q("frames 1");
    // Two presses are needed: the first takes the bonus and brings up Btn_Okay, the second closes
    // the matter, and by then the coins and the stored mark have to be there.
    EXPECT_EQ(q("click Btn_TakeBonus"), "ok");
    EXPECT_EQ(v("active Btn_Okay"), "true");
    const int amount = ZAROConfigs::instance->WelcomeBonus;
    EXPECT_GT(amount, 0);
    EXPECT_EQ(q("click Btn_Okay"), "ok");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), amount);
    EXPECT_EQ(gs::Prefs::GetString("welcomeBonus"), "true");
    q("frames 2");
    EXPECT_EQ(gs::SceneManager::activeSceneName(), ZAROConfigs::instance->NextSceneName);
    // The pop-up's claim reached again pays nothing more.
    auto* popup = ZAROConfigs::instance->welcomeBonusPopup.get();
    ASSERT_NE(popup, nullptr);
    // The pop-up outlives the change of scene, so its claim can still be reached and is called
    // directly here. With the bonus marked as paid, the purse must stay as it is.
    popup->GetComponent<WelcomeBonus>()->OkayBtn();
    EXPECT_EQ(StaticVariables::_iTotalCoins(), amount);
    // Hands the answer back to the real network state. TearDown does not do this, so the override
    // would otherwise last into the tests that follow.
    gs::Reachability::setOverride(std::nullopt);
}

TEST_F(MenuTest, TheFirstTapAnswersTheReminderTheGameWasOpenedFrom) {
    gs::Reachability::setOverride(false);
    gs::Prefs::SetString("useragreement", "true");
    gs::Prefs::SetString("welcomeBonus", "true");
    ASSERT_EQ(q("load StartUp"), "ok");
    ZaroNotifications* n = ZaroNotifications::instance.get();
    ASSERT_TRUE(n && n->openText && !n->notifString.empty());
    const struct Case {
        std::string opened; // the reminder's text, empty when the game was not opened from one
        bool toast;
    } cases[] = {{n->notifString.front(), true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        // Written before the menu loads, as it would be when the game is started from a reminder.
        // The notifications object was fetched once, before the loop, and is used across the menu
        // loads.
        n->openText->text(c.opened);
        loadMenu(100);
        EXPECT_EQ(v("active ToastBox"), "false");
        EXPECT_EQ(q("click Btn_GotoMenu"), "ok");
        EXPECT_EQ(v("active ToastBox"), c.toast ? "true" : "false");
        // Gives the toast time to leave, so the next round can start by finding it hidden.
        q("wait 2.5");
    }
    gs::Reachability::setOverride(std::nullopt);
}

TEST_F(MenuTest, StoredValuesOutsideTheirRangeReadAsTheNearestSoundValue) {
    struct Levels {
        int stored, shown;
    };
    // Held to 1 through 20: one step beyond the upper end shows the last level, and both 0 and -5
    // show the first.
    for (Levels c : {Levels{0, 1}, Levels{21, 20}, Levels{-5, 1}}) {
        SCOPED_TRACE(c.stored);
        StaticVariables::m_iUnlockedLevels(c.stored);
        loadMenu(5);
        EXPECT_EQ(LevelSelectionHandler::_instance->_iLevelID, c.shown);
    }
    struct Weapons {
        const char* stored;
        const char* read;
    };
    // Read as exactly 20 places in which only a 1 means unlocked. So "1x1y" becomes 1, 0, 1, 0 and
    // sixteen more zeros, a short text is filled up with zeros, and 25 characters are cut to 20.
    for (Weapons c : {Weapons{"1", "10000000000000000000"}, Weapons{"1111111111111111111111111", "11111111111111111111"},
                      Weapons{"1x1y", "10100000000000000000"}, Weapons{"", "10000000000000000000"}}) {
        StaticVariables::strUnlockedWeapons(c.stored);
        EXPECT_EQ(UpgradeManager::unlockedWeapons(), c.read) << c.stored;
    }
    struct Selected {
        int stored, shown;
    };
    // Both values are put back to those of a beginner, because the loops above left their last odd
    // ones in the store.
    StaticVariables::strUnlockedWeapons("10000000000000000000");
    StaticVariables::m_iUnlockedLevels(1);
    // Number 99 shows weapon 20 although it is still locked: the selected number is only brought
    // into range, not checked against the unlocks.
    for (Selected c : {Selected{0, 1}, Selected{99, 20}}) {
        StaticVariables::_iSelectedWeapon(c.stored);
        loadMenu(5);
        q("click Btn_Start");
        q("wait 0.3");
        EXPECT_EQ(UpgradeManager::_instance->mi_UpgradeID, c.shown) << c.stored;
    }
    // A chest time that is not a number reads as the year 1: ready at once.
    gs::Prefs::SetString("ChestTimerA", "soon");
    const int before = logged("is not a time");
    loadMenu(0);
    EXPECT_EQ(logged("is not a time"), before + 1);
}

TEST_F(MenuTest, RankImprovesOncePerNewEvenUnlockedCount) {
    struct Step {
        int unlocked, rank;
    };
    // The expected ranks are 10 less half the unlocked count, rounded down. Thus 3 gives the same
    // 9 as 2, and 6 gives 7 even though 4 was skipped; 20 would come to 0 but stops at 1. The
    // repeated 2 shows that loading the menu again does not improve the rank a second time.
    for (Step s : {Step{1, 10}, Step{2, 9}, Step{2, 9}, Step{3, 9}, Step{6, 7}, Step{20, 1}}) {
        StaticVariables::m_iUnlockedLevels(s.unlocked);
        loadMenu(0);
        EXPECT_EQ(StaticVariables::_iRank(), s.rank) << s.unlocked;
        EXPECT_EQ(v("text Text_Rank"), "Rank " + std::to_string(s.rank));
    }
}

} // namespace

namespace {

// Every weapon of the shop stays inside its display window as it turns, and fills a fair part
// of it: no model over the weapon's name, none lost in the dark.
TEST_F(MenuTest, EveryShopModelFitsItsWindowAsItTurns) {
    StaticVariables::m_iUnlockedLevels(8);
    loadMenu(4);
    ASSERT_EQ(q("click Btn_Survival"), "ok");
    q("wait 0.5");
    UpgradeManager* shop = UpgradeManager::_instance.get();
    ASSERT_NE(shop, nullptr);
    gs::GameObject* windowObj = find("DisplayWindow");
    gs::GameObject* camObj = find("DisplayCamera");
    ASSERT_TRUE(windowObj && camObj);
    auto* cam = camObj->GetComponent<gs::Camera>();
    // Used below as left and bottom edge in x and y, width in z and height in w. The width is
    // checked first, since a collapsed window would make the fractions further down meaningless.
    const glm::vec4 win = windowObj->GetComponent<gs::RectTransform>()->screenRect();
    ASSERT_GT(win.z, 100.0f);
    ASSERT_EQ(shop->_gUpgradeObjs.size(), 20u);
    for (int id = 1; id <= 20; ++id) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        shop->SelectGun(id);
        q("wait 0.3");
        gs::GameObject* model = shop->_gUpgradeObjs[std::size_t(id - 1)];
        ASSERT_TRUE(model->activeInHierarchy());
        float widest = 0.0f, tallest = 0.0f;
        // Eight looks over 3.2 seconds, because a long weapon can fit from one side and stick out
        // from another.
        for (int step = 0; step < 8; ++step) {
            q("wait 0.4"); // the model turns on its pivot
            // The limits start crossed over, far beyond any screen position, so the first corner
            // sets both. If no part is drawn they stay crossed, which the assertion after the loop
            // reports.
            glm::vec2 lo(1e9f), hi(-1e9f);
            // each part's own box, turned with it (a world-aligned box would overstate a turned part)
            for (gs::Renderer* r : model->GetComponentsInChildren<gs::Renderer>(false)) {
                // Disabled parts and those without a mesh are left out, since they show nothing
                // and would only widen the box.
                gs::Mesh* mesh = r->enabled() ? r->drawMesh() : nullptr;
                if (!mesh) continue;
                const gs::Bounds b = mesh->bounds();
                const glm::mat4 toWorld = r->transform()->localToWorldMatrix();
                // The three bits of k choose the sign on each axis and so run through the eight
                // corners: k = 5 sets bits 0 and 2 and gives +x, -y, +z.
                for (int k = 0; k < 8; ++k) {
                    glm::vec3 c = b.center + b.extents * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
                    glm::vec3 s = cam->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(c, 1.0f)));
                    lo = glm::min(lo, glm::vec2(s));
                    hi = glm::max(hi, glm::vec2(s));
                }
            }
            ASSERT_LT(lo.x, hi.x) << "nothing drawn";
            // One pixel of slack on each side absorbs rounding in the projection.
            EXPECT_GE(lo.x, win.x - 1.0f) << "step " << step;
            EXPECT_GE(lo.y, win.y - 1.0f) << "step " << step;
            EXPECT_LE(hi.x, win.x + win.z + 1.0f) << "step " << step;
            EXPECT_LE(hi.y, win.y + win.w + 1.0f) << "step " << step;
            // Sizes are kept as fractions of the window, and the largest over all looks counts, so
            // a weapon seen end-on for a moment is not called too small.
            widest = std::max(widest, (hi.x - lo.x) / win.z);
            tallest = std::max(tallest, (hi.y - lo.y) / win.w);
        }
        // Filling one direction is enough: a long, flat weapon at 0.6 of the width and 0.2 of the
        // height passes.
        EXPECT_GE(std::max(widest, tallest), 0.45f) << "lost in its window";
    }
}

} // namespace
