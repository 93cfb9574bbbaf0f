// Start-up and the reading of the remote configuration: the first-run road of the real start-up
// scene, the stop-at-the-first-bad-section rule, and the addresses --remote-base moves.

#include <httplib.h>

#include <chrono>
#include <thread>

#include "../platform/io/TestPictures.h"
#include "RemoteFixture.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/WebRequest.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"

namespace gs::test {
namespace {

using Floats = std::vector<float>;

// Adds nothing to the fixture; the separate suite name gives these tests a RemoteServer of their
// own, started before the first of them and deleted after the last.
class RemoteConfigTest : public RemoteTest {};

TEST_F(RemoteConfigTest, FirstRunWithoutNetworkOpensAgreementThenWelcomeAndKeepsAdsOff) {
    // A port that answered a moment ago and now refuses: the game without network.
    std::string closed;
    {
        // The inner block ends the server's life while its port number lives on in the string, so
        // connections there are refused at once instead of running into a timeout.
        LocalServer gone([](httplib::Server&) {});
        closed = "http://127.0.0.1:" + std::to_string(gone.port());
    }
    // Set before the scene loads, because the controller takes its addresses when it is created;
    // the check of xmlLink below depends on this order.
    ASSERT_TRUE(RemoteAddresses::setBase(closed));
    ASSERT_TRUE(SceneManager::LoadSceneNow("StartUp"));
    ZAROConfigs* c = ZAROConfigs::instance.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->xmlLink, closed + "/config.xml");
    GameObject* agreement = c->userAgreementPage.get();
    GameObject* welcome = c->welcomeBonusPopup.get();

    // Checks at 0.95 s and 1.05 s enclose the moment, 1 s into the run, when the agreement
    // replaces the loading page.
    run(0.95);
    EXPECT_TRUE(c->loadingPage->activeSelf());
    EXPECT_FALSE(agreement->activeSelf());
    run(0.1);
    EXPECT_TRUE(agreement->activeSelf()) << "the agreement opens at 1 s on a first run";
    EXPECT_FALSE(c->loadingPage->activeSelf());
    awaitDownload(c);
    EXPECT_FALSE(c->www->succeeded());
    // awaitDownload steps one extra frame, so the remaining time is worked out from the world's
    // clock instead of being added up from the earlier runs. The next two checks then stand at 3.9
    // s and 4.1 s, around a loadingTime of 4.
    run(3.9 - World::get().time());
    EXPECT_FALSE(welcome->activeSelf());
    run(0.2);
    EXPECT_TRUE(welcome->activeSelf()) << "the welcome bonus opens at loadingTime";
    EXPECT_TRUE(agreement->activeSelf()) << "both pop-ups may be open together";

    // A failed download must leave no file behind, neither for the switches nor for the menu and
    // exit ads, and the switches stay at their off values.
    EXPECT_FALSE(PrivateFiles::exists("Quorvane.xml"));
    EXPECT_FALSE(PrivateFiles::exists("adsetup.xml"));
    EXPECT_EQ(c->showAds, 0);
    EXPECT_EQ(c->showMenuAd, 0);
    EXPECT_TRUE(c->RateData.empty());
}

TEST_F(RemoteConfigTest, ClaimedBonusAndAcceptedAgreementGoStraightOnAtLoadingTime) {
    // Both marks are stored as the text "true", and before the controller exists, so that its
    // start-up already finds them.
    Prefs::SetString("useragreement", "true");
    Prefs::SetString("welcomeBonus", "true");
    server->serve("/config.xml", ConfigDoc{}.text());
    ZAROConfigs* c = makeController();
    // loadingTime is 4 in the fixture, so the scene must not have changed at 3.9 s and must have
    // changed at 4.1 s.
    run(3.9);
    EXPECT_FALSE(shown("UserAgreementPage"));
    EXPECT_NE(SceneManager::activeSceneName(), "SplashScene");
    run(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "SplashScene");
    EXPECT_FALSE(shown("WelcomeBonusPopup"));
    EXPECT_FALSE(shown("LoadingPage")) << "the start-up pages leave with the start-up scene";
    EXPECT_EQ(ZAROConfigs::instance.get(), c) << "the controller is kept across the load";
}

// The expected values are those read up to the point where reading stops; whatever comes after it
// keeps its empty or zero value. menuAdFetched tells whether the second document was asked for,
// which happens only when the first one reads to its end.
struct ReadCase {
    const char* name;
    std::string document;
    int showMenuAd, showAds;
    Floats pages, rate, share;
    bool menuAdFetched;
};

// The order is showMenuAd, AdsActive, the page list, the rate levels, the share levels, then the
// request for the menu ad document. Values read before the fault are kept, even within a list: "3
// 8" splits into "3", an empty piece and "8", so the rate list ends as {3} and the share list
// stays empty.
TEST_F(RemoteConfigTest, ReadingStopsAtTheFirstSectionThatDoesNotRead) {
    // Starts from a complete document and lets the caller spoil one part of it, so each row
    // differs from the good case in just the place its name tells.
    auto doc = [](auto change) {
        ConfigDoc d;
        change(d);
        return d.text();
    };
    const Floats six{1, 1, 1, 1, 1, 1};
    // With the word "yes" for AdsActive, showMenuAd is already read and stays 1 while showAds
    // stays 0. A list that is too short keeps its numbers but still stops the reading: five page
    // pieces give five entries and no rate levels.
    const std::vector<ReadCase> cases{
        {"complete", ConfigDoc{}.text(), 1, 1, six, {3, 8}, {2, 5}, true},
        {"five page pieces", doc([](ConfigDoc& d) { d.pagetype = "1_0_1_1_1"; }), 1, 1, {1, 0, 1, 1, 1}, {}, {}, false},
        {"two blanks in the rate levels", doc([](ConfigDoc& d) { d.rate = "3  8"; }), 1, 1, six, {3}, {}, false},
        {"one share level", doc([](ConfigDoc& d) { d.share = "4"; }), 1, 1, six, {3, 8}, {4}, false},
        {"a word for a switch", doc([](ConfigDoc& d) { d.adsActive = "yes"; }), 1, 0, {}, {}, {}, false},
        {"a word in the page list", doc([](ConfigDoc& d) { d.pagetype = "1_1_x_1_1_1"; }), 1, 1, {1, 1}, {}, {}, false},
        {"empty page piece", doc([](ConfigDoc& d) { d.pagetype = "1__1_1_1_1"; }), 1, 1, {1}, {}, {}, false},
        {"missing section",
         "<ZarVix><ShowAds showMenuAd=\"0\" AdsActive=\"1\"/><RateUs RateLevelNum=\"1 2\"/></ZarVix>",
         0,
         1,
         {},
         {},
         {},
         false},
        {"not well-formed", "<ZarVix><ShowAds showMenuAd=\"1\" AdsActive=\"1\">", 0, 0, {}, {}, {}, false},
        {"another document", "<Zarvix><ShowAds showMenuAd=\"1\" AdsActive=\"1\"/></Zarvix>", 0, 0, {}, {}, {}, false},
        {"a huge count is just a number",
         doc([](ConfigDoc& d) { d.rate = "1000000 99999999999"; }),
         1,
         1,
         six,
         {1000000, 99999999999.f},
         {2, 5},
         true},
    };
    for (const ReadCase& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // Served in each row, also where it must not be fetched, so that the hit count alone
        // decides whether the controller asked for it.
        server->serve("/CommonMenuAdXml/action.xml", menuAdDoc(server->origin()));
        ZAROConfigs* c = startedWith(k.document);
        // startedWith returns when the first document has arrived. These frames let the routine
        // read it and, if it was complete, put the second request in c->www; waiting at once could
        // find the first request still there, already done.
        run(0.2);
        if (k.menuAdFetched) awaitDownload(c); // the menu-and-exit-ad document now
        EXPECT_EQ(c->showMenuAd, k.showMenuAd);
        EXPECT_EQ(c->showAds, k.showAds);
        EXPECT_EQ(c->adsInPageType, k.pages);
        EXPECT_EQ(c->RateData, k.rate);
        EXPECT_EQ(c->ShareData, k.share);
        EXPECT_EQ(server->hits("/CommonMenuAdXml/action.xml"), k.menuAdFetched ? 1 : 0);
        // A complete download replaces the stored copy even when it does not read.
        EXPECT_EQ(PrivateFiles::read("Quorvane.xml").value_or("(none)"), k.document);
    }
}

// The optional interstitial pacing: read on its own, so it neither stops nor is stopped by the
// switches; a rule that does not read stays off.
TEST_F(RemoteConfigTest, InterstitialPacingIsOptionalAndReadOnItsOwn) {
    struct Case {
        const char* name;
        std::string element; // inserted before the root's end
        std::string rate = "3 8";
        int afterLevels;
        float seconds;
    };
    // A negative value and a word both leave their own rule at 0 without touching the other: "one"
    // with 90 gives 0 levels and 90 seconds, while 2 with -90 gives 2 levels and 0 seconds.
    const std::vector<Case> cases{
        {"absent", "", "3 8", 0, 0.0f},
        {"both rules", "<InterstitialPacing afterLevels=\"1\" minPlaySeconds=\"90\"/>", "3 8", 1, 90.0f},
        {"seconds only", "<InterstitialPacing minPlaySeconds=\"12.5\"/>", "3 8", 0, 12.5f},
        {"a word for the levels", "<InterstitialPacing afterLevels=\"one\" minPlaySeconds=\"90\"/>", "3 8", 0, 90.0f},
        {"negative seconds", "<InterstitialPacing afterLevels=\"2\" minPlaySeconds=\"-90\"/>", "3 8", 2, 0.0f},
        {"after a section that stops the switches", "<InterstitialPacing afterLevels=\"1\" minPlaySeconds=\"90\"/>", "3  8", 1,
         90.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        ConfigDoc d;
        d.rate = k.rate;
        std::string text = d.text();
        // Searching from the end finds the root's closing tag, so the element lands after the four
        // switch sections, and in the last row behind the one that stops their reading.
        text.insert(text.rfind("</ZarVix>"), k.element);
        ZAROConfigs* c = startedWith(text);
        EXPECT_EQ(c->interstitialAfterLevels, k.afterLevels);
        EXPECT_EQ(c->interstitialMinPlaySeconds, k.seconds);
        EXPECT_EQ(c->showAds, 1);
        // The share levels come after the rate levels, so they are empty just in the row whose
        // rate text has two blanks. There the pacing values must have arrived all the same.
        EXPECT_EQ(c->ShareData.empty(), k.rate != "3 8") << "the switches read as they would without it";
    }
    // Completed levels open the interstitials, counted across runs in the settings store.
    ZAROConfigs* c = makeController();
    // Disabled so that no start-up reading replaces the value set by hand on the next line.
    c->enabled(false);
    c->interstitialAfterLevels = 2;
    // The count starts at 0, as the last SetUp opened an empty settings directory. It is 0, then
    // 1, then 2 at the three checks, and only the last reaches the limit of 2.
    EXPECT_FALSE(c->interstitialAllowed());
    c->RunActions(ZAROConfigs::Pagetype::levelcomplete, 1, 0);
    EXPECT_FALSE(c->interstitialAllowed());
    c->RunActions(ZAROConfigs::Pagetype::levelcomplete, 2, 0);
    EXPECT_TRUE(c->interstitialAllowed());
    EXPECT_EQ(Prefs::GetInt(ZAROConfigs::levelsDoneKey), 2);
}

// The two failures differ in kind: one is an error status with a readable body, the other a good
// status with too many bytes. Both bodies would switch the ads on if they were read.
TEST_F(RemoteConfigTest, FailedDownloadsLeaveTheStoredCopyAndTheSwitchesAlone) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const std::vector<Case> cases{
        {"not found", ConfigDoc{}.text(), 404},
        {"over the size cap", ConfigDoc{}.text() + std::string(2u << 20, ' '), 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // An earlier run's copy switched everything on; it is never read for the switches.
        ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", ConfigDoc{}.text()));
        server->serve("/config.xml", k.body, k.status);
        // startedWith takes no status, so its steps are spelled out here.
        ZAROConfigs* c = makeController();
        run(0.2);
        awaitDownload(c);
        // Gives the routine time to act on the failure; checking at once could miss a late
        // overwrite of the file or a request for the second document.
        run(0.3);
        EXPECT_EQ(c->showAds, 0);
        EXPECT_EQ(c->showMenuAd, 0);
        EXPECT_EQ(PrivateFiles::read("Quorvane.xml"), ConfigDoc{}.text());
        EXPECT_EQ(server->hits("/CommonMenuAdXml/action.xml"), 0);
    }
}

TEST_F(RemoteConfigTest, MenuAndExitAdsAreReadAndTheirPicturesArrive) {
    server->serve("/CommonMenuAdXml/action.xml", menuAdDoc(server->origin()));
    // Larger than any screen box the menu ad is shown in.
    server->serve("/menuad.png", makePng(1600, 1600));
    server->serve("/exit1.png", makePng(4, 4));
    // The server labels this body image/png because of its path, so the failure has to come from
    // decoding and not from the content type.
    server->serve("/exit2.png", "not a picture");
    // exit3.png and exit4.png are missing.
    ZAROConfigs* c = startedWith(ConfigDoc{}.text());
    // The box the menu ad is shown in, as the menu's layout gives it.
    RectTransform* box = c->MenuAdImage->gameObject()->GetComponent<RectTransform>();
    if (!box) box = c->MenuAdImage->gameObject()->AddComponent<RectTransform>();
    // Has to be set before the pictures are fetched, since the decoded size follows from the box.
    // makeController gives the image object no RectTransform of its own, so one is added if need
    // be.
    box->sizeDelta({300, 200});
    run(0.2);
    awaitDownload(c);
    // The pictures are fetched through Downloads and not through c->www, so awaitDownload does not
    // cover them. The loop gives up after 30000 tries of at least 1 ms each, and the checks below
    // then fail instead of the test hanging.
    for (int i = 0; i < 30000 && Downloads::pending() > 0; ++i) {
        Downloads::pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run(0.1);
    EXPECT_EQ(c->MenuAdImageLink, "market://details?id=promo.menu");
    EXPECT_EQ(c->ExitAdImgLink4, "market://details?id=promo.exit4");
    EXPECT_EQ(PrivateFiles::read("adsetup.xml"), menuAdDoc(server->origin()));
    ASSERT_TRUE(c->MenuAdImage->sprite());
    // Decoded at the size it is shown at, not as it came.
    const auto& texture = c->MenuAdImage->sprite()->texture();
    // A 1600 by 1600 picture fitted into 300 by 200 is scaled by the smaller of 0.1875 and 0.125,
    // so both sides come to 200 and the square shape is kept.
    EXPECT_EQ(texture->width(), 200);
    EXPECT_EQ(texture->height(), 200);
    EXPECT_TRUE(c->ExitAdImg1->sprite());
    EXPECT_FALSE(c->ExitAdImg2->sprite()) << "an undecodable picture leaves the scene's";
    EXPECT_FALSE(c->ExitAdImg3->sprite()) << "a missing picture leaves the scene's";
}

// ExitAd3 is complete in this document, so its empty link can only come from reading having
// stopped at the gap before it.
TEST_F(RemoteConfigTest, MissingExitSectionStopsTheMenuAdReading) {
    server->serve("/CommonMenuAdXml/action.xml",
                  "<GameCategory><commongame MenuAdImageurl=\"u\" MenuAdImgLink=\"market://details?id=m\"/>"
                  "<ExitAd1 ExitAdImageUrl1=\"a\" ExitAdImageLink1=\"market://details?id=one\"/>"
                  "<ExitAd3 ExitAdImageUrl3=\"c\" ExitAdImageLink3=\"market://details?id=three\"/></GameCategory>");
    ZAROConfigs* c = startedWith(ConfigDoc{}.text());
    run(0.2);
    awaitDownload(c);
    EXPECT_EQ(c->MenuAdImageLink, "market://details?id=m");
    EXPECT_EQ(c->ExitAdImgLink1, "market://details?id=one");
    EXPECT_EQ(c->ExitAdImgLink3, "") << "reading stopped at the missing ExitAd2";
}

TEST_F(RemoteConfigTest, AnExitSectionMissingOneValueKeepsTheOneReadFirst) {
    // The first exit ad is read link first, the others picture first; reading stops at the gap.
    const struct Case {
        const char* exits;
        const char* link1;
        const char* url2;
        const char* link2;
    } cases[] = {
        {"<ExitAd1 ExitAdImageLink1=\"market://details?id=one\"/>", "market://details?id=one", "", ""},
        {"<ExitAd1 ExitAdImageUrl1=\"a\"/>", "", "", ""},
        {"<ExitAd1 ExitAdImageUrl1=\"a\" ExitAdImageLink1=\"L1\"/><ExitAd2 ExitAdImageUrl2=\"b\"/>", "L1", "b", ""},
        {"<ExitAd1 ExitAdImageUrl1=\"a\" ExitAdImageLink1=\"L1\"/><ExitAd2 ExitAdImageLink2=\"L2\"/>", "L1", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.exits);
        TearDown();
        SetUp();
        server->serve("/CommonMenuAdXml/action.xml",
                      std::string("<GameCategory><commongame MenuAdImageurl=\"u\" MenuAdImgLink=\"m\"/>") + k.exits +
                          "</GameCategory>");
        ZAROConfigs* c = startedWith(ConfigDoc{}.text());
        run(0.2);
        awaitDownload(c);
        EXPECT_EQ(c->ExitAdImgLink1, k.link1);
        EXPECT_EQ(c->ExitAdImgUrl2, k.url2);
        EXPECT_EQ(c->ExitAdImgLink2, k.link2);
    }
}

TEST_F(RemoteConfigTest, CategoryAddresses) {
    // Values 0 to 9 have a path in the table; 10 is the first one past its end and must give an
    // empty address instead of reading beyond it.
    for (int v = 0; v <= 10; ++v) {
        TearDown();
        SetUp();
        ZAROConfigs* c = makeController();
        c->game_category = ZAROConfigs::GameCategory(v);
        // The category is set after makeController has returned, so Awake is run again by hand to
        // build MenuAdUrl from the new value.
        c->Awake(); // creation reads the category
        const std::string path = ZAROConfigs::categoryPath(c->game_category);
        if (v == 10) {
            EXPECT_EQ(c->MenuAdUrl, "") << "a category outside the table";
        } else {
            EXPECT_EQ(c->MenuAdUrl, server->origin() + path);
            EXPECT_EQ(path.rfind("/CommonMenuAdXml/", 0), 0u);
        }
    }
    // The loop compares the address with the table itself and would accept swapped rows; this
    // fixed pair ties one category to its path.
    EXPECT_EQ(ZAROConfigs::categoryPath(ZAROConfigs::GameCategory::TrainGame), "/CommonMenuAdXml/train.xml");
}

// Needs neither a world nor a server, as it works on strings and on the process-wide base address
// alone.
TEST(RemoteAddressesTest, TheBaseReplacesSchemeHostAndPortOnly) {
    struct Case {
        const char* url;
        const char* base;
        const char* expected;
    };
    // What follows the host is carried over untouched, query and fragment included. An address
    // with no path becomes just the base, and a market link or an empty string comes back as it
    // was.
    const Case cases[] = {
        {"http://127.0.0.1:8765/config.xml", "http://127.0.0.1:9000", "http://127.0.0.1:9000/config.xml"},
        {"https://example.org/a/b.xml?x=1#y", "http://127.0.0.1:9", "http://127.0.0.1:9/a/b.xml?x=1#y"},
        {"https://example.org", "http://h:1", "http://h:1"},
        {"market://details?id=x", "http://h:1", "market://details?id=x"},
        {"", "http://h:1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteAddresses::rebase(c.url, c.base), c.expected) << c.url;

    // The slash at the end is accepted and dropped; kept, it would double the one that begins each
    // path, giving "9000//config.xml".
    EXPECT_TRUE(RemoteAddresses::setBase("http://127.0.0.1:9000/"));
    EXPECT_EQ(RemoteAddresses::base(), "http://127.0.0.1:9000");
    EXPECT_EQ(RemoteAddresses::get("xmlLink"), "http://127.0.0.1:9000/config.xml");
    EXPECT_EQ(RemoteAddresses::store("webHost").rfind("https://", 0), 0u) << "the store keeps its own address";
    // In order: a scheme other than http, a path, no scheme, no host, a user part, and a blank in
    // the host.
    for (const char* bad : {"ftp://h:1", "http://h:1/path", "127.0.0.1:9000", "http://", "http://user@h:1", "http://h 1"})
        EXPECT_FALSE(RemoteAddresses::setBase(std::string(bad))) << bad;
    EXPECT_EQ(RemoteAddresses::base(), "http://127.0.0.1:9000") << "a refused base changes nothing";
    // The base belongs to the whole process, so it is put back for tests that run later, and the
    // built-in address must then return.
    RemoteAddresses::setBase(std::nullopt);
    EXPECT_EQ(RemoteAddresses::get("xmlLink"), "http://127.0.0.1:8765/config.xml");
}

} // namespace
} // namespace gs::test
