#pragma once
// On a screen object: when the screen opens, switches the cross-promotion elements (native ad,
// random small icon) and the two banners for that screen, one second later.

#include "platform/core/Reflection.h"

class ShowMoregames : public gs::Behaviour {
    GS_COMPONENT(ShowMoregames, gs::Behaviour)
public:
    enum class pageType : int { menu = 0, modeselection = 1, upgrade = 2, settings = 4, playarea = 5, none = 6 };

    pageType myPagetype = pageType::none;

    void OnEnable() override;
    void Apply();
};

GS_ENUM_NAMES(ShowMoregames::pageType, {"menu", 0}, {"modeselection", 1}, {"upgrade", 2}, {"settings", 4}, {"playarea", 5},
              {"none", 6})
