// Starts input, the renderer and its console commands when the app starts. In headless runs no
// window or context is made, but input, particles and the commands are there all the same.

#include <cstdlib>

#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace gs {
namespace {

class RenderModule : public Module {
public:
    const char* name() const override { return "render"; }
    int order() const override { return 100; }
    bool start(const AppConfig& config) override {
        Screen::setSize(config.width, config.height);
        Input::Install();
        RenderSystem::install();
        World::get().addHook(
            FramePhase::Input, [](float) { Window::pumpEvents(); }, -200);
        if (config.headless) return true;
        std::string error;
        if (!RenderSystem::createContext(config, &error)) {
            // A failed shader was logged with the driver's message; the app must not go on
            // drawing garbage.
            Log::error("render", "cannot start the renderer: " + error);
            return false;
        }
        return true;
    }
    void stop() override { RenderSystem::destroyContext(); }
};

RenderModule gModule;
[[maybe_unused]] const bool gRegistered = [] {
    Modules::add(&gModule);
    return true;
}();

} // namespace
} // namespace gs
