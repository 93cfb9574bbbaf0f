/*
 * Runs the first level's tutorial as a small state machine on the HUD. Start decides once whether
 * to teach and builds four hidden groups of widgets; Update then moves step_ forward from Card
 * through Aim, Fire and Offer to Done, restarting stepTime_ as each of the middle steps begins.
 * The walk prompt runs beside the steps on its own timer and reads step_ only to stay away during
 * the first two. Reaching the LC state ends the lesson through finish, the one place that stores
 * the done key, so a play left earlier teaches again next time.
 */
#include "game/play/LevelLesson.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "game/play/GameManager.h"
#include "game/play/HudBuild.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/MissionPopup.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"

GS_REGISTER_COMPONENT(LevelLesson)

void LevelLesson::Reflect(gs::TypeBuilder<LevelLesson>& t) {
    t.field("mf_FireHintAfter", &LevelLesson::mf_FireHintAfter)
        .field("mf_OfferSeconds", &LevelLesson::mf_OfferSeconds)
        .field("mf_WalkDistance", &LevelLesson::mf_WalkDistance)
        .field("mf_WalkDelay", &LevelLesson::mf_WalkDelay)
        .field("mb_Teaching", &LevelLesson::mb_Teaching)
        .method("Btn_AutoFireYes", &LevelLesson::Btn_AutoFireYes)
        .method("Btn_AutoFireNo", &LevelLesson::Btn_AutoFireNo);
}

namespace {

// Words of the lesson (the text tables' lesson rows, and older rows it shares).
constexpr int kAutoShootWord = 200; // "AUTO SHOOT"
constexpr int kYesWord = 120;
constexpr int kNoWord = 121;
constexpr int kDragToAimWord = 301;
constexpr int kHoldFireWord = 302;
constexpr int kAutoOfferWord = 303;
constexpr int kWalkOnWord = 304;

// A drag this long (in the touch camera's accumulated units: a quarter degree each) is an aim.
constexpr float kAimDone = 24.0f;

const glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};

std::string word(int id) { return gs::Localisation::instance().text(id); }

} // namespace

// A missing key reads as 0, so a fresh store teaches; only a stored 1 stops it.
bool LevelLesson::ShouldTeach() {
    return StaticVariables::m_GameMode == StaticVariables::e_GameMode::Career && StaticVariables::_iCurrentLevel() == 1 &&
           gs::Prefs::GetInt(kDoneKey, 0) != 1;
}

void LevelLesson::Start() {
    mb_Teaching = ShouldTeach();
    if (!mb_Teaching) return;
    build();
    // The aim step measures the turn from these angles, so a drag made while the mission card is
    // still up counts too.
    if (auto* cam = CameraControllesAssaults::myScript.get()) {
        startX_ = cam->rotationX;
        startY_ = cam->rotationY;
    }
}

void LevelLesson::build() {
    gs::GameObject* hud = gameObject();
    const glm::vec2 top{0.5f, 1.0f}, mid{0.5f, 0.5f}, lowRight{1.0f, 0.0f};

    // The aim hint: words under the crosshair, arrows either side sliding out and back.
    aimHint_.reset(HudBuild::Rect(hud, "Lesson_AimHint", mid, {0, -120}, {620, 60}));
    HudBuild::Picture(aimHint_, "Back", "ui/panel", mid, {0, 0}, {420, 56}, {1, 1, 1, 0.8f}, true);
    HudBuild::Label(aimHint_, "Text", word(kDragToAimWord), 28, mid, {0, 0}, {400, 50});
    aimLeft_.reset(HudBuild::Picture(aimHint_, "Left", "ui/arrow", mid, {-250, 0}, {48, 48}, kGold));
    // The arrow picture points up when unrotated: 90 degrees turns it left, -90 right and 180
    // down.
    aimLeft_->transform()->localEulerAngles({0, 0, 90});
    aimRight_.reset(HudBuild::Picture(aimHint_, "Right", "ui/arrow", mid, {250, 0}, {48, 48}, kGold));
    aimRight_->transform()->localEulerAngles({0, 0, -90});

    // The fire hint: words over the fire button and an arrow bobbing down at it.
    // The fire hint: words over the fire button and an arrow bobbing down at it, wherever the
    // button stands (a left-handed HUD has it on the left).
    glm::vec2 fireAnchor = lowRight, firePos{-115, 215};
    if (gs::Transform* fire = hud->transform()->Find("Controls/Btn_Shoot"))
        if (auto* rt = fire->gameObject()->GetComponent<gs::RectTransform>()) {
            fireAnchor = rt->anchorMin();
            firePos = rt->anchoredPosition();
        }
    // The panel shifts 35 towards the middle of the screen and the arrow shifts 35 back inside it,
    // so the arrow stays in line with the button. With the defaults, anchor x 1 gives inward -1:
    // the panel goes to -115 - 35 = -150 and the arrow to +35 within it, which is -115 again.
    const float inward = fireAnchor.x > 0.5f ? -1.0f : 1.0f; // keeps the panel on the screen
    fireArrowX_ = -inward * 35.0f;
    fireHint_.reset(HudBuild::Rect(hud, "Lesson_FireHint", fireAnchor, firePos + glm::vec2(inward * 35.0f, 150.0f), {300, 140}));
    HudBuild::Picture(fireHint_, "Back", "ui/panel", mid, {0, 30}, {290, 56}, {1, 1, 1, 0.8f}, true);
    HudBuild::Label(fireHint_, "Text", word(kHoldFireWord), 26, mid, {0, 30}, {280, 50});
    fireArrow_.reset(HudBuild::Picture(fireHint_, "Arrow", "ui/arrow", mid, {fireArrowX_, -30}, {44, 44}, kGold));
    fireArrow_->transform()->localEulerAngles({0, 0, 180});

    offer_.reset(HudBuild::Picture(hud, "Lesson_AutoFire", "ui/panel", top, {0, -185}, {600, 190}, {1, 1, 1, 0.95f}, true));
    HudBuild::Label(offer_, "Title", word(kAutoShootWord), 26, mid, {0, 62}, {560, 36}, kGold);
    HudBuild::Label(offer_, "Text", word(kAutoOfferWord), 24, mid, {0, 12}, {560, 72});
    HudBuild::Button(offer_, "Btn_AutoFireYes", "ui/button_green", word(kYesWord), mid, {-95, -56}, {160, 54},
                     [this] { Btn_AutoFireYes(); });
    HudBuild::Button(offer_, "Btn_AutoFireNo", "ui/button_grey", word(kNoWord), mid, {95, -56}, {160, 54},
                     [this] { Btn_AutoFireNo(); });

    // The walk prompt: an arrow towards the waiting wave, and words under it.
    walkPrompt_.reset(HudBuild::Rect(hud, "Lesson_WalkPrompt", mid, {0, -40}, {700, 200}));
    walkArrow_.reset(HudBuild::Picture(walkPrompt_, "Arrow", "ui/arrow", mid, {0, 30}, {80, 80}, kGold));
    HudBuild::Picture(walkPrompt_, "Back", "ui/panel", mid, {0, -50}, {660, 58}, {1, 1, 1, 0.85f}, true);
    HudBuild::Label(walkPrompt_, "Text", word(kWalkOnWord), 28, mid, {0, -50}, {640, 50});

    // Everything is built up front and hidden; from here on only show() changes what is visible.
    for (gs::GameObject* g : {aimHint_.get(), fireHint_.get(), offer_.get(), walkPrompt_.get()}) g->SetActive(false);
}

// Tolerates an empty reference and acts only on a change, so the steps can call it on every frame.
void LevelLesson::show(gs::GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void LevelLesson::Update() {
    if (!mb_Teaching) return;
    // Must come before the test for play below: LC is not GamePlay either, and that early return
    // would leave the win unrecorded.
    if (GameManager::InState(GameManager::e_GameState::LC)) {
        finish();
        return;
    }
    const bool playing = GameManager::InState(GameManager::e_GameState::GamePlay);
    // Returning before the timers advance freezes stepTime_ and farTime_. Back in play, the
    // current step shows its own widget again and goes on from the time it had.
    if (!playing) {
        // nothing of the lesson over a pause, revive or fail page
        for (gs::GameObject* g : {aimHint_.get(), fireHint_.get(), offer_.get(), walkPrompt_.get()}) show(g, false);
        return;
    }
    const float dt = gs::Time::deltaTime();
    stepTime_ += dt;
    LevelInfo* level = LevelInfo::Active();
    // A shot is inferred from an alerted level or a counted kill. The flag is never cleared, so a
    // shot fired during an earlier step still counts later.
    if (level && (level->_isAlerted || level->mi_DoneCount > 0)) fired_ = true;
    const float t = gs::Time::time();

    switch (step_) {
        case Step::Card:
            // the mission card tells the objective; the hints come once it has gone
            if (!MissionPopup::Pending()) {
                step_ = Step::Aim;
                stepTime_ = 0.0f;
            }
            break;
        case Step::Aim: {
            show(aimHint_, true);
            // The arrows mirror each other: the left one runs between x -238 and -262 while the
            // right one runs between 238 and 262.
            float slide = 12.0f * std::sin(t * 6.0f);
            if (aimLeft_) aimLeft_->GetComponent<gs::RectTransform>()->anchoredPosition({-250 - slide, 0});
            if (aimRight_) aimRight_->GetComponent<gs::RectTransform>()->anchoredPosition({250 + slide, 0});
            // Adds the change on both axes since Start, so 14 units across and 10 up reach the 24
            // needed, about 6 degrees. It is the net change: a drag out and back again adds
            // nothing.
            bool aimed = false;
            if (auto* cam = CameraControllesAssaults::myScript.get())
                aimed = std::abs(cam->rotationX - startX_) + std::abs(cam->rotationY - startY_) >= kAimDone;
            // A player who shoots first skips ahead as well, and the Fire step then keeps its hint
            // hidden from its first frame.
            if (aimed || fired_ || stepTime_ >= mf_FireHintAfter) {
                show(aimHint_, false);
                step_ = Step::Fire;
                stepTime_ = 0.0f;
            }
            break;
        }
        case Step::Fire:
            show(fireHint_, !fired_);
            // The absolute value keeps the arrow at or below its rest height, with y between -30
            // and -40.
            if (fireArrow_)
                fireArrow_->GetComponent<gs::RectTransform>()->anchoredPosition(
                    {fireArrowX_, -30 - 10.0f * std::abs(std::sin(t * 5))});
            // The hint goes with the first sign of a shot, but the step lasts until a kill is
            // counted, so the offer waits for that kill.
            if (fired_ && level && level->mi_DoneCount > 0) {
                show(fireHint_, false);
                step_ = Step::Offer;
                stepTime_ = 0.0f;
            }
            break;
        case Step::Offer:
            // The setting is looked at once, on entering the step. Later frames skip this and keep
            // the offer up until a button or the timeout closes it.
            if (!offered_) {
                offered_ = true;
                if (StaticVariables::AutoShoot() == 1) {
                    step_ = Step::Done; // already on: nothing to offer
                    break;
                }
            }
            show(offer_, true);
            if (stepTime_ >= mf_OfferSeconds) closeOffer();
            break;
        case Step::Done: break;
    }
    // Runs after the switch so that it sees this frame's step, and goes on running once the steps
    // are Done.
    updateWalkPrompt(dt);
}

// Finds the nearest living zombie of the current wave. With no wave, game manager or player,
// nearest stays null, which resets the timer and hides the prompt.
void LevelLesson::updateWalkPrompt(float dt) {
    LevelInfo* level = LevelInfo::Active();
    LevelData* wave = level ? level->CurrentWave() : nullptr;
    GameManager* gm = GameManager::_instance.get();
    gs::Camera* cam = gs::Camera::main();
    ZombieBehavior* nearest = nullptr;
    float best = 1e9f;
    bool coming = false;
    if (wave && gm && gm->mg_PlayerIns) {
        glm::vec3 me = gm->mg_PlayerIns->transform()->position();
        for (auto& z : wave->mlist_Zombies)
            if (z && z->mf_Currenthealth > 0.0f) {
                // One living zombie that is not idle is enough to call the whole wave coming,
                // however far away it is.
                if (z->m_Animstate != ZombieBehavior::e_AnimState::Idle) coming = true;
                float d = glm::length(z->transform()->position() - me);
                if (d < best) {
                    best = d;
                    nearest = z.get();
                }
            }
    }
    // A wave waits ahead when all of it stands idle and nobody of it is near; the first steps of
    // the lesson come first.
    bool waiting = nearest && !coming && best > mf_WalkDistance && step_ != Step::Card && step_ != Step::Aim;
    // The wait must be unbroken: a single frame with a zombie moving or within range starts the
    // count from zero again.
    farTime_ = waiting ? farTime_ + dt : 0.0f;
    bool on = waiting && farTime_ >= mf_WalkDelay;
    show(walkPrompt_, on);
    // The prompt is switched before this return, so it also hides when the wait ends. Past it
    // nearest is not null, because on requires waiting.
    if (!on || !cam || !walkArrow_) return;
    // Point from the middle of the screen towards the wave (flipped when it is behind).
    glm::vec3 sp = cam->WorldToScreenPoint(nearest->transform()->position() + glm::vec3(0, 1.2f, 0));
    glm::vec2 d{sp.x - gs::Screen::width() * 0.5f, sp.y - gs::Screen::height() * 0.5f};
    if (sp.z < 0) d = -d;
    // A wave in the exact middle of the screen gives a vector near zero, which normalize below
    // cannot handle; the arrow then points up.
    if (glm::length(d) < 1.0f) d = {0, 1};
    // With x given first, atan2 measures clockwise from straight up, and the factor turns radians
    // into degrees. A wave to the right, d = (100, 0), gives 90, and the rotation of -90 turns the
    // arrow right.
    float deg = std::atan2(d.x, d.y) * 57.29578f;
    walkArrow_->transform()->localEulerAngles({0, 0, -deg});
    float bob = 8.0f * std::sin(gs::Time::time() * 5.0f);
    glm::vec2 n = glm::normalize(d);
    // Bobs along the pointing direction: pointing right, x swings between -8 and 8 while y stays
    // at 40.
    walkArrow_->GetComponent<gs::RectTransform>()->anchoredPosition({n.x * bob, 40 + n.y * bob});
}

// Shared by the timeout and both buttons; moving to Done keeps later frames from showing the offer
// again.
void LevelLesson::closeOffer() {
    show(offer_, false);
    step_ = Step::Done;
}

void LevelLesson::Btn_AutoFireYes() {
    // Auto-shoot may have been switched on elsewhere while the offer was up; then the answer only
    // closes it. Otherwise the HUD's own button handler does the switching, and the setting is
    // written directly only when there is no HUD.
    if (StaticVariables::AutoShoot() != 1) {
        if (InGameUIHandler* hud = InGameUIHandler::_instance.get())
            hud->AutoShootBtn();
        else
            StaticVariables::AutoShoot(1);
    }
    closeOffer();
}

void LevelLesson::Btn_AutoFireNo() { closeOffer(); }

void LevelLesson::finish() {
    for (gs::GameObject* g : {aimHint_.get(), fireHint_.get(), offer_.get(), walkPrompt_.get()}) show(g, false);
    gs::Prefs::SetInt(kDoneKey, 1);
    // Makes every later Update return at once, so the key is written once per play.
    mb_Teaching = false;
}
