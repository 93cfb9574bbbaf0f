#pragma once
// Scenes by name (content/scenes/NAME.json). A load replaces every object of the current scene
// (objects kept across loads stay) at the end of the frame in which it was asked for. A scene
// that fails to load leaves the current one as it was and logs the file, object and field.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace gs {

// A background scene load: progress runs from 0 to 0.9 while the file is read (a slice per
// frame) and checked, and reaches 1 with isDone() once the new scene has replaced the old one,
// at the earliest one frame after it reached 0.9.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // While false the load stops at 0.9 and waits.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    bool failed_ = false;
    std::string error_;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Loads at once, outside a frame (the app's first scene, tests). Returns false with the
    // error when the scene could not be built.
    static bool LoadSceneNow(const std::string& name, std::string* error = nullptr);

    static std::string activeSceneName();
    static bool loadPending();
    static const std::string& lastError();

    // Subsystems that prepare per-scene data (the navigation mesh) listen here; called after
    // the new objects' Awake and OnEnable.
    using Listener = std::function<void(const std::string& sceneName)>;
    static int addSceneLoadedListener(Listener fn);
    static void removeSceneLoadedListener(int id);

    static std::string scenePath(const std::string& name);
    static bool sceneExists(const std::string& name);
};

} // namespace gs
