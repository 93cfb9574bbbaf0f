#include "game/zombies/CharBehavior.h"

GS_REGISTER_COMPONENT(CharBehavior)

void CharBehavior::Reflect(gs::TypeBuilder<CharBehavior>& t) {
    t.field("_fMaxHealth", &CharBehavior::_fMaxHealth)
        .field("_fCurrentHealth", &CharBehavior::_fCurrentHealth)
        .method("ApplyDamagetoOthers", &CharBehavior::ApplyDamagetoOthers);
}

void CharBehavior::Start() { _fCurrentHealth = _fMaxHealth; }
void CharBehavior::ApplyDamagetoOthers(int) {}
