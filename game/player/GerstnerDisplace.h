#pragma once
// Named variant of the water displacement effect; no behaviour of its own.

#include "platform/core/Reflection.h"

class GerstnerDisplace : public gs::Behaviour {
    GS_COMPONENT(GerstnerDisplace, gs::Behaviour)
};
