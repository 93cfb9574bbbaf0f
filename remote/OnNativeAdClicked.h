#pragma once
// On every native tile: its index among the tiles, set when the tile is made, and the tile
// button's handler that opens the tile's link.

#include "platform/core/Reflection.h"

class OnNativeAdClicked : public gs::Behaviour {
    GS_COMPONENT(OnNativeAdClicked, gs::Behaviour)
public:
    int nativeAdCount = 0;

    void NativeAdClicked();
};
