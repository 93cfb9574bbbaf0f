/*
 * Starts rewarded videos and pays out their rewards. Awake and a press both make the component the
 * shared `instance`, and Awake also hands AdsController a payer that looks `instance` up only when
 * called, so whichever of the two came last decides who is paid. VideoCompleteSuccessEvent then
 * pays by rewardtype: plain coin rewards are added here with a toast, while the level-complete,
 * unlock-panel and weapon rewards are passed on to the object that handles them.
 */
#include "frontend/RewardedAds.h"

#include "ads/AdsController.h"
#include "ads/WatchVideoToUnlock.h"
#include "frontend/UpgradeManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(RewardedAds)

namespace {

constexpr const char* kSource = "RewardedAds";

// Looks the value up in the list GS_ENUM_NAMES declares and falls back to the bare number, so a
// value missing from that list can still be told apart in the log.
template <class E>
std::string enumName(E value) {
    for (const auto& [name, v] : gs::EnumNames<E>::list())
        if (v == int(value)) return name;
    return std::to_string(int(value));
}

// The coin cases add the coins before calling this, so a run without ZAROConfigs loses only the
// message, which goes to the log instead.
void toast(int amount) {
    if (ZAROConfigs* z = ZAROConfigs::instance.get())
        z->ShowToast(RewardedAds::ToastText(amount));
    else
        gs::Log::info(kSource, "no configuration controller for the toast: " + RewardedAds::ToastText(amount));
}

void addCoins(int amount) {
    StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), amount));
}

} // namespace

void RewardedAds::Reflect(gs::TypeBuilder<RewardedAds>& t) {
    using R = RewardedAds;
    // Scene data sets the fields and a Button's onClick finds the method by these strings, so
    // changing one breaks the scenes that use it.
    t.field("rewardtype", &R::rewardtype)
        .field("videoRewardCoins", &R::videoRewardCoins)
        .method("ShowRewardedAds", &R::ShowRewardedAds)
        .method("VideoCompleteSuccessEvent", &R::VideoCompleteSuccessEvent);
}

std::string RewardedAds::ToastText(int amount) { return std::to_string(amount) + " Coins added Successfully."; }

void RewardedAds::Awake() {
    instance = this;
    // The lambda captures nothing and reads `instance` when the reward arrives, so it holds on to
    // no component that may be gone by then. True means a component took the call, not that coins
    // were paid: extraLives grants nothing and still gives true.
    AdsController::payReward = [] {
        RewardedAds* r = instance.get();
        if (r) r->VideoCompleteSuccessEvent();
        return r != nullptr;
    };
}

void RewardedAds::Update() {
    // Greyed while no video is ready: a press would show nothing.
    if (gs::Button* b = GetComponent<gs::Button>()) {
        // A run without an AdsController counts as not ready, so the button stays greyed there.
        const bool ready = AdsController::instance && AdsController::instance->IsRewardedAdReady();
        if (b->interactable() != ready) b->interactable(ready);
    }
}

void RewardedAds::ShowRewardedAds() {
    gs::Log::info(kSource, "rewardedAds Btn Clicked");
    // The pressed button is the one whose reward the video pays, whatever was created after it.
    instance = this;
    // Likewise the unlock panel the pressed button sits on is the one whose count goes down.
    if (rewardtype == RewardType::watchVideoToUnlockUpgrade)
        if (WatchVideoToUnlock* panel = GetComponentInParent<WatchVideoToUnlock>()) WatchVideoToUnlock::instance = panel;
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
    if (AdsController* ads = AdsController::instance.get())
        ads->ShowRewardedAd();
    else
        gs::Log::warning(kSource, "no ad controller in this run: no rewarded video");
}

void RewardedAds::VideoCompleteSuccessEvent() {
    gs::Log::info(kSource, "reward type in video complete method::" + enumName(rewardtype));
    switch (rewardtype) {
        case RewardType::coins:
            gs::Log::info(kSource, "reward type::" + enumName(rewardtype));
            addCoins(videoRewardCoins);
            toast(videoRewardCoins);
            return;
        case RewardType::doublesCoins: {
            gs::Log::info(kSource, "reward type::" + enumName(rewardtype));
            const ZAROConfigs* z = ZAROConfigs::instance.get();
            gs::Log::info(kSource, "page type::" + (z ? enumName(z->pagetype) : std::string("none")));
            // The pay is twice the field: with videoRewardCoins at 50 the player gets 100, and the
            // toast says 100.
            addCoins(2 * videoRewardCoins);
            toast(2 * videoRewardCoins);
            return;
        }
        case RewardType::getfullnitro:
        case RewardType::extraLives:
            gs::Log::info(kSource, "reward type::" + enumName(rewardtype) + " (this game grants nothing for it)");
            return;
        case RewardType::lcFourTimesScore: {
            InGameUIHandler* hud = InGameUIHandler::_instance.get();
            if (!hud) {
                gs::Log::warning(kSource, "level-complete reward without a level-complete screen");
                return;
            }
            videoRewardCoins = hud->_iTotalReward;
            // This case adds no coins itself; the doubling is left to the HUD, whose total is read
            // again afterwards for the toast.
            hud->Call_DbleRewardSuccess();
            // The toast names the coins the doubling really added: the new total the page now shows,
            // not the total before it (which would read as half of what the player got).
            toast(hud->_iTotalReward);
            return;
        }
        case RewardType::watchVideoToUnlockUpgrade:
            if (WatchVideoToUnlock* w = WatchVideoToUnlock::instance.get())
                w->WatchVideoSuccessEvent();
            else
                gs::Log::warning(kSource, "no watch-to-unlock panel open");
            return;
        case RewardType::getAk47Gun:
            if (UpgradeManager* shop = UpgradeManager::_instance.get()) {
                // The panel is optional and is hidden when set; weapon 2 is selected either way.
                if (shop->mg_DoublePistolUI) shop->mg_DoublePistolUI->SetActive(false);
                shop->SelectGun(2);
            } else {
                gs::Log::warning(kSource, "weapon-2 reward without the upgrade shop");
            }
            return;
        default: break;
    }
    // Reached by a rewardtype with no case above, such as getGrenedeItem; nothing is paid.
    gs::Log::info(kSource, "nothing...Give the reward type to get reward");
}
