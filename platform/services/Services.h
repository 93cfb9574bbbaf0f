#pragma once
// The outside world's share of every frame. The services module adds pump() to the start of
// each frame (the input phase), so that finished downloads, due notifications and ad SDK
// events reach the game between frames, before its routines and updates run.

namespace gs {

class Services {
public:
    static void pump(double unscaledDt);
};

} // namespace gs
