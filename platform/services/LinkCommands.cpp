// Console commands that read what the game handed to the phone last: the link it opened and
// the text it shared. Scenario runs check them where a phone would switch apps.

#include "platform/core/Commands.h"
#include "platform/core/Module.h"
#include "platform/services/Links.h"
#include "platform/services/ShareSheet.h"

namespace gs {
namespace {

class LinkCommandsModule : public Module {
public:
    const char* name() const override { return "link and share commands"; }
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
        return true;
    }
};

LinkCommandsModule g_module;
const bool g_registered = (Modules::add(&g_module), true);

} // namespace
} // namespace gs
