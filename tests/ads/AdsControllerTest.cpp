// The ad controller against a loopback server: the ad order is downloaded and read, the two
// priority lists rotate over the AdMob and ironSource test SDKs, and a watched video pays the
// button that was pressed.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../platform/io/LocalServer.h"
#include "ads/AdsController.h"
#include "frontend/RewardedAds.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/WebRequest.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/IronSourceSdk.h"
#include "platform/services/TestAdStage.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "remote/ZAROConfigs.h"

namespace {

using Shown = std::vector<std::string>;
constexpr double kDt = 1.0 / 60.0;

// What the loopback server answers for /adorder.xml; the gate holds the answer back.
struct Served {
    std::mutex m;
    std::string order;
    std::atomic<bool> gateOpen{true};
};
Served g_served;

std::string adOrder(const std::string& inter, int interInterval, const std::string& rewarded = "1", int rewardedInterval = 1) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Zarvix>\n  <AdNetworkPriority interstitialPriority=\"" + inter +
           "\" rewardedPriority=\"" + rewarded + "\" interstitialAdInterval=\"" + std::to_string(interInterval) +
           "\" rewardedAdInterval=\"" + std::to_string(rewardedInterval) + "\" />\n</Zarvix>\n";
}

class AdsControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new gs::test::LocalServer([](httplib::Server& s) {
            s.Get("/adorder.xml", [](const httplib::Request&, httplib::Response& res) {
                while (!g_served.gateOpen && !server->stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                std::lock_guard lock(g_served.m);
                res.set_content(g_served.order, "text/xml");
            });
            s.Get("/big.xml", [](const httplib::Request&, httplib::Response& res) {
                res.set_content(adOrder("1_3", 1) + std::string(2u << 20, ' '), "text/xml");
            });
        });
        // A port that answered a moment ago and now refuses: the game without network.
        gs::test::LocalServer gone([](httplib::Server&) {});
        closedUrl = gone.url("/adorder.xml");
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Log::clearHistory();
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = std::filesystem::temp_directory_path() / ("gs-ads-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Paths::setDataDir(dir);
        gs::Prefs::open(dir);
        settings.interstitialCloseDelay = 0.0;
        settings.rewardedDuration = 1.0;
        settings.rewardedAutoClose = -1.0; // the player closes the video after the reward
        for (gs::AdNetworkSettings* n : {&settings.admob, &settings.ironsource}) {
            n->initDelay = 0.1;
            n->banner.loadDelay = n->interstitial.loadDelay = n->rewarded.loadDelay = 0.2;
        }
        makeSdks();
        serve(adOrder("1_3", 1));
        g_served.gateOpen = true;
    }
    void TearDown() override {
        gs::World::get().reset(); // the adapters let go of the SDKs first
        GoogleAdMobController::UseSdk(nullptr);
        IronsourceController::UseSdk(nullptr);
        admob.reset();
        iron.reset();
        g_served.gateOpen = true;
        gs::Downloads::shutdown();
        gs::Downloads::pump();
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }

    void makeSdks() {
        admob = std::make_unique<gs::AdMobSdk>(settings, &stage);
        iron = std::make_unique<gs::IronSourceSdk>(settings, &stage);
        GoogleAdMobController::UseSdk(admob.get());
        IronsourceController::UseSdk(iron.get());
    }
    static void serve(const std::string& order) {
        std::lock_guard lock(g_served.m);
        g_served.order = order;
    }

    // One frame as the running game has it: the services pump, then the world.
    void frame() {
        gs::Downloads::pump();
        stage.update(kDt);
        admob->update(kDt);
        iron->update(kDt);
        gs::World::get().step(kDt);
    }
    void run(double seconds) {
        for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) frame();
    }

    AdsController* makeController(const std::string& url) {
        gs::GameObject* g = gs::GameObject::Create("AdsController");
        AdsController* c = g->AddComponent<AdsController>();
        c->xmlLink = url; // read by the download after its 0.1 s wait
        return c;
    }
    // Lets the download arrive without moving game time: it is read in the next frame.
    void awaitAdOrder(AdsController* c) {
        for (int i = 0; i < 20000 && !(c->www && c->www->isDone()); ++i) {
            gs::Downloads::pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(c->www && c->www->isDone());
        frame();
    }
    // The controller with this order read and its networks started (banners requested at 1 s).
    AdsController* started(const std::string& order) {
        serve(order);
        AdsController* c = makeController(server->url("/adorder.xml"));
        run(0.2);
        awaitAdOrder(c);
        run(1.0);
        return c;
    }
    std::string shown() const {
        auto full = stage.fullScreen();
        if (!full) return "none";
        return full->network + (full->kind == gs::TestAdKind::Interstitial ? " interstitial" : " rewarded");
    }
    // A page action's request, then the show of the next page, then the player's close.
    std::string interstitialRound(AdsController* c) {
        c->RequestInterstitialAdAsPerPriority();
        run(0.5);
        c->ShowInterstitialAd();
        run(0.1);
        const std::string what = shown();
        stage.pressClose();
        run(0.1);
        return what;
    }
    RewardedAds* rewardedButton(const std::string& name, int coins) {
        gs::GameObject* g = gs::GameObject::Create(name);
        RewardedAds* r = g->AddComponent<RewardedAds>();
        r->rewardtype = RewardedAds::RewardType::coins;
        r->videoRewardCoins = coins;
        g->AddComponent<gs::Button>()->onClick.AddListener([r] { r->ShowRewardedAds(); });
        return r;
    }

    inline static gs::test::LocalServer* server = nullptr;
    inline static std::string closedUrl;
    std::filesystem::path dir;
    gs::AdTestSettings settings;
    gs::TestAdStage stage;
    std::unique_ptr<gs::AdMobSdk> admob;
    std::unique_ptr<gs::IronSourceSdk> iron;
};

struct RotationCase {
    const char* list;
    int interval;
    Shown shown;
};

TEST_F(AdsControllerTest, InterstitialsRotateByTheAdOrder) {
    const std::vector<RotationCase> cases{
        {"3_1", 1, {"ironSource interstitial", "AdMob interstitial", "ironSource interstitial"}},
        {"3_1", 2, {"ironSource interstitial", "ironSource interstitial", "AdMob interstitial"}},
        // position 0 holds an unknown code: the first request moves on to AdMob
        {"0_1", 1, {"AdMob interstitial", "AdMob interstitial", "AdMob interstitial"}},
        // the count never equals an interval of 0 or below: the position never moves
        {"1_3", 0, {"AdMob interstitial", "AdMob interstitial", "AdMob interstitial"}},
        {"1_3", -1, {"AdMob interstitial", "AdMob interstitial", "AdMob interstitial"}},
        // the third network is requested from AdMob and never shown, so its request stays open
        {"2_1", 1, {"none", "none", "none"}},
        {"7_9", 1, {"none", "none", "none"}},
    };
    for (const RotationCase& k : cases) {
        SCOPED_TRACE(std::string("list ") + k.list + " interval " + std::to_string(k.interval));
        AdsController* c = started(adOrder(k.list, k.interval));
        Shown seen;
        for (int i = 0; i < 3; ++i) seen.push_back(interstitialRound(c));
        EXPECT_EQ(seen, k.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(AdsControllerTest, ThirdNetworkLoadsFromAdmobButShowsNothing) {
    AdsController* c = started(adOrder("2", 1, "2", 1));
    c->RequestInterstitialAdAsPerPriority();
    run(2.0); // the rewarded request of 2 s has gone out too
    EXPECT_TRUE(c->admob->InterstitialLoaded());
    EXPECT_TRUE(c->admob->RewardedLoaded());
    c->ShowInterstitialAd();
    c->ShowRewardedAd();
    run(0.1);
    EXPECT_EQ(shown(), "none");
    EXPECT_FALSE(c->IsRewardedAdReady()); // so its buttons stay greyed
}

TEST_F(AdsControllerTest, FailedAdmobLoadBlocksLaterRequestsOfTheRun) {
    settings.admob.interstitial.failLoad = true;
    makeSdks();
    AdsController* c = started(adOrder("1", 1));
    c->RequestInterstitialAdAsPerPriority();
    run(0.5);
    EXPECT_EQ(gs::Log::countContaining("HandleFailedToReceiveAd event received with message: "), 1u);
    EXPECT_TRUE(c->isInterstitialAdRequested);

    settings.admob.interstitial.failLoad = false; // the network would fill now
    admob->setSettings(settings);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(interstitialRound(c), "none");
    EXPECT_FALSE(c->admob->InterstitialLoaded());
    EXPECT_EQ(gs::Log::countContaining("Request admob interstitial now"), 4u); // asked, never issued again
}

TEST_F(AdsControllerTest, AdOrderIsStoredAndReadWhenItArrives) {
    const std::string order = adOrder("3_1", 2, "1_3", 1);
    AdsController* c = started(order);
    EXPECT_EQ(gs::PrivateFiles::read("adorder.xml"), order);
    EXPECT_EQ(gs::Log::countContaining("xml is saved"), 1u);
    EXPECT_EQ(gs::Log::countContaining("+++++<?xml"), 1u);
    EXPECT_EQ(c->interstitialAdNetworkPriority, "3_1");
    EXPECT_EQ(c->interstitialAdNetworkPriorityArray, (std::vector<float>{3, 1}));
    EXPECT_EQ(c->rewardedAdNetworkPriorityArray, (std::vector<float>{1, 3}));
    EXPECT_EQ(c->interstitialAdNetworkInterval, 2);
    EXPECT_EQ(c->rewardedAdNetworkInterval, 1);
}

// The rewarded request made 2 s after start finds no list when the order comes later, and
// AdMob rewarded ads are otherwise requested only after one closes: none in that run. The
// ironSource SDK loads its own videos, so a list that starts with it still shows one.
TEST_F(AdsControllerTest, LateAdOrderLeavesTheRunWithoutAdmobRewardedAds) {
    struct Case {
        const char* rewarded;
        const char* afterPress;
    };
    for (const Case& k : {Case{"1_3", "none"}, Case{"3_1", "ironSource rewarded"}}) {
        SCOPED_TRACE(k.rewarded);
        g_served.gateOpen = false;
        serve(adOrder("1", 1, k.rewarded, 1));
        AdsController* c = makeController(server->url("/adorder.xml"));
        run(2.5);
        EXPECT_TRUE(c->rewardedAdNetworkPriorityArray.empty());
        g_served.gateOpen = true;
        awaitAdOrder(c);
        run(3.0);
        EXPECT_FALSE(c->rewardedAdNetworkPriorityArray.empty());
        EXPECT_FALSE(c->isRewardedAdRequested);
        EXPECT_FALSE(c->admob->RewardedLoaded());
        c->ShowRewardedAd();
        run(0.1);
        EXPECT_EQ(shown(), k.afterPress);
        TearDown();
        SetUp();
    }
}

TEST_F(AdsControllerTest, WithoutTheAdOrderOnlyBannersShow) {
    // An order stored by an earlier run is never read.
    ASSERT_TRUE(gs::PrivateFiles::write("adorder.xml", adOrder("1", 1)));
    for (const std::string& url : {closedUrl, server->url("/big.xml")}) {
        SCOPED_TRACE(url);
        AdsController* c = makeController(url);
        run(0.2);
        awaitAdOrder(c);
        run(2.5);
        EXPECT_TRUE(c->interstitialAdNetworkPriorityArray.empty());
        EXPECT_TRUE(c->rewardedAdNetworkPriorityArray.empty());
        EXPECT_EQ(gs::Log::countContaining("xml is saved"), 0u);
        EXPECT_EQ(gs::PrivateFiles::read("adorder.xml"), adOrder("1", 1)); // left as it was

        c->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::banner);
        c->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::mediumRectangleBanner);
        run(0.1);
        std::vector<std::string> banners;
        for (const auto& b : stage.visibleBanners()) banners.push_back(b.label);
        EXPECT_EQ(banners, (std::vector<std::string>{"Test ad: AdMob banner 320x50", "Test ad: AdMob banner 300x250"}));
        c->HideAdmobBannerAd(GoogleAdMobController::BannerTypes::mediumRectangleBanner);
        c->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes(7)); // not a banner type: nothing
        EXPECT_EQ(stage.visibleBanners().size(), 1u);

        EXPECT_EQ(interstitialRound(c), "none");
        EXPECT_FALSE(c->isInterstitialAdRequested);
        c->ShowRewardedAd();
        run(0.1);
        EXPECT_EQ(shown(), "none");
        EXPECT_FALSE(c->IsRewardedAdReady());
        TearDown();
        SetUp();
        ASSERT_TRUE(gs::PrivateFiles::write("adorder.xml", adOrder("1", 1)));
    }
}

// Reading stops at the first missing attribute or piece that is not a number; what was read
// before it stays.
TEST_F(AdsControllerTest, BrokenAdOrdersAreReadUpToTheirFirstFault) {
    struct Case {
        const char* name;
        std::string xml;
        bool document;
        std::vector<float> inter, rewarded;
        int interInterval, rewardedInterval;
    };
    const auto attrs = [](const std::string& a) { return "<Zarvix><AdNetworkPriority " + a + "/></Zarvix>"; };
    const std::vector<Case> cases{
        {"well formed", adOrder("1_3", 2, "3", 1), true, {1, 3}, {3}, 2, 1},
        {"not well formed", "<Zarvix><AdNetworkPriority interstitialPriority=\"1\"", false, {}, {}, 0, 0},
        {"another root", "<ZarVix><AdNetworkPriority interstitialPriority=\"1\"/></ZarVix>", false, {}, {}, 0, 0},
        {"no rewarded list", attrs("interstitialPriority=\"1_3\" interstitialAdInterval=\"2\""), true, {1, 3}, {}, 0, 0},
        {"a word in the list", attrs("interstitialPriority=\"3_x_1\" rewardedPriority=\"1\""), true, {3}, {}, 0, 0},
        {"an empty piece", attrs("interstitialPriority=\"1__3\" rewardedPriority=\"1\""), true, {1}, {}, 0, 0},
        {"interval -1",
         attrs("interstitialPriority=\"1\" rewardedPriority=\"3\" interstitialAdInterval=\"-1\" "
               "rewardedAdInterval=\"4\""),
         true,
         {1},
         {3},
         -1,
         4},
        {"interval 2^31",
         attrs("interstitialPriority=\"1\" rewardedPriority=\"3\" interstitialAdInterval=\"2147483648\" "
               "rewardedAdInterval=\"4\""),
         true,
         {1},
         {3},
         0,
         0},
        {"interval 1.5",
         attrs("interstitialPriority=\"1\" rewardedPriority=\"3\" interstitialAdInterval=\"1.5\""),
         true,
         {1},
         {3},
         0,
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AdsController* c = makeController(closedUrl);
        EXPECT_EQ(c->ReadAdOrder(k.xml), k.document);
        EXPECT_EQ(c->interstitialAdNetworkPriorityArray, k.inter);
        EXPECT_EQ(c->rewardedAdNetworkPriorityArray, k.rewarded);
        EXPECT_EQ(c->interstitialAdNetworkInterval, k.interInterval);
        EXPECT_EQ(c->rewardedAdNetworkInterval, k.rewardedInterval);
        gs::Destroy(c->gameObject());
        gs::World::get().step(kDt);
    }
}

// Half a million pieces: one pass over the list per request, a bounded number of log lines.
TEST_F(AdsControllerTest, HugeListIsSkippedInOnePass) {
    std::string zeros;
    for (int i = 0; i < 400000; ++i) zeros += "0_";
    AdsController* c = started(adOrder(zeros + "1", 1));
    ASSERT_EQ(c->interstitialAdNetworkPriorityArray.size(), 400001u);
    EXPECT_EQ(interstitialRound(c), "AdMob interstitial");
    EXPECT_EQ(c->interstitialAdNetworkIndex, 0); // the close moved on past the end, back to 0
    EXPECT_LE(gs::Log::countContaining("Interstitial Priority of ad network::"), 40u);

    zeros.pop_back();
    ASSERT_TRUE(c->ReadAdOrder(adOrder(zeros, 1)));
    c->interstitialAdNetworkIndex = 5;
    c->RequestInterstitialAdAsPerPriority();
    EXPECT_EQ(c->interstitialAdNetworkIndex, 5); // a list without a known code: the position stays
    EXPECT_FALSE(c->isInterstitialAdRequested);
}

// The pressed button's component is the one paid, even though another was created after it.
TEST_F(AdsControllerTest, WatchedVideoPaysThePressedButton) {
    AdsController* c = started(adOrder("1", 1, "1", 1));
    RewardedAds* small = rewardedButton("Btn_FreeCoinsSmall", 10);
    RewardedAds* big = rewardedButton("Btn_FreeCoinsBig", 25);
    ASSERT_EQ(RewardedAds::instance.get(), big);
    StaticVariables::_iTotalCoins(100);
    run(0.1);
    EXPECT_FALSE(small->GetComponent<gs::Button>()->Press()); // greyed until the video is there

    run(1.5); // the rewarded request at 2 s, then its load
    ASSERT_TRUE(c->IsRewardedAdReady());
    ASSERT_TRUE(small->GetComponent<gs::Button>()->Press());
    run(0.1);
    EXPECT_EQ(shown(), "AdMob rewarded");
    EXPECT_FALSE(big->GetComponent<gs::Button>()->interactable()); // nothing left to show
    run(1.0);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 110);
    stage.pressClose();
    run(0.1);
    EXPECT_EQ(c->rewardedAdNetworkIndex, 0);
    EXPECT_EQ(gs::Log::countContaining("adRewardedShownCount::1"), 1u);

    run(0.5); // the close asked for the next video
    ASSERT_TRUE(big->GetComponent<gs::Button>()->Press());
    run(0.1);
    ASSERT_TRUE(stage.pressSkip()); // left before the end: no reward
    run(0.5);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 110);
    ASSERT_TRUE(big->GetComponent<gs::Button>()->Press());
    run(0.1);
    ASSERT_TRUE(stage.finishVideo());
    run(0.1);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 135);
}

TEST_F(AdsControllerTest, IronSourceRewardedVideoPaysAndRotates) {
    AdsController* c = started(adOrder("1", 1, "3_1", 1));
    RewardedAds* button = rewardedButton("Btn_FreeCoins", 40);
    StaticVariables::_iTotalCoins(0);
    run(1.5);
    EXPECT_FALSE(c->isRewardedAdRequested); // code 3: the SDK loads by itself
    ASSERT_TRUE(button->GetComponent<gs::Button>()->Press());
    run(0.1);
    EXPECT_EQ(shown(), "ironSource rewarded");
    run(1.0);
    stage.pressClose();
    run(0.1);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 40);
    EXPECT_EQ(c->rewardedAdNetworkIndex, 1);
    run(0.5);
    EXPECT_TRUE(c->admob->RewardedLoaded()); // the close asked AdMob for the next one
}

// One controller for the run: its template's object survives scene loads, and a second one
// (the start-up scene loaded again) removes itself.
TEST_F(AdsControllerTest, TheControllerOutlivesSceneLoadsAndStaysAlone) {
    gs::GameObject* first = gs::Templates::Instantiate("AdsController");
    ASSERT_TRUE(first);
    AdsController* c = first->GetComponent<AdsController>();
    ASSERT_EQ(AdsController::instance.get(), c);
    EXPECT_EQ(c->xmlLink, "http://127.0.0.1:8765/adorder.xml"); // from content/config/remote.json
    EXPECT_TRUE(c->admob && c->ironsource);
    c->xmlLink = closedUrl;
    run(0.5);
    ASSERT_TRUE(gs::SceneManager::LoadSceneNow("SplashScene"));
    run(0.1);
    EXPECT_EQ(AdsController::instance.get(), c);
    EXPECT_EQ(gs::GameObject::Find("AdsController"), first);

    gs::Ref<gs::GameObject> second(gs::Templates::Instantiate("AdsController"));
    run(0.1);
    EXPECT_EQ(AdsController::instance.get(), c);
    EXPECT_FALSE(second);
    run(1.0);                                    // the banners of the one controller
    EXPECT_TRUE(stage.visibleBanners().empty()); // loaded and hidden
    c->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::banner);
    run(0.1);
    EXPECT_EQ(stage.visibleBanners().size(), 1u);
}

// The page actions over the real ad stack: what a page shows leaves with its scene, and the
// configuration's optional pacing holds interstitials back until a level is done and for its
// seconds of running game time after one was on screen.
class PageAdsTest : public AdsControllerTest {
protected:
    ZAROConfigs* pages() {
        ZAROConfigs* z = gs::GameObject::Create("ZAROConfigs")->AddComponent<ZAROConfigs>();
        z->enabled(false); // no start-up, no download: only the page actions
        z->showAds = 1;
        z->adsInPageType = {1, 1, 1, 1, 1, 1};
        return z;
    }
    std::vector<std::string> banners() const {
        std::vector<std::string> out;
        for (const auto& b : stage.visibleBanners()) out.push_back(b.label);
        return out;
    }
    // A scene of nothing, as any next scene is for what stays from the last one.
    void loadEmptyScene() {
        const auto content = dir / "content";
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "Empty.json") << "{\"objects\": []}";
        gs::Paths::setContentDir(content);
        ASSERT_TRUE(gs::SceneManager::LoadSceneNow("Empty"));
        gs::Paths::setContentDir(GS_CONTENT_DIR);
    }
    // The page's interstitial, a second after it announced itself; closed again at once.
    std::string pageInterstitial(ZAROConfigs* z, ZAROConfigs::Pagetype page) {
        z->RunActions(page, 1, 1);
        run(0.5); // loaded on the request of an earlier page, or now
        run(0.6);
        const std::string what = shown();
        stage.pressClose();
        run(0.1);
        return what;
    }
};

TEST_F(PageAdsTest, BannersLeaveWithTheSceneOfThePageThatShowedThem) {
    started(adOrder("1", 1));
    run(0.5); // the banners loaded (and hidden)
    ZAROConfigs* z = pages();
    using P = ZAROConfigs::Pagetype;
    struct Case {
        P page;
        std::vector<std::string> up;
    };
    const std::vector<Case> cases{{P::loading, {"Test ad: AdMob banner 300x250"}},
                                  {P::menu, {"Test ad: AdMob banner 320x50"}},
                                  {P::levelfail, {"Test ad: AdMob banner 320x50"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.page));
        z->RunActions(c.page, 1, 1);
        run(0.1);
        EXPECT_EQ(banners(), c.up);
        loadEmptyScene();
        run(0.1);
        EXPECT_TRUE(banners().empty());
    }
    // A banner shown by hand (the exit page's "no") goes with its scene as well, and so does the
    // menu ad, which lives on the canvas that outlives the scenes.
    AdsController::instance->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::banner);
    gs::GameObject* menuAd = gs::GameObject::Create("MenuAdPopup");
    gs::World::get().DontDestroyOnLoad(menuAd);
    z->menuAdPopup = menuAd;
    run(0.1);
    loadEmptyScene();
    run(0.1);
    EXPECT_TRUE(banners().empty());
    EXPECT_FALSE(menuAd->activeSelf());
}

TEST_F(PageAdsTest, InterstitialsWaitForACompletedLevelAndKeepTheirPace) {
    started(adOrder("1", 0)); // AdMob every time
    ZAROConfigs* z = pages();
    using P = ZAROConfigs::Pagetype;
    z->interstitialAfterLevels = 1;
    z->interstitialMinPlaySeconds = 90.0f;
    z->RunActions(P::playarea, 1, 1); // the level's request
    run(1.0);
    EXPECT_EQ(pageInterstitial(z, P::levelfail), "none") << "no level completed yet";
    EXPECT_EQ(pageInterstitial(z, P::upgrade), "none");
    EXPECT_EQ(pageInterstitial(z, P::levelcomplete), "AdMob interstitial");
    z->RunActions(P::levelselection, 1, 1); // requests the next one
    run(1.0);
    EXPECT_EQ(pageInterstitial(z, P::upgrade), "none") << "within 90 s of the last";
    run(60.0);
    z->RunActions(P::pause, 1, 1); // paused: game time stands, the pause counts for nothing
    gs::Time::timeScale(0.0f);
    run(60.0);
    gs::Time::timeScale(1.0f);
    EXPECT_EQ(pageInterstitial(z, P::levelfail), "none");
    run(30.0);
    EXPECT_EQ(pageInterstitial(z, P::levelfail), "AdMob interstitial");

    // The pause page's interstitial never shows over the resumed level.
    run(100.0);
    z->RunActions(P::levelselection, 1, 1);
    run(1.0);
    z->RunActions(P::pause, 1, 1);
    z->RunActions(P::playarea, 1, 1);
    run(2.0);
    EXPECT_EQ(shown(), "none");
    // Without the pacing (a configuration that does not name it) the pages show as before.
    z->interstitialAfterLevels = 0;
    z->interstitialMinPlaySeconds = 0.0f;
    EXPECT_EQ(pageInterstitial(z, P::levelfail), "AdMob interstitial");
    z->RunActions(P::levelselection, 1, 1);
    run(1.0);
    EXPECT_EQ(pageInterstitial(z, P::levelfail), "AdMob interstitial");
}

} // namespace
