/*
 * Fills the cross-promotion elements from a stored XML document and switches them on and off for
 * the screens. Start delays a single reading pass, which stores links and flags at once and leaves
 * each picture to its own coroutine, so an element can show before its picture arrives. The show
 * methods lean on that pass: showLcAd opens both the level-complete ad and the random icon, and
 * native tiles exist only once it has made them. Tiles, their links and nativeAdCount share one
 * zero-based numbering, while the carousel buttons share index.
 */
#include "remote/ZAROMoreGames.h"

#include "ads/AdsController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/io/Decimal.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/XmlDocument.h"
#include "platform/services/DownloadedSprite.h"
#include "platform/services/Links.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "remote/OnNativeAdClicked.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(ZAROMoreGames)

using Banner = GoogleAdMobController::BannerTypes;

namespace {

void setActive(const gs::Ref<gs::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void buttonSound() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
}

void banner(bool on, Banner type) {
    if (auto* a = AdsController::instance.get()) {
        if (on)
            a->ShowAdmobBannerAd(type);
        else
            a->HideAdmobBannerAd(type);
    }
}

void openLink(const std::string& link) {
    // An empty link does nothing visible; others pass the links' own whitelist.
    if (!link.empty()) gs::Links::open(link);
}

} // namespace

void ZAROMoreGames::Reflect(gs::TypeBuilder<ZAROMoreGames>& t) {
    t.field("MoreGamesImg1", &ZAROMoreGames::MoreGamesImg1)
        .field("MoreGamesImg2", &ZAROMoreGames::MoreGamesImg2)
        .field("MoreGamesImg3", &ZAROMoreGames::MoreGamesImg3)
        .field("MoreGamesImg4", &ZAROMoreGames::MoreGamesImg4)
        .field("LcAdImg", &ZAROMoreGames::LcAdImg)
        .field("lcAdObj", &ZAROMoreGames::lcAdObj)
        .field("moreGamesIcon", &ZAROMoreGames::moreGamesIcon)
        .field("moreGamesObj", &ZAROMoreGames::moreGamesObj)
        .field("allMoreGames", &ZAROMoreGames::allMoreGames)
        .field("val", &ZAROMoreGames::val)
        .field("dotObj", &ZAROMoreGames::dotObj)
        .field("dotWhiteClr", &ZAROMoreGames::dotWhiteClr)
        .field("dotBlackClr", &ZAROMoreGames::dotBlackClr)
        .field("nativeAdObj", &ZAROMoreGames::nativeAdObj)
        .field("nativeAdPos", &ZAROMoreGames::nativeAdPos)
        .field("MoreGamesImgLink1", &ZAROMoreGames::MoreGamesImgLink1)
        .field("MoreGamesImgLink2", &ZAROMoreGames::MoreGamesImgLink2)
        .field("MoreGamesImgLink3", &ZAROMoreGames::MoreGamesImgLink3)
        .field("MoreGamesImgLink4", &ZAROMoreGames::MoreGamesImgLink4)
        .field("LcAdLink", &ZAROMoreGames::LcAdLink)
        .field("showLcAd", &ZAROMoreGames::showLcAd)
        .field("totalNativeAds", &ZAROMoreGames::totalNativeAds)
        .field("nativeAdsImgUrlList", &ZAROMoreGames::nativeAdsImgUrlList)
        .field("nativeAdsLinkList", &ZAROMoreGames::nativeAdsLinkList)
        .field("nativeAdImages", &ZAROMoreGames::nativeAdImages)
        .field("nativeAdCount", &ZAROMoreGames::nativeAdCount)
        .field("index", &ZAROMoreGames::index)
        .field("randNum", &ZAROMoreGames::randNum)
        .method("GetMoreGamesDataFromXML", &ZAROMoreGames::GetMoreGamesDataFromXML)
        .method("EnableNativeAd", &ZAROMoreGames::EnableNativeAd)
        .method("DisableNativeAd", &ZAROMoreGames::DisableNativeAd)
        .method("EnableRandomMGIcon", &ZAROMoreGames::EnableRandomMGIcon)
        .method("DisableRandomMGIcon", &ZAROMoreGames::DisableRandomMGIcon)
        .method("MGIconClicked", &ZAROMoreGames::MGIconClicked)
        .method("NextBtnClicked", &ZAROMoreGames::NextBtnClicked)
        .method("PrevBtnClicked", &ZAROMoreGames::PrevBtnClicked)
        .method("CloseBtn", &ZAROMoreGames::CloseBtn)
        .method("Mg1Clicked", &ZAROMoreGames::Mg1Clicked)
        .method("Mg2Clicked", &ZAROMoreGames::Mg2Clicked)
        .method("Mg3Clicked", &ZAROMoreGames::Mg3Clicked)
        .method("Mg4Clicked", &ZAROMoreGames::Mg4Clicked)
        .method("ShowLCAd", &ZAROMoreGames::ShowLCAd)
        .method("DisableLCAd", &ZAROMoreGames::DisableLCAd)
        .method("LcAdClicked", &ZAROMoreGames::LcAdClicked)
        .method("OnNativeAdClicked", &ZAROMoreGames::OnNativeAdClicked);
}

void ZAROMoreGames::Awake() {
    instance = this;
    // The lambda holds a bare this, so the listener must not outlive the object; the id is kept
    // for OnDestroy to remove it.
    sceneListener_ = gs::SceneManager::addSceneLoadedListener([this](const std::string&) { onSceneLoaded(); });
}

void ZAROMoreGames::OnDestroy() {
    if (sceneListener_ >= 0) gs::SceneManager::removeSceneLoadedListener(sceneListener_);
    sceneListener_ = -1;
    // A newer instance may have taken the static place in its own Awake; only the current holder
    // clears it.
    if (instance.get() == this) instance = nullptr;
}

// nativeForScreen_ is needed beside nativeScreen_ because a null screen alone could mean that it
// is gone or that the ad was shown without one, and in the second case the ad must stay up.
void ZAROMoreGames::Update() {
    // The screen that showed the native ad has closed (or gone): so does the ad.
    if (nativeForScreen_ && (!nativeScreen_ || !nativeScreen_->activeInHierarchy())) DisableNativeAd();
}

void ZAROMoreGames::onSceneLoaded() {
    // No screen of the old scene is left: what it showed goes with it. The new scene's screens
    // show their own (the menu's switches its random icon and native ad on again).
    DisableNativeAd();
    DisableRandomMGIcon();
    DisableLCAd();
}

void ZAROMoreGames::Start() {
    // Offline at start means no cross-promotion for this instance's whole life.
    if (ZAROConfigs::isWifi_OR_Data_Availble()) Invoke("GetMoreGamesDataFromXML", 1.5f);
}

void ZAROMoreGames::GetMoreGamesDataFromXML() {
    // Whatever copy is stored: this run's if it has arrived, else an earlier run's.
    const auto path = gs::PrivateFiles::pathOf("Quorvane.xml");
    // Loads the file anew for each query, so a full pass reads it seven times: once for LCAd, four
    // times for the panels, once for the icons and once for the native tiles.
    auto section = [&path](const char* query) { return gs::XmlDocument::loadFile(path).selectSingleNode(query); };
    // Returns void, so "return stop(...)" logs the place and leaves the whole pass in one
    // statement; sections further down are then not read.
    auto stop = [](std::string_view where) {
        gs::Log::warning("remote", "cross-promotion: reading stops at " + std::string(where));
    };

    const gs::XmlNode lc = section("ZarVix/LCAd");
    auto lcUrl = lc.attribute("lcadurl");
    if (!lcUrl) return stop("LCAd lcadurl");
    auto lcLink = lc.attribute("lcadlink");
    if (!lcLink) return stop("LCAd lcadlink");
    // Stored before showlcad is checked, so the link stays even when that value fails to parse.
    // showLcAd then keeps its earlier value, 0 by default, which keeps the ad and the random icon
    // hidden.
    LcAdLink = *lcLink;
    auto lcShow = lc.attribute("showlcad");
    auto lcShowValue = lcShow ? gs::Decimal::parseInt(*lcShow) : std::nullopt;
    if (!lcShowValue) return stop("LCAd showlcad");
    showLcAd = *lcShowValue;
    StartCoroutine(downloadPicture(*lcUrl, LcAdImg));

    // Pointers to the separately named members let one loop fill them. For i = 0 it reads
    // MoreGamesImageUrl1 and MoreGamesImageLink1 from ZarVix/MoreGames1 and fills
    // MoreGamesImgLink1 and MoreGamesImg1.
    std::string* links[] = {&MoreGamesImgLink1, &MoreGamesImgLink2, &MoreGamesImgLink3, &MoreGamesImgLink4};
    gs::Ref<gs::Image>* panels[] = {&MoreGamesImg1, &MoreGamesImg2, &MoreGamesImg3, &MoreGamesImg4};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        const gs::XmlNode node = section(("ZarVix/MoreGames" + n).c_str());
        auto url = node.attribute("MoreGamesImageUrl" + n);
        if (!url) return stop("MoreGames" + n);
        auto link = node.attribute("MoreGamesImageLink" + n);
        if (!link) return stop("MoreGames" + n);
        *links[i] = *link;
        StartCoroutine(downloadPicture(*url, *panels[i]));
    }

    const gs::XmlNode icons = section("ZarVix/SmallMG_Icons");
    // All four addresses are collected before a download starts, so one missing icon means none is
    // fetched. The panels above differ: those read before a gap keep their link and picture.
    std::string iconUrls[4];
    for (int i = 0; i < 4; ++i) {
        auto url = icons.attribute("Icon" + std::to_string(i + 1));
        if (!url) return stop("SmallMG_Icons Icon" + std::to_string(i + 1));
        iconUrls[i] = *url;
    }
    // With three icons in the scene the fourth address goes unused, and a fifth icon would keep
    // its scene picture.
    for (int i = 0; i < 4 && std::size_t(i) < moreGamesIcon.size(); ++i) {
        gs::Ref<gs::Image> image =
            moreGamesIcon[std::size_t(i)] ? moreGamesIcon[std::size_t(i)]->GetComponent<gs::Image>() : nullptr;
        StartCoroutine(downloadPicture(iconUrls[i], image));
    }

    const gs::XmlNode natives = section("ZarVix/NativeAds");
    auto countText = natives.attribute("TotalNativeAds");
    auto count = countText ? gs::Decimal::parseInt(*countText) : std::nullopt;
    if (!count) return stop("NativeAds TotalNativeAds");
    if (*count > kMaxNativeAds) {
        gs::Log::warning("remote", "cross-promotion: " + std::to_string(*count) + " native tiles asked for, " +
                                       std::to_string(kMaxNativeAds) + " made");
    }
    // A request for 40 tiles becomes 16 and one for -3 becomes 0, in which case the loop does not
    // run.
    totalNativeAds = std::clamp(*count, 0, kMaxNativeAds);
    // The document counts from 1, the lists from 0: starting with empty lists, AdImgUrl_1 and
    // AdLink_1 become entry 0 and belong to NativeTile_0.
    for (int i = 1; i <= totalNativeAds; ++i) {
        auto url = natives.attribute("AdImgUrl_" + std::to_string(i));
        auto link = natives.attribute("AdLink_" + std::to_string(i));
        if (!url || !link) {
            // The tiles made so far are the ones there are.
            totalNativeAds = i - 1;
            return stop("NativeAds tile " + std::to_string(i));
        }
        nativeAdsImgUrlList.push_back(*url);
        nativeAdsLinkList.push_back(*link);
        // Links are kept even when there is nothing to clone or nowhere to put it; no tile is
        // added then, and with nativeAdImages empty EnableNativeAd returns early.
        if (!nativeAdObj || !nativeAdPos) continue;
        gs::Transform* parent = nativeAdPos->transform();
        // glm::quat takes w first, so this is the identity rotation.
        gs::GameObject* tile = gs::Templates::Clone(nativeAdObj.get(), parent->position(), glm::quat(1, 0, 0, 0), parent);
        tile->name("NativeTile_" + std::to_string(i - 1));
        // The leading :: picks the component class; inside this class the bare name means the
        // method OnNativeAdClicked. The component gets the index that nativeAdLink expects.
        if (auto* click = tile->GetComponent<::OnNativeAdClicked>()) click->nativeAdCount = i - 1;
        tile->transform()->localScale(glm::vec3(1.0f));
        if (auto* r = tile->GetComponent<gs::RectTransform>()) {
            // On a canvas the tile covers its place exactly, whatever anchors the original has.
            r->anchorMin({0, 0});
            r->anchorMax({1, 1});
            r->pivot({0.5f, 0.5f});
            r->sizeDelta({0, 0});
            r->anchoredPosition({0, 0});
        }
        tile->SetActive(false);
        nativeAdImages.push_back(tile);
        StartCoroutine(downloadPicture(*url, tile->GetComponent<gs::Image>()));
    }
}

// Both parameters are taken by value because the coroutine can outlive the caller's locals, such
// as iconUrls: its frame must own them across the wait.
gs::Coroutine ZAROMoreGames::downloadPicture(std::string url, gs::Ref<gs::Image> target) {
    auto request = gs::Downloads::picture(url, target ? gs::DownloadedSprite::shownSize(*target) : glm::ivec2(0));
    co_await request;
    // The target is tested again because it may have gone during the wait. When no sprite can be
    // made, the element stays as the scene had it.
    if (auto sprite = gs::DownloadedSprite::make(*request); sprite && target) {
        target->sprite(sprite);
        target->color({1, 1, 1, 1}); // the scene's tint stands in for a picture; the picture shows as it is
    }
}

// Moves on one tile, then shows it. With three tiles and nativeAdCount at 0, successive calls show
// tiles 1, 2 and 0; with a single tile, 0 equals totalNativeAds - 1 and it shows again.
void ZAROMoreGames::EnableNativeAd() {
    if (!ZAROConfigs::isWifi_OR_Data_Availble()) return;
    gs::Log::error("remote",
                   "nativecount::" + std::to_string(nativeAdCount) + " totalnativeads::" + std::to_string(totalNativeAds));
    if (nativeAdImages.empty()) return;
    if (nativeAdCount == totalNativeAds - 1)
        nativeAdCount = 0;
    else
        nativeAdCount += 1;
    // Both counters are public fields that can be set elsewhere, so the index is checked against
    // the list itself before use.
    if (nativeAdCount < 0 || std::size_t(nativeAdCount) >= nativeAdImages.size()) nativeAdCount = 0;
    setActive(nativeAdImages[std::size_t(nativeAdCount)], true);
    setActive(nativeAdObj, true);
}

void ZAROMoreGames::EnableNativeAdFor(gs::GameObject* screen) {
    // A screen closed before its delayed switch came shows nothing.
    if (!screen || !screen->activeInHierarchy()) return;
    EnableNativeAd();
    nativeScreen_ = screen;
    nativeForScreen_ = true;
}

void ZAROMoreGames::DisableNativeAd() {
    // Forgetting the screen also stops Update from calling this again on every frame.
    nativeScreen_ = nullptr;
    nativeForScreen_ = false;
    for (auto& tile : nativeAdImages) setActive(tile, false);
    setActive(nativeAdObj, false);
}

// Hides all icons first, so at most one shows however often this runs. When offline it returns
// before that and leaves the icons as they are.
void ZAROMoreGames::EnableRandomMGIcon() {
    if (!ZAROConfigs::isWifi_OR_Data_Availble()) return;
    for (auto& icon : moreGamesIcon) setActive(icon, false);
    if (showLcAd != 1 || moreGamesIcon.empty()) return;
    // The pick is remembered so that DisableRandomMGIcon can hide this one icon. Passing the size
    // relies on Range leaving out its upper bound.
    randNum = gs::Random::Range(0, int(moreGamesIcon.size()));
    setActive(moreGamesIcon[std::size_t(randNum)], true);
}

void ZAROMoreGames::DisableRandomMGIcon() {
    if (randNum >= 0 && std::size_t(randNum) < moreGamesIcon.size()) setActive(moreGamesIcon[std::size_t(randNum)], false);
}

// num counts from 1: icon 3 gives index 2, and with the default val the row slides to x = -2000.
// The banner hidden here comes back in CloseBtn.
void ZAROMoreGames::MGIconClicked(int num) {
    banner(false, Banner::banner);
    setActive(moreGamesObj, true);
    DisableRandomMGIcon();
    index = num - 1;
    moveToPanel(index);
}

void ZAROMoreGames::NextBtnClicked() {
    buttonSound();
    index += 1;
    gs::Log::info("remote", "index::" + std::to_string(index));
    // Past the fourth panel the carousel wraps: 3 becomes 4, then 0. PrevBtnClicked mirrors this,
    // with 0 becoming -1, then 3.
    if (index == 4) index = 0;
    gs::Log::info("remote", "index11111111111::" + std::to_string(index));
    moveToPanel(index);
}

void ZAROMoreGames::PrevBtnClicked() {
    buttonSound();
    index -= 1;
    if (index == -1) index = 3;
    gs::Log::info("remote", "index::" + std::to_string(index));
    moveToPanel(index);
}

// Slides the whole row to the panel's local x from val and recolours the dots. The slide needs an
// entry in val and the dots a panel from 0 to 3, so either can happen without the other.
void ZAROMoreGames::moveToPanel(int panel) {
    if (allMoreGames && panel >= 0 && std::size_t(panel) < val.size()) {
        gs::TweenArgs args;
        args.x = float(val[std::size_t(panel)]);
        args.islocal = true;
        args.time = 0.6f;
        args.easetype = gs::EaseType::linear;
        gs::Tween::MoveTo(allMoreGames.get(), args);
    }
    if (panel < 0 || panel > 3) return;
    for (std::size_t d = 0; d < dotObj.size(); ++d)
        if (dotObj[d]) dotObj[d]->color(int(d) == panel ? dotWhiteClr : dotBlackClr);
}

void ZAROMoreGames::CloseBtn() {
    buttonSound();
    setActive(moreGamesObj, false);
    banner(true, Banner::banner);
    EnableRandomMGIcon();
}

void ZAROMoreGames::Mg1Clicked() { openLink(MoreGamesImgLink1); }
void ZAROMoreGames::Mg2Clicked() { openLink(MoreGamesImgLink2); }
void ZAROMoreGames::Mg3Clicked() { openLink(MoreGamesImgLink3); }
void ZAROMoreGames::Mg4Clicked() { openLink(MoreGamesImgLink4); }

// Only exactly 1 counts as on; a showlcad of 2 keeps the ad hidden just as 0 does.
void ZAROMoreGames::ShowLCAd() {
    if (ZAROConfigs::isWifi_OR_Data_Availble() && showLcAd == 1) setActive(lcAdObj, true);
}

void ZAROMoreGames::DisableLCAd() { setActive(lcAdObj, false); }

void ZAROMoreGames::LcAdClicked() {
    gs::Log::error("remote", "lc ad clicked");
    openLink(LcAdLink);
}

// An index outside the list gives an empty string, which openLink ignores, so a click before the
// links are read does nothing.
std::string ZAROMoreGames::nativeAdLink(int tile) const {
    return tile >= 0 && std::size_t(tile) < nativeAdsLinkList.size() ? nativeAdsLinkList[std::size_t(tile)] : std::string();
}

void ZAROMoreGames::OnNativeAdClicked() { openLink(nativeAdLink(nativeAdCount)); }
