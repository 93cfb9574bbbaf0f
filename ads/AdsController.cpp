/*
 * Downloads an ad-order document, turns it into two lists of network codes, and uses a position in
 * each list to decide which adapter gets the next request or show. Awake claims the shared
 * instance, starts the download and adds the two adapters; Start schedules the first banner and
 * rewarded requests. A request searches for a known code and may move the position, while shows
 * and readiness checks read the position as it stands, so the request comes first. When an ad
 * closes, its adapter clears the matching request flag and calls the cycle method, which counts
 * the ad and may move the position.
 */
#include "ads/AdsController.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Decimal.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrintableText.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/WebRequest.h"
#include "platform/io/XmlDocument.h"
#include "platform/services/RemoteAddresses.h"

GS_REGISTER_COMPONENT(AdsController)

namespace {

constexpr const char* kSource = "AdsController";
constexpr const char* kAdOrderFile = "adorder.xml";
// A real ad order names a handful of networks; a hostile one may name half a million pieces.
// Skipping them is one pass either way, but only the first few get a log line each.
constexpr int kLoggedSkipsPerPass = 16;

std::string codeText(float code) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, code);
    return std::string(buf, r.ptr);
}

// Rotation lines are written at error level, ordinary steps included, so a log filter that keeps
// errors alone still shows how a network was chosen.
void rotationLog(const std::string& text) { gs::Log::error(kSource, text); }

} // namespace

// Start hands two of these names to Invoke as plain strings, "RequestAdmobBannerAd" and
// "RequestRewardedAdsAsPerPriority", so a rename has to be made in both places.
void AdsController::Reflect(gs::TypeBuilder<AdsController>& t) {
    using A = AdsController;
    t.field("xmlLink", &A::xmlLink)
        .field("admobUnit_Banner", &A::admobUnit_Banner)
        .field("admobUnit_Interstitial", &A::admobUnit_Interstitial)
        .field("admobUnit_Rewarded", &A::admobUnit_Rewarded)
        .field("ironsource_adUnitID", &A::ironsource_adUnitID)
        .field("thirdNetwork_adUnitID", &A::thirdNetwork_adUnitID)
        .field("interstitialAdNetworkPriority", &A::interstitialAdNetworkPriority)
        .field("rewardedAdNetworkPriority", &A::rewardedAdNetworkPriority)
        .field("interstitialAdNetworkPriorityArray", &A::interstitialAdNetworkPriorityArray)
        .field("rewardedAdNetworkPriorityArray", &A::rewardedAdNetworkPriorityArray)
        .field("interstitialAdNetworkInterval", &A::interstitialAdNetworkInterval)
        .field("rewardedAdNetworkInterval", &A::rewardedAdNetworkInterval)
        .field("interstitialAdNetworkIndex", &A::interstitialAdNetworkIndex)
        .field("rewardedAdNetworkIndex", &A::rewardedAdNetworkIndex)
        .field("adInterstitialShownCount", &A::adInterstitialShownCount)
        .field("adRewardedShownCount", &A::adRewardedShownCount)
        .field("isInterstitialAdRequested", &A::isInterstitialAdRequested)
        .field("isRewardedAdRequested", &A::isRewardedAdRequested)
        .field("admob", &A::admob)
        .field("ironsource", &A::ironsource)
        .method("RequestInterstitialAdAsPerPriority", &A::RequestInterstitialAdAsPerPriority)
        .method("ShowInterstitialAd", &A::ShowInterstitialAd)
        .method("CheckInterstitialAdNetworkCycle", &A::CheckInterstitialAdNetworkCycle)
        .method("RequestRewardedAdsAsPerPriority", &A::RequestRewardedAdsAsPerPriority)
        .method("ShowRewardedAd", &A::ShowRewardedAd)
        .method("CheckRewardedAdNetworkCycle", &A::CheckRewardedAdNetworkCycle)
        .method("GiveRewardToUser", &A::GiveRewardToUser)
        .method("RequestAdmobBannerAd", &A::RequestAdmobBannerAd)
        .method("ShowAdmobBannerAd", &A::ShowAdmobBannerAd)
        .method("HideAdmobBannerAd", &A::HideAdmobBannerAd)
        .method("RequestAdmobInterstitialAd", &A::RequestAdmobInterstitialAd)
        .method("ShowAdmobInterstitialAd", &A::ShowAdmobInterstitialAd)
        .method("RequestAdmobRewardedAd", &A::RequestAdmobRewardedAd)
        .method("ShowAdmobRewardedAd", &A::ShowAdmobRewardedAd)
        .method("LoadIronsourceInterstitialAd", &A::LoadIronsourceInterstitialAd)
        .method("ShowIronsourceInterstitialAd", &A::ShowIronsourceInterstitialAd)
        .method("ShowIronsourceRewardedAd", &A::ShowIronsourceRewardedAd)
        .method("ShowIronsourceBannerAd", &A::ShowIronsourceBannerAd)
        .method("HideIronsourceBannerAd", &A::HideIronsourceBannerAd)
        .method("SetToAdmobinterstitalForcefully", &A::SetToAdmobinterstitalForcefully)
        .method("SetToAdmobRewardedForcefully", &A::SetToAdmobRewardedForcefully)
        .method("IsRewardedAdReady", &A::IsRewardedAdReady)
        .method("IsInterstitialAdReady", &A::IsInterstitialAdReady)
        .method("DownloadAdOrder", &A::DownloadAdOrder)
        .method("ReadAdOrder", &A::ReadAdOrder);
}

std::string AdsController::DefaultAdOrderLink() { return gs::RemoteAddresses::get("adOrderXmlLink"); }

void AdsController::Awake() {
    if (AdsController* live = instance.get(); live && live != this) {
        // A scene that holds the controller loaded a second time: one controller per run.
        gs::Log::info(kSource, "AdsController already exists; this one is removed");
        gs::Destroy(gameObject());
        return;
    }
    // Set before the adapters are added below: GoogleAdMobController::Start and the close handlers
    // of both adapters reach the controller through instance.
    instance = this;
    gs::DontDestroyOnLoad(gameObject());
    // Left empty, the address comes from the configuration; either way --remote-base moves it.
    if (xmlLink.empty())
        xmlLink = DefaultAdOrderLink();
    else if (const auto base = gs::RemoteAddresses::base())
        xmlLink = gs::RemoteAddresses::rebase(xmlLink, *base);
    StartCoroutine(DownloadAdOrder(0.1f));
    admob = gameObject()->AddComponent<GoogleAdMobController>();
    ironsource = gameObject()->AddComponent<IronsourceController>();
}

void AdsController::Start() {
    if (instance.get() != this) return;
    Invoke("RequestAdmobBannerAd", 1.0f);
    // Works with the rewarded list as it stands when the delay ends. ReadAdOrder starts no request
    // itself, so with a list still empty findKnownCode returns 0 and nothing is loaded at this
    // point.
    Invoke("RequestRewardedAdsAsPerPriority", 2.0f);
}

void AdsController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// ---- the ad order

gs::Coroutine AdsController::DownloadAdOrder(float wait) {
    co_await gs::WaitForSeconds{wait};
    www = gs::Downloads::text(xmlLink);
    // The local shared_ptr keeps this download alive across the suspension even if another call
    // puts a new request into www meanwhile.
    auto request = www;
    co_await request;
    gs::Log::info(kSource, "+++++" + gs::printableForLog(request->text(), 4096));
    if (!request->isDone() || !request->error().empty()) {
        gs::Log::warning(kSource, "ad order not downloaded: " + gs::printableForLog(request->error()));
        co_return;
    }
    gs::Log::info(kSource, "xml is saved");
    if (!gs::PrivateFiles::write(kAdOrderFile, request->text()))
        gs::Log::warning(kSource, "could not store adorder.xml; this run reads the downloaded copy");
    // The copy in memory is what was just written: reading it rather than the file means a file
    // left by an earlier run can never stand in for this run's order.
    ReadAdOrder(request->text());
}

// Parses the text, finds the element, then reads its attributes in a fixed order straight into the
// members. Positions and shown counts are left alone, so an index may lie beyond a shorter new
// list; CodeAt answers 0 for it and findKnownCode sets it back to 0.
bool AdsController::ReadAdOrder(const std::string& xmlText) {
    const gs::XmlDocument doc = gs::XmlDocument::parse(xmlText);
    if (!doc.ok()) {
        gs::Log::warning(kSource, "ad order is not a readable document: " + gs::printableForLog(doc.error()));
        return false;
    }
    const gs::XmlNode node = doc.selectSingleNode("Zarvix/AdNetworkPriority ");
    if (!node) {
        gs::Log::warning(kSource, "ad order has no Zarvix/AdNetworkPriority element");
        return false;
    }
    // Returns true so that a reader can log and fail in one expression, return !stop(...).
    auto stop = [](const char* attribute, const char* why) {
        gs::Log::warning(kSource, std::string("ad order reading stops at \"") + attribute + "\": " + why);
        return true;
    };
    // raw receives the attribute's text before it is parsed, and list is replaced even if a piece
    // fails. With "1_3_1" the list becomes {1, 3, 1}; a missing attribute leaves both as they
    // were.
    auto readList = [&](const char* attribute, std::string& raw, std::vector<float>& list) {
        const auto value = node.attribute(attribute);
        if (!value) return !stop(attribute, "missing");
        raw = *value;
        gs::Decimal::NumberList pieces = gs::Decimal::parseFloatList(raw, '_');
        list = std::move(pieces.values);
        if (!pieces.complete) return !stop(attribute, "a piece that is not a number");
        return true;
    };
    // Writes out after a successful parse alone, so a missing or malformed interval keeps its
    // earlier value.
    auto readInt = [&](const char* attribute, int& out) {
        const auto value = node.attribute(attribute);
        if (!value) return !stop(attribute, "missing");
        const auto n = gs::Decimal::parseInt(*value);
        if (!n) return !stop(attribute, "not a whole number");
        out = *n;
        return true;
    };
    // The && chain sets the order and stops at the first failure. If rewardedPriority is missing,
    // the new interstitial list is already in place, but both intervals keep their old values; at
    // the default 0, advanceRotation would not move the position.
    readList("interstitialPriority", interstitialAdNetworkPriority, interstitialAdNetworkPriorityArray) &&
        readList("rewardedPriority", rewardedAdNetworkPriority, rewardedAdNetworkPriorityArray) &&
        readInt("interstitialAdInterval", interstitialAdNetworkInterval) &&
        readInt("rewardedAdInterval", rewardedAdNetworkInterval);
    return true;
}

float AdsController::CodeAt(const std::vector<float>& list, int index) {
    // The 0 matches no branch in the show and readiness methods, so with an empty list (index 0,
    // size 0) nothing is shown and nothing counts as ready.
    if (index < 0 || std::size_t(index) >= list.size()) return 0.0f;
    return list[std::size_t(index)];
}

// ---- rotation

AdsController::Rotation AdsController::rotation(Kind kind) {
    // Picks the members for one kind, so the search and the counting are written once. index and
    // count are references: writing through them changes the controller, even when the returned
    // value is held as const. The values must follow the order of Rotation's fields, because they
    // are matched by position.
    if (kind == Kind::Interstitial)
        return {interstitialAdNetworkPriorityArray,
                interstitialAdNetworkIndex,
                adInterstitialShownCount,
                interstitialAdNetworkInterval,
                "interstitial",
                "Interstitial Priority of ad network::",
                "adInterstitialShownCount::",
                "interAdNetworkInterval::",
                "interstitialAdNetworkIndex::"};
    return {rewardedAdNetworkPriorityArray,
            rewardedAdNetworkIndex,
            adRewardedShownCount,
            rewardedAdNetworkInterval,
            "rewarded",
            "rewarded Priority of ad network::",
            "adRewardedShownCount::",
            "rewardedAdNetworkInterval::",
            "rewardedAdNetworkIndex::"};
}

// Walks forward from the current position and leaves it on the first known code, for the show and
// readiness methods to read. With {7, 3} and index 0, the 7 is skipped, the index becomes 1 and 3
// is returned. With {5, 6} and index 1, the walk goes 1, 0 and back to 1, then returns 0.
float AdsController::findKnownCode(Kind kind) {
    const Rotation r = rotation(kind);
    const int n = int(r.list.size());
    if (n == 0) {
        gs::Log::info(kSource, std::string(r.kind) + " priority list is empty: no ad order in this run");
        return 0.0f;
    }
    if (r.index < 0 || r.index >= n) r.index = 0;
    // One pass: every position is looked at once; a list without a known code leaves the
    // position where it started.
    for (int moves = 0; moves < n; ++moves) {
        const float code = CodeAt(r.list, r.index);
        if (moves < kLoggedSkipsPerPass) rotationLog(r.priorityLog + codeText(code));
        if (code == 1.0f || code == 2.0f || code == 3.0f) return code;
        r.index = r.index + 1 >= n ? 0 : r.index + 1;
        // The count belongs to the position being left, so the next one starts its interval from
        // 0.
        r.count = 0;
    }
    // Reached when no position held a known code. For a list of 20, the loop logs 16 and this line
    // reports the other 4.
    if (n > kLoggedSkipsPerPass)
        rotationLog(std::to_string(n - kLoggedSkipsPerPass) + " more positions without a known network skipped");
    rotationLog(std::string("no known ad network in the ") + r.kind + " priority list");
    return 0.0f;
}

// With interval 2, two networks and index 1, the first close gives count 1 and the position stays;
// the second gives count 2, so the index goes to 2, past the end, and wraps to 0 with the count
// back at 0. An empty list also ends up at 0.
void AdsController::advanceRotation(Kind kind) {
    const Rotation r = rotation(kind);
    ++r.count;
    rotationLog(r.countLog + std::to_string(r.count));
    rotationLog(r.intervalLog + std::to_string(r.interval));
    if (r.count == r.interval) {
        ++r.index;
        r.count = 0;
        if (r.index >= int(r.list.size())) r.index = 0;
    }
    rotationLog(r.indexLog + std::to_string(r.index));
}

// findKnownCode may move the position here. The log line says which request was chosen, not that a
// load began: the method called returns early while isInterstitialAdRequested is set.
void AdsController::RequestInterstitialAdAsPerPriority() {
    const float code = findKnownCode(Kind::Interstitial);
    if (code == 1.0f) {
        rotationLog("Request admob interstitial now");
        RequestAdmobInterstitialAd();
    } else if (code == 2.0f) {
        RequestAdmobInterstitialAd();
        rotationLog("Request admob interstitial now for the third network (it has no adapter of its own)");
    } else if (code == 3.0f) {
        rotationLog("Request ironsource interstitial now");
        LoadIronsourceInterstitialAd();
    }
}

void AdsController::ShowInterstitialAd() {
    const float code = CodeAt(interstitialAdNetworkPriorityArray, interstitialAdNetworkIndex);
    if (code == 1.0f) {
        rotationLog("Show admob Interstitial now");
        ShowAdmobInterstitialAd();
    } else if (code == 2.0f) {
        rotationLog("Show third network Interstitial: that network has no adapter, nothing is shown");
    } else if (code == 3.0f) {
        rotationLog("Show ironsource Interstitial now");
        ShowIronsourceInterstitialAd();
    }
}

// Counts and moves but requests nothing, unlike the rewarded cycle; the next interstitial load
// needs its own call to RequestInterstitialAdAsPerPriority.
void AdsController::CheckInterstitialAdNetworkCycle() { advanceRotation(Kind::Interstitial); }

void AdsController::RequestRewardedAdsAsPerPriority() {
    const float code = findKnownCode(Kind::Rewarded);
    if (code == 1.0f) {
        rotationLog("Request admob rewarded now");
        RequestAdmobRewardedAd();
    } else if (code == 2.0f) {
        RequestAdmobRewardedAd();
        rotationLog("Request admob rewarded now for the third network (it has no adapter of its own)");
    } else if (code == 3.0f) {
        // The ironSource SDK loads its rewarded videos by itself.
        rotationLog("Request ironsource rewarded now");
    }
}

void AdsController::ShowRewardedAd() {
    const float code = CodeAt(rewardedAdNetworkPriorityArray, rewardedAdNetworkIndex);
    if (code == 1.0f) {
        rotationLog("show admob rewarded ad");
        ShowAdmobRewardedAd();
    } else if (code == 2.0f) {
        rotationLog("show third network rewarded ad: that network has no adapter, nothing is shown");
    } else if (code == 3.0f) {
        rotationLog("show ironsource rewarded ad");
        ShowIronsourceRewardedAd();
    }
}

// Advances first, so the request goes to the network whose turn it now is. The adapters clear
// isRewardedAdRequested before calling this; with the flag still set, RequestAdmobRewardedAd would
// return at once.
void AdsController::CheckRewardedAdNetworkCycle() {
    advanceRotation(Kind::Rewarded);
    RequestRewardedAdsAsPerPriority();
}

// Code 2 answers false even with an AdMob video loaded for it, which matches ShowRewardedAd
// showing nothing at that position.
bool AdsController::IsRewardedAdReady() {
    const float code = CodeAt(rewardedAdNetworkPriorityArray, rewardedAdNetworkIndex);
    if (code == 1.0f) return admob && admob->RewardedLoaded();
    if (code == 3.0f) return ironsource && ironsource->RewardedAvailable();
    return false;
}

bool AdsController::IsInterstitialAdReady() {
    const float code = CodeAt(interstitialAdNetworkPriorityArray, interstitialAdNetworkIndex);
    if (code == 1.0f) return admob && admob->InterstitialLoaded();
    if (code == 3.0f) return ironsource && ironsource->InterstitialReady();
    return false;
}

void AdsController::GiveRewardToUser() {
    // An absent payer and one that answers false end the same way: the reward is logged and not
    // kept for later.
    if (payReward && payReward()) return;
    gs::Log::warning(kSource, "a rewarded video was watched but no rewarded button is alive to pay it");
}

// ---- per network

void AdsController::RequestAdmobBannerAd() {
    if (admob) admob->RequestBanner();
}

void AdsController::ShowAdmobBannerAd(GoogleAdMobController::BannerTypes type) {
    if (admob) admob->ShowBanner(int(type));
}

void AdsController::HideAdmobBannerAd(GoogleAdMobController::BannerTypes type) {
    if (admob) admob->HideBanner(int(type));
}

void AdsController::RequestAdmobInterstitialAd() {
    // One flag covers the interstitials of both networks, so while one is outstanding neither
    // adapter gets another request from here; a close event clears it. The test for admob comes
    // before the flag is set, so a missing adapter cannot leave it raised with nothing requested.
    if (isInterstitialAdRequested || !admob) return;
    isInterstitialAdRequested = true;
    admob->RequestInterstitial();
}

void AdsController::ShowAdmobInterstitialAd() {
    if (admob) admob->ShowInterstitial();
}

void AdsController::RequestAdmobRewardedAd() {
    if (isRewardedAdRequested || !admob) return;
    isRewardedAdRequested = true;
    admob->CreateAndLoadRewardedAd();
}

void AdsController::ShowAdmobRewardedAd() {
    if (admob) admob->ShowRewardedAds();
}

void AdsController::LoadIronsourceInterstitialAd() {
    if (isInterstitialAdRequested || !ironsource) return;
    isInterstitialAdRequested = true;
    ironsource->LoadInterstitial();
}

void AdsController::ShowIronsourceInterstitialAd() {
    if (ironsource) ironsource->ShowInterstitial();
}

void AdsController::ShowIronsourceRewardedAd() {
    if (ironsource) ironsource->ShowRewarded();
}

void AdsController::ShowIronsourceBannerAd() {
    if (ironsource) ironsource->ShowBanner();
}

void AdsController::HideIronsourceBannerAd() {
    if (ironsource) ironsource->HideBanner();
}

// Goes back to the first entry and shows whatever network it names: with {3, 1} that is
// ironSource. It loads nothing, so an ad appears if that adapter already has one ready.
void AdsController::SetToAdmobinterstitalForcefully() {
    interstitialAdNetworkIndex = 0;
    adInterstitialShownCount = 0;
    ShowInterstitialAd();
}

void AdsController::SetToAdmobRewardedForcefully() {
    rewardedAdNetworkIndex = 0;
    adRewardedShownCount = 0;
    ShowRewardedAd();
}
