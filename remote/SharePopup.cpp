/*
 * Hands sharing over to ZAROConfigs and closes itself two seconds later, through the method name
 * registered in Reflect.
 */
#include "remote/SharePopup.h"

#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(SharePopup)

void SharePopup::Reflect(gs::TypeBuilder<SharePopup>& t) {
    t.field("ShareDescriptionText", &SharePopup::ShareDescriptionText)
        .method("ShareBtnClicked", &SharePopup::ShareBtnClicked)
        .method("Close_ShareBtnClicked", &SharePopup::Close_ShareBtnClicked);
}

void SharePopup::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
}

// The pop-up closes after the delay even when there is no ZAROConfigs to share with.
void SharePopup::ShareBtnClicked() {
    if (ZAROConfigs::instance) ZAROConfigs::instance->ShareOurGame();
    Invoke("Close_ShareBtnClicked", 2.0f);
}

void SharePopup::Close_ShareBtnClicked() { gameObject()->SetActive(false); }
