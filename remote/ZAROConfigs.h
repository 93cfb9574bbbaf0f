#pragma once
// The start-up and remote-configuration controller, and the page actions every screen asks it
// for. It lives on an object of the start-up scene that is kept across scene loads, together
// with the canvas of its pages (loading page, user agreement, welcome bonus, menu ad, rate,
// share, rewards, the two exit pages, languages, toast box), so every scene reaches it through
// `instance`.
//
// Start-up: keep the screen awake, schedule the welcome bonus step at `loadingTime` and, on a
// first run, the user agreement at 1 s; download the remote configuration (`xmlLink`), store it
// as "Quorvane.xml" and read the switches from it, stopping at the first section that does not
// read; then fetch the menu-and-exit-ad document of `game_category` ("adsetup.xml").
//
// Switches come only from this run's download: without network the run keeps ads off.
//
// While the settings store refuses writes (another copy of the game holds it, or the storage
// fails), the save notice stays on screen over every scene, saying in the player's language why
// progress is not saved; it does not take touches, and it goes once writes reach the disk again.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"

namespace gs {
class WebRequest;
}

class ZAROConfigs : public gs::Behaviour {
    GS_COMPONENT(ZAROConfigs, gs::Behaviour)
public:
    enum class Pagetype : int {
        none = 0,
        menu = 1,
        levelselection = 2,
        upgrade = 3,
        playarea = 4,
        levelcomplete = 5,
        levelfail = 6,
        pause = 7,
        loading = 8
    };
    enum class GameCategory : int {
        Action = 0,
        Puzzle = 1,
        Adventure = 2,
        Racing = 3,
        Simulation = 4,
        Parking = 5,
        TrainGame = 6,
        MegarampGames = 7,
        MatchThreeGames = 8,
        RunningGames = 9
    };

    inline static gs::Ref<ZAROConfigs> instance;
    // Settings-store keys of the agreement and the welcome bonus; only "true" counts as set.
    inline static const std::string useragreement = "useragreement";
    inline static const std::string welcomeBonus = "welcomeBonus";
    // The menu ad shows at most once per run of the app, whatever the instances.
    inline static bool isMenuAdShown = false;
    // The daily bonus and the gifts pop-up are the menu's own pages, and the menu's components
    // sit above this folder: they hand in how to open them when they wake. Until then the two
    // actions do nothing, as in a scene without a menu.
    inline static void (*openDailyBonus)() = nullptr;
    inline static void (*openGifts)() = nullptr;

    // Scene settings. `xmlLink` and the category host default to content/config/remote.json
    // (with --remote-base applied) when the scene leaves them empty.
    std::string xmlLink;
    std::string categoryHost; // the maker's host of the menu-and-exit-ad documents
    std::string makerWebHost; // the maker's web pages (privacy policy, terms)
    GameCategory game_category = GameCategory::Action;
    int loadingTime = 3;
    std::string NextSceneName = "Menu";
    int WelcomeBonus = 500;
    float menuAdDelay = 1.0f;
    Pagetype pagetype = Pagetype::none;

    // Pages of the canvas that lives with the controller.
    gs::Ref<gs::GameObject> loadingPage;
    gs::Ref<gs::GameObject> welcomeBonusPopup;
    gs::Ref<gs::GameObject> userAgreementPage;
    gs::Ref<gs::GameObject> menuAdPopup;
    gs::Ref<gs::Image> MenuAdImage;
    gs::Ref<gs::Image> menuAd_CloseBtn;
    gs::Ref<gs::GameObject> ratePopup;
    gs::Ref<gs::GameObject> sharePopup;
    gs::Ref<gs::GameObject> rewardsPopup;
    gs::Ref<gs::GameObject> exitWithoutInternetPage;
    gs::Ref<gs::GameObject> exitWithInternetPage;
    gs::Ref<gs::GameObject> languagesPopup;
    gs::Ref<gs::GameObject> toastBox;
    // The save notice; its first child holds the text (a LocalisedLabel beside a Text).
    gs::Ref<gs::GameObject> storeNotice;
    gs::Ref<gs::Image> ExitAdImg1;
    gs::Ref<gs::Image> ExitAdImg2;
    gs::Ref<gs::Image> ExitAdImg3;
    gs::Ref<gs::Image> ExitAdImg4;

    // Filled at run time.
    std::string MenuAdUrl;
    std::string bundleIdentifier;
    int showMenuAd = 0;
    int showAds = 0;
    std::string adsinPages;
    std::vector<float> adsInPageType;
    std::string RateLvlNum;
    std::vector<float> RateData;
    std::string ShareLevelNum;
    std::vector<float> ShareData;
    std::shared_ptr<gs::WebRequest> www;
    int levelNumber = 0;

    // Interstitial pacing, from the optional "ZarVix/InterstitialPacing" element; an absent
    // element or attribute leaves its rule off (0). No interstitial of a page until the player
    // has completed `interstitialAfterLevels` levels (counted in the settings store under
    // "interstitialLevelsDone"), and at most one per `interstitialMinPlaySeconds` of running
    // game time (pauses and the ads themselves stand still).
    int interstitialAfterLevels = 0;
    float interstitialMinPlaySeconds = 0.0f;
    inline static const std::string levelsDoneKey = "interstitialLevelsDone";

    // The menu-and-exit-ad document.
    std::string MenuAdImageUrl, MenuAdImageLink;
    std::string ExitAdImgUrl1, ExitAdImgUrl2, ExitAdImgUrl3, ExitAdImgUrl4;
    std::string ExitAdImgLink1, ExitAdImgLink2, ExitAdImgLink3, ExitAdImgLink4;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up.
    static bool isWifi_OR_Data_Availble();
    void StartXMLDownloading();
    void ShowWelcomeBonusPopup();
    void ShowUserAgreement();
    gs::Coroutine DownloadXMLFromServer(float waitTime);
    void GetXMlData();
    // Reads the switches from a configuration text, section by section; false when reading
    // stopped at a section (what was read before it stays).
    bool ReadSwitches(const std::string& text);

    // Page actions.
    void RunActions(Pagetype page, int lvlNum, int lvlScore);
    void ShowToast(std::string mystr);
    // Shows or hides the save notice as the store's write state is now.
    void RefreshStoreNotice();
    // The notice's word for each refusal of the store (346-348), -1 for none.
    static int storeNoticeWord(gs::Prefs::Refusal refusal);
    void DisableToastBox();
    void ShowInterstitialAds();
    void ShowRateOrsharePopup();
    void ShowMenuAd();
    void ShowDailyRewards();
    void HideRewardUI();
    void ShowSocialRewardsPopup();
    void ShowRewardsUI();
    void OpenLocalizePopup();
    void PrivacyPolicy();
    void TermsOfService();
    void RateOurGame();
    void ShowMoreGames();
    void ShareOurGame();
    void TrackUser(std::string str);
    // Runs the back key's action (the exit page); Update calls it when the back key goes down.
    // A listener that answers true has taken the key, and the exit page stays closed.
    void OnBackKey();
    // A screen that answers the back key before the exit page (a level opens its pause page
    // first) listens while it lives; listeners are asked newest first.
    static int addBackKeyListener(std::function<bool()> listener);
    static void removeBackKeyListener(int id);
    // Whether the pacing rules let a page's interstitial show now.
    bool interstitialAllowed() const;

    // Menu and exit ads.
    gs::Coroutine GetMenuAdAndExitAdsXmlData();
    // Reads a menu-and-exit-ad text and starts its picture downloads; false when reading stopped.
    bool ReadMenuAdDocument(const std::string& text);
    void EnableMenuADCloseBtn();
    void MenuAdClicked();
    void Close_MenuAd();

    // Addresses derived from the configuration (content/config/remote.json, --remote-base).
    static std::string categoryPath(GameCategory category); // "" outside the table
    static std::string productPageUrl();                    // the store's page of this game
    static std::string shareMessage();                      // text of the share sheet

private:
    gs::Coroutine downloadPicture(std::string url, gs::Ref<gs::Image> target);
    void openGiftsPopup();
    void onSceneLoaded();
    void readPacing(const std::string& text);
    Pagetype lastPage_ = Pagetype::none;
    // Running game time of the last interstitial a page put on screen; none yet.
    double lastInterstitialAt_ = -1.0;
    inline static std::vector<std::pair<int, std::function<bool()>>> backKeyListeners_;
    inline static int nextBackKeyListener_ = 0;
    int sceneListener_ = 0;
    // Set by the store's listener on whatever thread wrote; read between frames.
    inline static std::atomic<bool> storeNoticeDue_{false};
    static void storeWriteStateChanged() { storeNoticeDue_.store(true); }
    bool started_ = false;
};

GS_ENUM_NAMES(ZAROConfigs::Pagetype, {"none", 0}, {"menu", 1}, {"levelselection", 2}, {"upgrade", 3}, {"playarea", 4},
              {"levelcomplete", 5}, {"levelfail", 6}, {"pause", 7}, {"loading", 8})
GS_ENUM_NAMES(ZAROConfigs::GameCategory, {"Action", 0}, {"Puzzle", 1}, {"Adventure", 2}, {"Racing", 3}, {"Simulation", 4},
              {"Parking", 5}, {"TrainGame", 6}, {"MegarampGames", 7}, {"MatchThreeGames", 8}, {"RunningGames", 9})
