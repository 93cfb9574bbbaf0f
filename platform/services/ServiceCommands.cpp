// Console commands about what the game handed to the outside world: the link it opened and the
// text it shared last (where a phone would switch apps), and the downloads in flight, so that
// a scripted run can let them arrive before it goes on and stays the same run after run.

#include <chrono>
#include <thread>

#include "platform/core/Commands.h"
#include "platform/core/Module.h"
#include "platform/io/Downloads.h"
#include "platform/services/Links.h"
#include "platform/services/ShareSheet.h"

namespace gs {
namespace {

CommandReply cmdDownloads(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "pending") return CommandReply::Ok(std::to_string(Downloads::pending()));
    if (args.size() == 1 && args[0] == "wait") {
        // Hands finished transfers over without running a frame; their routines resume in the
        // next one. Each transfer has its own timeout, so this ends.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (;;) {
            Downloads::pump();
            if (Downloads::pending() == 0) return CommandReply::Ok();
            if (std::chrono::steady_clock::now() > giveUp)
                return CommandReply::Err(std::to_string(Downloads::pending()) + " download(s) still running");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return CommandReply::Err("usage: downloads wait|pending");
}

class ServiceCommandsModule : public Module {
public:
    const char* name() const override { return "link, share and download commands"; }
    int order() const override { return 11; }
    bool start(const AppConfig&) override {
        Commands::add("link", [](const std::vector<std::string>& args) {
            if (args.size() == 1 && args[0] == "last") return CommandReply::Ok(Links::lastOpened());
            return CommandReply::Err("usage: link last");
        });
        Commands::add("share", [](const std::vector<std::string>& args) {
            if (args.size() == 1 && args[0] == "last") {
                const ShareSheet::Shared s = ShareSheet::lastShared();
                return CommandReply::Ok(s.subject.empty() && s.text.empty() ? std::string() : s.subject + ": " + s.text);
            }
            return CommandReply::Err("usage: share last");
        });
        Commands::add("downloads", cmdDownloads);
        return true;
    }
};

ServiceCommandsModule g_module;
const bool g_registered = (Modules::add(&g_module), true);

} // namespace
} // namespace gs
