#pragma once
// The program: reads the command line, starts the subsystems, loads the first scene and runs
// frames until the game quits, from a window, headless, or driven by a console script.
//
//   graveshift [--headless] [--offscreen] [--seed N] [--dt SECONDS] [--data DIR]
//              [--script FILE|-] [--scene NAME] [--width W --height H] [--fullscreen]

#include <string>
#include <vector>

#include "platform/core/Module.h"

namespace gs {

class Application {
public:
    // Returns false with a message for a bad command line.
    static bool parseArguments(const std::vector<std::string>& args, AppConfig& config, std::string& error);
    static int run(int argc, char** argv);
    static std::string usage();

    // Options a game layer adds (the level launcher): called after parsing, before the first
    // scene loads. Return false to stop with an error.
    using StartHook = bool (*)(AppConfig& config, std::string& error);
    static void addStartHook(StartHook hook);
};

} // namespace gs
