#pragma once
// The single entry point for every ad. Lives on the object "AdsController" (the template of that
// name), created with the start-up scene and kept across every scene load. It downloads the
// ad-order document once per run, keeps a rotating position in the interstitial and the
// rewarded priority lists, and forwards requests and shows to the adapter of the network at the
// current position. Banners are shown and hidden here by type; nothing here consults the remote
// switches: the page actions do.
//
// Network codes in the lists: 1 AdMob, 2 a network without an adapter (requested from AdMob,
// never shown), 3 ironSource; any other code is skipped.
//
//   AdsController::instance->RequestInterstitialAdAsPerPriority();
//   AdsController::instance->ShowInterstitialAd();
//   AdsController::instance->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::banner);

#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleAdMobController.h"
#include "ads/IronsourceController.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"

namespace gs {
class WebRequest;
}

class AdsController : public gs::Behaviour {
    GS_COMPONENT(AdsController, gs::Behaviour)
public:
    inline static gs::Ref<AdsController> instance;
    // Who pays a watched video. The rewarded buttons (RewardedAds) hold the game's rewards and
    // sit above this folder: the first one to wake hands in the payer, which answers whether a
    // live button took the reward. Without one a reward earned is only logged.
    inline static bool (*payReward)() = nullptr;

    // Set on the object (the template; xmlLink defaults to content/config/remote.json).
    std::string xmlLink;
    std::string admobUnit_Banner;
    std::string admobUnit_Interstitial;
    std::string admobUnit_Rewarded;
    std::string ironsource_adUnitID;
    std::string thirdNetwork_adUnitID; // nothing reads it: that network has no adapter

    std::string interstitialAdNetworkPriority;
    std::string rewardedAdNetworkPriority;
    std::vector<float> interstitialAdNetworkPriorityArray;
    std::vector<float> rewardedAdNetworkPriorityArray;
    int interstitialAdNetworkInterval = 0;
    int rewardedAdNetworkInterval = 0;
    int interstitialAdNetworkIndex = 0;
    int rewardedAdNetworkIndex = 0;
    int adInterstitialShownCount = 0;
    int adRewardedShownCount = 0;
    bool isInterstitialAdRequested = false;
    bool isRewardedAdRequested = false;
    std::shared_ptr<gs::WebRequest> www;

    gs::Ref<GoogleAdMobController> admob;
    gs::Ref<IronsourceController> ironsource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestInterstitialAdAsPerPriority();
    void ShowInterstitialAd();
    void CheckInterstitialAdNetworkCycle();
    void RequestRewardedAdsAsPerPriority();
    void ShowRewardedAd();
    void CheckRewardedAdNetworkCycle();
    void GiveRewardToUser();

    void RequestAdmobBannerAd();
    void ShowAdmobBannerAd(GoogleAdMobController::BannerTypes type);
    void HideAdmobBannerAd(GoogleAdMobController::BannerTypes type);
    void RequestAdmobInterstitialAd();
    void ShowAdmobInterstitialAd();
    void RequestAdmobRewardedAd();
    void ShowAdmobRewardedAd();
    void LoadIronsourceInterstitialAd();
    void ShowIronsourceInterstitialAd();
    void ShowIronsourceRewardedAd();
    void ShowIronsourceBannerAd();
    void HideIronsourceBannerAd();
    void SetToAdmobinterstitalForcefully();
    void SetToAdmobRewardedForcefully();

    // True when the network at the current rewarded position has a video ready to show (the
    // rewarded buttons grey themselves out otherwise).
    bool IsRewardedAdReady();
    // True when the network at the current interstitial position has one ready, so a show now
    // puts it on screen (the page actions pace interstitials by what was really shown).
    bool IsInterstitialAdReady();

    // The ad-order download: waits, downloads xmlLink, stores "adorder.xml" and reads it.
    gs::Coroutine DownloadAdOrder(float wait);

    // Reads the four attributes of an ad-order document into the controller; stops at the
    // first missing attribute or piece that is not a number, keeping what was read before it.
    // Returns false when the text is not an ad-order document at all.
    bool ReadAdOrder(const std::string& xmlText);

    // The network code at a position of a list; 0 (no network) outside the list.
    static float CodeAt(const std::vector<float>& list, int index);

    // The ad-order address of content/config/remote.json ("adOrderXmlLink", --remote-base
    // applied), taken when the object leaves xmlLink empty.
    static std::string DefaultAdOrderLink();

private:
    enum class Kind { Interstitial, Rewarded };
    // One rotation's list, position, count and interval, with the names its log lines use.
    struct Rotation {
        const std::vector<float>& list;
        int& index;
        int& count;
        int interval;
        const char* kind;        // "interstitial", "rewarded"
        const char* priorityLog; // "Interstitial Priority of ad network::"
        const char* countLog;    // "adInterstitialShownCount::"
        const char* intervalLog; // "interAdNetworkInterval::"
        const char* indexLog;    // "interstitialAdNetworkIndex::"
    };
    Rotation rotation(Kind kind);
    // Finds a position with a known code, skipping others (at most one pass); the code found,
    // or 0 when the list has none.
    float findKnownCode(Kind kind);
    // One closed ad of that kind: count it, and move to the next position once the interval is
    // reached exactly (an interval of 0 or less never moves it).
    void advanceRotation(Kind kind);
};
