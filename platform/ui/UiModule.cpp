// Starts the UI with the app (after the renderer, whose overlay pass draws the canvases).

#include "platform/core/Module.h"
#include "platform/ui/UiSystem.h"

namespace gs {
namespace {

class UiModule : public Module {
public:
    const char* name() const override { return "ui"; }
    int order() const override { return 110; }
    bool start(const AppConfig&) override {
        UiSystem::install();
        return true;
    }
};

UiModule gModule;
[[maybe_unused]] const bool gRegistered = [] {
    Modules::add(&gModule);
    return true;
}();

} // namespace
} // namespace gs
