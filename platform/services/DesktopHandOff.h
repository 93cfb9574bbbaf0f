#pragma once
// Hands work to desktop programs (browser, mail composer, notification service) on the
// developer's machine. Off by default: tests, headless and offscreen runs must never launch
// anything, so they only log; the services module switches it on for windowed runs.
//
// Programs are started with an argument vector (posix_spawnp), never through a shell, so text
// from outside (links, share texts, notification texts) cannot become a command.

#include <string>
#include <vector>

namespace gs {

class DesktopHandOff {
public:
    static bool enabled();
    static void setEnabled(bool on);

    // Starts argv[0] (looked up on PATH) with exactly these arguments, standard streams on
    // /dev/null (the console's replies own standard output), no other open files inherited.
    // Does not wait for it. False when disabled, when the program is missing or cannot start.
    static bool launch(const std::vector<std::string>& argv);
};

} // namespace gs
