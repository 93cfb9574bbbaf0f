// Starts the outside-world services with the app: the desktop hand-off for windowed runs, the
// per-frame pump, the notification that "opened" the run, and the console commands these
// services answer (net, notifications, ads).

#include <cstdlib>
#include <sstream>

#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/io/Downloads.h"
#include "platform/services/DesktopHandOff.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/TestAdOverlay.h"
#include "platform/services/TestAdStage.h"

namespace gs {
namespace {

std::string joinList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]";
}

CommandReply cmdNet(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "status") return CommandReply::Ok(Reachability::describe(Reachability::status()));
    if (args.size() == 2 && args[0] == "reachable") {
        if (args[1] == "true") Reachability::setOverride(true);
        else if (args[1] == "false") Reachability::setOverride(false);
        else if (args[1] == "auto") Reachability::setOverride(std::nullopt);
        else return CommandReply::Err("net reachable takes true, false or auto");
        return CommandReply::Ok(Reachability::describe(Reachability::status()));
    }
    return CommandReply::Err("usage: net reachable true|false|auto, net status");
}

CommandReply cmdNotifications(const std::vector<std::string>& args) {
    LocalNotifications& n = LocalNotifications::instance();
    const std::string what = args.empty() ? "list" : args[0];
    if (what == "count") return CommandReply::Ok(std::to_string(n.pending().size()));
    if (what == "list") {
        std::vector<std::string> items;
        for (const LocalNotification& p : n.pending())
            items.push_back(std::to_string(p.due) + " " + p.title + ": " + p.text);
        return CommandReply::Ok(joinList(items));
    }
    if (what == "opened") return CommandReply::Ok(n.openingData());
    if (what == "open" && args.size() == 2) {
        n.setOpeningData(args[1]);
        return CommandReply::Ok(args[1]);
    }
    return CommandReply::Err("usage: notifications list|count|opened|open DATA");
}

CommandReply cmdAds(const std::vector<std::string>& args) {
    TestAdStage& stage = TestAdStage::shared();
    const std::string what = args.empty() ? "state" : args[0];
    if (what == "state") {
        auto full = stage.fullScreen();
        if (!full) return CommandReply::Ok("none");
        std::ostringstream s;
        s << full->label << (full->kind == TestAdKind::Interstitial ? (full->closeAvailable ? " (close button)" : "")
                                                                     : " (" + std::to_string(int(full->countdown + 0.999)) + " s)");
        return CommandReply::Ok(s.str());
    }
    if (what == "banners") {
        std::vector<std::string> items;
        for (const TestAdBanner& b : stage.visibleBanners()) items.push_back(b.label);
        return CommandReply::Ok(joinList(items));
    }
    if (what == "close") return stage.pressClose() ? CommandReply::Ok() : CommandReply::Err("no ad can be closed now");
    if (what == "click") return stage.pressAd() ? CommandReply::Ok() : CommandReply::Err("no full-screen ad");
    return CommandReply::Err("usage: ads state|banners|close|click");
}

class ServicesModule : public Module {
public:
    const char* name() const override { return "outside-world services"; }
    int order() const override { return 10; }

    bool start(const AppConfig& config) override {
        DesktopHandOff::setEnabled(!config.headless && !config.offscreen && !std::getenv("GRAVESHIFT_NO_HANDOFF"));
        for (std::size_t i = 0; i + 1 < config.extra.size(); ++i)
            if (config.extra[i] == "--notification-data") LocalNotifications::instance().setOpeningData(config.extra[i + 1]);
        hook_ = World::get().addHook(FramePhase::Input, [](float dt) { Services::pump(dt); }, -100);
        Commands::add("net", cmdNet);
        Commands::add("notifications", cmdNotifications);
        Commands::add("ads", cmdAds);
        // The test ads appear in the game's own UI, in headless runs too (the console clicks
        // their buttons like any other).
        static TestAdOverlay overlay(TestAdStage::shared());
        TestAdStage::shared().setPresenter(&overlay);
        return true;
    }

    void stop() override {
        if (hook_) World::get().removeHook(hook_);
        hook_ = 0;
        Downloads::shutdown();
        LocalNotifications::instance().flush();
        TestAdStage::shared().setPresenter(nullptr);
    }

private:
    int hook_ = 0;
};

ServicesModule g_module;
const bool g_registered = (Modules::add(&g_module), true);

} // namespace
} // namespace gs
