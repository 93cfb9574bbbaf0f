// Cost of a language choice on the menu: the language pop-up's button press (stored choice,
// package switch, every label and page re-read) and the new layout of every label on screen, as
// the next frame draws them. The menu is whatever the Menu scene holds, with the start-up canvas
// (loading page, pop-ups, language screen) kept across the load as in the game: the main menu
// with the language pop-up open over it.
//
//   bench_lang --benchmark_counters_tabular=true
//
// Cold: the first switch into each of the thirty languages (its glyphs rasterised into the atlas).
// Warm: switches between languages already shown once. EveryPage: warm, laying out the labels
// of the hidden pages and pop-ups as well.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Screen.h"
#include "platform/services/Localisation.h"
#include "platform/services/LocalisedLabel.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shell/ChangeLanguages.h"

namespace {

using gs::Localisation;

struct Menu {
    gs::Ref<ChangeLanguages> popup;
    std::size_t labels = 0;
};

Menu& menu() {
    static Menu m = [] {
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        const auto dir = std::filesystem::temp_directory_path() / ("gs-langbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        gs::Prefs::open(dir);
        gs::Screen::setSize(2400, 1080);
        gs::RemoteAddresses::setBase("http://127.0.0.1:9"); // nothing listens: no network
        std::string error;
        if (gs::SceneManager::sceneExists("StartUp")) gs::SceneManager::LoadSceneNow("StartUp", &error);
        gs::SceneManager::LoadSceneNow("Menu", &error);
        // Past the title page to the main menu, whose Languages button opens the pop-up over it.
        if (gs::GameObject* handler = gs::GameObject::Find("MenuHandler"))
            handler->SendMessage("OnBtnClick", "Btn_GotoMenu", false);
        for (int i = 0; i < 90; ++i) gs::World::get().step(1.0 / 60.0);
        Menu out;
        for (gs::GameObject* g : gs::World::get().objects()) {
            if (auto* c = g->GetComponent<ChangeLanguages>()) out.popup = c;
            if (g->GetComponent<gs::LocalisedLabel>() && g->GetComponent<gs::Text>()) ++out.labels;
        }
        if (out.popup) out.popup->gameObject()->SetActive(true);
        for (int i = 0; i < 5; ++i) gs::World::get().step(1.0 / 60.0);
        return out;
    }();
    return m;
}

// What the next frame does with the labels on screen: lay each out at the canvas scale. With
// `all`, the hidden pages too, as each would when shown (the most a switch could cost).
std::size_t layOutLabels(bool all) {
    std::size_t n = 0;
    for (gs::GameObject* g : gs::World::get().objects()) {
        auto* label = g->GetComponent<gs::LocalisedLabel>();
        if (!label || (!all && !g->activeInHierarchy())) continue;
        auto* text = g->GetComponent<gs::Text>();
        if (!text || !text->canvas()) continue;
        if (!g->activeInHierarchy()) label->Refresh();
        benchmark::DoNotOptimize(text->layoutFor(text->canvas()->rootCanvas()->scaleFactor()));
        ++n;
    }
    return n;
}

void choose(int language) {
    Menu& m = menu();
    const char* name = Localisation::languages()[std::size_t(language)].name;
    if (m.popup)
        m.popup->OnButtonClick(name);
    else { // a menu without the pop-up still switches the way it does
        Localisation::instance().setCurrentLanguage(language);
        Localisation::instance().applyCurrentLanguage();
    }
}

void BM_SwitchLanguageCold(benchmark::State& state) {
    Menu& m = menu();
    int language = 0;
    std::size_t visible = 0;
    for (auto _ : state) {
        choose(language);
        visible = layOutLabels(false);
        language = (language + 1) % Localisation::kLanguageCount;
    }
    state.counters["labels"] = double(m.labels);
    state.counters["visible"] = double(visible);
    state.SetLabel(m.popup ? "through the language pop-up" : "package only (no pop-up in the scene)");
}
BENCHMARK(BM_SwitchLanguageCold)->Iterations(Localisation::kLanguageCount)->Unit(benchmark::kMillisecond);

void BM_SwitchLanguageWarm(benchmark::State& state) {
    Menu& m = menu();
    int language = 0;
    std::size_t visible = 0;
    for (auto _ : state) {
        choose(language);
        visible = layOutLabels(false);
        language = (language + 7) % Localisation::kLanguageCount;
    }
    state.counters["labels"] = double(m.labels);
    state.counters["visible"] = double(visible);
}
BENCHMARK(BM_SwitchLanguageWarm)->Unit(benchmark::kMillisecond);

void BM_SwitchLanguageEveryPage(benchmark::State& state) {
    Menu& m = menu();
    int language = 0;
    for (auto _ : state) {
        choose(language);
        benchmark::DoNotOptimize(layOutLabels(true));
        language = (language + 7) % Localisation::kLanguageCount;
    }
    state.counters["labels"] = double(m.labels);
}
BENCHMARK(BM_SwitchLanguageEveryPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
