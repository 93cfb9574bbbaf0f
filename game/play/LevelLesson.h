#pragma once
// The first Career level teaches its newcomer, one step after the other: the level's objective,
// a hint to drag to aim and one to hold the fire button (each gone once done), the offer of
// auto-shoot after the first kill, and a prompt with an arrow when the wave in play waits far
// ahead. The objective is the mission card every level starts with (MissionPopup): the lesson
// waits for it to go rather than showing a card of its own. It teaches until level 1 is first
// won; the settings store remembers that, so a returning player is not taught again. Its widgets
// are built here, under the HUD it sits on.

#include <string>

#include "platform/core/Reflection.h"

class LevelLesson : public gs::Behaviour {
    GS_COMPONENT(LevelLesson, gs::Behaviour)
public:
    // Settings-store key: 1 once level 1 has been won with the lesson running.
    static constexpr const char* kDoneKey = "LessonDone";

    float mf_FireHintAfter = 6.0f; // the fire hint comes after the aim, or after this long anyway
    float mf_OfferSeconds = 8.0f;  // the auto-shoot offer closes by itself after this long
    float mf_WalkDistance = 16.0f; // a wave whose nearest zombie is farther waits "ahead"
    float mf_WalkDelay = 2.5f;     // ... for this long before the prompt shows
    bool mb_Teaching = false;      // this play teaches

    void Start() override;
    void Update() override;

    // The offer's two buttons.
    void Btn_AutoFireYes();
    void Btn_AutoFireNo();

    // Whether a play of this mode and level teaches with this store.
    static bool ShouldTeach();

private:
    enum class Step { Card, Aim, Fire, Offer, Done };
    void build();
    void show(gs::GameObject* obj, bool on);
    void closeOffer();
    void updateWalkPrompt(float dt);
    void finish();

    Step step_ = Step::Card;
    float stepTime_ = 0.0f;
    float farTime_ = 0.0f;
    float startX_ = 0.0f, startY_ = 0.0f;
    bool fired_ = false;
    bool offered_ = false;
    float fireArrowX_ = 0.0f;
    gs::Ref<gs::GameObject> aimHint_, fireHint_, offer_, walkPrompt_, walkArrow_, fireArrow_;
    gs::Ref<gs::GameObject> aimLeft_, aimRight_;
};
