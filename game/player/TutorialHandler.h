#pragma once
// Placeholder kept for scenes that name it.

#include "platform/core/Reflection.h"

class TutorialHandler : public gs::Behaviour {
    GS_COMPONENT(TutorialHandler, gs::Behaviour)
};
