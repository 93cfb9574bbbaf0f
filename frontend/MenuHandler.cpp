/*
 * Runs the menu: shows one page of UiObj at a time or the upgrade screen in their place, turns
 * button names into actions, switches the sound and works out the player's rank. EnableUIPage and
 * Call_Upgrade each hide what the other shows, so page changes should go through them. Start opens
 * the requested page, unlocks the game modes, starts the menu sound and then updates the rank,
 * whose panels are drawn from the stored value.
 */
#include "frontend/MenuHandler.h"

#include <algorithm>

#include "game/state/StaticVariables.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(MenuHandler)

void MenuHandler::Reflect(gs::TypeBuilder<MenuHandler>& t) {
    using M = MenuHandler;
    t.field("mg_TitlePage", &M::mg_TitlePage)
        .field("UiObj", &M::UiObj)
        .field("mg_UpgradeObjs", &M::mg_UpgradeObjs)
        .field("Text_SoundStatus", &M::Text_SoundStatus)
        .field("im_Sound", &M::im_Sound)
        .field("spr_SoundOn", &M::spr_SoundOn)
        .field("spr_SoundOff", &M::spr_SoundOff)
        .field("Text_SurvivalStatus", &M::Text_SurvivalStatus)
        .field("Text_BountyStatus", &M::Text_BountyStatus)
        .field("Btn_Survival", &M::Btn_Survival)
        .field("Btn_Bounty", &M::Btn_Bounty)
        .field("Text_Rank", &M::Text_Rank)
        .field("im_rankFillBar", &M::im_rankFillBar)
        .field("im_Rankbadge", &M::im_Rankbadge)
        .field("spr_Badges", &M::spr_Badges)
        .field("mg_RankEffect", &M::mg_RankEffect)
        .method("OnBtnClick", &M::OnBtnClick)
        .method("EnableUIPage", &M::EnableUIPage)
        .method("Call_Upgrade", &M::Call_Upgrade)
        .method("SelectLevel", &M::SelectLevel)
        .method("Call_RankEffect", &M::Call_RankEffect)
        .method("Check_Rank", &M::Check_Rank);
}

namespace {
constexpr int kRankWord = 229; // "Rank"

// The menu's buttons expect the remote configuration and the sound manager to be there; a
// scene started without them (a test, a tool) gets one error line instead of a crash.
ZAROConfigs* zaro() {
    // Returns null after logging, so callers have to test the result before using it.
    if (!ZAROConfigs::instance) gs::Log::error("menu", "---- the remote configuration controller is missing");
    return ZAROConfigs::instance.get();
}
void buttonSound() {
    if (SoundManager::instance)
        SoundManager::instance->PlayButtonSound();
    else
        gs::Log::error("menu", "---- the sound manager is missing");
}
} // namespace

void MenuHandler::Awake() {
    _instance = this;
    // Any stored status other than 1 mutes the game. Set in Awake, the volume is already right
    // when Start plays the menu sound.
    gs::AudioListener::setVolume(StaticVariables::iSoundStatus() == 1 ? 1.f : 0.f);
}

void MenuHandler::OnDestroy() {
    // Leaves the reference alone when a newer menu has already replaced it.
    if (_instance.get() == this) _instance = nullptr;
}

void MenuHandler::Start() {
    if (ZAROConfigs::instance && ZAROConfigs::instance->loadingPage) ZAROConfigs::instance->loadingPage->SetActive(false);
    // IDs up to 10 go to EnableUIPage, which logs those with no page behind them; a larger one,
    // such as 11, asks for the title page instead.
    if (StaticVariables::_iEnablePageID <= 10)
        EnableUIPage(StaticVariables::_iEnablePageID);
    else if (mg_TitlePage)
        mg_TitlePage->SetActive(true);
    // These two checks can open a mode but not close it, so the scene has to start with both
    // buttons locked. With 5 levels neither opens, 6 or 7 open Survival, and 8 opens Bounty too.
    const int unlocked = StaticVariables::m_iUnlockedLevels();
    if (unlocked >= 6) {
        if (Text_SurvivalStatus) Text_SurvivalStatus->SetActive(false);
        if (Btn_Survival) Btn_Survival->interactable(true);
    }
    if (unlocked >= 8) {
        if (Text_BountyStatus) Text_BountyStatus->SetActive(false);
        if (Btn_Bounty) Btn_Bounty->interactable(true);
    }
    if (SoundManager::instance) {
        // Comes before PlaySound, because stopping afterwards would silence the menu sound as
        // well.
        SoundManager::instance->StopAll();
        SoundManager::instance->PlaySound(SoundManager::instance->Sound_Menu);
    }
    // The rank panels follow the progress at every menu visit; the effect greets a new rank.
    if (Check_Rank()) Call_RankEffect();
    // Has to come after Check_Rank, which may just have stored the new rank that the panels read.
    refreshRankPanels();
}

void MenuHandler::OnBtnClick(std::string name) {
    using Mode = StaticVariables::e_GameMode;
    if (name == "Btn_Play") {
        buttonSound();
        EnableUIPage(4);
    } else if (name == "Btn_Career") {
        // The mode is set before the page opens, here and in the two branches below, so that code
        // running as the next screen becomes active reads the new mode.
        StaticVariables::m_GameMode = Mode::Career;
        buttonSound();
        EnableUIPage(5);
    } else if (name == "Btn_Survival") {
        StaticVariables::m_GameMode = Mode::Survival;
        buttonSound();
        Call_Upgrade(true);
    } else if (name == "Btn_Bounty") {
        StaticVariables::m_GameMode = Mode::Bounty;
        buttonSound();
        Call_Upgrade(true);
    } else if (name == "Btn_MSBack") {
        EnableUIPage(0);
        buttonSound();
    } else if (name == "Btn_LSBack") {
        buttonSound();
        EnableUIPage(4);
    } else if (name == "Btn_Settings") {
        buttonSound();
        EnableUIPage(1);
    } else if (name == "Btn_CloseSettings") {
        buttonSound();
        EnableUIPage(0);
    } else if (name == "Btn_GotoMenu") {
        buttonSound();
        // EnableUIPage does not touch mg_TitlePage, so it would stay active beside the first page
        // if it were not hidden here.
        if (mg_TitlePage) mg_TitlePage->SetActive(false);
        EnableUIPage(0);
        if (auto* z = zaro()) {
            // These page actions are where a daily bonus check can come from; the menu does not
            // ask for one itself.
            z->RunActions(ZAROConfigs::Pagetype::menu, 1, 0);
            // The first tap of every run answers a reminder the game was opened from (the
            // notifications live beside the controller and are reached by name).
            z->gameObject()->SendMessage("NotificationCallback", {}, false);
        }
    } else if (name == "Btn_Sound") {
        toggleSound();
    } else if (name == "Btn_FreeCash") {
        buttonSound();
        if (auto* z = zaro()) z->ShowSocialRewardsPopup();
    } else if (name == "Btn_Rate") {
        if (auto* z = zaro()) z->RateOurGame();
    } else if (name == "Btn_Languages") {
        if (auto* z = zaro()) z->OpenLocalizePopup();
    } else if (name == "Btn_MG") {
        buttonSound();
        if (auto* z = zaro()) z->ShowMoreGames();
    }
}

// Closes whatever is open, then opens page ID. Reopening the page already on show therefore turns
// it off and on again and replays its entry animation.
void MenuHandler::EnableUIPage(int ID) {
    // One page at a time: the upgrade screen is a page of its own, outside the list.
    for (auto& o : mg_UpgradeObjs)
        if (o && o->activeSelf()) o->SetActive(false);
    for (auto& page : UiObj) {
        if (!page) continue;
        page->Call_TweenOut();
        page->gameObject()->SetActive(false);
    }
    // The test comes after the closing loop, so an ID without a page leaves an error line and no
    // page of the list open. With six entries, 0 to 5 are valid.
    if (ID < 0 || ID >= int(UiObj.size()) || !UiObj[std::size_t(ID)]) {
        gs::Log::error("menu", "---- no menu page " + std::to_string(ID));
        return;
    }
    PageAnimHandler* page = UiObj[std::size_t(ID)].get();
    // The page is activated before its entry animation is asked for, so the animation starts on an
    // active object.
    page->gameObject()->SetActive(true);
    page->Call_TweenIn();
}

// Passing false hides the upgrade objects but brings no page back; the caller has to open one with
// EnableUIPage.
void MenuHandler::Call_Upgrade(bool status) {
    for (auto& o : mg_UpgradeObjs)
        if (o) o->SetActive(status);
    // The upgrade screen takes the whole menu: whichever page led to it (level selection in
    // Career, mode selection in Survival and Bounty) goes at once, without its exit animation.
    if (status)
        for (auto& page : UiObj)
            if (page) page->gameObject()->SetActive(false);
}

void MenuHandler::SelectLevel(int val) { StaticVariables::_iCurrentLevel(val); }

void MenuHandler::toggleSound() {
    auto& loc = gs::Localisation::instance();
    // Flips the stored status and applies it to the caption, the volume and the icon together. A
    // stored value other than 1 counts as off, so the next tap turns the sound on.
    if (StaticVariables::iSoundStatus() == 1) {
        StaticVariables::iSoundStatus(0);
        if (Text_SoundStatus) Text_SoundStatus->text(loc.text(175));
        gs::AudioListener::setVolume(0.f);
        if (im_Sound) im_Sound->sprite(spr_SoundOn);
    } else {
        StaticVariables::iSoundStatus(1);
        if (Text_SoundStatus) Text_SoundStatus->text(loc.text(174));
        gs::AudioListener::setVolume(1.f);
        if (im_Sound) im_Sound->sprite(spr_SoundOff);
    }
}

// Moves the rank for levels unlocked since the last count and returns true when it changed. Ranks
// count down from 10 to 1, one step for each even level number newly reached. With 3 levels
// counted, 6 unlocked and rank 9, level 4 gives 8, level 5 nothing and level 6 gives 7.
bool MenuHandler::Check_Rank() {
    const int unlocked = std::clamp(StaticVariables::m_iUnlockedLevels(), 1, StaticVariables::mi_TotalLevels);
    // The number of levels already paid for in rank. A missing key reads as 1, so the first visit
    // counts everything from level 2 up.
    int counted = std::clamp(gs::Prefs::GetInt(kRankLevelsKey, 1), 1, StaticVariables::mi_TotalLevels);
    const int before = StaticVariables::_iRank();
    int rank = std::clamp(before, 1, 10);
    if (rank != before)
        gs::Log::warning("menu", "stored rank " + std::to_string(before) + " is outside 1-10; reads as " + std::to_string(rank));
    // Starting after the counted levels keeps a second visit from rewarding the same level twice;
    // at rank 1 further even levels change nothing.
    for (int n = counted + 1; n <= unlocked; ++n)
        if (n % 2 == 0) rank = std::max(1, rank - 1);
    // Written just when the count grows. If 8 were counted and the stored progress fell to 5, the
    // 8 stays, and levels 6 to 8 earn no second promotion.
    if (unlocked > counted) gs::Prefs::SetInt(kRankLevelsKey, unlocked);
    if (rank != before) StaticVariables::_iRank(rank);
    // Compares with the clamped old rank, so that repairing a bad value is not greeted as a
    // promotion: a stored 14 with no new levels is saved as 10 and returns false.
    return rank != std::clamp(before, 1, 10);
}

void MenuHandler::refreshRankPanels() {
    const int r = std::clamp(StaticVariables::_iRank(), 1, 10);
    for (std::size_t i = 0; i < Text_Rank.size(); ++i)
        if (Text_Rank[i]) Text_Rank[i]->text(gs::Localisation::instance().text(kRankWord) + " " + std::to_string(r));
    // The bar fills as the rank number falls: rank 10 gives 0, rank 4 gives 0.6 and rank 1 stops
    // at 0.9.
    for (auto& bar : im_rankFillBar)
        if (bar) bar->fillAmount(1.f - float(r) / 10.f);
    // Badges are listed from rank 1, so rank 10 takes entry 9. If the list is too short for the
    // rank, the panels keep the sprite they have.
    if (std::size_t(r - 1) < spr_Badges.size())
        for (auto& badge : im_Rankbadge)
            if (badge) badge->sprite(spr_Badges[std::size_t(r - 1)]);
}

void MenuHandler::Call_RankEffect() {
    if (!mg_RankEffect) return;
    mg_RankEffect->SetActive(true);
    const int r = std::clamp(StaticVariables::_iRank(), 1, 10);
    if (auto* img = mg_RankEffect->GetComponent<gs::Image>(); img && std::size_t(r - 1) < spr_Badges.size())
        img->sprite(spr_Badges[std::size_t(r - 1)]);
    // Grows the effect from nothing to its present scale in half a second.
    gs::Tween::ScaleFrom(mg_RankEffect.get(), glm::vec3(0.f), {.time = 0.5f, .easetype = gs::EaseType::easeOutBack});
    // The delay holds the shrinking back until the growth above is long finished and the badge has
    // been seen. The effect ends at scale zero, but its object stays active.
    gs::Tween::ScaleTo(mg_RankEffect.get(), glm::vec3(0.f), {.time = 0.5f, .delay = 3.f, .easetype = gs::EaseType::linear});
}
