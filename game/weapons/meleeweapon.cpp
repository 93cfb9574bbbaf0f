#include "game/weapons/meleeweapon.h"

GS_REGISTER_COMPONENT(meleeweapon)

void meleeweapon::Reflect(gs::TypeBuilder<meleeweapon>& t) {
    t.method("melee", &meleeweapon::melee).method("strike", &meleeweapon::strike);
}
void meleeweapon::melee() {}
void meleeweapon::strike() {}
float meleeweapon::clipLength() const { return meleeAnimLength; }
