#pragma once
// The loading scene: a progress bar with its percentage and a random hint. After two seconds it
// starts loading the scene the caller left in StaticVariables::_sSceneToLoad, and the bar
// follows that load until the new scene replaces this one.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/data/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LoadingPage : public gs::Behaviour {
    GS_COMPONENT(LoadingPage, gs::Behaviour)
public:
    // Word identifiers of the localised texts it shows.
    static constexpr int LoadingID = 12;
    static constexpr int loadingHint1ID = 211; // to loadingHint6Id = 216
    static constexpr int loadingHint6Id = 216;

    std::shared_ptr<gs::AsyncOperation> _async;
    gs::Ref<gs::Image> _ProgressBarSlider;
    gs::Ref<gs::Text> txt_Loading1;
    gs::Ref<gs::Text> txt_Loading;
    gs::Ref<gs::Text> Text_Hint;
    std::vector<std::string> _sHints;
    int length = 0;
    std::string _str = "Loading";
    float timer = 0.0f;

    void Start() override;
    void Update() override;
    void RequestToLoadNextScene();
    // Advances the animated "Loading..." label; nothing in the game calls it every frame, a
    // scene may bind it.
    void AnimateLoadingLabel();
    // Shows a load progress (0..0.9 while loading) on the bar, 0.1 ahead, and as a percentage.
    void ShowLoadProgress(float progress) { showProgress(progress + 0.1f); }
    // Which hint slot the visit drew: -1 until Start.
    int hintDrawn() const { return hintDrawn_; }

    // Where a request for a scene that cannot be loaded ends.
    static constexpr const char* kMenuScene = "Menu";

private:
    void showProgress(float fill);
    void toMenu(const std::string& why);
    int hintDrawn_ = -1;
};
