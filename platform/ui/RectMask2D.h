#pragma once
// Cuts what its children draw (and where they can be touched) to this element's rectangle: the
// viewport of a scroll view.

#include "platform/core/Reflection.h"

namespace gs {

class RectMask2D : public Behaviour {
    GS_COMPONENT(RectMask2D, Behaviour)
};

} // namespace gs
