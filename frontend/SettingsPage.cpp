/*
 * Shows the stored settings and changes them from button presses. OnBtnClick writes a new value to
 * GameSettings and then calls Refresh, which reads everything back, so the page shows what the
 * settings hold rather than what was asked for. OnEnable goes through the same Refresh. The page
 * keeps no copy of any setting, and the sound state is only displayed here, not switched.
 */
#include "frontend/SettingsPage.h"

#include <cmath>
#include <cstdio>

#include "game/state/GameSettings.h"
#include "game/state/StaticVariables.h"
#include "platform/services/Localisation.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(SettingsPage)

void SettingsPage::Reflect(gs::TypeBuilder<SettingsPage>& t) {
    using S = SettingsPage;
    t.field("Text_Sensitivity", &S::Text_Sensitivity)
        .field("im_SensitivityBar", &S::im_SensitivityBar)
        .field("Text_Invert", &S::Text_Invert)
        .field("Text_Quality", &S::Text_Quality)
        .field("Text_LeftHanded", &S::Text_LeftHanded)
        .field("Text_SoundStatus", &S::Text_SoundStatus)
        .method("OnBtnClick", &S::OnBtnClick)
        .method("Refresh", &S::Refresh);
}

namespace {
// Localisation text ids for the captions; Refresh passes them to loc.text, so they must match the
// entries there.
constexpr int kOnId = 23, kOffId = 24, kLowId = 17, kMediumId = 18, kHighId = 19, kSoundOnId = 174, kSoundOffId = 175;
}

void SettingsPage::OnEnable() { Refresh(); }

void SettingsPage::Refresh() {
    auto& loc = gs::Localisation::instance();
    const float s = GameSettings::sensitivity();
    if (Text_Sensitivity) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", double(s));
        Text_Sensitivity->text(buf);
    }
    // Maps kMinSensitivity to kMaxSensitivity onto 0 to 1, so a value halfway between them fills
    // half the bar.
    if (im_SensitivityBar)
        im_SensitivityBar->fillAmount((s - GameSettings::kMinSensitivity) /
                                      (GameSettings::kMaxSensitivity - GameSettings::kMinSensitivity));
    if (Text_Invert) Text_Invert->text(loc.text(GameSettings::invertLook() ? kOnId : kOffId));
    if (Text_LeftHanded) Text_LeftHanded->text(loc.text(GameSettings::leftHanded() ? kOnId : kOffId));
    if (Text_Quality) {
        const auto q = GameSettings::quality();
        Text_Quality->text(loc.text(q == GameSettings::Quality::Low      ? kLowId
                                    : q == GameSettings::Quality::Medium ? kMediumId
                                                                         : kHighId));
    }
    if (Text_SoundStatus) Text_SoundStatus->text(loc.text(StaticVariables::iSoundStatus() == 1 ? kSoundOnId : kSoundOffId));
}

void SettingsPage::OnBtnClick(std::string name) {
    const float s = GameSettings::sensitivity();
    if (name == "Btn_SensitivityDown") {
        // Rounding to hundredths keeps float error from piling up over many presses: a result of
        // 1.0999999 is passed on as 1.1, in step with the two decimals shown.
        GameSettings::sensitivity(std::round((s - GameSettings::kSensitivityStep) * 100.f) / 100.f);
    } else if (name == "Btn_SensitivityUp") {
        GameSettings::sensitivity(std::round((s + GameSettings::kSensitivityStep) * 100.f) / 100.f);
    } else if (name == "Btn_Invert") {
        GameSettings::invertLook(!GameSettings::invertLook());
    } else if (name == "Btn_Quality") {
        // Steps through three values and wraps round: 0, 1, 2, then 0 again.
        GameSettings::quality(GameSettings::Quality((int(GameSettings::quality()) + 1) % 3));
    } else if (name == "Btn_LeftHanded") {
        GameSettings::leftHanded(!GameSettings::leftHanded());
    } else {
        // An unknown name leaves before the click sound and the redraw.
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    Refresh();
}
