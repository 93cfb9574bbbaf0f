/*
 * Turns a downloaded configuration into the ad and pop-up behaviour of the game's screens.
 * GetXMlData parses the text into switch fields, and a complete reading starts a second download
 * that fills the menu and exit ads. Screens then announce themselves through RunActions, which
 * consults those fields and schedules delayed steps by name with Invoke. onSceneLoaded cancels
 * such steps and closes leftover pages, because the controller outlives the scenes. Awake has to
 * settle the addresses before Start begins the downloads.
 */
#include "remote/ZAROConfigs.h"

#include <cctype>
#include <charconv>

#include "ads/AdsController.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/Decimal.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrintableText.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/XmlDocument.h"
#include "platform/services/AppControl.h"
#include "platform/services/AppIdentity.h"
#include "platform/services/DownloadedSprite.h"
#include "platform/services/Links.h"
#include "platform/services/Localisation.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "remote/ExitPage.h"
#include "remote/ZAROMoreGames.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(ZAROConfigs)

using Banner = GoogleAdMobController::BannerTypes;

namespace {

// Both names are written in this file but not read back: parsing works on the text in memory, so a
// failed write costs a log entry and nothing else.
constexpr const char* kConfigFile = "Quorvane.xml";
constexpr const char* kMenuAdFile = "adsetup.xml";

// Tolerates a page reference the scene left empty, so callers can switch pages without testing
// each one.
void show(const gs::Ref<gs::GameObject>& page, bool on) {
    if (page) page->SetActive(on);
}

// The ad controller lives in the start-up scene beside this one; a scene run on its own (tests,
// `--scene`) may have none, and then there is simply no ad.
AdsController* ads(std::string_view what) {
    // Logged before the controller is looked up, so the log shows what a page asked for even in a
    // scene without ads.
    gs::Log::info("remote", std::string("page action: ") + std::string(what));
    return AdsController::instance.get();
}

// None of these three helpers looks at `showAds`; the decision whether ads are on belongs to the
// caller.
void requestInterstitial() {
    if (auto* a = ads("request interstitial")) a->RequestInterstitialAdAsPerPriority();
}
void showBanner(Banner type) {
    if (auto* a = ads(type == Banner::banner ? "show banner" : "show medium rectangle")) a->ShowAdmobBannerAd(type);
}
void hideBanner(Banner type) {
    if (auto* a = ads(type == Banner::banner ? "hide banner" : "hide medium rectangle")) a->HideAdmobBannerAd(type);
}

// An entry past the end counts as off, so before the configuration has arrived, with the list
// still empty, each page entry reads as off. With "0_0_1_0_0_1", entry 2 is on and entry 4 is off.
bool entryOn(const std::vector<float>& list, std::size_t entry) { return entry < list.size() && list[entry] == 1.0f; }

// Looks at the first two numbers at most: with {3, 8, 12}, levels 3 and 8 match and level 12 does
// not. An empty list matches no level.
bool isLevel(const std::vector<float>& list, int level) {
    for (std::size_t i = 0; i < 2 && i < list.size(); ++i)
        if (list[i] == float(level)) return true;
    return false;
}

// Log text for the same two numbers isLevel compares. to_chars writes the shortest form, so {3, 8}
// becomes "3 8" with no trailing zeros, and a number that could not be written leaves an empty
// piece.
std::string firstTwo(const std::vector<float>& list) {
    std::string out;
    for (std::size_t i = 0; i < 2 && i < list.size(); ++i) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, list[i]);
        out += (i ? " " : "") + std::string(buf, ec == std::errc() ? end : buf);
    }
    return out;
}

// Works byte by byte and keeps letters, digits and - _ . ~ as they are. A space becomes "%20", and
// a character of several UTF-8 bytes gives one group for each byte.
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a plain char may be negative for bytes above 127, which isalnum
    // does not accept and which would give a wrong index into the hex table.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// One attribute as a decimal integer; nullopt stops the reading of its section.
std::optional<int> intAttribute(const gs::XmlNode& node, std::string_view name) {
    // A missing attribute and one that does not parse give the same nullopt, so callers need a
    // single test.
    auto text = node.attribute(name);
    return text ? gs::Decimal::parseInt(*text) : std::nullopt;
}

// Reads a number list attribute into (raw text, numbers); false when reading must stop there:
// a missing attribute, a piece that is not a number, or fewer pieces than `minimum`.
bool readList(const gs::XmlNode& node, std::string_view name, char separator, std::size_t minimum, std::string& raw,
              std::vector<float>& numbers) {
    auto text = node.attribute(name);
    if (!text) return false;
    // The caller's text and numbers are replaced before the checks below, so a list that fails
    // still leaves behind what could be read of it. The old values survive only when the attribute
    // is missing.
    raw = *text;
    auto list = gs::Decimal::parseFloatList(raw, separator);
    numbers = std::move(list.values);
    return list.complete && numbers.size() >= minimum;
}

} // namespace

// The strings given here are the names that Invoke and CancelInvoke use in this file, so renaming
// one means changing its callers too; the compiler does not notice a mismatch. "OpenGiftsPopup"
// differs in case from the method it stands for.
void ZAROConfigs::Reflect(gs::TypeBuilder<ZAROConfigs>& t) {
    t.field("xmlLink", &ZAROConfigs::xmlLink)
        .field("categoryHost", &ZAROConfigs::categoryHost)
        .field("makerWebHost", &ZAROConfigs::makerWebHost)
        .field("game_category", &ZAROConfigs::game_category)
        .field("loadingTime", &ZAROConfigs::loadingTime)
        .field("NextSceneName", &ZAROConfigs::NextSceneName)
        .field("WelcomeBonus", &ZAROConfigs::WelcomeBonus)
        .field("menuAdDelay", &ZAROConfigs::menuAdDelay)
        .field("pagetype", &ZAROConfigs::pagetype)
        .field("loadingPage", &ZAROConfigs::loadingPage)
        .field("welcomeBonusPopup", &ZAROConfigs::welcomeBonusPopup)
        .field("userAgreementPage", &ZAROConfigs::userAgreementPage)
        .field("menuAdPopup", &ZAROConfigs::menuAdPopup)
        .field("MenuAdImage", &ZAROConfigs::MenuAdImage)
        .field("menuAd_CloseBtn", &ZAROConfigs::menuAd_CloseBtn)
        .field("ratePopup", &ZAROConfigs::ratePopup)
        .field("sharePopup", &ZAROConfigs::sharePopup)
        .field("rewardsPopup", &ZAROConfigs::rewardsPopup)
        .field("exitWithoutInternetPage", &ZAROConfigs::exitWithoutInternetPage)
        .field("exitWithInternetPage", &ZAROConfigs::exitWithInternetPage)
        .field("languagesPopup", &ZAROConfigs::languagesPopup)
        .field("toastBox", &ZAROConfigs::toastBox)
        .field("storeNotice", &ZAROConfigs::storeNotice)
        .field("ExitAdImg1", &ZAROConfigs::ExitAdImg1)
        .field("ExitAdImg2", &ZAROConfigs::ExitAdImg2)
        .field("ExitAdImg3", &ZAROConfigs::ExitAdImg3)
        .field("ExitAdImg4", &ZAROConfigs::ExitAdImg4)
        .field("MenuAdUrl", &ZAROConfigs::MenuAdUrl)
        .field("bundleIdentifier", &ZAROConfigs::bundleIdentifier)
        .field("showMenuAd", &ZAROConfigs::showMenuAd)
        .field("showAds", &ZAROConfigs::showAds)
        .field("adsinPages", &ZAROConfigs::adsinPages)
        .field("adsInPageType", &ZAROConfigs::adsInPageType)
        .field("RateLvlNum", &ZAROConfigs::RateLvlNum)
        .field("RateData", &ZAROConfigs::RateData)
        .field("ShareLevelNum", &ZAROConfigs::ShareLevelNum)
        .field("ShareData", &ZAROConfigs::ShareData)
        .field("levelNumber", &ZAROConfigs::levelNumber)
        .field("interstitialAfterLevels", &ZAROConfigs::interstitialAfterLevels)
        .field("interstitialMinPlaySeconds", &ZAROConfigs::interstitialMinPlaySeconds)
        .field("MenuAdImageUrl", &ZAROConfigs::MenuAdImageUrl)
        .field("MenuAdImageLink", &ZAROConfigs::MenuAdImageLink)
        .field("ExitAdImgUrl1", &ZAROConfigs::ExitAdImgUrl1)
        .field("ExitAdImgUrl2", &ZAROConfigs::ExitAdImgUrl2)
        .field("ExitAdImgUrl3", &ZAROConfigs::ExitAdImgUrl3)
        .field("ExitAdImgUrl4", &ZAROConfigs::ExitAdImgUrl4)
        .field("ExitAdImgLink1", &ZAROConfigs::ExitAdImgLink1)
        .field("ExitAdImgLink2", &ZAROConfigs::ExitAdImgLink2)
        .field("ExitAdImgLink3", &ZAROConfigs::ExitAdImgLink3)
        .field("ExitAdImgLink4", &ZAROConfigs::ExitAdImgLink4)
        .method("StartXMLDownloading", &ZAROConfigs::StartXMLDownloading)
        .method("ShowWelcomeBonusPopup", &ZAROConfigs::ShowWelcomeBonusPopup)
        .method("ShowUserAgreement", &ZAROConfigs::ShowUserAgreement)
        .method("DownloadXMLFromServer", &ZAROConfigs::DownloadXMLFromServer)
        .method("GetXMlData", &ZAROConfigs::GetXMlData)
        .method("RunActions", &ZAROConfigs::RunActions)
        .method("ShowToast", &ZAROConfigs::ShowToast)
        .method("DisableToastBox", &ZAROConfigs::DisableToastBox)
        .method("ShowInterstitialAds", &ZAROConfigs::ShowInterstitialAds)
        .method("ShowRateOrsharePopup", &ZAROConfigs::ShowRateOrsharePopup)
        .method("ShowMenuAd", &ZAROConfigs::ShowMenuAd)
        .method("ShowDailyRewards", &ZAROConfigs::ShowDailyRewards)
        .method("HideRewardUI", &ZAROConfigs::HideRewardUI)
        .method("ShowSocialRewardsPopup", &ZAROConfigs::ShowSocialRewardsPopup)
        .method("ShowRewardsUI", &ZAROConfigs::ShowRewardsUI)
        .method("OpenLocalizePopup", &ZAROConfigs::OpenLocalizePopup)
        .method("PrivacyPolicy", &ZAROConfigs::PrivacyPolicy)
        .method("TermsOfService", &ZAROConfigs::TermsOfService)
        .method("RateOurGame", &ZAROConfigs::RateOurGame)
        .method("ShowMoreGames", &ZAROConfigs::ShowMoreGames)
        .method("ShareOurGame", &ZAROConfigs::ShareOurGame)
        .method("TrackUser", &ZAROConfigs::TrackUser)
        .method("OnBackKey", &ZAROConfigs::OnBackKey)
        .method("GetMenuAdAndExitAdsXmlData", &ZAROConfigs::GetMenuAdAndExitAdsXmlData)
        .method("EnableMenuADCloseBtn", &ZAROConfigs::EnableMenuADCloseBtn)
        .method("MenuAdClicked", &ZAROConfigs::MenuAdClicked)
        .method("Close_MenuAd", &ZAROConfigs::Close_MenuAd)
        .method("OpenGiftsPopup", &ZAROConfigs::openGiftsPopup);
}

std::string ZAROConfigs::categoryPath(GameCategory category) {
    switch (category) {
        case GameCategory::Action: return "/CommonMenuAdXml/action.xml";
        case GameCategory::Puzzle: return "/CommonMenuAdXml/puzzle.xml";
        case GameCategory::Adventure: return "/CommonMenuAdXml/adventure.xml";
        case GameCategory::Racing: return "/CommonMenuAdXml/racing.xml";
        case GameCategory::Simulation: return "/CommonMenuAdXml/simulation.xml";
        case GameCategory::Parking: return "/CommonMenuAdXml/parking.xml";
        case GameCategory::TrainGame: return "/CommonMenuAdXml/train.xml";
        case GameCategory::MegarampGames: return "/CommonMenuAdXml/megaramp.xml";
        case GameCategory::MatchThreeGames: return "/CommonMenuAdXml/matchthree.xml";
        case GameCategory::RunningGames: return "/CommonMenuAdXml/running.xml";
    }
    // Reached by a number outside the enumerators, which an int-based enum can hold. The empty
    // path then leaves `MenuAdUrl` empty, and the menu ad download ends before any request.
    return {};
}

// The identifier goes through percentEncode, which leaves the dots of a package name such as
// com.example.game untouched.
std::string ZAROConfigs::productPageUrl() {
    return gs::RemoteAddresses::store("webHost") + "/store/apps/details?id=" + percentEncode(gs::AppIdentity::identifier());
}

std::string ZAROConfigs::shareMessage() {
    return "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ " + productPageUrl();
}

bool ZAROConfigs::isWifi_OR_Data_Availble() { return gs::Reachability::reachable(); }

void ZAROConfigs::Awake() {
    // One controller for the whole run: a later one (the start-up scene loaded again) takes
    // over, and the earlier one goes with its pages so that no second canvas stays behind.
    if (instance && instance.get() != this) gs::Destroy(instance->gameObject());
    // From here the earlier controller is no longer `instance`, so its OnDestroy, if it runs
    // later, leaves this one's reference and store listener alone.
    instance = this;
    // Marks a root object only; for a controller placed under a parent, surviving a scene load
    // depends on that parent.
    if (!gameObject()->parentObject()) gs::DontDestroyOnLoad(gameObject());

    // Scene values left empty take the configured addresses; --remote-base moves them all.
    const auto base = gs::RemoteAddresses::base();
    // Pairs each address field with its configuration key. This has to run before `MenuAdUrl` is
    // put together below and before Start uses `xmlLink`.
    for (auto [field, key] :
         {std::pair{&xmlLink, "xmlLink"}, std::pair{&categoryHost, "categoryHost"}, std::pair{&makerWebHost, "makerWebHost"}}) {
        if (field->empty())
            *field = gs::RemoteAddresses::get(key);
        else if (base)
            *field = gs::RemoteAddresses::rebase(*field, *base);
    }
    // Built from the final `categoryHost`: Racing gives the host followed by
    // "/CommonMenuAdXml/racing.xml". Without a path the address stays empty instead of being the
    // bare host, since an empty address is what stops the later download.
    const std::string path = categoryPath(game_category);
    MenuAdUrl = path.empty() ? std::string() : categoryHost + path;

    // The listener may run on whichever thread wrote, so it does no more than raise an atomic
    // flag; Update does the interface work on the next frame.
    gs::Prefs::setWriteStateListener(&ZAROConfigs::storeWriteStateChanged);

    // The callback holds a Ref and tests it on each call instead of keeping a bare `this`, so a
    // scene load after the controller is gone does nothing.
    gs::Ref<ZAROConfigs> self(this);
    sceneListener_ = gs::SceneManager::addSceneLoadedListener([self](const std::string&) {
        if (self) self->onSceneLoaded();
    });
}

void ZAROConfigs::OnDestroy() {
    if (sceneListener_) gs::SceneManager::removeSceneLoadedListener(sceneListener_);
    // Zero stands for "not registered", the value the field also starts with.
    sceneListener_ = 0;
    // A controller that has already been replaced must not clear these: `instance` and the store's
    // listener belong to its successor by then.
    if (instance.get() == this) {
        instance = nullptr;
        gs::Prefs::setWriteStateListener(nullptr);
    }
}

// Runs for each scene load while the controller lives. The part up to the `started_` test applies
// to all of them, the rest only to loads after Start.
void ZAROConfigs::onSceneLoaded() {
    // Every page of the scene just left is gone: the banners shown over it go with it (the new
    // scene's pages show what they need in their Start, after this), and so does an
    // interstitial a page scheduled but did not get to show. A banner still loading is hidden
    // too, so it cannot appear over the new scene when it arrives.
    CancelInvoke("ShowInterstitialAds");
    // hideBanner copes with a missing controller by itself; testing here keeps two pointless lines
    // out of the log on each scene load.
    if (AdsController::instance)
        for (Banner type : {Banner::banner, Banner::mediumRectangleBanner}) hideBanner(type);
    // The menu ad and the results' rate and share pop-ups live on this canvas, which outlives
    // the scenes; they are their page's, and a menu ad not yet due waits for the next menu.
    CancelInvoke("ShowMenuAd");
    // This step belongs to a menu ad that is being closed here; left pending, it would animate the
    // close button of a hidden pop-up.
    CancelInvoke("EnableMenuADCloseBtn");
    CancelInvoke("ShowRateOrsharePopup");
    show(menuAdPopup, false);
    show(ratePopup, false);
    show(sharePopup, false);
    // The pages of the start-up road belong to the start-up scene: they leave with it, as they
    // would if they were objects of that scene. The scene's own load comes before Start.
    if (!started_) return;
    // This is also what removes the loading page for a returning player, since
    // ShowWelcomeBonusPopup loads the next scene without closing it.
    show(loadingPage, false);
    show(userAgreementPage, false);
    show(welcomeBonusPopup, false);
}

void ZAROConfigs::Start() {
    // From now on a scene load means the start-up scene is being left, so onSceneLoaded may close
    // the start-up pages.
    started_ = true;
    gs::AppControl::setKeepAwake(true);
    bundleIdentifier = gs::AppIdentity::identifier();
    // `loadingTime` is in whole seconds. With the default of 3, a first run sees the loading page
    // for one second, then the agreement, and the welcome step comes at three seconds.
    Invoke("ShowWelcomeBonusPopup", float(loadingTime));
    if (gs::Prefs::GetString(useragreement) != "true") Invoke("ShowUserAgreement", 1.0f);
    StartCoroutine(DownloadXMLFromServer(0.0f));
    // The store is open by now (read just above); a refusal from its opening shows at once.
    storeNoticeDue_.store(false);
    // The flag was cleared before the state is read here. A change arriving in between raises it
    // again and the next Update picks it up; clearing it afterwards could lose that change.
    RefreshStoreNotice();
}

void ZAROConfigs::Update() {
    // exchange reads and clears the flag in one step, so a change reported at the same moment is
    // not lost. Several changes between two frames lead to one refresh, which is enough because it
    // reads the current state.
    if (storeNoticeDue_.exchange(false)) RefreshStoreNotice();
    if (gs::Input::backKeyDown()) OnBackKey();
}

void ZAROConfigs::StartXMLDownloading() { StartCoroutine(DownloadXMLFromServer(0.0f)); }

// A player who already has the bonus goes straight to `NextSceneName`. Otherwise the pop-up opens
// and this method loads nothing, so leaving the start-up scene is up to that page.
void ZAROConfigs::ShowWelcomeBonusPopup() {
    if (gs::Prefs::GetString(welcomeBonus) == "true") {
        gs::SceneManager::LoadScene(NextSceneName);
        return;
    }
    show(loadingPage, false);
    show(welcomeBonusPopup, true);
}

void ZAROConfigs::ShowUserAgreement() {
    show(loadingPage, false);
    show(userAgreementPage, true);
}

gs::Coroutine ZAROConfigs::DownloadXMLFromServer(float /*waitTime*/) {
    co_await gs::WaitForSeconds{0.1f};
    www = gs::Downloads::text(xmlLink);
    // A second owner of the request: `www` may be pointed at another download during the wait, and
    // the awaited object has to stay alive until this coroutine resumes.
    auto request = www;
    co_await request;
    GetXMlData();
}

// Takes its input from `www`, so it is meant to follow a finished download. It can also be called
// by name, hence the null test. The reply is logged before the error test, which keeps a failed
// answer visible in the log.
void ZAROConfigs::GetXMlData() {
    if (!www) return;
    const std::string& text = www->text();
    gs::Log::info("remote", "+++++" + gs::printableForLog(text, 4096));
    if (!www->isDone() || !www->error().empty()) return;

    gs::Log::info("remote", "xml is saved");
    // A failed write does not stop the reading, because the switches are taken from the text in
    // memory.
    if (!gs::PrivateFiles::write(kConfigFile, text)) gs::Log::error("remote", "could not store Quorvane.xml");

    // The switches come from this download, never from a copy an earlier run stored, so the
    // text just written is read as it is (the same bytes as the file). The pacing is optional
    // and read on its own, so it never stops the reading of the switches.
    readPacing(text);
    // The second document is fetched only when every section was read. If ShareUs is missing, the
    // ad switches already read still apply, but no menu or exit ads are downloaded in this pass.
    if (ReadSwitches(text)) StartCoroutine(GetMenuAdAndExitAdsXmlData());
}

// The order of the sections is part of the behaviour: each value is stored as soon as it is read,
// and the first failure returns without touching the later ones. A bad RateUs section therefore
// keeps the new ad switches and leaves the share levels as they were.
bool ZAROConfigs::ReadSwitches(const std::string& text) {
    const gs::XmlDocument doc = gs::XmlDocument::parse(text);
    auto stop = [](std::string_view section) {
        gs::Log::warning("remote", "remote configuration: reading stops at " + std::string(section));
        return false;
    };
    const gs::XmlNode ads = doc.selectSingleNode("ZarVix/ShowAds");
    const auto menuAd = intAttribute(ads, "showMenuAd");
    if (!menuAd) return stop("ShowAds showMenuAd");
    // Stored before AdsActive is looked at, so if that attribute is missing the menu ad switch is
    // new while `showAds` keeps its earlier value, 0 at first.
    showMenuAd = *menuAd;
    const auto active = intAttribute(ads, "AdsActive");
    if (!active) return stop("ShowAds AdsActive");
    showAds = *active;
    // Six entries are required because RunActions asks for indexes up to 5. In "1_1_1_1_0_1",
    // entry 4 turns ads off on the level-fail page while the pause page, entry 5, keeps them.
    if (!readList(doc.selectSingleNode("ZarVix/AdsInPages"), "pagetype", '_', 6, adsinPages, adsInPageType))
        return stop("AdsInPages pagetype");
    // Two numbers are the minimum here and for ShareUs, matching the two that isLevel compares;
    // further ones are kept but not compared.
    if (!readList(doc.selectSingleNode("ZarVix/RateUs"), "RateLevelNum", ' ', 2, RateLvlNum, RateData))
        return stop("RateUs RateLevelNum");
    if (!readList(doc.selectSingleNode("ZarVix/ShareUs"), "ShareLevelNum", ' ', 2, ShareLevelNum, ShareData))
        return stop("ShareUs ShareLevelNum");
    return true;
}

void ZAROConfigs::readPacing(const std::string& text) {
    // Both rules are reset first, so a newer configuration without the element or an attribute
    // switches them off instead of keeping the old numbers.
    interstitialAfterLevels = 0;
    interstitialMinPlaySeconds = 0.0f;
    const gs::XmlDocument doc = gs::XmlDocument::parse(text);
    const gs::XmlNode node = doc.selectSingleNode("ZarVix/InterstitialPacing");
    if (!node) return;
    auto bad = [](std::string_view attribute) {
        gs::Log::warning("remote", "Quorvane.xml: InterstitialPacing " + std::string(attribute) +
                                       " is not a number of 0 or more; that rule stays off");
    };
    // Presence is tested separately from the value: an absent attribute means the rule is off and
    // needs no warning, while one such as "-1" or "abc" is reported and leaves the rule at 0.
    if (node.attribute("afterLevels")) {
        const auto n = intAttribute(node, "afterLevels");
        if (n && *n >= 0)
            interstitialAfterLevels = *n;
        else
            bad("afterLevels");
    }
    if (auto seconds = node.attribute("minPlaySeconds")) {
        // The list reader serves to read one decimal number. "90" gives one value and is accepted,
        // "90_30" gives two and is refused. A value of 0 passes and means off.
        const auto list = gs::Decimal::parseFloatList(*seconds, '_');
        if (list.complete && list.values.size() == 1 && list.values[0] >= 0.0f)
            interstitialMinPlaySeconds = list.values[0];
        else
            bad("minPlaySeconds");
    }
}

bool ZAROConfigs::interstitialAllowed() const {
    // With `interstitialAfterLevels` at 3, a stored count of 2 refuses and a count of 3 allows. A
    // setting of 0 skips the store altogether.
    if (interstitialAfterLevels > 0 && gs::Prefs::GetInt(levelsDoneKey, 0) < interstitialAfterLevels) return false;
    // A negative time means no interstitial has been shown yet, so the first one does not wait.
    // With 60 seconds required and the last one at 100, time 150 refuses and time 160 allows.
    if (interstitialMinPlaySeconds > 0.0f && lastInterstitialAt_ >= 0.0 &&
        gs::Time::timeAsDouble() - lastInterstitialAt_ < double(interstitialMinPlaySeconds))
        return false;
    return true;
}

gs::Coroutine ZAROConfigs::GetMenuAdAndExitAdsXmlData() {
    co_await gs::WaitForSeconds{0.1f};
    if (MenuAdUrl.empty()) co_return;
    www = gs::Downloads::text(MenuAdUrl);
    // The steps after the wait use this local reference, so they handle the reply to this request
    // even if `www` has been replaced meanwhile.
    auto request = www;
    co_await request;
    gs::Log::info("remote", "menu ad xml+++++" + gs::printableForLog(request->text(), 4096));
    if (!request->succeeded()) co_return;
    gs::Log::info("remote", "menu ad xml is saved");
    if (!gs::PrivateFiles::write(kMenuAdFile, request->text())) gs::Log::error("remote", "could not store adsetup.xml");

    // When reading stops early the exit page is not told, although the values and picture
    // downloads already begun remain.
    if (!ReadMenuAdDocument(request->text())) co_return;
    // Called after all the names and links are in place. The pictures come from coroutines of
    // their own and may still be on their way.
    if (ExitPage::_instance) ExitPage::_instance->AssignGameNameAndDownloadsForExitpage();
}

bool ZAROConfigs::ReadMenuAdDocument(const std::string& text) {
    const gs::XmlDocument doc = gs::XmlDocument::parse(text);
    const gs::XmlNode common = doc.selectSingleNode("GameCategory/commongame");
    auto imageUrl = common.attribute("MenuAdImageurl");
    auto imageLink = common.attribute("MenuAdImgLink");
    // The menu ad needs both attributes before either is stored, unlike the exit ads below, so its
    // address and link stay a matching pair.
    if (!imageUrl || !imageLink) return false;
    MenuAdImageUrl = *imageUrl;
    MenuAdImageLink = *imageLink;
    gs::Log::info("remote", "menu ad image url::::" + gs::printableForLog(MenuAdImageUrl));
    StartCoroutine(downloadPicture(MenuAdImageUrl, MenuAdImage));

    // Gathers the numbered fields of one exit ad as pointers into this object, so that a single
    // loop can fill all four. They are used within this call only.
    struct Exit {
        std::string* url;
        std::string* link;
        gs::Ref<gs::Image>* image;
    };
    const Exit exits[] = {{&ExitAdImgUrl1, &ExitAdImgLink1, &ExitAdImg1},
                          {&ExitAdImgUrl2, &ExitAdImgLink2, &ExitAdImg2},
                          {&ExitAdImgUrl3, &ExitAdImgLink3, &ExitAdImg3},
                          {&ExitAdImgUrl4, &ExitAdImgLink4, &ExitAdImg4}};
    for (int i = 0; i < 4; ++i) {
        // The names in the document count from 1: the pass with i = 2 reads "GameCategory/ExitAd3"
        // and its "ExitAdImageUrl3" and "ExitAdImageLink3".
        const std::string n = std::to_string(i + 1);
        const gs::XmlNode node = doc.selectSingleNode("GameCategory/ExitAd" + n);
        // Each value is kept as soon as it is read, so a section missing its second attribute
        // keeps its first; the first exit ad's link is read before its picture address.
        const std::pair<std::string, std::string*> linkFirst[] = {{"ExitAdImageLink" + n, exits[i].link},
                                                                  {"ExitAdImageUrl" + n, exits[i].url}};
        const std::pair<std::string, std::string*> urlFirst[] = {{"ExitAdImageUrl" + n, exits[i].url},
                                                                 {"ExitAdImageLink" + n, exits[i].link}};
        // If ExitAd2 has an address but no link, the address is kept, its picture is not
        // requested, and ExitAd3 and ExitAd4 are not read at all.
        for (const auto& [attribute, into] : i == 0 ? linkFirst : urlFirst) {
            auto value = node.attribute(attribute);
            if (!value) return false;
            *into = *value;
        }
        StartCoroutine(downloadPicture(*exits[i].url, *exits[i].image));
    }
    return true;
}

// Both parameters are taken by value because the coroutine outlives the call: its own copies stay
// valid after the caller has returned or the address fields have changed.
gs::Coroutine ZAROConfigs::downloadPicture(std::string url, gs::Ref<gs::Image> target) {
    // The request carries the size at which the image is shown, or zero when there is no image.
    // The target is tested again after the wait, since it can disappear during the download.
    auto request = gs::Downloads::picture(url, target ? gs::DownloadedSprite::shownSize(*target) : glm::ivec2(0));
    co_await request;
    // A picture that did not arrive or decode leaves the one the scene gave.
    if (auto sprite = gs::DownloadedSprite::make(*request); sprite && target) {
        target->sprite(sprite);
        target->color({1, 1, 1, 1}); // the scene's tint stands in for a picture; the picture shows as it is
    }
}

void ZAROConfigs::RunActions(Pagetype page, int lvlNum, int lvlScore) {
    // Indexed by the number of the page, so the order must follow Pagetype. The log line below
    // prints "?" for a number outside 0 to 8.
    static const char* names[] = {"none",          "menu",      "levelselection", "upgrade", "playarea",
                                  "levelcomplete", "levelfail", "pause",          "loading"};
    const int p = int(page);
    gs::Log::info("remote", std::string("RunActions ") + (p >= 0 && p <= 8 ? names[p] : "?") + " " + std::to_string(lvlNum) +
                                " " + std::to_string(lvlScore));
    // Kept for ShowRateOrsharePopup, which runs a second later and has no parameters of its own.
    levelNumber = lvlNum;
    lastPage_ = page;
    // Exactly 1 means on. The field starts at 0, so pages announced before the configuration
    // arrives count as having ads off.
    const bool adsOn = showAds == 1;
    // An interstitial belongs to the page that scheduled it: once another page announces
    // itself (play resumed from the pause page, the shop left within its second) it is not
    // shown over that one.
    if (page != Pagetype::none) CancelInvoke("ShowInterstitialAds");
    // Counted before the page's interstitial is scheduled, so the level just finished counts in
    // the pacing test: with a limit of 3, the third completion is the first that may show one.
    if (page == Pagetype::levelcomplete) gs::Prefs::SetInt(levelsDoneKey, gs::Prefs::GetInt(levelsDoneKey, 0) + 1);
    // The page list is indexed by its own scheme, not by Pagetype: level selection and upgrade
    // share entry 2, level complete uses 3, level fail 4 and pause 5. The menu and loading pages
    // depend on `showAds` alone.
    switch (page) {
        case Pagetype::menu:
            show(loadingPage, false);
            if (showMenuAd == 1) {
                gs::Log::info("remote", "show random more games icon");
                // The connection is tested when the menu opens, not when the delay ends. The
                // once-per-run rule is left to ShowMenuAd.
                if (isWifi_OR_Data_Availble()) Invoke("ShowMenuAd", menuAdDelay);
            }
            if (adsOn) {
                requestInterstitial();
                showBanner(Banner::banner);
                hideBanner(Banner::mediumRectangleBanner);
            }
            break;
        case Pagetype::levelselection:
            HideRewardUI();
            if (adsOn && entryOn(adsInPageType, 2)) {
                requestInterstitial();
                hideBanner(Banner::mediumRectangleBanner);
            }
            ShowDailyRewards();
            break;
        case Pagetype::upgrade:
            // Independent of the ad switches, and not among the steps onSceneLoaded cancels.
            Invoke("OpenGiftsPopup", 1.0f);
            HideRewardUI();
            if (adsOn && entryOn(adsInPageType, 2)) {
                Invoke("ShowInterstitialAds", 1.0f);
                hideBanner(Banner::mediumRectangleBanner);
            }
            break;
        case Pagetype::playarea:
            hideBanner(Banner::mediumRectangleBanner);
            requestInterstitial();
            break;
        case Pagetype::levelcomplete:
            if (adsOn && entryOn(adsInPageType, 3)) {
                Invoke("ShowInterstitialAds", 1.0f);
                showBanner(Banner::banner);
            }
            // Runs whether or not ads are on; the configured levels alone decide which pop-up
            // opens.
            Invoke("ShowRateOrsharePopup", 1.0f);
            if (ZAROMoreGames::instance) ZAROMoreGames::instance->EnableNativeAd();
            break;
        case Pagetype::levelfail:
            if (adsOn && entryOn(adsInPageType, 4)) {
                showBanner(Banner::banner);
                Invoke("ShowInterstitialAds", 1.0f);
            }
            if (ZAROMoreGames::instance) ZAROMoreGames::instance->EnableNativeAd();
            break;
        case Pagetype::pause:
            if (adsOn && entryOn(adsInPageType, 5)) Invoke("ShowInterstitialAds", 1.0f);
            break;
        case Pagetype::loading:
            if (adsOn) showBanner(Banner::mediumRectangleBanner);
            break;
        case Pagetype::none: break;
    }
}

void ZAROConfigs::openGiftsPopup() {
    if (openGifts) openGifts();
}

void ZAROConfigs::ShowInterstitialAds() {
    // The pacing is judged when the ad is due, not when it was scheduled, so it uses the level
    // count and the clock of that moment.
    if (!interstitialAllowed()) {
        gs::Log::info("remote", "interstitial held back by the pacing");
        return;
    }
    auto* a = ads("show interstitial");
    if (!a) return;
    // Only an interstitial that really goes on screen starts the pause between two.
    const bool ready = a->IsInterstitialAdReady();
    a->ShowInterstitialAd();
    if (ready) lastInterstitialAt_ = gs::Time::timeAsDouble();
}

void ZAROConfigs::ShowRateOrsharePopup() {
    gs::Log::info("remote", "Level  number for rating is:" + std::to_string(levelNumber));
    gs::Log::info("remote", "ratedata numberis::" + firstTwo(RateData));
    // The two tests are independent. With rate levels {3, 8} and share levels {8, 12}, level 8
    // opens both pop-ups and level 5 opens neither.
    if (isLevel(RateData, levelNumber)) show(ratePopup, true);
    if (isLevel(ShareData, levelNumber)) show(sharePopup, true);
}

void ZAROConfigs::ShowMenuAd() {
    if (showMenuAd != 1 || isMenuAdShown) return;
    show(menuAdPopup, true);
    // Set when the ad is opened rather than when it is scheduled, so an ad cancelled by a scene
    // change can still appear at a later menu.
    isMenuAdShown = true;
    // The player can close the ad by its button only after this delay.
    Invoke("EnableMenuADCloseBtn", 1.5f);
}

void ZAROConfigs::EnableMenuADCloseBtn() {
    if (!menuAd_CloseBtn) return;
    gs::GameObject* button = menuAd_CloseBtn->gameObject();
    // Activated before the tween starts so that the growth is visible: it scales from the size the
    // button has now to full size in 0.35 seconds.
    button->SetActive(true);
    gs::TweenArgs args;
    args.x = 1.0f;
    args.y = 1.0f;
    args.time = 0.35f;
    args.easetype = gs::EaseType::spring;
    gs::Tween::ScaleTo(button, args);
}

void ZAROConfigs::MenuAdClicked() {
    if (!MenuAdImageLink.empty()) gs::Links::open(MenuAdImageLink);
    // Closes the ad in either case; without a link, a click simply dismisses it.
    show(menuAdPopup, false);
}

void ZAROConfigs::Close_MenuAd() { show(menuAdPopup, false); }

void ZAROConfigs::ShowToast(std::string mystr) {
    if (!toastBox) return;
    toastBox->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
    // The message goes into the Text of the first child. A box without children, or whose first
    // child has no Text, still opens and closes but keeps its own content.
    auto children = toastBox->childObjects();
    if (!children.empty())
        if (auto* text = children.front()->GetComponent<gs::Text>()) text->text(std::move(mystr));
    Invoke("DisableToastBox", 2.0f);
}

void ZAROConfigs::DisableToastBox() { show(toastBox, false); }

int ZAROConfigs::storeNoticeWord(gs::Prefs::Refusal refusal) {
    switch (refusal) {
        case gs::Prefs::Refusal::None: return -1;
        case gs::Prefs::Refusal::HeldElsewhere: return 346;  // "... the game is open elsewhere."
        case gs::Prefs::Refusal::NewerElsewhere: return 347; // "... restart the game ..."
        case gs::Prefs::Refusal::Storage: return 348;        // "... the phone's storage ..."
    }
    // Covers a value outside the listed ones: the notice then shows the storage message instead of
    // staying hidden.
    return 348;
}

void ZAROConfigs::RefreshStoreNotice() {
    if (!storeNotice) return;
    // Reads the state as it is now rather than what raised the flag, so the notice is right even
    // if a refusal has come and gone between two frames.
    const gs::Prefs::WriteState state = gs::Prefs::writeState();
    const int word = storeNoticeWord(state.refusal);
    if (word >= 0) {
        // The player is told what he can do about it; the store's own reason stays in the log.
        auto children = storeNotice->childObjects();
        if (!children.empty()) {
            // A LocalisedLabel is preferred because it is given the word's number and looks up the
            // text itself; a plain Text receives the finished words once.
            if (auto* label = children.front()->GetComponent<gs::LocalisedLabel>()) {
                label->wordId = word;
                label->Refresh();
            } else if (auto* text = children.front()->GetComponent<gs::Text>()) {
                text->text(gs::Localisation::instance().text(word));
            }
        }
    }
    // Comes after the text is set, so the notice does not appear with the message of an earlier
    // refusal. A word of -1 hides it.
    show(storeNotice, word >= 0);
}

void ZAROConfigs::ShowDailyRewards() {
    if (openDailyBonus) openDailyBonus();
}

void ZAROConfigs::HideRewardUI() { show(rewardsPopup, false); }
void ZAROConfigs::ShowSocialRewardsPopup() { show(rewardsPopup, true); }

void ZAROConfigs::ShowRewardsUI() {
    // The object outlives the scenes, so "this scene" is the screen that announced itself last.
    for (Pagetype p : {pagetype, lastPage_})
        if (p == Pagetype::menu || p == Pagetype::playarea) return;
    show(rewardsPopup, true);
}

void ZAROConfigs::OpenLocalizePopup() { show(languagesPopup, true); }

void ZAROConfigs::PrivacyPolicy() { gs::Links::open(makerWebHost + "/privacypolicy.txt"); }
void ZAROConfigs::TermsOfService() { gs::Links::open(makerWebHost + "/useagreement.txt"); }
void ZAROConfigs::RateOurGame() { gs::Links::open(productPageUrl()); }

// The developer name is encoded because it may hold spaces or signs that would break the query; "A
// B" becomes "A%20B".
void ZAROConfigs::ShowMoreGames() {
    gs::Links::open(gs::RemoteAddresses::store("webHost") +
                    "/store/apps/developer?id=" + percentEncode(gs::RemoteAddresses::store("developerName")));
}

void ZAROConfigs::ShareOurGame() { gs::ShareSheet::shareText(gs::AppIdentity::productName(), shareMessage()); }

void ZAROConfigs::TrackUser(std::string /*str*/) {}

int ZAROConfigs::addBackKeyListener(std::function<bool()> listener) {
    // Numbers start at 1 and grow with each registration, so 0 is free to mean "none". Adding at
    // the end keeps the list in order of age, which OnBackKey relies on.
    backKeyListeners_.emplace_back(++nextBackKeyListener_, std::move(listener));
    return nextBackKeyListener_;
}

void ZAROConfigs::removeBackKeyListener(int id) {
    // A number that is not in the list removes nothing, so removing twice does no harm.
    std::erase_if(backKeyListeners_, [id](const auto& l) { return l.first == id; });
}

void ZAROConfigs::OnBackKey() {
    // A copy: a listener may open a page whose component registers or leaves.
    const auto listeners = backKeyListeners_;
    // Walks from the newest listener to the oldest and stops at the first that answers true. Empty
    // functions are skipped, since calling one would throw.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (it->second && it->second()) return;
    // Reached only when no listener took the key, so a level that opens its pause page keeps its
    // banner.
    hideBanner(Banner::banner);
    // The connection is tested at the moment of the key press, so the page matches the present
    // state and not the one at start-up.
    show(isWifi_OR_Data_Availble() ? exitWithInternetPage : exitWithoutInternetPage, true);
}
