#include "game/state/MyDebug.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

void MyDebug::Log(std::string_view text) {
    // Exactly "true": "True", "1" or " true" leave logging off.
    if (gs::Prefs::GetString("islog") == "true") gs::Log::info("game", text);
}
