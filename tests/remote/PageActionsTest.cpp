// What each screen's announcement does with the switches: requests, schedules and shows, the
// menu ad once per run, the rate and share levels, the toast box and the back key.

#include "RemoteFixture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/services/Reachability.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Text.h"

namespace gs::test {
namespace {

using P = ZAROConfigs::Pagetype;
using Names = std::vector<std::string>;

// Records what the ad controller was asked to do during a test, by catching its log lines through
// a sink that captures this object. The sink number has to be kept, as TearDown needs it to remove
// the sink again.
class PageActionsTest : public RemoteTest {
protected:
    void SetUp() override {
        RemoteTest::SetUp();
        // The ad controller's part of the page actions, as the log tells it.
        sink = Log::addSink([this](LogLevel, std::string_view, std::string_view text) {
            // The prefix is 13 characters long, so "page action: show banner" is kept as "show
            // banner"; lines that do not begin with the prefix are ignored.
            if (text.rfind("page action: ", 0) == 0) actions.emplace_back(text.substr(13));
        });
    }
    void TearDown() override {
        // Removed before the base class resets the world, so nothing logged during the reset
        // reaches actions. Tests call TearDown and SetUp in loops; a sink left behind would record
        // each action twice from the second round on.
        Log::removeSink(sink);
        actions.clear();
        RemoteTest::TearDown();
    }
    Names adActions() const { return actions; }
    Names actions;
    int sink = 0;
    // Builds the controller with the switches set by hand instead of read from a document. The
    // list takes one number per page type, and 1 turns that page's ads on.
    ZAROConfigs* switchedOn(int showAds, std::vector<float> pages = {1, 1, 1, 1, 1, 1}) {
        ZAROConfigs* c = makeController();
        c->enabled(false); // no start-up: only the page actions
        c->showAds = showAds;
        c->showMenuAd = 1;
        c->adsInPageType = std::move(pages);
        return c;
    }
};

// One row of the table: a page, the ad switch, and what RunActions must cause. Both lists are
// compared in order, so an extra entry fails as surely as a missing one.
struct PageCase {
    P page;
    int showAds;
    Names requested; // asked of the ad controller at once, in order
    Names scheduled; // own methods due later
};

TEST_F(PageActionsTest, EveryPageTypeDoesItsRow) {
    const std::vector<PageCase> cases{
        {P::menu, 1, {"request interstitial", "show banner", "hide medium rectangle"}, {"ShowMenuAd"}},
        {P::menu, 0, {}, {"ShowMenuAd"}},
        {P::levelselection, 1, {"request interstitial", "hide medium rectangle"}, {}},
        {P::upgrade, 1, {"hide medium rectangle"}, {"OpenGiftsPopup", "ShowInterstitialAds"}},
        {P::upgrade, 0, {}, {"OpenGiftsPopup"}},
        {P::playarea, 1, {"hide medium rectangle", "request interstitial"}, {}},
        {P::playarea, 0, {"hide medium rectangle", "request interstitial"}, {}},
        {P::levelcomplete, 1, {"show banner"}, {"ShowInterstitialAds", "ShowRateOrsharePopup"}},
        {P::levelcomplete, 0, {}, {"ShowRateOrsharePopup"}},
        {P::levelfail, 1, {"show banner"}, {"ShowInterstitialAds"}},
        {P::pause, 1, {}, {"ShowInterstitialAds"}},
        {P::pause, 0, {}, {}},
        {P::loading, 1, {"show medium rectangle"}, {}},
        {P::loading, 0, {}, {}},
        {P::none, 1, {}, {}},
    };
    const Names all{"ShowMenuAd", "OpenGiftsPopup", "ShowInterstitialAds", "ShowRateOrsharePopup"};
    for (const PageCase& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.page)) + " with showAds " + std::to_string(k.showAds));
        // Each row gets a new world and a new controller, since calls scheduled by one row would
        // still be pending in the next. The first TearDown here pairs with the framework's SetUp,
        // and the last SetUp with the framework's TearDown.
        TearDown();
        SetUp();
        ZAROConfigs* c = switchedOn(k.showAds);
        // Opened by hand because makeController leaves it closed, and a closed pop-up could not
        // show which pages close it.
        page("RewardsPopup")->SetActive(true);
        actions.clear();
        c->RunActions(k.page, 7, 900);
        EXPECT_EQ(c->levelNumber, 7);
        EXPECT_EQ(adActions(), k.requested);
        // Built in the order of the list above, not in order of due time, so each row's scheduled
        // names must follow that order too: OpenGiftsPopup before ShowInterstitialAds for upgrade.
        Names due;
        for (const std::string& m : all)
            if (c->IsInvoking(m)) due.push_back(m);
        EXPECT_EQ(due, k.scheduled);
        const bool rewardsHidden = k.page == P::levelselection || k.page == P::upgrade;
        EXPECT_EQ(shown("RewardsPopup"), !rewardsHidden);
        // makeController starts with LoadingPage open, and of these pages only the menu closes it.
        EXPECT_EQ(shown("LoadingPage"), k.page != P::menu);
    }
}

// The order of the three calls matters: levelcomplete leaves ShowInterstitialAds pending, so the
// two pages that must not schedule it have to be tried first on this one controller.
TEST_F(PageActionsTest, AShortPageListSwitchesOnlyItsOwnEntries) {
    ZAROConfigs* c = switchedOn(1, {1, 1, 1, 1});
    c->RunActions(P::pause, 1, 1); // entry 5 lies beyond the list: off
    EXPECT_FALSE(c->IsInvoking("ShowInterstitialAds"));
    c->RunActions(P::levelfail, 1, 1); // entry 4 is not 1
    EXPECT_FALSE(c->IsInvoking("ShowInterstitialAds"));
    c->RunActions(P::levelcomplete, 1, 1);
    EXPECT_TRUE(c->IsInvoking("ShowInterstitialAds"));
    EXPECT_TRUE(c->IsInvoking("ShowRateOrsharePopup")) << "the rest of the row still runs";
}

TEST_F(PageActionsTest, TheMenuAdShowsOncePerRunAfterItsDelay) {
    ZAROConfigs* c = switchedOn(1);
    c->RunActions(P::menu, 1, 1);
    // The fixture sets menuAdDelay to 1 s. The checks stand at 0.9 s and 1.1 s, a few frames to
    // either side, so they do not hang on the exact frame.
    run(0.9);
    EXPECT_FALSE(shown("MenuAdPopup"));
    run(0.2);
    ASSERT_TRUE(shown("MenuAdPopup"));
    GameObject* close = c->menuAd_CloseBtn->gameObject();
    // Game time is now 1.1 s and the pop-up opened at about 1.0 s, so the button is due near 2.5
    // s: still hidden at 2.4 s, visible at 2.7 s.
    run(1.3);
    EXPECT_FALSE(close->activeSelf());
    run(0.3);
    EXPECT_TRUE(close->activeSelf()) << "the close button comes 1.5 s after the pop-up";
    run(0.5);
    // The fixture creates the button at scale 0.3, 0.3, 1, so x reaching 1 shows that it has grown
    // to full size, while z must end where it began.
    EXPECT_FLOAT_EQ(close->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(close->transform()->localScale().z, 1.0f);

    c->MenuAdClicked(); // no link read yet: only hides
    EXPECT_FALSE(shown("MenuAdPopup"));
    c->RunActions(P::menu, 1, 1);
    run(1.5);
    EXPECT_FALSE(shown("MenuAdPopup")) << "a second menu opening shows no menu ad";

    // The flag is static and was set by the first showing. Without clearing it, the offline check
    // below would pass for the wrong reason.
    ZAROConfigs::isMenuAdShown = false;
    Reachability::setOverride(false);
    c->RunActions(P::menu, 1, 1);
    EXPECT_FALSE(c->IsInvoking("ShowMenuAd")) << "offline the menu ad is not scheduled";
}

TEST_F(PageActionsTest, MenuAdLinksPassTheWhitelist) {
    ZAROConfigs* c = switchedOn(1);
    // The last opened link outlives a single test, so a refusal is shown by the value staying the
    // same, not by it being empty.
    const std::string before = Links::lastOpened();
    c->MenuAdImageLink = "javascript:alert(1)";
    page("MenuAdPopup")->SetActive(true);
    c->MenuAdClicked();
    EXPECT_EQ(Links::lastOpened(), before);
    // A refused link still closes the pop-up, so the player is not left behind an ad that does
    // nothing.
    EXPECT_FALSE(shown("MenuAdPopup"));
    c->MenuAdImageLink = "market://details?id=promo.menu";
    c->MenuAdClicked();
    EXPECT_EQ(Links::lastOpened(), "market://details?id=promo.menu");
}

TEST_F(PageActionsTest, RateAndShareOpenAfterTheirLevels) {
    struct Case {
        int level;
        bool rate, share;
    };
    // Level 5 is in both lists, 10 is only the second rate level and 2 only the first share level.
    // Level 7 is the third rate entry and must open nothing.
    const Case cases[] = {{5, true, true}, {10, true, false}, {2, false, true}, {7, false, false}, {0, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        TearDown();
        SetUp();
        ZAROConfigs* c = switchedOn(0);
        c->RateData = {5, 10, 7}; // only the first two count
        c->ShareData = {2, 5};
        c->RunActions(P::levelcomplete, k.level, 100);
        // The pop-ups are due 1 s after the level is completed, so nothing may show at 0.9 s and
        // the outcome is read at 1.1 s.
        run(0.9);
        EXPECT_FALSE(shown("RatePopup"));
        run(0.2);
        EXPECT_EQ(shown("RatePopup"), k.rate);
        EXPECT_EQ(shown("SharePopup"), k.share);
    }
    TearDown();
    SetUp();
    // This controller keeps its level lists empty. If an absent entry were taken as 0, level 0
    // would match it and open the rate pop-up.
    ZAROConfigs* c = switchedOn(1);
    c->RunActions(P::levelcomplete, 0, 0); // nothing read: level 0 matches no list
    run(1.1);
    EXPECT_FALSE(shown("RatePopup"));
}

TEST_F(PageActionsTest, ASecondToastReplacesTheTextButTheFirstHideStands) {
    ZAROConfigs* c = switchedOn(0);
    Text* text = page("ToastBox")->childObjects().front()->GetComponent<Text>();
    c->ShowToast("first");
    EXPECT_TRUE(shown("ToastBox"));
    EXPECT_EQ(text->text(), "first");
    run(1.0);
    c->ShowToast("second");
    EXPECT_EQ(text->text(), "second");
    // This reaches 2.05 s after the first toast but only 1.05 s after the second, so a hide timer
    // restarted by the second call would still leave the box open.
    run(1.05);
    EXPECT_FALSE(shown("ToastBox")) << "hidden 2 s after the first toast";
}

TEST_F(PageActionsTest, TheBackKeyOpensTheExitPageOfTheNetworkState) {
    ZAROConfigs* c = switchedOn(1);
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        // The online round leaves its exit page open, so both are closed before each round to show
        // what this key press alone opened.
        page("ExitWithInternet")->SetActive(false);
        page("ExitNoInternet")->SetActive(false);
        Reachability::setOverride(online);
        actions.clear();
        c->OnBackKey(); // what Update does when the back key goes down
        EXPECT_EQ(shown("ExitWithInternet"), online);
        EXPECT_EQ(shown("ExitNoInternet"), !online);
        EXPECT_EQ(actions, Names{"hide banner"});
    }
}

TEST_F(PageActionsTest, RewardsAndLanguagesPopups) {
    ZAROConfigs* c = switchedOn(0);
    c->ShowRewardsUI();
    EXPECT_TRUE(shown("RewardsPopup"));
    // Closed by hand because opening the menu does not close the rewards pop-up; left open, it
    // would make the check after the next ShowRewardsUI fail.
    c->HideRewardUI();
    c->RunActions(P::menu, 1, 1);
    c->ShowRewardsUI();
    EXPECT_FALSE(shown("RewardsPopup")) << "not on the menu";
    // Unlike ShowRewardsUI, this opens the same pop-up while the menu is the current page.
    c->ShowSocialRewardsPopup();
    EXPECT_TRUE(shown("RewardsPopup"));
    c->OpenLocalizePopup();
    EXPECT_TRUE(shown("LanguagesPopup"));
}

TEST_F(PageActionsTest, LinksAndShareText) {
    ZAROConfigs* c = switchedOn(0);
    c->PrivacyPolicy();
    // The two legal texts follow the base address set by the fixture, whereas the store links
    // further down keep their own host although the base has been moved.
    EXPECT_EQ(Links::lastOpened(), server->origin() + "/privacypolicy.txt");
    c->TermsOfService();
    EXPECT_EQ(Links::lastOpened(), server->origin() + "/useagreement.txt");
    c->RateOurGame();
    EXPECT_EQ(Links::lastOpened(), "https://play.google.com/store/apps/details?id=net.graveshift.game");
    c->ShowMoreGames();
    EXPECT_EQ(Links::lastOpened().rfind("https://play.google.com/store/apps/developer?id=", 0), 0u);
    c->ShareOurGame();
    EXPECT_EQ(ShareSheet::lastShared().subject, "Graveshift");
    EXPECT_EQ(ShareSheet::lastShared().text, "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ "
                                             "https://play.google.com/store/apps/details?id=net.graveshift.game");
}

} // namespace
} // namespace gs::test
