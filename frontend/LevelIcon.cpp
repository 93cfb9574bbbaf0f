/*
 * Makes an icon's padlock and level number reachable through reflection.
 */
#include "frontend/LevelIcon.h"

GS_REGISTER_COMPONENT(LevelIcon)

void LevelIcon::Reflect(gs::TypeBuilder<LevelIcon>& t) {
    t.field("lockImg", &LevelIcon::lockImg).field("levelNum", &LevelIcon::levelNum);
}
