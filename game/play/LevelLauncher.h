#pragma once
// The level launcher: --mode career|survival|bounty --level N --weapon ID choose what the play
// scene plays and load it first, without going through the menu.

#include <string>
#include <vector>

#include "game/state/StaticVariables.h"

namespace gs {
struct AppConfig;
}

class LevelLauncher {
public:
    // The play scene of a mode and Career level, as the upgrade screen chooses it; empty for a
    // Career level outside 1..20.
    static std::string SceneFor(StaticVariables::e_GameMode mode, int level);

    // Reads the options from config.extra, writes them into the player state and, unless a
    // scene was named with --scene, makes the play scene the first one. Returns false with a
    // message for a bad value; without any of the options nothing changes.
    static bool Apply(gs::AppConfig& config, std::string& error);
};
