/*
 * Answers the buttons of the exit page, which scene data binds by the names registered in Reflect.
 * The ad links are read from ZAROConfigs when a button is pressed, so links that arrive while the
 * page is open already count. Both No buttons end in close(), which brings back the banner that
 * ZAROConfigs::OnBackKey hid when it opened the page.
 */
#include "remote/ExitPage.h"

#include "ads/AdsController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AppControl.h"
#include "platform/services/Links.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(ExitPage)

namespace {

void buttonSound() {
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
}

// The pointer to member lets four handlers share this code. Without a controller or with an empty
// link, a press only makes the sound.
void openExitAd(const std::string ZAROConfigs::*link) {
    buttonSound();
    if (ZAROConfigs::instance && !(ZAROConfigs::instance.get()->*link).empty())
        gs::Links::open(ZAROConfigs::instance.get()->*link);
}

} // namespace

// Scene data refers to these strings; changing one breaks the bindings and stored fields that use
// it.
void ExitPage::Reflect(gs::TypeBuilder<ExitPage>& t) {
    t.field("exitWithInternetPopup", &ExitPage::exitWithInternetPopup)
        .field("exitwithoutInternetPopup", &ExitPage::exitwithoutInternetPopup)
        .method("Yes", &ExitPage::Yes)
        .method("ExitWithInternet_NoBtnClicked", &ExitPage::ExitWithInternet_NoBtnClicked)
        .method("ExitWithoutInternet_NoBtnClicked", &ExitPage::ExitWithoutInternet_NoBtnClicked)
        .method("RateOurGameBtnClicked", &ExitPage::RateOurGameBtnClicked)
        .method("Game1Clicked", &ExitPage::Game1Clicked)
        .method("Game2Clicked", &ExitPage::Game2Clicked)
        .method("Game3Clicked", &ExitPage::Game3Clicked)
        .method("Game4Clicked", &ExitPage::Game4Clicked)
        .method("AssignGameNameAndDownloadsForExitpage", &ExitPage::AssignGameNameAndDownloadsForExitpage);
}

void ExitPage::Start() { _instance = this; }

void ExitPage::OnDestroy() {
    // Cleared only while it still points here, so a page that has registered since stays
    // reachable.
    if (_instance.get() == this) _instance = nullptr;
}

void ExitPage::OnEnable() { gs::Log::info("remote", "time scale::" + std::to_string(gs::Time::timeScale())); }
void ExitPage::OnDisable() { gs::Log::info("remote", "time scale::" + std::to_string(gs::Time::timeScale())); }

void ExitPage::Yes() {
    buttonSound();
    gs::AppControl::quit();
}

// The banner comes back even when the variant is not assigned, and without an ad controller the
// page still closes.
void ExitPage::close(gs::GameObject* variant) {
    buttonSound();
    if (AdsController::instance) AdsController::instance->ShowAdmobBannerAd(GoogleAdMobController::BannerTypes::banner);
    if (variant) variant->SetActive(false);
}

void ExitPage::ExitWithInternet_NoBtnClicked() {
    buttonSound();
    close(exitWithInternetPopup.get());
}

void ExitPage::ExitWithoutInternet_NoBtnClicked() {
    buttonSound();
    close(exitwithoutInternetPopup.get());
}

void ExitPage::RateOurGameBtnClicked() {
    buttonSound();
    // The address is built by a static function, so this works without a ZAROConfigs instance.
    gs::Links::open(ZAROConfigs::productPageUrl());
}

void ExitPage::Game1Clicked() { openExitAd(&ZAROConfigs::ExitAdImgLink1); }
void ExitPage::Game2Clicked() { openExitAd(&ZAROConfigs::ExitAdImgLink2); }
void ExitPage::Game3Clicked() { openExitAd(&ZAROConfigs::ExitAdImgLink3); }
void ExitPage::Game4Clicked() { openExitAd(&ZAROConfigs::ExitAdImgLink4); }

void ExitPage::AssignGameNameAndDownloadsForExitpage() {}
