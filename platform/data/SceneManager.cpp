#include "platform/data/SceneManager.h"

#include <filesystem>
#include <map>

#include "platform/core/ContentFile.h"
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

bool SceneManager::sceneExists(const std::string& name) { return !name.empty() && ContentFile::exists(scenePath(name)); }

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
    // The file is read a slice per frame on the main thread, so the progress is real and a run
    // takes the same frames to reach the new scene however busy the machine is (a worker
    // thread's finishing frame would depend on the machine's load, and with it everything a
    // seeded run does while the loading page shows). Reading runs to 0.8, parsing ends at 0.9,
    // and the new scene comes one whole frame after that, so that 0.9 is seen before the swap.
    struct Loading {
        explicit Loading(const std::string& path) : in(path) {}
        ContentFile::Stream in;
        std::uintmax_t size = 0;
        std::string text;
        std::string error;
        nlohmann::json doc;
        bool parsed = false;
        long long parsedInFrame = 0;
    };
    static constexpr std::size_t kSlice = 64 * 1024;
    auto op = std::make_shared<AsyncOperation>();
    const std::string path = scenePath(name);
    auto ld = std::make_shared<Loading>(path);
    if (!ld->in.isOpen() || ld->in.size() < 0)
        ld->error = path + ": cannot open the file";
    else
        ld->size = std::uintmax_t(ld->in.size());
    state().pending = true;

    auto poll = std::make_shared<std::function<void()>>();
    *poll = [op, ld, name, path, poll] {
        World& w = World::get();
        if (ld->error.empty() && !ld->parsed) {
            if (ld->text.size() < ld->size) {
                std::size_t n = std::size_t(std::min<std::uintmax_t>(kSlice, ld->size - ld->text.size()));
                std::size_t at = ld->text.size();
                ld->text.resize(at + n);
                const std::size_t got = ld->in.read(ld->text.data() + at, n);
                ld->text.resize(at + got);
                if (got == 0) ld->size = ld->text.size(); // the file shrank under us
                op->progress_ = 0.8f * float(double(ld->text.size()) / double(std::max<std::uintmax_t>(ld->size, 1)));
            }
            if (ld->text.size() >= ld->size) {
                SceneBuilder::parseJson(ld->text, path, ld->doc, ld->error);
                ld->text = std::string();
                ld->parsed = true;
                ld->parsedInFrame = w.frameCount();
                op->progress_ = 0.9f;
            }
            if (ld->error.empty()) {
                w.atEndOfFrame(*poll);
                return;
            }
        }
        if (ld->error.empty() && (w.frameCount() <= ld->parsedInFrame || !op->allowSceneActivation)) {
            w.atEndOfFrame(*poll);
            return;
        }
        state().pending = false;
        std::string err = ld->error;
        bool ok = err.empty() && switchTo(name, ld->doc, err);
        if (!ok) {
            if (!ld->error.empty()) {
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
