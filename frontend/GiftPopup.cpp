/*
 * Each time the pop-up is enabled it draws a gift at random, activates it and schedules the close
 * button by method name; closing deactivates the pop-up's own object.
 */
#include "frontend/GiftPopup.h"

#include "platform/core/Random.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(GiftPopup)

void GiftPopup::Reflect(gs::TypeBuilder<GiftPopup>& t) {
    t.field("giftsObj", &GiftPopup::giftsObj)
        .field("closeBtn", &GiftPopup::closeBtn)
        .field("rand", &GiftPopup::rand)
        .method("CloseBtnCLicked", &GiftPopup::CloseBtnCLicked)
        .method("ShowCloseBtn", &GiftPopup::ShowCloseBtn);
}

void GiftPopup::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlayPopupSound();
    rand = gs::Random::Range(0, 3);
    // The size test covers a list with fewer entries than the draw can reach, in which case no
    // gift is added.
    if (rand < int(giftsObj.size()) && giftsObj[std::size_t(rand)]) giftsObj[std::size_t(rand)]->SetActive(true);
    Invoke("ShowCloseBtn", 2.f);
}

void GiftPopup::ShowCloseBtn() {
    if (closeBtn) closeBtn->SetActive(true);
}

void GiftPopup::CloseBtnCLicked() { gameObject()->SetActive(false); }
