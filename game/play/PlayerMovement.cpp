/*
 * Moves the player in a straight line to the current wave's spot, frame by frame, while _canMove
 * is set. LevelInfo starts the walk with Set_MovementPropeties(true); on arrival Update calls it
 * with false, which gives the look control back and opens the wave.
 */
#include "game/play/PlayerMovement.h"

#include <glm/geometric.hpp>

#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "platform/core/Time.h"

GS_REGISTER_COMPONENT(PlayerMovement)

void PlayerMovement::Reflect(gs::TypeBuilder<PlayerMovement>& t) {
    t.field("_canMove", &PlayerMovement::_canMove)
        .field("_fSpeed", &PlayerMovement::_fSpeed)
        .method("Set_MovementPropeties", &PlayerMovement::Set_MovementPropeties);
}

void PlayerMovement::Update() {
    if (!_canMove) return;
    LevelInfo* level = LevelInfo::Active();
    LevelData* wave = level ? level->CurrentWave() : nullptr;
    if (!wave || !wave->mt_PlayerPos) return;
    gs::Transform* spot = wave->mt_PlayerPos.get();
    glm::vec3 pos = transform()->position();
    glm::vec3 to = spot->position() - pos;
    float dist = glm::length(to);
    float step = _fSpeed * gs::Time::deltaTime();
    // A step that would reach or pass the spot lands exactly on it. At speed 5 and a frame of 0.02
    // s the step is 0.1, so a distance of 0.08 snaps. The test also keeps a zero distance out of
    // the division.
    transform()->position(dist <= step ? spot->position() : pos + to / dist * step);
    // The camera faces the spot's way from the first frame of the walk; the look script is off
    // meanwhile and does not overwrite it.
    if (gs::GameObject* cam = gs::GameObject::FindWithTag("MainCamera")) cam->transform()->rotation(spot->rotation());
    if (dist <= step) {
        _canMove = false;
        if (playercontroller* pc = playercontroller::_instance.get()) pc->_isAutoMove = false;
        Set_MovementPropeties(false);
    }
}

// Passing false does more than stop the walk: it also opens the current wave, so it belongs only
// at the end of a walk.
void PlayerMovement::Set_MovementPropeties(bool status) {
    _canMove = status;
    if (CameraControllesAssaults* look = CameraControllesAssaults::myScript.get()) look->enabled(!status);
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->mb_Zoom = false;
    if (!status)
        if (LevelInfo* level = LevelInfo::Active()) level->Set_CurrectWave();
}
