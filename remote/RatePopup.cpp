/*
 * Shows a rating by filling stars and offers the button that fits it. Closing empties the stars
 * again, so the next opening starts without a rating.
 */
#include "remote/RatePopup.h"

#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(RatePopup)

void RatePopup::Reflect(gs::TypeBuilder<RatePopup>& t) {
    t.field("stars", &RatePopup::stars)
        .field("rateBtn", &RatePopup::rateBtn)
        .field("ThankyouBtn", &RatePopup::ThankyouBtn)
        .method("StarsClicked", &RatePopup::StarsClicked)
        .method("RateBtnClicked", &RatePopup::RateBtnClicked)
        .method("Rate_CloseBtnClicked", &RatePopup::Rate_CloseBtnClicked);
}

namespace {
// Null for an unassigned star or one without children; the callers skip it.
gs::GameObject* filledStar(const gs::Ref<gs::GameObject>& star) {
    if (!star) return nullptr;
    auto children = star->childObjects();
    return children.empty() ? nullptr : children.front();
}
} // namespace

void RatePopup::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
}

void RatePopup::OnDisable() {
    for (auto& star : stars)
        if (auto* f = filledStar(star)) f->SetActive(false);
}

// With starVal 3, stars 0 to 2 fill and the thank-you shows; with 4, stars 0 to 3 fill and the
// rate button shows.
void RatePopup::StarsClicked(int starVal) {
    for (std::size_t i = 0; i < stars.size() && i < 5; ++i)
        if (auto* f = filledStar(stars[i])) f->SetActive(int(i) < starVal);
    const bool thanks = starVal <= 3;
    if (ThankyouBtn) ThankyouBtn->SetActive(thanks);
    if (rateBtn) rateBtn->SetActive(!thanks);
}

void RatePopup::RateBtnClicked() {
    if (ZAROConfigs::instance) ZAROConfigs::instance->RateOurGame();
    // The string has to match the name registered in Reflect.
    Invoke("Rate_CloseBtnClicked", 2.0f);
}

void RatePopup::Rate_CloseBtnClicked() { gameObject()->SetActive(false); }
