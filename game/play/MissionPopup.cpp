#include "game/play/MissionPopup.h"

#include <string>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/LevelInfo.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/services/Localisation.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

GS_REGISTER_COMPONENT(MissionPopup)

void MissionPopup::Reflect(gs::TypeBuilder<MissionPopup>& t) {
    t.field("Text_Mission", &MissionPopup::Text_Mission)
        .field("mf_ShowSeconds", &MissionPopup::mf_ShowSeconds)
        .field("mf_LeaveSeconds", &MissionPopup::mf_LeaveSeconds)
        .field("mb_Gone", &MissionPopup::mb_Gone)
        .method("Gone", &MissionPopup::Gone);
}

namespace {

constexpr int kKillNWord = 300; // "Kill {0} zombies"

} // namespace

// Known before the card is first shown: its entrance comes a frame after the scene is built,
// and the first lesson must not take that frame for a card that never comes.
void MissionPopup::OnBuilt() { _instance.reset(this); }

bool MissionPopup::Pending() {
    MissionPopup* card = _instance.get();
    if (!card || card->mb_Gone) return false;
    // hidden with its part of the HUD (a Survival run), it never comes
    gs::Transform* parent = card->transform()->parent();
    return !parent || parent->gameObject()->activeInHierarchy();
}

// The level counts its target in its own first frame, which may come after the card's entrance:
// written again on every frame the card is up.
void MissionPopup::OnEnable() { writeTarget(); }

void MissionPopup::Start() {
    if (auto* rt = GetComponent<gs::RectTransform>()) rest_ = rt->anchoredPosition();
}

void MissionPopup::writeTarget() {
    LevelInfo* level = LevelInfo::Active();
    if (!level || !Text_Mission) return;
    HudWidgets::SetText(Text_Mission, gs::Localisation::instance().text(kKillNWord, std::to_string(level->mi_Totaltargets)));
}

void MissionPopup::Update() {
    if (mb_Gone) return;
    // nothing of the card over the revive or results pages; a pause page covers it and stops
    // its clock
    if (GameManager::InState(GameManager::e_GameState::LC) || GameManager::InState(GameManager::e_GameState::LF) ||
        GameManager::InState(GameManager::e_GameState::Revive)) {
        Gone();
        return;
    }
    writeTarget();
    shown_ += gs::Time::deltaTime();
    if (!leaving_ && shown_ >= mf_ShowSeconds) leave();
}

// Back up the way it came, until its lower edge is above the screen.
void MissionPopup::leave() {
    leaving_ = true;
    auto* rt = GetComponent<gs::RectTransform>();
    if (!rt || mf_LeaveSeconds <= 0.0f) {
        Gone();
        return;
    }
    const float at = transform()->position().y;
    const float bottom = rt->screenRect().y;
    gs::Tween::MoveTo(gameObject(), {.time = mf_LeaveSeconds,
                                     .easetype = gs::EaseType::easeInCirc,
                                     .y = float(gs::Screen::height()) + (at - bottom) + 1.0f,
                                     .oncomplete = "Gone"});
}

void MissionPopup::Gone() {
    mb_Gone = true;
    gs::Tween::Stop(gameObject());
    // at rest again, as its entrance expects should it ever be shown again
    if (auto* rt = GetComponent<gs::RectTransform>(); rt && leaving_) rt->anchoredPosition(rest_);
    gameObject()->SendMessage("Call_TweenOut", {}, false);
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}
