#pragma once
// The automation console: commands from a file or standard input drive the game end to end.
// Each command prints exactly one line, "ok[ VALUE]" or "err REASON", and the run goes on.

#include <iosfwd>
#include <string>
#include <string_view>

namespace gs {

class Console {
public:
    // Adds the console's own commands (load, frames, wait, find, active, get, set, call,
    // call-all, pref, logged, time, quit) and answers for subsystems that are missing.
    static void installCoreCommands(double frameTime);

    // Reads commands line by line until the input ends or `quit`. Blank lines and lines
    // starting with '#' are skipped. Returns the number of commands that answered err.
    static int run(std::istream& in, std::ostream& out);

    // One command's reply line, as run() prints it, without the newline: what a test driving
    // the game through the console compares.
    static std::string reply(std::string_view line);

    // Runs frames of the console's frame time.
    static void runFrames(long long n);
};

} // namespace gs
