#include "game/state/MyDebug.h"

#include "platform/core/Log.h"
#include "platform/core/StaticClasses.h"
#include "platform/store/Prefs.h"

void MyDebug::Log(std::string_view text) {
    // Exactly "true": "True", "1" or " true" leave logging off.
    if (gs::Prefs::GetString("islog") == "true") gs::Log::info("game", text);
}

namespace {
// `call MyDebug Log TEXT` writes through the same switch as the game does.
[[maybe_unused]] const bool consoleRegistered = [] {
    gs::StaticClasses::function(
        "MyDebug", "Log", +[](std::string text) { MyDebug::Log(text); });
    return true;
}();
} // namespace
