// Starts the outside-world services with the app: the desktop hand-off for windowed runs, the
// per-frame pump, the notification that "opened" the run, and the console commands these
// services answer (net, notifications, ads).

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/io/Downloads.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/DesktopHandOff.h"
#include "platform/services/IronSourceSdk.h"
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

// After a change it answers with the resulting status, not the word given: "reachable true" on a
// phone using mobile data answers "via carrier data". "auto" clears the override, so the
// interfaces decide again.
CommandReply cmdNet(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "status") return CommandReply::Ok(Reachability::describe(Reachability::status()));
    if (args.size() == 2 && args[0] == "reachable") {
        if (args[1] == "true")
            Reachability::setOverride(true);
        else if (args[1] == "false")
            Reachability::setOverride(false);
        else if (args[1] == "auto")
            Reachability::setOverride(std::nullopt);
        else
            return CommandReply::Err("net reachable takes true, false or auto");
        return CommandReply::Ok(Reachability::describe(Reachability::status()));
    }
    return CommandReply::Err("usage: net reachable true|false|auto, net status");
}

CommandReply cmdNotifications(const std::vector<std::string>& args) {
    LocalNotifications& n = LocalNotifications::instance();
    // Without arguments the command lists the pending notifications.
    const std::string what = args.empty() ? "list" : args[0];
    if (what == "count") return CommandReply::Ok(std::to_string(n.pending().size()));
    if (what == "list") {
        std::vector<std::string> items;
        for (const LocalNotification& p : n.pending()) items.push_back(std::to_string(p.due) + " " + p.title + ": " + p.text);
        return CommandReply::Ok(joinList(items));
    }
    if (what == "opened") return CommandReply::Ok(n.openingData());
    if (what == "open" && args.size() == 2) {
        n.setOpeningData(args[1]);
        return CommandReply::Ok(args[1]);
    }
    return CommandReply::Err("usage: notifications list|count|opened|open DATA");
}

// Which formats of which network a console `ads load` reaches.
bool applyLoadOutcome(AdNetworkSettings& n, const std::string& format, bool fail) {
    std::vector<AdFormatSettings*> formats;
    if (format.empty() || format == "all")
        formats = {&n.banner, &n.interstitial, &n.rewarded};
    else if (format == "banner")
        formats = {&n.banner};
    else if (format == "interstitial")
        formats = {&n.interstitial};
    else if (format == "rewarded")
        formats = {&n.rewarded};
    else
        return false;
    for (AdFormatSettings* f : formats) {
        // "fail" leaves the fill rate alone, while "fill" clears the failure and also raises the
        // rate to 1. A lower rate set earlier is therefore not restored by a later "fail" and
        // "fill".
        f->failLoad = fail;
        if (!fail) f->fillRate = 1.0; // "fill": every load from now on finds an ad
    }
    return true;
}

CommandReply cmdAdsLoad(const std::vector<std::string>& args) {
    // ads load admob|ironsource [banner|interstitial|rewarded|all] fail|fill
    if (args.size() != 3 && args.size() != 4)
        return CommandReply::Err("usage: ads load admob|ironsource [banner|interstitial|rewarded|all] fail|fill");
    // args[0] is the word "load" itself, because cmdAds passes its arguments on whole. Three
    // arguments thus mean no format was given: "load admob fill" takes "all" as format and "fill"
    // as outcome.
    const std::string& network = args[1];
    const std::string format = args.size() == 4 ? args[2] : "all";
    const std::string& outcome = args.back();
    // The outcome is checked before either SDK is asked for, so a mistyped command does not reach
    // them.
    if (outcome != "fail" && outcome != "fill") return CommandReply::Err("ads load ends with fail or fill");
    const bool fail = outcome == "fail";
    if (network == "admob") {
        AdMobSdk& sdk = AdMobSdk::shared();
        // The change is made on a copy and handed back through setSettings(), so an unknown format
        // leaves the SDK's settings as they were. Only this network's part of the copy is altered.
        AdTestSettings s = sdk.settings();
        if (!applyLoadOutcome(s.admob, format, fail)) return CommandReply::Err("unknown ad format: " + format);
        sdk.setSettings(s);
    } else if (network == "ironsource") {
        IronSourceSdk& sdk = IronSourceSdk::shared();
        AdTestSettings s = sdk.settings();
        if (!applyLoadOutcome(s.ironsource, format, fail)) return CommandReply::Err("unknown ad format: " + format);
        sdk.setSettings(s);
    } else {
        return CommandReply::Err("unknown ad network: " + network + " (admob or ironsource)");
    }
    return CommandReply::Ok(network + " " + format + " " + outcome);
}

// The first word picks the action and no words mean "state". Most branches also check the argument
// count, so a known word with too many arguments falls through to the usage text at the end.
CommandReply cmdAds(const std::vector<std::string>& args) {
    TestAdStage& stage = TestAdStage::shared();
    const std::string what = args.empty() ? "state" : args[0];
    if (what == "state" && args.size() <= 1) {
        auto full = stage.fullScreen();
        if (!full) return CommandReply::Ok("none");
        // An interstitial shows its label, with a note once it can be closed. A rewarded ad shows
        // either that the reward is earned or the seconds left, rounded up: 2.1 prints as "3 s",
        // so 0 does not appear while time remains.
        std::ostringstream s;
        if (full->kind == TestAdKind::Interstitial)
            s << full->label << (full->closeAvailable ? " (close button)" : "");
        else if (full->rewardEarned)
            s << full->label << " (reward earned, close button)";
        else
            s << full->label << " (" << int(std::ceil(full->countdown)) << " s)";
        return CommandReply::Ok(s.str());
    }
    if (what == "shown" && args.size() == 1) {
        // Unlike "state", this names the network and the kind of ad, not its label, so a script
        // can check which network's ad is up.
        auto full = stage.fullScreen();
        if (!full) return CommandReply::Ok("none");
        return CommandReply::Ok(full->network + (full->kind == TestAdKind::Interstitial ? " interstitial" : " rewarded"));
    }
    if (what == "banners" && args.size() == 1) {
        std::vector<std::string> items;
        for (const TestAdBanner& b : stage.visibleBanners()) items.push_back(b.label);
        return CommandReply::Ok(joinList(items));
    }
    if (what == "close" && args.size() == 1)
        return stage.pressClose() ? CommandReply::Ok() : CommandReply::Err("no ad can be closed now");
    if (what == "click" && args.size() == 1) return stage.pressAd() ? CommandReply::Ok() : CommandReply::Err("no full-screen ad");
    // "watched" ends the countdown through finishVideo() and "skipped" goes through pressSkip().
    // Another word matches neither and reaches the usage text.
    if (what == "video" && args.size() == 2) {
        if (args[1] == "watched")
            return stage.finishVideo() ? CommandReply::Ok() : CommandReply::Err("no rewarded video is counting down");
        if (args[1] == "skipped")
            return stage.pressSkip() ? CommandReply::Ok() : CommandReply::Err("no rewarded video is counting down");
    }
    if (what == "load") return cmdAdsLoad(args);
    return CommandReply::Err("usage: ads state|shown|banners|close|click, ads video watched|skipped, "
                             "ads load admob|ironsource [banner|interstitial|rewarded|all] fail|fill");
}

class ServicesModule : public Module {
public:
    const char* name() const override { return "outside-world services"; }
    int order() const override { return 10; }

    bool start(const AppConfig& config) override {
        // The hand-off is on only for runs that are neither headless nor offscreen. The
        // environment variable turns it off by being set at all, even to an empty value, since
        // only the pointer is tested.
        DesktopHandOff::setEnabled(!config.headless && !config.offscreen && !std::getenv("GRAVESHIFT_NO_HANDOFF"));
        // The bound is written as i + 1 < size because size() - 1 would wrap around on an empty
        // list. It also guarantees that a value follows the option; the option as last argument is
        // ignored.
        for (std::size_t i = 0; i + 1 < config.extra.size(); ++i)
            if (config.extra[i] == "--notification-data") LocalNotifications::instance().setOpeningData(config.extra[i + 1]);
        // The id is kept so that stop() can remove the hook.
        hook_ = World::get().addHook(
            FramePhase::Input, [](float dt) { Services::pump(dt); }, -100);
        Commands::add("net", cmdNet);
        Commands::add("notifications", cmdNotifications);
        Commands::add("ads", cmdAds);
        // The test ads appear in the game's own UI, in headless runs too (the console clicks
        // their buttons like any other).
        static TestAdOverlay overlay(TestAdStage::shared());
        // The stage is given a pointer to the overlay, which is static so that it outlives this
        // call. A second start reuses the same overlay.
        TestAdStage::shared().setPresenter(&overlay);
        return true;
    }

    void stop() override {
        // The hook goes first, so that no further frame pumps the downloads and notifications
        // being closed down below. Resetting the id to 0 keeps a repeated stop() from removing it
        // twice.
        if (hook_) World::get().removeHook(hook_);
        hook_ = 0;
        Downloads::shutdown();
        LocalNotifications::instance().flush();
        // Takes back the overlay pointer set in start(), so the stage does not go on presenting
        // through it after the stop.
        TestAdStage::shared().setPresenter(nullptr);
    }

private:
    int hook_ = 0;
};

ServicesModule g_module;
// Registration happens as a side effect of initialising this constant. It must stay below
// g_module, since objects in one source file are initialised from top to bottom.
const bool g_registered = (Modules::add(&g_module), true);

} // namespace
} // namespace gs
