#pragma once
// Sits on each button of the language pop-up: where the button is in the pop-up's list and which
// language it stands for. Both come from the scene.

#include "platform/core/Reflection.h"

class LangButtonCount : public gs::Behaviour {
    GS_COMPONENT(LangButtonCount, gs::Behaviour)
public:
    int languageButtonCount = 0; // index in ChangeLanguages::allLanguageButtons
    int languageNumber = 0;      // position in the localisation package's language list
};
