/*
 * Lets the command line choose mode, level and weapon. A start hook reads the options from the
 * application's config, checks them, stores the choice in StaticVariables and names the matching
 * scene. Nothing is stored until every value has passed, so a bad option leaves the game state as
 * it was.
 */
#include "game/play/LevelLauncher.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Codec.h"
#include "platform/core/Module.h"

std::string LevelLauncher::SceneFor(StaticVariables::e_GameMode mode, int level) {
    using Mode = StaticVariables::e_GameMode;
    if (mode == Mode::Survival) return "Theme_1";
    if (mode == Mode::Bounty) return "BountySet_2";
    // Together the lists hold each level from 1 to 20 once; level 7 gives Theme_3, and level 21 an
    // empty name.
    static const int theme1[] = {1, 4, 6, 9, 12, 16, 19};
    static const int theme2[] = {5, 8, 11, 14, 15, 18, 20};
    static const int theme3[] = {2, 3, 7, 10, 13, 17};
    auto in = [level](const auto& list) { return std::find(std::begin(list), std::end(list), level) != std::end(list); };
    if (in(theme1)) return "Theme_1";
    if (in(theme2)) return "Theme_2";
    if (in(theme3)) return "Theme_3";
    return {};
}

bool LevelLauncher::Apply(gs::AppConfig& config, std::string& error) {
    std::string mode, level, weapon;
    bool any = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < config.extra.size(); ++i) {
        const std::string& a = config.extra[i];
        std::string* target = a == "--mode" ? &mode : a == "--level" ? &level : a == "--weapon" ? &weapon : nullptr;
        if (!target) {
            rest.push_back(a);
            continue;
        }
        // The next argument is taken as the value whatever it looks like: "--mode --level" fails
        // later, as an unknown mode. A repeated option keeps its last value.
        if (i + 1 >= config.extra.size()) return error = a + " needs a value", false;
        *target = config.extra[++i];
        any = true;
    }
    if (!any) return true;

    using Mode = StaticVariables::e_GameMode;
    Mode m = StaticVariables::m_GameMode;
    if (!mode.empty()) {
        if (mode == "career")
            m = Mode::Career;
        else if (mode == "survival")
            m = Mode::Survival;
        else if (mode == "bounty")
            m = Mode::Bounty;
        else
            return error = "--mode must be career, survival or bounty, not '" + mode + "'", false;
    }
    // Career without a level starts at 1; the other modes keep the stored level.
    int n = m == Mode::Career ? 1 : StaticVariables::_iCurrentLevel();
    if (!level.empty() && (!gs::codec::parseInt(level, n) || n < 1 || n > StaticVariables::mi_TotalLevels))
        return error = "--level must be a number from 1 to " + std::to_string(StaticVariables::mi_TotalLevels), false;
    int w = StaticVariables::_iSelectedWeapon();
    if (!weapon.empty() && (!gs::codec::parseInt(weapon, w) || w < 0)) return error = "--weapon must be a weapon number", false;

    StaticVariables::m_GameMode = m;
    if (m == Mode::Career || !level.empty()) StaticVariables::_iCurrentLevel(n);
    StaticVariables::_iSelectedWeapon(w);
    // A scene already set in the config wins over the one derived from mode and level.
    if (config.scene.empty()) {
        config.scene = SceneFor(m, n);
        StaticVariables::_sSceneToLoad = config.scene;
    }
    // Arguments not recognised here stay in the config in their old order.
    config.extra = std::move(rest);
    return true;
}

namespace {
// Initialising this constant runs the lambda, which registers the hook without any explicit call.
[[maybe_unused]] const bool gsLauncherHook = [] {
    gs::Application::addStartHook(&LevelLauncher::Apply);
    return true;
}();
} // namespace
