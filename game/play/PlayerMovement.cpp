#include "game/play/PlayerMovement.h"

GS_REGISTER_COMPONENT(PlayerMovement)

void PlayerMovement::Reflect(gs::TypeBuilder<PlayerMovement>& t) {
    t.field("_canMove", &PlayerMovement::_canMove)
        .field("_fSpeed", &PlayerMovement::_fSpeed)
        .method("Set_MovementPropeties", &PlayerMovement::Set_MovementPropeties);
}

void PlayerMovement::Update() {}
void PlayerMovement::Set_MovementPropeties(bool) {}
