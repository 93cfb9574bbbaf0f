#pragma once
// The settings page's own controls besides the sound toggle: look sensitivity (- / +), invert
// look, graphics quality (low / medium / high) and the left-handed HUD. Every change is stored
// and applied at once (GameSettings).

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SettingsPage : public gs::Behaviour {
    GS_COMPONENT(SettingsPage, gs::Behaviour)
public:
    gs::Ref<gs::Text> Text_Sensitivity;
    gs::Ref<gs::Image> im_SensitivityBar;
    gs::Ref<gs::Text> Text_Invert;
    gs::Ref<gs::Text> Text_Quality;
    gs::Ref<gs::Text> Text_LeftHanded;
    // The sound toggle's caption, set from the stored state when the page opens.
    gs::Ref<gs::Text> Text_SoundStatus;

    void OnEnable() override;
    // "Btn_SensitivityDown", "Btn_SensitivityUp", "Btn_Invert", "Btn_Quality", "Btn_LeftHanded".
    void OnBtnClick(std::string name);
    void Refresh();
};
