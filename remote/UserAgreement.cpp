/*
 * Handles the agreement page and passes the player on. Accepting stores the answer, starts the
 * welcome step in ZAROConfigs and hides the page; the two documents open through ZAROConfigs as
 * well. The check boxes change only their own ticks, and accepting does not ask for them.
 */
#include "remote/UserAgreement.h"

#include "platform/services/AppControl.h"
#include "platform/store/Prefs.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(UserAgreement)

void UserAgreement::Reflect(gs::TypeBuilder<UserAgreement>& t) {
    t.field("PPTick", &UserAgreement::PPTick)
        .field("UATick", &UserAgreement::UATick)
        .field("ppPresses", &UserAgreement::ppPresses)
        .field("uaPresses", &UserAgreement::uaPresses)
        .method("GuestBtnClicked", &UserAgreement::GuestBtnClicked)
        .method("Checkbox_PP", &UserAgreement::Checkbox_PP)
        .method("Checkbox_UA", &UserAgreement::Checkbox_UA)
        .method("PPClicked", &UserAgreement::PPClicked)
        .method("AgreementClicked", &UserAgreement::AgreementClicked)
        .method("CloseBtnCLicked", &UserAgreement::CloseBtnCLicked)
        .method("LanguagesBtnClicked", &UserAgreement::LanguagesBtnClicked)
        .method("FbLoginBtnClicked", &UserAgreement::FbLoginBtnClicked);
}

namespace {
// An odd press hides the tick, an even one shows it; the scene starts with the tick shown.
void toggle(const gs::Ref<gs::GameObject>& tick, int& presses) {
    // The count is read before it is raised: starting at 1, the first press hides the tick and the
    // second, at 2, shows it. It rises even when no tick is assigned, so the rhythm is kept.
    if (tick) tick->SetActive(presses % 2 == 0);
    presses += 1;
}
} // namespace

void UserAgreement::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
}

void UserAgreement::GuestBtnClicked() {
    // ZAROConfigs::Start compares with exactly "true"; any other value brings this page back at
    // the next start.
    gs::Prefs::SetString(ZAROConfigs::useragreement, "true");
    // This may load the next scene straight away if the welcome bonus is already marked as done.
    if (ZAROConfigs::instance) ZAROConfigs::instance->ShowWelcomeBonusPopup();
    gameObject()->SetActive(false);
}

void UserAgreement::Checkbox_PP() { toggle(PPTick, ppPresses); }
void UserAgreement::Checkbox_UA() { toggle(UATick, uaPresses); }

void UserAgreement::PPClicked() {
    if (ZAROConfigs::instance) ZAROConfigs::instance->PrivacyPolicy();
}

void UserAgreement::AgreementClicked() {
    if (ZAROConfigs::instance) ZAROConfigs::instance->TermsOfService();
}

// Nothing is stored on this way out, so the page appears again on the next run.
void UserAgreement::CloseBtnCLicked() { gs::AppControl::quit(); }
void UserAgreement::LanguagesBtnClicked() {}
void UserAgreement::FbLoginBtnClicked() {}
