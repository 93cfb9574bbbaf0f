#pragma once
// The path of names from the scene's root to an object ("HUD/Controls/Btn_Pause"), as the
// layout checks print the elements they find at fault.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

inline std::string objectPath(gs::GameObject* g) {
    std::string p = g->name();
    for (gs::Transform* t = g->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}
