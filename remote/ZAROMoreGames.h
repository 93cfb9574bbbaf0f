#pragma once
// Cross-promotion of the maker's other games: a carousel of four large panels with page dots,
// four small icons of which one random icon shows at a time, a row of native tiles that advance
// one tile per showing, and the level-complete ad. Pictures and links come from the
// cross-promotion sections of the stored "Quorvane.xml" (this run's copy or an earlier one),
// read once, 1.5 s after start, when the internet is reachable.
//
// A document is outside input: the number of native tiles is capped (kMaxNativeAds) and reading
// stops at the first section that does not read; what was read before stays.

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

class ZAROMoreGames : public gs::Behaviour {
    GS_COMPONENT(ZAROMoreGames, gs::Behaviour)
public:
    // More tiles than any screen can show would only cost downloads.
    static constexpr int kMaxNativeAds = 16;

    inline static gs::Ref<ZAROMoreGames> instance;

    gs::Ref<gs::Image> MoreGamesImg1, MoreGamesImg2, MoreGamesImg3, MoreGamesImg4;
    gs::Ref<gs::Image> LcAdImg;
    gs::Ref<gs::GameObject> lcAdObj;
    std::vector<gs::Ref<gs::GameObject>> moreGamesIcon;
    gs::Ref<gs::GameObject> moreGamesObj;
    gs::Ref<gs::GameObject> allMoreGames;
    std::vector<int> val{0, -1000, -2000, -3000};
    std::vector<gs::Ref<gs::Image>> dotObj;
    glm::vec4 dotWhiteClr{1, 1, 1, 1};
    glm::vec4 dotBlackClr{0.2f, 0.2f, 0.2f, 1};
    gs::Ref<gs::GameObject> nativeAdObj;
    gs::Ref<gs::GameObject> nativeAdPos;

    std::string MoreGamesImgLink1, MoreGamesImgLink2, MoreGamesImgLink3, MoreGamesImgLink4;
    std::string LcAdLink;
    int showLcAd = 0;
    int totalNativeAds = 0;
    std::vector<std::string> nativeAdsImgUrlList;
    std::vector<std::string> nativeAdsLinkList;
    std::vector<gs::Ref<gs::GameObject>> nativeAdImages;
    int nativeAdCount = 0;
    int index = 0;
    int randNum = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GetMoreGamesDataFromXML();
    void EnableNativeAd();
    // The same for a screen: the native ad goes as soon as that screen closes. Shown without a
    // screen (the results pages), it goes with the scene.
    void EnableNativeAdFor(gs::GameObject* screen);
    void DisableNativeAd();
    void EnableRandomMGIcon();
    void DisableRandomMGIcon();
    void MGIconClicked(int num);
    void NextBtnClicked();
    void PrevBtnClicked();
    void CloseBtn();
    void Mg1Clicked();
    void Mg2Clicked();
    void Mg3Clicked();
    void Mg4Clicked();
    void ShowLCAd();
    void DisableLCAd();
    void LcAdClicked();
    // Opens the link of the tile shown last.
    void OnNativeAdClicked();
    // The link of tile i ("" when there is none), for the tiles' own buttons.
    std::string nativeAdLink(int tile) const;

private:
    void moveToPanel(int panel);
    void onSceneLoaded();
    gs::Coroutine downloadPicture(std::string url, gs::Ref<gs::Image> target);

    // The elements live on the object kept across scenes; each belongs to one screen and must
    // not cover the next one (a tile tapped in play would open a store page).
    gs::Ref<gs::GameObject> nativeScreen_;
    bool nativeForScreen_ = false;
    int sceneListener_ = -1;
};
