#include "game/weapons/grenadethrower.h"

GS_REGISTER_COMPONENT(grenadethrower)

void grenadethrower::Reflect(gs::TypeBuilder<grenadethrower>& t) {
    t.method("throwstuff", &grenadethrower::throwstuff);
}
void grenadethrower::throwstuff() {}
float grenadethrower::clipLength() const { return throwAnimLength; }
