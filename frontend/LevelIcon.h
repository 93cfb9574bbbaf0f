#pragma once
// One icon of the level strip: the level it stands for and its padlock.

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class LevelIcon : public gs::Behaviour {
    GS_COMPONENT(LevelIcon, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> lockImg; // active while the level is locked
    int levelNum = 1;
};
