/*
 * Polls for the short time between the player's death and the fail page, and turns the failure
 * into a revive offer. Update undoes the failed state before it opens the page; Btn_GiveUp sets
 * that state again and goes straight to the fail page.
 */
#include "game/play/ReviveOffer.h"

#include "game/play/GameManager.h"
#include "game/play/HudBuild.h"
#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Localisation.h"

GS_REGISTER_COMPONENT(ReviveOffer)

void ReviveOffer::Reflect(gs::TypeBuilder<ReviveOffer>& t) {
    t.field("mb_Offered", &ReviveOffer::mb_Offered).method("Btn_GiveUp", &ReviveOffer::Btn_GiveUp);
}

namespace {
constexpr int kGiveUpWord = 76; // "GIVE UP"
}

void ReviveOffer::Start() {
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    if (!hud || !hud->Revive || built_) return;
    built_ = true;
    // The page's own home button stays; give-up goes beside the revive button.
    HudBuild::Button(hud->Revive, "Btn_GiveUp", "ui/button_grey", gs::Localisation::instance().text(kGiveUpWord), {0.5f, 0.5f},
                     {0, -150}, {240, 64}, [this] { Btn_GiveUp(); });
}

void ReviveOffer::Update() {
    using Mode = StaticVariables::e_GameMode;
    // The flag is never cleared here, so a second death in the same level runs on to the fail
    // page.
    if (mb_Offered || StaticVariables::m_GameMode == Mode::Survival) return;
    playercontroller* pc = playercontroller::_instance.get();
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    GameManager* gm = GameManager::_instance.get();
    if (!pc || !hud || !gm || !hud->Revive) return;
    // the player's own death: a civilian's death fails the level for good
    if (gm->m_GameState != GameManager::e_GameState::LF || !pc->islevelFail || pc->mf_PlayerCurrentHealth > 0.0f) return;
    if (!hud->IsInvoking("Call_LF")) return; // the fail page is already up
    mb_Offered = true;
    // Left pending, this call would bring up the fail page during the offer. The fail flag and the
    // state are put back before Call_Revive, which needs the game in play.
    hud->CancelInvoke("Call_LF");
    pc->islevelFail = false;
    gm->m_GameState = GameManager::e_GameState::GamePlay;
    hud->Call_Revive();
    gs::Log::info("ReviveOffer", "---- Revive offered");
}

void ReviveOffer::Btn_GiveUp() {
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    GameManager* gm = GameManager::_instance.get();
    // Ignores a click outside the offer, such as a second one after the level has already failed.
    if (!hud || !gm || gm->m_GameState != GameManager::e_GameState::Revive) return;
    if (playercontroller* pc = playercontroller::_instance.get()) pc->islevelFail = true;
    HudWidgets::HidePage(hud->Revive);
    gm->m_GameState = GameManager::e_GameState::LF;
    // Called directly, without the delay a death has; mb_Offered is still set, so Update does not
    // offer again.
    hud->Call_LF();
}
