/*
 * Turns the command line into an AppConfig and carries the program from start to exit. The order
 * in run matters: arguments are parsed, start hooks may adjust the config, the settings store
 * opens, modules start, console commands are installed, and then the first scene loads. After that
 * either a console script drives the frames or a loop steps the world until a quit is requested.
 * Modules that started are stopped in reverse order on the later exits, including failed ones.
 */
#include "platform/app/Application.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/app/Console.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneManager.h"
#include "platform/store/Prefs.h"

namespace gs {
namespace {

// Built on first use, so a hook can be added from a static initializer in another source file
// whatever the initialization order.
std::vector<Application::StartHook>& startHooks() {
    static std::vector<Application::StartHook> h;
    return h;
}

// Moves `i` onto the value, and the caller's loop then steps past it: for "--seed 7" at i = 0,
// `out` is "7" and i becomes 1. The next argument is taken as it is, even if it starts with "--".
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

// The whole text is one number in plain decimal form, or nothing is read: "1/30", "0.5xyz",
// "100abc" and "-1" for a count are refused rather than read in part.
template <class T>
bool wholeNumber(const std::string& text, T& out) {
    if (text.empty() || text.front() == '+' || (std::is_unsigned_v<T> && text.front() == '-')) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use: for "100abc" the pointer ends after
    // three of six characters, so the text is refused.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    // from_chars also reads "inf" and "nan" as floating-point values; neither is a usable number
    // here.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The first scene comes from the game's configuration unless the command line names one.
std::string configuredFirstScene() {
    nlohmann::json doc;
    std::string err;
    const auto file = Paths::contentDir() / "config" / "app.json";
    if (!ContentFile::exists(file)) return {}; // a content folder without one names no first scene
    if (!SceneBuilder::readJson(file.string(), doc, err)) {
        Log::error("app", err + "; no first scene is loaded");
        return {};
    }
    if (doc.is_object() && doc.contains("firstScene") && doc["firstScene"].is_string())
        return doc["firstScene"].get<std::string>();
    // A missing key is silently taken as no first scene; a key with the wrong type is logged,
    // since someone meant to set it.
    if (doc.is_object() && doc.contains("firstScene"))
        Log::error("app", file.string() + ": \"firstScene\" must be a scene name; no first scene is loaded");
    return {};
}

} // namespace

std::string Application::usage() {
    return "usage: graveshift [--headless] [--offscreen] [--seed N] [--dt SECONDS] [--data DIR]\n"
           "                  [--content DIR] [--script FILE|-] [--scene NAME] [--width W] [--height H]\n"
           "                  [--fullscreen] [--mode career|survival|bounty] [--level N] [--weapon N]\n"
           "                  [--audio silent|device|loopback] [--notification-data TEXT]\n"
           "                  [--remote-base URL] [--help]\n";
}

void Application::addStartHook(StartHook hook) { startHooks().push_back(hook); }

// Stops at the first error, leaving `c` filled with what came before it. When an option is
// repeated, the later value wins.
bool Application::parseArguments(const std::vector<std::string>& args, AppConfig& c, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless")
            c.headless = true;
        else if (a == "--offscreen")
            c.offscreen = true;
        else if (a == "--fullscreen")
            c.fullscreen = true;
        else if (a == "--seed") {
            if (!takeValue(args, i, v, error)) return false;
            if (!wholeNumber(v, c.seed)) return error = "--seed needs a whole number >= 0, got '" + v + "'", false;
        } else if (a == "--dt") {
            if (!takeValue(args, i, v, error)) return false;
            double dt = 0;
            if (!wholeNumber(v, dt)) return error = "--dt needs seconds as a decimal number, got '" + v + "'", false;
            if (!(dt > 0.0 && dt <= 1.0)) return error = "--dt must be in (0, 1], got '" + v + "'", false;
            c.fixedFrameTime = dt;
        } else if (a == "--data") {
            if (!takeValue(args, i, c.dataDir, error)) return false;
        } else if (a == "--script") {
            if (!takeValue(args, i, c.script, error)) return false;
        } else if (a == "--scene") {
            if (!takeValue(args, i, c.scene, error)) return false;
        } else if (a == "--content") {
            if (!takeValue(args, i, v, error)) return false;
            // Takes effect during parsing, unlike --data, which waits in the config until run
            // applies it.
            Paths::setContentDir(v);
        } else if (a == "--width" || a == "--height") {
            if (!takeValue(args, i, v, error)) return false;
            int n = 0;
            if (!wholeNumber(v, n) || n < 64 || n > 8192)
                return error = a + " needs a size in pixels from 64 to 8192, got '" + v + "'", false;
            (a == "--width" ? c.width : c.height) = n;
        } else if (a.rfind("--", 0) == 0) {
            // Left for start hooks (e.g. the level launcher's --mode/--level/--weapon).
            c.extra.push_back(a);
            // An option not known here takes the next argument as its value unless that starts
            // with "--". "--mode survival --level 3" puts all four words into `extra`, in order.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) c.extra.push_back(args[++i]);
        } else {
            return error = "unexpected argument '" + a + "'", false;
        }
    }
    return true;
}

// Exit codes: 0 for help or a normal end, 1 when a module or the first scene fails, 2 for a bad
// command line, a hook that refuses or a script that cannot be opened.
int Application::run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for ahead of parsing, so help is printed even when other arguments are wrong.
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << usage();
            return 0;
        }
    AppConfig config;
    std::string error;
    if (!parseArguments(args, config, error)) {
        std::cerr << "graveshift: " << error << "\n" << usage();
        return 2;
    }
    const bool scripted = !config.script.empty();
    // A frame time of 0 or less means the wall clock. Scripted and headless runs get 1/60 s
    // instead, so their results do not depend on the machine's speed.
    if (scripted && config.fixedFrameTime <= 0.0f) config.fixedFrameTime = 1.0 / 60.0;
    if (config.headless && config.fixedFrameTime <= 0.0f) config.fixedFrameTime = 1.0 / 60.0;
    if (!config.dataDir.empty()) Paths::setDataDir(config.dataDir);
    Random::InitState(config.seed);
    AppState::setConfig(config);
    World& world = World::get();
    if (config.fixedFrameTime <= 0.0f) {
        // Interactive runs follow the wall clock; fixed-step runs keep the world's default, its
        // own unscaled clock, so they replay exactly.
        const auto start = std::chrono::steady_clock::now();
        // `start` is captured by value because the world calls this function long after the block
        // has ended.
        world.setRealTimeSource(
            [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
    }

    for (StartHook hook : startHooks())
        if (!hook(config, error)) {
            std::cerr << "graveshift: " << error << "\n";
            return 2;
        }
    // Published a second time because hooks receive the config by reference and may have changed
    // it.
    AppState::setConfig(config);

    // The settings store opens before any window: when another copy of the game holds it, the
    // opening waits up to 1.5 s, and nothing can be drawn then, so no frozen window stands on
    // screen; the store's log line is all there is until the game's save notice can show.
    Prefs::open(Paths::dataDir());

    // Holds only modules whose start succeeded, in start order. Walking it backwards stops a
    // module before the ones started ahead of it; the one that failed is not stopped.
    std::vector<Module*> started;
    for (Module* m : Modules::all()) {
        if (!m->start(config)) {
            Log::error("app", std::string("cannot start ") + m->name());
            for (auto it = started.rbegin(); it != started.rend(); ++it) (*it)->stop();
            return 1;
        }
        started.push_back(m);
    }
    // Has to follow the module starts: placeholder commands are added only for names nobody has
    // registered by then.
    Console::installCoreCommands(config.fixedFrameTime);

    std::string first = config.scene.empty() ? configuredFirstScene() : config.scene;
    if (!first.empty()) {
        std::string err;
        // A scripted run goes on without its first scene, since the script can load one itself;
        // other runs end here.
        if (!SceneManager::LoadSceneNow(first, &err) && !scripted) {
            std::cerr << "graveshift: " << err << "\n";
            for (auto it = started.rbegin(); it != started.rend(); ++it) (*it)->stop();
            return 1;
        }
    }

    int rc = 0;
    if (scripted) {
        Log::setEcho(std::getenv("GRAVESHIFT_LOG") != nullptr);
        if (config.script == "-") {
            // Failed commands show up in the replies; the count that run returns does not change
            // the exit code.
            Console::run(std::cin, std::cout);
        } else {
            std::ifstream in(config.script);
            if (!in) {
                std::cerr << "graveshift: cannot read the script " << config.script << "\n";
                rc = 2;
            } else {
                Console::run(in, std::cout);
            }
        }
    } else {
        auto last = std::chrono::steady_clock::now();
        while (!AppState::quitRequested()) {
            double dt = config.fixedFrameTime;
            if (dt <= 0.0f) {
                auto now = std::chrono::steady_clock::now();
                // Caps a frame at 0.1 s, so after a 3 s stall the world advances by 0.1 s rather
                // than by one huge step. If the clock has not moved, 1 ms is used to keep the step
                // above zero.
                dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
                last = now;
                if (dt <= 0.0) dt = 1.0 / 1000.0;
            }
            world.step(dt);
        }
    }
    for (auto it = started.rbegin(); it != started.rend(); ++it) (*it)->stop();
    return rc;
}

} // namespace gs
