// Starts the player's side of the game once the platform subsystems are up: the console's
// play-time "aim", which replaces the renderer's generic one.

#include "game/player/AimCommand.h"
#include "platform/core/Module.h"

namespace {

class PlayerModule : public gs::Module {
public:
    const char* name() const override { return "player"; }
    int order() const override { return 900; }
    bool start(const gs::AppConfig&) override {
        AimCommand::Register();
        return true;
    }
};

PlayerModule module;
[[maybe_unused]] const bool registered = (gs::Modules::add(&module), true);

} // namespace
