/*
 * Shows the splash scene for timeToLoadNextScene, then loads nextSceneName; Start names
 * LoadNextScene as text, so a rename must change that string too.
 */
#include "shell/SplashIntroScene.h"

#include "platform/data/SceneManager.h"

GS_REGISTER_COMPONENT(SplashIntroScene)

void SplashIntroScene::Reflect(gs::TypeBuilder<SplashIntroScene>& t) {
    t.field("nextSceneName", &SplashIntroScene::nextSceneName)
        .field("timeToLoadNextScene", &SplashIntroScene::timeToLoadNextScene)
        .method("LoadNextScene", &SplashIntroScene::LoadNextScene);
}

void SplashIntroScene::Start() { Invoke("LoadNextScene", timeToLoadNextScene); }

void SplashIntroScene::LoadNextScene() { gs::SceneManager::LoadScene(nextSceneName); }
