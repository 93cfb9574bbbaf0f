#include "frontend/LoadingPage.h"

#include <algorithm>
#include <cmath>

#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Localisation.h"
#include "remote/ZAROConfigs.h"

GS_REGISTER_COMPONENT(LoadingPage)

void LoadingPage::Reflect(gs::TypeBuilder<LoadingPage>& t) {
    t.field("_ProgressBarSlider", &LoadingPage::_ProgressBarSlider)
        .field("txt_Loading1", &LoadingPage::txt_Loading1)
        .field("txt_Loading", &LoadingPage::txt_Loading)
        .field("Text_Hint", &LoadingPage::Text_Hint)
        .field("_sHints", &LoadingPage::_sHints)
        .field("length", &LoadingPage::length)
        .field("_str", &LoadingPage::_str)
        .field("timer", &LoadingPage::timer)
        .method("RequestToLoadNextScene", &LoadingPage::RequestToLoadNextScene)
        .method("AnimateLoadingLabel", &LoadingPage::AnimateLoadingLabel);
}

void LoadingPage::Start() {
    Invoke("RequestToLoadNextScene", 2.0f);
    showProgress(0.0f);
    int hint = gs::Random::Range(0, int(_sHints.size()));
    hintDrawn_ = hint;
    if (hint >= 0 && hint <= 5 && Text_Hint) Text_Hint->text(gs::Localisation::instance().text(loadingHint1ID + hint));
    // The remote configuration may show an interstitial here; absent, nothing happens.
    if (ZAROConfigs::instance) ZAROConfigs::instance->RunActions(ZAROConfigs::Pagetype::loading, 1, 0);
}

void LoadingPage::RequestToLoadNextScene() {
    const std::string next = StaticVariables::_sSceneToLoad;
    if (next.empty()) return; // stays on the loading scene
    // A name with no scene behind it (the stored default "0_Menu", a stale value) would fill the
    // bar and stay here for good: the player goes to the menu instead.
    const bool plainName = next.find_first_of("/\\.") == std::string::npos;
    if (!plainName || !gs::SceneManager::sceneExists(next)) {
        toMenu("---- scene \"" + next + "\" does not exist");
        return;
    }
    _async = gs::SceneManager::LoadSceneAsync(next);
}

void LoadingPage::toMenu(const std::string& why) {
    if (StaticVariables::_sSceneToLoad == kMenuScene) {
        gs::Log::error("loading", why + "; the menu cannot be loaded either");
        _async.reset();
        return;
    }
    gs::Log::error("loading", why + "; going to the menu");
    StaticVariables::_sSceneToLoad = kMenuScene;
    RequestToLoadNextScene();
}

void LoadingPage::Update() {
    if (!_async) return;
    if (_async->failed()) {
        // A scene file that cannot be built is no better than a missing one.
        toMenu("---- scene \"" + StaticVariables::_sSceneToLoad + "\" could not be loaded: " + _async->error());
        return;
    }
    ShowLoadProgress(_async->progress());
}

void LoadingPage::showProgress(float fill) {
    float shown = fill;
    if (_ProgressBarSlider) {
        _ProgressBarSlider->fillAmount(fill); // the image keeps it within 0..1
        shown = _ProgressBarSlider->fillAmount();
    } else {
        shown = std::clamp(fill, 0.0f, 1.0f);
    }
    if (txt_Loading1) txt_Loading1->text(std::to_string(int(std::floor(shown * 100.0f + 1e-4f))) + " %");
}

void LoadingPage::AnimateLoadingLabel() {
    timer += gs::Time::deltaTime();
    if (timer < 0.1f) return;
    timer = 0.0f;
    std::string base = gs::Localisation::instance().text(LoadingID);
    // The table's text may bring its own dots ("LOADING..."); the label adds them one by one.
    while (!base.empty() && base.back() == '.') base.pop_back();
    static const std::string ellipsis = "\u2026";
    if (base.size() >= ellipsis.size() && base.compare(base.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
        base.erase(base.size() - ellipsis.size());
    if (base.empty()) base = "Loading";
    length = (length + 1) % 4;
    _str = base + std::string(std::size_t(length), '.');
    if (txt_Loading) txt_Loading->text(_str);
}
