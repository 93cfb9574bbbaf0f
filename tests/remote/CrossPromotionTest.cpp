// Cross-promotion read from the stored configuration: native tiles, the carousel, the small
// icons and the level-complete ad.

#include "RemoteFixture.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/PrivateFiles.h"
#include "platform/services/Links.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "remote/OnNativeAdClicked.h"
#include "remote/ShowMoregames.h"

namespace gs::test {
namespace {

// Builds the stored configuration. The claimed tile count and the number of tiles really written
// are separate arguments, and the count is text, so a document can contradict itself:
// promoDoc("3", 1) claims three tiles but gives an image and link only to the first. The four
// MoreGames sections and the small icons are written whatever the arguments.
std::string promoDoc(const std::string& total, int tiles, const std::string& showLc = "1") {
    std::string d = "<ZarVix>\n <LCAd lcadurl=\"/lc.png\" lcadlink=\"market://details?id=lc\" showlcad=\"" + showLc + "\"/>\n";
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        d += " <MoreGames" + n + " MoreGamesImageUrl" + n + "=\"/mg" + n + ".png\" MoreGamesImageLink" + n +
             "=\"market://details?id=mg" + n + "\"/>\n";
    }
    d += " <SmallMG_Icons Icon1=\"/i1.png\" Icon2=\"/i2.png\" Icon3=\"/i3.png\" Icon4=\"/i4.png\"/>\n";
    d += " <NativeAds TotalNativeAds=\"" + total + "\"";
    for (int i = 1; i <= tiles; ++i)
        d += " AdImgUrl_" + std::to_string(i) + "=\"/t.png\" AdLink_" + std::to_string(i) + "=\"market://details?id=tile" +
             std::to_string(i) + "\"";
    return d + "/>\n</ZarVix>\n";
}

class CrossPromotionTest : public RemoteTest {
protected:
    // The document is written before the controller and the reader are made, and the read is then
    // called directly, so tests need not run the clock through the start-up delay. The write is
    // checked with EXPECT because ASSERT returns without a value and cannot be used in a function
    // that returns a pointer.
    ZAROMoreGames* readFrom(const std::string& doc, int icons = 4) {
        EXPECT_TRUE(PrivateFiles::write("Quorvane.xml", doc));
        ZAROConfigs* c = makeController();
        c->enabled(false);
        ZAROMoreGames* mg = addMoreGames(icons);
        mg->GetMoreGamesDataFromXML();
        return mg;
    }
    static std::vector<bool> tilesShown(ZAROMoreGames* mg) {
        std::vector<bool> out;
        for (auto& t : mg->nativeAdImages) out.push_back(t->activeSelf());
        return out;
    }
};

TEST_F(CrossPromotionTest, NativeTilesAdvanceOneTilePerShowing) {
    struct Case {
        const char* name;
        std::string doc;
        // The nativeAdCount expected after each EnableNativeAd call, so its length is also the
        // number of calls. The count moves on before a tile is shown: with three tiles the first
        // call shows index 1, and index 0 comes only after the wrap.
        std::vector<int> shownAfterEachCall;
        // How many tiles the read should make, which may be fewer than the document asks for.
        std::size_t tiles;
    };
    // The total is only an upper bound. A million is cut to kMaxNativeAds, a claim of three with
    // one complete tile gives one, and a total that is not a number gives none. With a single tile
    // the count wraps onto itself and stays 0.
    const std::vector<Case> cases{
        {"three tiles", promoDoc("3", 3), {1, 2, 0}, 3},
        {"one tile", promoDoc("1", 1), {0, 0}, 1},
        {"no tiles", promoDoc("0", 0), {}, 0},
        {"a million asked for", promoDoc("1000000", 20), {1}, std::size_t(ZAROMoreGames::kMaxNativeAds)},
        {"a tile without its link", promoDoc("3", 1), {0}, 1},
        {"a count that is no number", promoDoc("many", 3), {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // GoogleTest sets the fixture up once per test, so each case rebuilds it by hand and
        // fetches a new mg. The closing TearDown by the framework then pairs with the last SetUp
        // here.
        TearDown();
        SetUp();
        ZAROMoreGames* mg = readFrom(k.doc);
        EXPECT_EQ(mg->nativeAdImages.size(), k.tiles);
        EXPECT_EQ(mg->MoreGamesImgLink4, "market://details?id=mg4") << "sections before the tiles stay read";
        // Tiles are numbered from 1 in the document but from 0 in their click handlers.
        for (std::size_t t = 0; t < mg->nativeAdImages.size(); ++t)
            EXPECT_EQ(mg->nativeAdImages[t]->GetComponent<OnNativeAdClicked>()->nativeAdCount, int(t));
        // Flags are added and not cleared between calls. For three tiles the expected states run 0
        // 1 0, then 0 1 1, then 1 1 1.
        std::vector<bool> expected(k.tiles, false);
        for (int want : k.shownAfterEachCall) {
            mg->EnableNativeAd();
            EXPECT_EQ(mg->nativeAdCount, want);
            expected[std::size_t(want)] = true;
            EXPECT_EQ(tilesShown(mg), expected) << "earlier tiles stay shown";
        }
        if (k.shownAfterEachCall.empty()) {
            mg->EnableNativeAd();
            EXPECT_FALSE(shown("NativeAd")) << "with no tiles nothing shows";
        } else {
            EXPECT_TRUE(shown("NativeAd"));
        }
        mg->DisableNativeAd();
        EXPECT_EQ(tilesShown(mg), std::vector<bool>(k.tiles, false));
        EXPECT_FALSE(shown("NativeAd"));
    }
}

TEST_F(CrossPromotionTest, ATileOpensItsOwnLink) {
    ZAROMoreGames* mg = readFrom(promoDoc("3", 3));
    // A finger on each tile's button (the tiles are copies of one): each opens its own game.
    for (std::size_t t = 0; t < 3; ++t) {
        // Activating the tile directly leaves nativeAdCount alone, which the EnableNativeAd step
        // further down relies on.
        mg->nativeAdImages[t]->SetActive(true);
        ASSERT_TRUE(mg->nativeAdImages[t]->GetComponent<Button>()->Press());
        EXPECT_EQ(Links::lastOpened(), "market://details?id=tile" + std::to_string(t + 1));
    }
    mg->nativeAdImages[2]->GetComponent<OnNativeAdClicked>()->NativeAdClicked();
    EXPECT_EQ(Links::lastOpened(), "market://details?id=tile3");
    // First advance since the read, so the count goes from 0 to 1, and index 1 holds the link
    // ending in tile2.
    mg->EnableNativeAd();
    mg->OnNativeAdClicked(); // the tile shown last
    EXPECT_EQ(Links::lastOpened(), "market://details?id=tile2");
}

TEST_F(CrossPromotionTest, NoNativeTileOutlivesTheScreenThatShowedIt) {
    ZAROMoreGames* mg = readFrom(promoDoc("3", 3));
    // The checks after the scene load still read mg, so the objects under root have to survive it.
    World::get().DontDestroyOnLoad(root); // as the start-up scene keeps its controller
    GameObject* menu = GameObject::Create("MainMenu");
    // Kept inactive while the component is added and its page type set, so the page first becomes
    // active with its type already in place.
    menu->SetActive(false);
    menu->AddComponent<ShowMoregames>()->myPagetype = ShowMoregames::pageType::menu;
    GameObject* settings = GameObject::Create("Settings");
    settings->SetActive(false);
    settings->AddComponent<ShowMoregames>()->myPagetype = ShowMoregames::pageType::settings;
    auto anyTile = [mg] {
        for (auto& t : mg->nativeAdImages)
            if (t->activeSelf()) return true;
        return false;
    };

    menu->SetActive(true);
    run(1.1);
    EXPECT_TRUE(anyTile()) << "the menu shows a tile";
    EXPECT_TRUE(shown("NativeAd"));
    menu->SetActive(false);
    frame();
    EXPECT_FALSE(anyTile()) << "leaving the menu takes its tile away";
    EXPECT_FALSE(shown("NativeAd"));

    // A screen left before its one-second switch shows nothing.
    settings->SetActive(true);
    // The two runs add up to 1.5 s, past the one-second switch, so a switch left pending by the
    // closed screen would show its tile in the second run.
    run(0.5);
    settings->SetActive(false);
    run(1.0);
    EXPECT_FALSE(anyTile());

    // Shown by a results page (no screen of its own): it goes with the scene.
    mg->EnableNativeAd();
    mg->showLcAd = 1;
    mg->ShowLCAd();
    run(0.5);
    EXPECT_TRUE(anyTile());
    EXPECT_TRUE(shown("LcAd"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("SplashScene"));
    EXPECT_FALSE(anyTile()) << "a tile made on level complete does not cover the next scene";
    EXPECT_FALSE(shown("NativeAd"));
    EXPECT_FALSE(shown("LcAd"));
}

TEST_F(CrossPromotionTest, TheCarouselWrapsAndItsDotsFollow) {
    ZAROMoreGames* mg = readFrom(promoDoc("0", 0));
    // Gives the index of the white dot, -1 if there is none and -2 if there are several, so
    // comparing it with a slot also proves that no other dot is white.
    auto whiteDot = [mg] {
        int white = -1;
        for (std::size_t d = 0; d < mg->dotObj.size(); ++d)
            if (mg->dotObj[d]->color() == mg->dotWhiteClr) white = white == -1 ? int(d) : -2;
        return white;
    };
    // Icons count from 1 and index from 0, so icon 4 opens slot 3. Index and dots change at once,
    // while the panel needs time to slide, hence the run before its position is compared.
    mg->MGIconClicked(4);
    EXPECT_TRUE(shown("MoreGames"));
    EXPECT_EQ(mg->index, 3);
    EXPECT_EQ(whiteDot(), 3);
    run(0.7);
    EXPECT_FLOAT_EQ(mg->allMoreGames->transform()->localPosition().x, float(mg->val[3]));
    mg->NextBtnClicked();
    EXPECT_EQ(mg->index, 0);
    EXPECT_EQ(whiteDot(), 0);
    mg->PrevBtnClicked();
    EXPECT_EQ(mg->index, 3);
    EXPECT_EQ(whiteDot(), 3);
    // Three moves have now been made with no time run between them, so the panel must settle at
    // the last target, val[2], and not at one it was sent to on the way.
    mg->PrevBtnClicked();
    EXPECT_EQ(mg->index, 2);
    run(0.7);
    EXPECT_FLOAT_EQ(mg->allMoreGames->transform()->localPosition().x, float(mg->val[2]));
    mg->Mg3Clicked();
    EXPECT_EQ(Links::lastOpened(), "market://details?id=mg3");
    mg->CloseBtn();
    EXPECT_FALSE(shown("MoreGames"));
}

TEST_F(CrossPromotionTest, WithoutTheLevelCompleteSwitchNoIconAndNoAdShow) {
    for (const char* showLc : {"1", "0"}) {
        SCOPED_TRACE(showLc);
        TearDown();
        SetUp();
        ZAROMoreGames* mg = readFrom(promoDoc("0", 0, showLc));
        const bool on = std::string(showLc) == "1";
        mg->ShowLCAd();
        EXPECT_EQ(shown("LcAd"), on);
        mg->EnableRandomMGIcon();
        int icons = 0;
        // The icon is picked at random, so the test counts the visible ones instead of naming one.
        for (int i = 1; i <= 4; ++i) icons += shown("Icon" + std::to_string(i));
        EXPECT_EQ(icons, on ? 1 : 0);
        // Both calls are also made when nothing was shown, where they must leave everything
        // hidden.
        mg->DisableLCAd();
        mg->DisableRandomMGIcon();
        EXPECT_FALSE(shown("LcAd"));
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown("Icon" + std::to_string(i)));
        mg->Mg1Clicked();
        EXPECT_EQ(Links::lastOpened(), "market://details?id=mg1") << "the panels work either way";
    }
}

TEST_F(CrossPromotionTest, OfflineAtStartMeansNothingForThisInstance) {
    ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", promoDoc("2", 2)));
    // Set before the objects exist, because the connection counts at their start. The document is
    // already stored, so an empty result cannot come from a missing file.
    Reachability::setOverride(false);
    ZAROConfigs* c = makeController();
    c->enabled(false);
    ZAROMoreGames* mg = addMoreGames();
    run(0.1);
    Reachability::setOverride(true);
    // Well past the 1.5 s read delay with the connection back, which shows that the instance does
    // not try again.
    run(2.0);
    EXPECT_TRUE(mg->nativeAdImages.empty());
    EXPECT_EQ(mg->LcAdLink, "");

    TearDown();
    SetUp();
    ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", promoDoc("2", 2)));
    makeController()->enabled(false);
    mg = addMoreGames();
    // The runs of 1.4 s and then 0.2 s bracket the delay: nothing is read at 1.4 s, and both tiles
    // are there by 1.6 s.
    run(1.4);
    EXPECT_TRUE(mg->nativeAdImages.empty());
    run(0.2);
    EXPECT_EQ(mg->nativeAdImages.size(), 2u) << "online, the stored copy is read 1.5 s after start";
}

} // namespace
} // namespace gs::test
