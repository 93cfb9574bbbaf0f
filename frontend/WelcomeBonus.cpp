/*
 * Offers a one-time coin bonus in two steps and then moves on to the next scene. TakeBounusBtn
 * only swaps the offer for the claimed pop-up; the coins are added in OkayBtn, which needs the
 * remote configuration for the amount and the scene name.
 */
#include "frontend/WelcomeBonus.h"

#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(WelcomeBonus)

void WelcomeBonus::Reflect(gs::TypeBuilder<WelcomeBonus>& t) {
    t.field("oldPopup", &WelcomeBonus::oldPopup)
        .field("ClaimedPopup", &WelcomeBonus::ClaimedPopup)
        .field("description", &WelcomeBonus::description)
        .field("Text_Amount", &WelcomeBonus::Text_Amount)
        .method("TakeBounusBtn", &WelcomeBonus::TakeBounusBtn)
        .method("OkayBtn", &WelcomeBonus::OkayBtn);
}

void WelcomeBonus::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    if (Text_Amount && ZAROConfigs::instance) Text_Amount->text(std::to_string(ZAROConfigs::instance->WelcomeBonus));
}

void WelcomeBonus::TakeBounusBtn() {
    if (oldPopup) oldPopup->SetActive(false);
    if (ClaimedPopup) ClaimedPopup->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
}

void WelcomeBonus::OkayBtn() {
    ZAROConfigs* z = ZAROConfigs::instance.get();
    // Without the configuration nothing is marked or paid and the pop-up stays open, so the claim
    // can still be made later.
    if (!z) {
        gs::Log::error("welcome", "---- the remote configuration controller is missing");
        return;
    }
    // Paid once per installation: a pop-up opened again after the claim goes on without paying.
    const bool paid = gs::Prefs::GetString(ZAROConfigs::welcomeBonus) == "true";
    // The old mark must be read before this write, or the bonus would count as paid on the first
    // claim too.
    gs::Prefs::SetString(ZAROConfigs::welcomeBonus, "true");
    if (!paid) StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), z->WelcomeBonus));
    gameObject()->SetActive(false);
    // The loading page goes up before the load is requested.
    if (z->loadingPage) z->loadingPage->SetActive(true);
    gs::SceneManager::LoadScene(z->NextSceneName);
    // "{0} Coins added Successfully."
    if (!paid) z->ShowToast(gs::Localisation::instance().text(231, std::to_string(z->WelcomeBonus)));
}
