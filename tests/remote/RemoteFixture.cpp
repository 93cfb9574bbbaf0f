/*
 * Runs the remote tests against a local HTTP server with prepared answers, in a world, a data
 * directory and a settings store that are new for each test. One server lives as long as a suite;
 * SetUp empties it and points the game's addresses at it, so SetUp has to come before a controller
 * is made. makeController builds by hand the object tree the start-up scene would supply and fills
 * the name table that page and shown look things up in. Game time advances by frames while
 * downloads take real time, so run moves the first and awaitDownload waits for the second.
 */
#include "RemoteFixture.h"

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../platform/io/TestPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/io/Downloads.h"
#include "platform/io/WebRequest.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "remote/OnNativeAdClicked.h"

namespace gs::test {

RemoteServer::RemoteServer() {
    server_ = std::make_unique<LocalServer>([this](httplib::Server& s) {
        s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test thread calls serve, clear
            // and hits, so the lock guards both maps.
            std::lock_guard lock(m_);
            // Counted before the lookup, so a request answered with 404 is a hit too.
            ++hits_[req.path];
            auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            // The length is checked first because size() - 4 would wrap round for a shorter path
            // and make substr throw.
            const bool png = req.path.size() > 4 && req.path.substr(req.path.size() - 4) == ".png";
            res.set_content(it->second.body, png ? "image/png" : "text/xml");
        });
    });
}

void RemoteServer::serve(const std::string& path, std::string body, int status) {
    std::lock_guard lock(m_);
    answers_[path] = {std::move(body), status};
}

void RemoteServer::clear() {
    std::lock_guard lock(m_);
    answers_.clear();
    hits_.clear();
}

int RemoteServer::hits(const std::string& path) {
    std::lock_guard lock(m_);
    auto it = hits_.find(path);
    // Looked up with find, since indexing the map would add an entry for a path that was never
    // requested.
    return it == hits_.end() ? 0 : it->second;
}

// The values are pasted in unescaped, which lets a test put in malformed lists; a quote or an
// angle bracket would break the document itself.
std::string ConfigDoc::text() const {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZarVix>\n"
           "  <ShowAds showMenuAd=\"" +
           showMenuAd + "\" AdsActive=\"" + adsActive +
           "\" />\n"
           "  <AdsInPages pagetype=\"" +
           pagetype +
           "\" />\n"
           "  <RateUs RateLevelNum=\"" +
           rate +
           "\" />\n"
           "  <ShareUs ShareLevelNum=\"" +
           share + "\" />\n</ZarVix>\n";
}

// The number appears in the element name, both attribute names, the picture path and the link: for
// 2, ExitAd2 carries ExitAdImageUrl2 ending in /exit2.png and a link to promo.exit2.
std::string menuAdDoc(const std::string& origin) {
    std::string doc = "<GameCategory>\n  <commongame MenuAdImageurl=\"" + origin +
                      "/menuad.png\" MenuAdImgLink=\"market://details?id=promo.menu\" />\n";
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        doc += "  <ExitAd" + n + " ExitAdImageUrl" + n + "=\"" + origin + "/exit" + n + ".png\" ExitAdImageLink" + n +
               "=\"market://details?id=promo.exit" + n + "\" />\n";
    }
    return doc + "</GameCategory>\n";
}

// The framework calls this once per suite, so the port stays the same across its tests while SetUp
// clears the answers and counts between them.
void RemoteTest::SetUpTestSuite() { server = new RemoteServer(); }

void RemoteTest::TearDownTestSuite() {
    delete server;
    server = nullptr;
}

void RemoteTest::SetUp() {
    World::get().reset();
    Log::setEcho(false);
    Log::clearHistory();
    Paths::setContentDir(GS_CONTENT_DIR);
    // The process number keeps test programs running side by side out of each other's files. The
    // directory is emptied first in case an earlier process with the same number left something
    // there.
    dir = std::filesystem::temp_directory_path() / ("gs-remote-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Paths::setDataDir(dir);
    Prefs::open(dir);
    server->clear();
    // Every address of the game goes to the test server.
    ASSERT_TRUE(RemoteAddresses::setBase(server->origin()));
    Reachability::setOverride(true);
    // A static flag outlives the controller, so a menu ad shown in one test would otherwise
    // suppress it in the next.
    ZAROConfigs::isMenuAdShown = false;
    pages.clear();
}

void RemoteTest::TearDown() {
    // The world goes first, so that no component is left running while the services it uses are
    // closed, and the directory goes last, after Prefs has let go of it. The pointers in pages are
    // stale from here until SetUp clears them.
    World::get().reset();
    Downloads::shutdown();
    Downloads::pump();
    Reachability::setOverride(std::nullopt);
    RemoteAddresses::setBase(std::nullopt);
    ZAROConfigs::isMenuAdShown = false;
    Prefs::close();
    std::filesystem::remove_all(dir);
}

ZAROConfigs* RemoteTest::makeController() {
    root = GameObject::Create("ZAROConfigs");
    // Makes a closed page under the root unless told otherwise, and records it by name; a second
    // page of the same name would replace the first in the table.
    auto add = [this](const std::string& name, bool active = false) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(root->transform());
        g->SetActive(active);
        pages[name] = g;
        return g;
    };
    add("LoadingPage", true);
    for (const char* n : {"UserAgreementPage", "WelcomeBonusPopup", "MenuAdPopup", "RatePopup", "SharePopup", "RewardsPopup",
                          "ExitNoInternet", "ExitWithInternet", "LanguagesPopup"})
        add(n);
    GameObject* toast = add("ToastBox");
    GameObject* toastText = GameObject::Create("Text");
    toastText->transform()->SetParent(toast->transform());
    toastText->AddComponent<Text>();
    GameObject* noticeText = GameObject::Create("Text");
    noticeText->transform()->SetParent(add("StoreNotice")->transform());
    noticeText->AddComponent<Text>();
    noticeText->AddComponent<LocalisedLabel>();
    GameObject* menuImage = GameObject::Create("MenuAdImage");
    menuImage->transform()->SetParent(pages["MenuAdPopup"]->transform());
    GameObject* close = GameObject::Create("MenuAdClose");
    close->transform()->SetParent(pages["MenuAdPopup"]->transform());
    // The small starting scale lets a test see the button grow to 1.
    close->transform()->localScale({0.3f, 0.3f, 1.0f});
    close->SetActive(false);

    // The references are filled in after the component is added, so no frame may run before this
    // method returns: Start would find them unset.
    ZAROConfigs* c = root->AddComponent<ZAROConfigs>();
    c->loadingTime = 4;
    c->NextSceneName = "SplashScene";
    c->menuAdDelay = 1.0f;
    c->loadingPage = pages["LoadingPage"];
    c->userAgreementPage = pages["UserAgreementPage"];
    c->welcomeBonusPopup = pages["WelcomeBonusPopup"];
    c->menuAdPopup = pages["MenuAdPopup"];
    c->MenuAdImage = menuImage->AddComponent<Image>();
    c->menuAd_CloseBtn = close->AddComponent<Image>();
    c->ratePopup = pages["RatePopup"];
    c->sharePopup = pages["SharePopup"];
    c->rewardsPopup = pages["RewardsPopup"];
    c->exitWithoutInternetPage = pages["ExitNoInternet"];
    c->exitWithInternetPage = pages["ExitWithInternet"];
    c->languagesPopup = pages["LanguagesPopup"];
    c->toastBox = pages["ToastBox"];
    c->storeNotice = pages["StoreNotice"];
    Ref<Image>* exits[] = {&c->ExitAdImg1, &c->ExitAdImg2, &c->ExitAdImg3, &c->ExitAdImg4};
    for (int i = 0; i < 4; ++i) {
        GameObject* g = GameObject::Create("ExitAd" + std::to_string(i + 1));
        g->transform()->SetParent(pages["ExitWithInternet"]->transform());
        *exits[i] = g->AddComponent<Image>();
    }
    return c;
}

// Hangs its objects under root, so makeController has to be called first. The icons argument sets
// how many icon objects exist, while the four panels and dots are fixed.
ZAROMoreGames* RemoteTest::addMoreGames(int icons) {
    ZAROMoreGames* mg = root->AddComponent<ZAROMoreGames>();
    auto child = [this](const std::string& name, GameObject* parent, bool active) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent((parent ? parent : root)->transform());
        g->SetActive(active);
        pages[name] = g;
        return g;
    };
    mg->moreGamesObj = child("MoreGames", nullptr, false);
    mg->allMoreGames = child("Strip", mg->moreGamesObj.get(), true);
    Ref<Image>* panels[] = {&mg->MoreGamesImg1, &mg->MoreGamesImg2, &mg->MoreGamesImg3, &mg->MoreGamesImg4};
    for (int i = 0; i < 4; ++i) {
        *panels[i] = child("Panel" + std::to_string(i + 1), mg->allMoreGames.get(), true)->AddComponent<Image>();
        mg->dotObj.push_back(child("Dot" + std::to_string(i + 1), mg->moreGamesObj.get(), true)->AddComponent<Image>());
    }
    for (int i = 0; i < icons; ++i) {
        GameObject* icon = child("Icon" + std::to_string(i + 1), nullptr, false);
        icon->AddComponent<Image>();
        mg->moreGamesIcon.push_back(icon);
    }
    GameObject* lc = child("LcAd", nullptr, false);
    mg->lcAdObj = lc;
    mg->LcAdImg = child("LcAdImage", lc, true)->AddComponent<Image>();
    GameObject* tile = child("NativeAd", nullptr, false);
    tile->AddComponent<Image>();
    tile->AddComponent<::OnNativeAdClicked>();
    // As on the start-up scene: the tile's button calls the tile's own click handler.
    PersistentCall open;
    // The call names its component and method as text, so renaming either in the handler class
    // breaks the button without a compile error.
    open.target.reset(tile);
    open.component = "OnNativeAdClicked";
    open.method = "NativeAdClicked";
    tile->AddComponent<Button>()->onClick.calls = {open};
    mg->nativeAdObj = tile;
    mg->nativeAdPos = child("NativeAdPos", nullptr, true);
    return mg;
}

// Both lookups throw for a name that was not recorded, so a misspelt page fails the test instead
// of reading as hidden. shown looks at the object's own switch and ignores inactive parents.
GameObject* RemoteTest::page(const std::string& name) const { return pages.at(name); }
bool RemoteTest::shown(const std::string& name) const { return pages.at(name)->activeSelf(); }

void RemoteTest::frame() {
    // Finished downloads are handed over before the step, so components see them in the same
    // frame.
    Downloads::pump();
    World::get().step(1.0 / 60.0);
}

void RemoteTest::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, as a product like 0.95 * 60 may fall just under 57
    // and would be cut to 56. So 0.9 s is 54 frames and 0.2 s is 12.
    for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) frame();
}

void RemoteTest::awaitDownload(ZAROConfigs* c) {
    // No frame is stepped while waiting, so game time stands still however slow the transfer is.
    // The limit is 30000 tries of at least 1 ms, about half a minute or more, and c->www may still
    // be null at first.
    for (int i = 0; i < 30000 && !(c->www && c->www->isDone()); ++i) {
        Downloads::pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed assertion leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(c->www && c->www->isDone());
    // One frame lets the waiting routine notice that the request is done.
    frame();
}

ZAROConfigs* RemoteTest::startedWith(const std::string& config) {
    // Served before the controller exists, so the answer is ready whenever the request goes out.
    server->serve("/config.xml", config);
    ZAROConfigs* c = makeController();
    run(0.2); // Start, then the routine's 0.1 s wait
    awaitDownload(c);
    return c;
}

} // namespace gs::test
