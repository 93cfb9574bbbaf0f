#pragma once
// The menu scene's stand-in until the full front end is built: it starts Career at the highest
// unlocked level, Survival, or Bounty through the loading scene, as the upgrade shop will.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class QuickStartMenu : public gs::Behaviour {
    GS_COMPONENT(QuickStartMenu, gs::Behaviour)
public:
    gs::Ref<gs::Text> Text_Progress;

    void Start() override;
    // "Btn_Career", "Btn_Survival", "Btn_Bounty", "Btn_Quit"; other names do nothing.
    void OnBtnClick(std::string name);

    // The play scene of a Career level: which theme plays it.
    static std::string SceneForCareerLevel(int level);
};
