#include "platform/data/SceneManager.h"

#include <filesystem>
#include <map>
#include <chrono>
#include <future>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneBuilder.h"

namespace gs {
namespace {

struct State {
    std::string active;
    std::string lastError;
    bool pending = false;
    std::map<int, SceneManager::Listener> listeners;
    int nextListener = 1;
};

State& state() {
    static State s;
    return s;
}

// Builds the new scene beside the old one, then swaps: the old scene is only torn down once
// the new one built without error.
bool switchTo(const std::string& name, const nlohmann::json& doc, std::string& error) {
    World& w = World::get();
    int previous = w.currentScene();
    int handle = w.newSceneHandle();
    w.setCurrentScene(handle);
    std::string file = SceneManager::scenePath(name);
    BuildResult r = SceneBuilder::buildScene(doc, file, false);
    if (!r.ok) {
        w.setCurrentScene(previous);
        error = r.error;
        state().lastError = error;
        Log::error("scene", "cannot load scene '" + name + "': " + error);
        return false;
    }
    std::vector<GameObject*> old;
    for (GameObject* g : w.rootObjects())
        if (g->sceneHandle() != handle && g->sceneHandle() != World::kPersistentScene) old.push_back(g);
    for (GameObject* g : old) w.DestroyImmediate(g);
    state().active = name;
    w.resetSceneClock();
    w.finishBuild(r.inOrder);
    auto listeners = state().listeners;
    for (auto& [id, fn] : listeners) fn(name);
    Log::info("scene", "loaded scene '" + name + "'");
    return true;
}

} // namespace

std::string SceneManager::scenePath(const std::string& name) {
    return (Paths::contentDir() / "scenes" / (name + ".json")).string();
}

bool SceneManager::sceneExists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::exists(scenePath(name), ec);
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    nlohmann::json doc;
    std::string err;
    if (!SceneBuilder::readJson(scenePath(name), doc, err)) {
        state().lastError = err;
        Log::error("scene", "cannot load scene '" + name + "': " + err);
        if (error) *error = err;
        return false;
    }
    if (!switchTo(name, doc, err)) {
        if (error) *error = err;
        return false;
    }
    return true;
}

void SceneManager::LoadScene(const std::string& name) {
    state().pending = true;
    World::get().atEndOfFrame([name] {
        state().pending = false;
        LoadSceneNow(name);
    });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    auto doc = std::make_shared<nlohmann::json>();
    auto parseError = std::make_shared<std::string>();
    std::string path = scenePath(name);
    state().pending = true;
    // Reading and parsing run off the main thread; building objects happens between frames.
    auto parsed = std::make_shared<std::shared_future<void>>(std::async(std::launch::async, [op, doc, parseError, path] {
        op->progress_ = 0.1f;
        std::string err;
        if (!SceneBuilder::readJson(path, *doc, err)) *parseError = err;
        op->progress_ = 0.9f;
    }).share());

    auto poll = std::make_shared<std::function<void()>>();
    *poll = [op, doc, parseError, parsed, name, poll] {
        // A fixed-step run waits for the parse at the first frame's end, so the scene arrives
        // in the same frame whatever the machine's load; an interactive run keeps drawing.
        if (World::get().gameClockIsRealTime()) parsed->wait();
        const bool ready = parsed->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready || !op->allowSceneActivation) {
            World::get().atEndOfFrame(*poll);
            return;
        }
        state().pending = false;
        std::string err = *parseError;
        bool ok = err.empty() && switchTo(name, *doc, err);
        if (!ok) {
            if (!parseError->empty()) {
                state().lastError = err;
                Log::error("scene", "cannot load scene '" + name + "': " + err);
            }
            op->failed_ = true;
            op->error_ = err;
        }
        op->progress_ = 1.0f;
        op->done_ = true;
        *poll = nullptr; // break the self-reference
    };
    World::get().atEndOfFrame(*poll);
    return op;
}

std::string SceneManager::activeSceneName() { return state().active; }
bool SceneManager::loadPending() { return state().pending; }
const std::string& SceneManager::lastError() { return state().lastError; }

int SceneManager::addSceneLoadedListener(Listener fn) {
    int id = state().nextListener++;
    state().listeners[id] = std::move(fn);
    return id;
}

void SceneManager::removeSceneLoadedListener(int id) { state().listeners.erase(id); }

} // namespace gs
