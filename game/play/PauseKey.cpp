#include "game/play/PauseKey.h"

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "platform/app/Input.h"

GS_REGISTER_COMPONENT(PauseKey)

void PauseKey::Reflect(gs::TypeBuilder<PauseKey>&) {}

void PauseKey::Update() {
    if (!gs::Input::GetKeyDown(gs::KeyCode::P)) return;
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    if (!hud) return;
    // Only from play, and back only from the pause page: the key must not pause over a results
    // page or resume a revive offer.
    if (GameManager::InState(GameManager::e_GameState::GamePlay))
        hud->OnBtnClick("Btn_Pause");
    else if (GameManager::InState(GameManager::e_GameState::Pause))
        hud->OnBtnClick("Btn_Resume");
}
