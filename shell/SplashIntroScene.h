#pragma once
// The splash scene: shows itself for a set time, then loads the next scene.

#include <string>

#include "platform/core/Reflection.h"

class SplashIntroScene : public gs::Behaviour {
    GS_COMPONENT(SplashIntroScene, gs::Behaviour)
public:
    std::string nextSceneName;
    float timeToLoadNextScene = 0.0f;

    void Start() override;
    void LoadNextScene();
};
