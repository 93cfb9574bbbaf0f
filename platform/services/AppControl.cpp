/*
 * Forwards quit requests to AppState and keeps a process-wide keep-awake flag in step with SDL's
 * screen saver.
 */
#include "platform/services/AppControl.h"

#include <SDL2/SDL.h>
#include <atomic>

#include "platform/core/Log.h"
#include "platform/core/Module.h"

namespace gs {
namespace {
std::atomic<bool> g_keepAwake{false};
}

void AppControl::quit() {
    Log::info("app", "quit requested");
    AppState::requestQuit();
}

void AppControl::setKeepAwake(bool on) {
    // Stored even when SDL video is not running, so keepAwake() reports the last request.
    g_keepAwake = on;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

bool AppControl::keepAwake() { return g_keepAwake.load(); }

} // namespace gs
