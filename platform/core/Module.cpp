/*
 * Holds the module list, the quit flag and the configuration, each in a function-local static
 * built on first use, so add() also works during static initialisation.
 */
#include "platform/core/Module.h"

#include <algorithm>

namespace gs {
namespace {
std::vector<Module*>& modules() {
    static std::vector<Module*> m;
    return m;
}
bool& quitFlag() {
    static bool q = false;
    return q;
}
AppConfig& currentConfig() {
    static AppConfig c;
    return c;
}
} // namespace

void Modules::add(Module* module) { modules().push_back(module); }

std::vector<Module*> Modules::all() {
    auto m = modules();
    // Sorts a copy; modules of equal order keep the order in which they were added.
    std::stable_sort(m.begin(), m.end(), [](Module* a, Module* b) { return a->order() < b->order(); });
    return m;
}

void AppState::requestQuit() { quitFlag() = true; }
bool AppState::quitRequested() { return quitFlag(); }
void AppState::clearQuit() { quitFlag() = false; }
const AppConfig& AppState::config() { return currentConfig(); }
void AppState::setConfig(const AppConfig& config) { currentConfig() = config; }

} // namespace gs
