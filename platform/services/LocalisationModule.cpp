// The console's "lang" command: which language the package shows, a switch to another one the
// way a choice in the language pop-up makes it (stored, every label refreshed), and the text of
// a word identifier.

#include "platform/core/Commands.h"
#include "platform/core/Module.h"
#include "platform/io/Decimal.h"
#include "platform/services/Localisation.h"

namespace gs {
namespace {

std::string describe(Localisation& l) {
    const auto& info = Localisation::languages()[std::size_t(l.currentLanguage())];
    return std::to_string(l.currentLanguage()) + " " + info.name + " " + info.code;
}

CommandReply cmdLang(const std::vector<std::string>& args) {
    Localisation& l = Localisation::instance();
    if (args.empty()) return CommandReply::Ok(describe(l));
    if (args.size() == 2 && args[0] == "text") {
        const auto id = Decimal::parseInt(args[1]);
        if (!id || *id < 0 || *id >= Localisation::kWordCount) return CommandReply::Err("no word identifier " + args[1]);
        return CommandReply::Ok(l.text(*id));
    }
    if (args.size() == 1) {
        const int position = Localisation::find(args[0]);
        if (position < 0) return CommandReply::Err("no language " + args[0]);
        l.setCurrentLanguage(position);
        l.applyCurrentLanguage();
        return CommandReply::Ok(describe(l));
    }
    return CommandReply::Err("lang takes nothing, NAME|CODE, or text ID");
}

class LocalisationModule : public Module {
public:
    const char* name() const override { return "localisation"; }
    int order() const override { return 11; }
    bool start(const AppConfig&) override {
        Commands::add("lang", cmdLang);
        return true;
    }
};

LocalisationModule g_module;
const bool g_registered = (Modules::add(&g_module), true);

} // namespace
} // namespace gs
