/*
 * Runs the HUD of a play scene: button names arrive in OnBtnClick, which pauses, spends items or
 * leaves for the menu, while other methods display kills, health and head shots.
 * GameManager::m_GameState is the shared gate: PauseFromPlay and Call_Revive act only in GamePlay,
 * and Update_TargetText completes no level already in LC or LF. At the end of a level a Call_
 * method shows the page, takes the reward from LevelResults and stores it in the _i fields, which
 * feed the texts and the doubling offer. Item counts live in StaticVariables; the HUD texts mirror
 * them.
 */
#include "game/play/InGameUIHandler.h"

#include <algorithm>
#include <functional>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelResults.h"
#include "game/player/flamethrower.h"
#include "game/player/flashlight.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/kitShooter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/services/Localisation.h"
#include "platform/tween/Tween.h"
#include "remote/ZAROConfigs.h"
#include "remote/ZAROMoreGames.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(InGameUIHandler)

void InGameUIHandler::Reflect(gs::TypeBuilder<InGameUIHandler>& t) {
    // Invoke and the count-up tweens name their methods by string, so the names registered here
    // must stay the same as the strings used in those calls.
    t.field("_gCareerUI", &InGameUIHandler::_gCareerUI)
        .field("_gSurvivalUI", &InGameUIHandler::_gSurvivalUI)
        .field("im_Crosshair", &InGameUIHandler::im_Crosshair)
        .field("im_EnemyHealthBar", &InGameUIHandler::im_EnemyHealthBar)
        .field("im_PlayerHeathBar", &InGameUIHandler::im_PlayerHeathBar)
        .field("im_SlowMo", &InGameUIHandler::im_SlowMo)
        .field("Text_Targets", &InGameUIHandler::Text_Targets)
        .field("Text_GranedeCount", &InGameUIHandler::Text_GranedeCount)
        .field("Text_HealthCount", &InGameUIHandler::Text_HealthCount)
        .field("Text_SlowMoCount", &InGameUIHandler::Text_SlowMoCount)
        .field("mg_Pause", &InGameUIHandler::mg_Pause)
        .field("mg_WarningObj", &InGameUIHandler::mg_WarningObj)
        .field("Text_Warn", &InGameUIHandler::Text_Warn)
        .field("im_Headshot", &InGameUIHandler::im_Headshot)
        .field("mb_Zoom", &InGameUIHandler::mb_Zoom)
        .field("mb_Torch", &InGameUIHandler::mb_Torch)
        .field("mg_FadeObj", &InGameUIHandler::mg_FadeObj)
        .field("mg_BloodObj", &InGameUIHandler::mg_BloodObj)
        .field("_iHeadShots", &InGameUIHandler::_iHeadShots)
        .field("Text_KilledCount", &InGameUIHandler::Text_KilledCount)
        .field("tickMarkObj", &InGameUIHandler::tickMarkObj)
        .field("LevelComplete", &InGameUIHandler::LevelComplete)
        .field("BountyLC", &InGameUIHandler::BountyLC)
        .field("SurvivalResults", &InGameUIHandler::SurvivalResults)
        .field("LevelFail", &InGameUIHandler::LevelFail)
        .field("BountyLF", &InGameUIHandler::BountyLF)
        .field("Revive", &InGameUIHandler::Revive)
        .field("mg_Btn2X", &InGameUIHandler::mg_Btn2X)
        .field("Text_ZombiesKilled", &InGameUIHandler::Text_ZombiesKilled)
        .field("Text_HeadShotReward", &InGameUIHandler::Text_HeadShotReward)
        .field("Text_LevelReward", &InGameUIHandler::Text_LevelReward)
        .field("Text_TotalReward", &InGameUIHandler::Text_TotalReward)
        .field("Text_LevelGold", &InGameUIHandler::Text_LevelGold)
        .field("Text_BountyKilledCount", &InGameUIHandler::Text_BountyKilledCount)
        .field("Text_BountyTotalReward", &InGameUIHandler::Text_BountyTotalReward)
        .field("Text_BountyGold", &InGameUIHandler::Text_BountyGold)
        .field("Text_SurvivalKilledCount", &InGameUIHandler::Text_SurvivalKilledCount)
        .field("Text_SurvivalHeadShotReward", &InGameUIHandler::Text_SurvivalHeadShotReward)
        .field("Text_SurvivalTotalReward", &InGameUIHandler::Text_SurvivalTotalReward)
        .field("Text_SurvivalGold", &InGameUIHandler::Text_SurvivalGold)
        .field("_iLevelReward", &InGameUIHandler::_iLevelReward)
        .field("_iHeadshotReward", &InGameUIHandler::_iHeadshotReward)
        .field("_iTotalReward", &InGameUIHandler::_iTotalReward)
        .field("_iLevelGold", &InGameUIHandler::_iLevelGold)
        .method("OnBtnClick", &InGameUIHandler::OnBtnClick)
        .method("Btn_Shoot", &InGameUIHandler::Btn_Shoot)
        .method("AutoShootBtn", &InGameUIHandler::AutoShootBtn)
        .method("Update_TargetText", &InGameUIHandler::Update_TargetText)
        .method("Show_PlayerHealthBar", &InGameUIHandler::Show_PlayerHealthBar)
        .method("Show_EnemyHealthBar", &InGameUIHandler::Show_EnemyHealthBar)
        .method("Show_ShotName", &InGameUIHandler::Show_ShotName)
        .method("Call_Pause", &InGameUIHandler::Call_Pause)
        .method("Call_LC", &InGameUIHandler::Call_LC)
        .method("Call_BountyLC", &InGameUIHandler::Call_BountyLC)
        .method("Call_SurvivalResults", &InGameUIHandler::Call_SurvivalResults)
        .method("Call_LF", &InGameUIHandler::Call_LF)
        .method("Call_Revive", &InGameUIHandler::Call_Revive)
        .method("Call_DbleRewardSuccess", &InGameUIHandler::Call_DbleRewardSuccess)
        .method("Hide_Warning", &InGameUIHandler::Hide_Warning)
        .method("Hide_ShotName", &InGameUIHandler::Hide_ShotName)
        .method("Start_SlowMoAnimation", &InGameUIHandler::Start_SlowMoAnimation)
        .method("Stop_SlowMotionIndicator", &InGameUIHandler::Stop_SlowMotionIndicator)
        .method("CountUp_ZombiesKilled", &InGameUIHandler::CountUp_ZombiesKilled)
        .method("CountUp_HeadShotReward", &InGameUIHandler::CountUp_HeadShotReward)
        .method("CountUp_LevelReward", &InGameUIHandler::CountUp_LevelReward)
        .method("CountUp_TotalReward", &InGameUIHandler::CountUp_TotalReward)
        .method("CountUp_LevelGold", &InGameUIHandler::CountUp_LevelGold)
        .field("_isSlowMoAnimating", &InGameUIHandler::_isSlowMoAnimating);
    t.field("inventory", &InGameUIHandler::inventory);
}

namespace {

using WeaponType = GameManager::e_WeaponType;

// The weapon in hand announced itself to the play scene controller: a kit shooter or the
// flamethrower (the torch never stands in as the shooter).
gs::GameObject* weaponInHand() {
    // Null without a controller, before a shooter has registered, or while the weapon type is
    // None. Callers must also expect a weapon that is neither a kit shooter nor a flamethrower.
    GameManager* gm = GameManager::_instance.get();
    return gm && gm->scr_Shooter && gm->m_WeaponType != WeaponType::None ? gm->scr_Shooter.get() : nullptr;
}
kitShooter* kitInHand() {
    gs::GameObject* w = weaponInHand();
    return w ? w->GetComponent<kitShooter>() : nullptr;
}
flamethrower* flamerInHand() {
    gs::GameObject* w = weaponInHand();
    return w ? w->GetComponent<flamethrower>() : nullptr;
}

void setActive(gs::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

// Without a controller the answer is None, which is not GamePlay, so PauseFromPlay and Call_Revive
// then do nothing.
GameManager::e_GameState state() {
    return GameManager::_instance ? GameManager::_instance->m_GameState : GameManager::e_GameState::None;
}

void setState(GameManager::e_GameState s) {
    if (GameManager::_instance) GameManager::_instance->m_GameState = s;
}

// A play scene run on its own (tests, --scene) has no remote configuration; it plays on.
void runActions(ZAROConfigs::Pagetype page, int level, int score) {
    if (ZAROConfigs::instance) ZAROConfigs::instance->RunActions(page, level, score);
}

constexpr int kBeAlertWord = 221;         // "Be Alert...\nPowerful Zombie Attacks will be there"
constexpr int kTakeDownZombiesWord = 222; // "Take Down Zombies Before they Attacking Others"

// Kills counted by the active level, or 0 without one; the result pages and the reward both take
// the number from here.
int doneCount() {
    LevelInfo* level = LevelInfo::Active();
    return level ? level->mi_DoneCount : 0;
}

} // namespace

void InGameUIHandler::Awake() {
    _instance.reset(this);
    // The back key in a level opens the pause page first; from the pause page (or any page of
    // the level's end) it goes on to the exit page, over a level that is no longer running.
    gs::Ref<InGameUIHandler> self(this);
    // The listener may outlive a plain pointer to the HUD, so it holds a Ref and tests it before
    // the call. The returned handle is what OnDestroy needs to remove it.
    backKeyListener_ = ZAROConfigs::addBackKeyListener([self] { return self && self->PauseFromPlay(); });
    if (im_Headshot) {
        // The resting scale and position are read here, before any pop-up has moved the image;
        // Show_ShotName returns to them each time.
        headshotScale_ = im_Headshot->transform()->localScale();
        headshotPosition_ = im_Headshot->transform()->localPosition();
    }
    if (im_SlowMo) slowMoScale_ = im_SlowMo->transform()->localScale();
}

void InGameUIHandler::Start() {
    using Mode = StaticVariables::e_GameMode;
    // Bounty matches neither branch, so in that mode both panels stay as the scene has them.
    if (StaticVariables::m_GameMode == Mode::Career) {
        setActive(_gCareerUI, true);
        setActive(_gSurvivalUI, false);
    } else if (StaticVariables::m_GameMode == Mode::Survival) {
        setActive(_gCareerUI, false);
        setActive(_gSurvivalUI, true);
    }
    RefreshCounters();

    int level = StaticVariables::_iCurrentLevel();
    std::string warning;
    // Levels 3 and 5 bring the brute; level 4 is the first with a civilian to keep alive.
    if (level == 3 || level == 5)
        warning = gs::Localisation::instance().text(kBeAlertWord);
    else if (level == 4)
        warning = gs::Localisation::instance().text(kTakeDownZombiesWord);
    // An empty text means that this level has no warning, and the panel is left alone. Otherwise
    // it shows for three seconds.
    if (!warning.empty()) {
        HudWidgets::SetText(Text_Warn, warning);
        setActive(mg_WarningObj, true);
        Invoke("Hide_Warning", 3.0f);
    }

    // Only the switched-on case is drawn here; with the setting off, the button keeps the look it
    // has in the scene.
    if (StaticVariables::AutoShoot() == 1) ShowTick(true);
}

// The tick is found by its name: the button's icon sits beside it.
void InGameUIHandler::ShowTick(bool on) {
    if (!tickMarkObj) return;
    if (gs::Transform* tick = tickMarkObj->transform()->Find("TickMark")) tick->gameObject()->SetActive(on);
    HudWidgets::SetColor(tickMarkObj, on ? HudWidgets::kGreen : HudWidgets::kGrey);
}

// Copies the stored counts into the texts. The item methods below later rewrite just the text of
// the item they spend.
void InGameUIHandler::RefreshCounters() {
    HudWidgets::SetText(Text_GranedeCount, std::to_string(StaticVariables::_iGranedeCount()));
    HudWidgets::SetText(Text_HealthCount, std::to_string(StaticVariables::_iHealthCount()));
    HudWidgets::SetText(Text_SlowMoCount, std::to_string(StaticVariables::_iSlowMotionCount()));
}

void InGameUIHandler::OnDestroy() {
    // The handle is set to 0 after removal, and 0 stands for no listener, so a second call would
    // remove nothing.
    if (backKeyListener_) ZAROConfigs::removeBackKeyListener(backKeyListener_);
    backKeyListener_ = 0;
}

// Losing focus and being paused by the system can both be reported for one interruption. The first
// report moves the state to Pause, so PauseFromPlay turns the second one away.
void InGameUIHandler::OnApplicationFocus(bool focus) {
    if (!focus) PauseFromPlay();
}

void InGameUIHandler::OnApplicationPause(bool paused) {
    if (paused) PauseFromPlay();
}

// True tells the back key's caller that the press was used up here. Going through OnBtnClick makes
// this the same as pressing the button, with the remote actions of the pause page included.
bool InGameUIHandler::PauseFromPlay() {
    if (state() != GameManager::e_GameState::GamePlay) return false;
    OnBtnClick("Btn_Pause");
    return true;
}

void InGameUIHandler::Hide_Warning() { setActive(mg_WarningObj, false); }

// The name of the pressed button selects the action; a name that is not listed does nothing.
void InGameUIHandler::OnBtnClick(std::string _str) {
    const std::string& n = _str;
    if (n == "Btn_Pause") {
        Call_Pause(true);
        runActions(ZAROConfigs::Pagetype::pause, 1, 1);
    } else if (n == "Btn_Resume") {
        runActions(ZAROConfigs::Pagetype::playarea, 1, 1);
        Call_Pause(false);
    } else if (n == "Btn_PauseRetry") {
        // The order matters: Call_Pause(false) closes the page and restarts time but also sets
        // GamePlay, so LF has to be written after it. The other way round, the fail page would
        // stand over a level that counts as running.
        Call_Pause(false);
        setState(GameManager::e_GameState::LF);
        Call_LF();
    } else if (n == "Btn_Zoom") {
        mb_Zoom = !mb_Zoom;
    } else if (n == "Btn_Health") {
        UseHealthKit();
    } else if (n == "Btn_Granede") {
        ThrowGrenade();
    } else if (n == "Btn_SlowMotion") {
        UseSlowMotion();
    } else if (n == "Btn_Flash") {
        ToggleTorch();
    } else if (n == "Btn_Home") {
        // Pausing sets the time scale to 0, and leaving from the pause page does not pass through
        // Call_Pause(false), so time is restarted here.
        gs::Time::timeScale(1.0f);
        LeaveForMenu(0);
    } else if (n == "Btn_LCNext") {
        LeaveForMenu(5);
    } else if (n == "Btn_SurvivalNext") {
        LeaveForMenu(4);
    } else if (n == "Btn_2X") {
        Call_DbleRewardSuccess();
    } else if (n == "Btn_MoreGames") {
        if (ZAROConfigs::instance) ZAROConfigs::instance->ShowMoreGames();
    } else if (n == "Btn_Share") {
        if (ZAROConfigs::instance) ZAROConfigs::instance->ShareOurGame();
    } else if (n == "Btn_LCAd") {
        // The level-complete page's way to the level-complete ad (shown only when switched on).
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayButtonSound();
        if (ZAROMoreGames::instance) ZAROMoreGames::instance->ShowLCAd();
    }
}

// Opens or closes the pause page, with the pop-up sound both ways and the tween only on opening.
// Closing sets GamePlay whatever the state was before, so a caller that wants another state must
// set it afterwards, as Btn_PauseRetry does.
void InGameUIHandler::Call_Pause(bool _isActive) {
    setActive(mg_Pause, _isActive);
    if (_isActive && mg_Pause) mg_Pause->SendMessage("Call_TweenIn", {}, false);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayPopupSound();
    if (_isActive) {
        setState(GameManager::e_GameState::Pause);
        gs::Time::timeScale(0.0f);
    } else {
        gs::Time::timeScale(1.0f);
        setState(GameManager::e_GameState::GamePlay);
    }
}

// Passes the pressed or released state of the fire button to the weapon in hand. The weapon reads
// its own _canShoot flag, so a release must arrive here as well as a press. With no such weapon in
// hand nothing happens.
void InGameUIHandler::Btn_Shoot(bool _isFire) {
    if (kitShooter* k = kitInHand())
        k->_canShoot = _isFire;
    else if (flamethrower* f = flamerInHand())
        f->_canShoot = _isFire;
}

void InGameUIHandler::AutoShootBtn() {
    // The value is read once before the change: the tick is drawn for the new setting, and then
    // the setting itself is stored.
    bool on = StaticVariables::AutoShoot() == 1;
    ShowTick(!on);
    StaticVariables::AutoShoot(on ? 0 : 1);
}

// The selector assigned in the scene comes first; the live instance stands in when none is
// assigned. The result may still be null, and callers check for that.
weaponselector* InGameUIHandler::selector() const {
    if (inventory) return inventory.get();
    return weaponselector::_instance.get();
}

void InGameUIHandler::UseHealthKit() {
    int count = StaticVariables::_iHealthCount();
    if (count <= 0) {
        gs::Log::info("InGameUIHandler", "---- Health Count is Zero");
        return;
    }
    // The kit is taken from the stored count and the text follows. With 3 kits and 30 health, the
    // player ends with 2 kits and 80 health.
    StaticVariables::_iHealthCount(count - 1);
    HudWidgets::SetText(Text_HealthCount, std::to_string(count - 1));
    playercontroller* pc = playercontroller::_instance.get();
    float health = pc ? pc->mf_PlayerCurrentHealth : 0.0f;
    // Health is capped at 100: from 70, a kit gives min(120, 100) = 100.
    health = std::min(health + 50.0f, 100.0f);
    if (pc) pc->mf_PlayerCurrentHealth = health;
    Show_PlayerHealthBar(health);
}

void InGameUIHandler::ThrowGrenade() {
    weaponselector* ws = selector();
    // This asks the weapon selector whether there is a grenade to throw; the stored count is a
    // separate number, lowered below.
    if (!ws || ws->grenade < 1) return;
    // The guard compares times within this level: after a throw at 10.0, a press at 10.8 is
    // refused and one at 11.2 passes. StartThrowInHand stands last in the condition because it
    // really starts the throw, so it must not run when the guard refuses.
    float now = gs::Time::timeSinceLevelLoad();
    // The stored count follows grenades really thrown: a press refused by the one-second guard,
    // or with nothing in hand that can throw, costs nothing; the count never goes below none.
    if (now > ws->lastGrenade + 1.0f && StartThrowInHand(ws)) {
        ws->lastGrenade = now;
        StaticVariables::_iGranedeCount(std::max(0, StaticVariables::_iGranedeCount() - 1));
    }
    HudWidgets::SetText(Text_GranedeCount, std::to_string(StaticVariables::_iGranedeCount()));
}

// Starts the throw of whatever is in hand, the torch or the gun, once it is out and ready: not
// during the first half second, not while a gun is on its way back, not twice at once, and not
// with a weapon that has no grenade arm. The throw runs on the HUD's object, so putting the
// weapon away half-way cannot cut it short and leave the weapon retracted.
bool InGameUIHandler::StartThrowInHand(weaponselector* ws) {
    // The torch is tried first: while it is out, the gun is not considered, even if the torch
    // cannot throw.
    if (ws->torchOut()) {
        gs::GameObject* torch = ws->TorchWeapon.get();
        // An inactive torch gives null here, so the next line refuses it together with one that is
        // retracting or has no grenade arm.
        flashlight* fl = torch->activeInHierarchy() ? torch->GetComponent<flashlight>() : nullptr;
        if (!fl || fl->retract || !fl->grenadethrower) return false;
        StartCoroutine(fl->grenadeRoutine());
        return true;
    }
    gs::GameObject* gun = weaponInHand();
    // The registered shooter may be a weapon that has since been put away, so it must also be
    // active in the scene.
    if (!gun || !gun->activeInHierarchy()) return false;
    if (kitShooter* kit = gun->GetComponent<kitShooter>()) {
        if (kit->retract || !kit->grenadethrower) return false;
        StartCoroutine(kit->setThrowGrenade());
        return true;
    }
    if (flamethrower* flamer = gun->GetComponent<flamethrower>()) {
        if (flamer->retract || !flamer->grenadethrower) return false;
        StartCoroutine(flamer->setThrowGrenade());
        return true;
    }
    // Reached when the object in hand has neither component; false keeps the grenade count and the
    // guard time unchanged in ThrowGrenade.
    return false;
}

void InGameUIHandler::UseSlowMotion() {
    int count = StaticVariables::_iSlowMotionCount();
    if (count <= 0) {
        gs::Log::info("InGameUIHandler", "---- SlowMotion Count is Zero");
        return;
    }
    // The level decides whether a period may start, so the check comes before anything is spent or
    // shown.
    LevelInfo* level = LevelInfo::Active();
    // A charge is spent only on a period that really starts.
    if (!level || !level->CanStartSlowMotion()) {
        gs::Log::info("InGameUIHandler", "---- SlowMotion not started");
        return;
    }
    StaticVariables::_iSlowMotionCount(count - 1);
    HudWidgets::SetText(Text_SlowMoCount, std::to_string(count - 1));
    setActive(im_SlowMo, true);
    level->Enable_SlowMotion();
    // The indicator first stands still and starts to pulse after 3.5 seconds.
    // Stop_SlowMotionIndicator cancels this call if the period ends earlier.
    Invoke("Start_SlowMoAnimation", 3.5f);
}

void InGameUIHandler::Start_SlowMoAnimation() {
    _isSlowMoAnimating = true;
    HudWidgets::SetAnimationEnabled(im_SlowMo, true);
}

void InGameUIHandler::Stop_SlowMotionIndicator() {
    // Without the cancel, a period stopped before its 3.5 seconds would still set the animating
    // flag and switch the animation on later, with the indicator already hidden.
    CancelInvoke("Start_SlowMoAnimation");
    _isSlowMoAnimating = false;
    HudWidgets::SetAnimationEnabled(im_SlowMo, false);
    // A pulse stopped half-way would leave the next period's indicator swollen.
    if (im_SlowMo) im_SlowMo->transform()->localScale(slowMoScale_);
    setActive(im_SlowMo, false);
}

void InGameUIHandler::ToggleTorch() {
    weaponselector* ws = selector();
    mb_Torch = !mb_Torch;
    if (!ws) return;
    if (mb_Torch)
        ws->Call_ShowTorchWeapon();
    else
        ws->Call_HideTorchWeapon();
}

// Shows the kills against the target, "7 / 12" for example, and completes the level when the two
// are equal. The state becomes LC at once while the page waits two seconds, so a further call
// during the wait cannot schedule a second page.
void InGameUIHandler::Update_TargetText(int _val) {
    LevelInfo* level = LevelInfo::Active();
    int target = level ? level->mi_Totaltargets : 0;
    HudWidgets::SetText(Text_Targets, std::to_string(_val) + " / " + std::to_string(target));
    // A failed level stays failed: a kill after the player's death must not open the complete page.
    if (_val == target && state() != GameManager::e_GameState::LC && state() != GameManager::e_GameState::LF) {
        setState(GameManager::e_GameState::LC);
        gs::Log::info("InGameUIHandler", "---- LC Count Based");
        Invoke("Call_LC", 2.0f);
    }
}

// Takes health in points out of 100 and turns it into a fill between 0 and 1, so 80 becomes 0.8.
// The blood fade starts on each call, whether health went down or up.
void InGameUIHandler::Show_PlayerHealthBar(float _val) {
    HudWidgets::StartFade(mg_BloodObj, 0.01f);
    HudWidgets::SetFill(im_PlayerHeathBar, _val / 100.0f);
}

void InGameUIHandler::Show_EnemyHealthBar(bool _show, float _val) {
    if (im_EnemyHealthBar) {
        // The parent is switched rather than the bar itself, so whatever else sits under that
        // parent appears and disappears with it.
        if (gs::Transform* parent = im_EnemyHealthBar->transform()->parent()) parent->gameObject()->SetActive(_show);
    }
    HudWidgets::SetFill(im_EnemyHealthBar, _val / 100.0f);
}

void InGameUIHandler::Show_ShotName(int _shot) {
    if (_shot == 0) setActive(im_Headshot, true);
    // The count goes up before the check for the image, so a scene without one still counts head
    // shots for the reward.
    ++_iHeadShots;
    if (!im_Headshot) return;
    // Start every pop-up from the image's resting place, so that a head shot during the previous
    // pop-up does not leave the image shrunk or shifted.
    gs::Transform* t = im_Headshot->transform();
    // The running tweens must be stopped before the pose is restored, or they would go on moving
    // the image away from it.
    gs::Tween::Stop(im_Headshot.get());
    t->localScale(headshotScale_);
    t->localPosition(headshotPosition_);
    gs::Tween::ScaleFrom(im_Headshot, glm::vec3(0.0f), {.time = 0.25f, .easetype = gs::EaseType::easeOutBounce});
    // Both tweens run from the given value to the current one: the image grows from nothing to its
    // resting scale and drops 100 units to its resting height. That is why the pose is restored
    // first.
    gs::Tween::MoveFrom(im_Headshot,
                        {.time = 0.35f, .easetype = gs::EaseType::linear, .islocal = true, .y = headshotPosition_.y + 100.0f});
    // The hide still pending from an earlier head shot is dropped. With shots at 0 and 1.0
    // seconds, the old call would hide the second pop-up at 1.5; now it goes at 2.5.
    CancelInvoke("Hide_ShotName");
    Invoke("Hide_ShotName", 1.5f);
}

void InGameUIHandler::Hide_ShotName() { setActive(im_Headshot, false); }

glm::vec4 InGameUIHandler::CrosshairColor() const {
    // Starts from the last colour set through SetCrosshairColor. GetColor overwrites it only when
    // the crosshair has a colour to read, so the remembered one serves as the fallback.
    glm::vec4 c = crosshairColor_;
    HudWidgets::GetColor(im_Crosshair, c);
    return c;
}

void InGameUIHandler::SetCrosshairColor(const glm::vec4& color) {
    // The colour is remembered as well as written, so CrosshairColor can still answer when the
    // widget has no colour field.
    crosshairColor_ = color;
    HudWidgets::SetColor(im_Crosshair, color);
}

// --- results ---

void InGameUIHandler::Call_LC() {
    HudWidgets::ShowPage(LevelComplete);
    mb_Zoom = false;
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopFirstAmbience();
    int level = StaticVariables::_iCurrentLevel();
    // The reward must be kept before the count-up, which reads its end values from the fields. The
    // coin total for the remote actions is read later still, after Complete has returned.
    keep(LevelResults::Complete(StaticVariables::e_GameMode::Career, level, doneCount(), _iHeadShots));
    RunLevelCompleteCountUp();
    runActions(ZAROConfigs::Pagetype::levelcomplete, level, StaticVariables::_iTotalCoins());
}

// Stores the four amounts of a reward in the reflected fields. Kills and head shots are left out,
// as kept() takes them from the level and from _iHeadShots.
void InGameUIHandler::keep(const LevelReward& r) {
    _iLevelReward = r.levelReward;
    _iHeadshotReward = r.headshotReward;
    _iTotalReward = r.totalReward;
    _iLevelGold = r.gold;
}

LevelReward InGameUIHandler::kept() const {
    // The page's own fields: a rewarded video may have read the total before the offer is paid.
    LevelReward r;
    // The kills are read again from the level, so the level must still be active when the doubling
    // offer is paid.
    r.kills = doneCount();
    r.headShots = _iHeadShots;
    r.levelReward = _iLevelReward;
    r.headshotReward = _iHeadshotReward;
    r.totalReward = _iTotalReward;
    r.gold = _iLevelGold;
    return r;
}

void InGameUIHandler::RunLevelCompleteCountUp() {
    gs::GameObject* self = gameObject();
    // Runs one number from 0 to its final value in half a second, calling the named method with
    // each step. The method is found by its string, so it must be registered in Reflect.
    auto countUp = [self](int to, float delay, const char* method) {
        gs::Tween::ValueTo(self, 0, to, {.time = 0.5f, .delay = delay, .easetype = gs::EaseType::linear, .onupdate = method});
    };
    // The starts are staggered and partly overlap: kills run from 0 to 0.5 seconds, head shots
    // from 0.25 to 0.75, the level reward from 0.5 to 1.0. Total and gold finish together at 1.5.
    countUp(doneCount(), 0.0f, "CountUp_ZombiesKilled");
    countUp(_iHeadshotReward, 0.25f, "CountUp_HeadShotReward");
    countUp(_iLevelReward, 0.5f, "CountUp_LevelReward");
    countUp(_iTotalReward, 1.0f, "CountUp_TotalReward");
    countUp(_iLevelGold, 1.0f, "CountUp_LevelGold");
}

void InGameUIHandler::CountUp_ZombiesKilled(int v) { HudWidgets::SetText(Text_ZombiesKilled, std::to_string(v)); }
void InGameUIHandler::CountUp_HeadShotReward(int v) { HudWidgets::SetText(Text_HeadShotReward, std::to_string(v)); }
void InGameUIHandler::CountUp_LevelReward(int v) { HudWidgets::SetText(Text_LevelReward, std::to_string(v)); }
void InGameUIHandler::CountUp_TotalReward(int v) { HudWidgets::SetText(Text_TotalReward, std::to_string(v)); }
void InGameUIHandler::CountUp_LevelGold(int v) { HudWidgets::SetText(Text_LevelGold, std::to_string(v)); }

void InGameUIHandler::Call_DbleRewardSuccess() {
    // The offer's button goes first, so that it cannot be pressed again while the doubled amounts
    // count up.
    setActive(mg_Btn2X, false);
    LevelReward r = kept();
    LevelResults::Double(r);
    // The doubled amounts replace the kept ones before the count-up starts again, since it reads
    // the fields. The numbers run from 0 once more, not from the amounts shown before.
    keep(r);
    RunLevelCompleteCountUp();
}

// The Bounty page gets its numbers at once, without a count-up. The reward is kept first because
// the gold and total texts are filled from the fields.
void InGameUIHandler::Call_BountyLC() {
    HudWidgets::ShowPage(BountyLC);
    keep(
        LevelResults::Complete(StaticVariables::e_GameMode::Bounty, StaticVariables::_iCurrentLevel(), doneCount(), _iHeadShots));
    HudWidgets::SetText(Text_BountyKilledCount, std::to_string(doneCount()));
    HudWidgets::SetText(Text_BountyGold, std::to_string(_iLevelGold));
    HudWidgets::SetText(Text_BountyTotalReward, std::to_string(_iTotalReward));
    runActions(ZAROConfigs::Pagetype::levelcomplete, StaticVariables::_iCurrentLevel(), StaticVariables::_iTotalCoins());
}

void InGameUIHandler::Call_SurvivalResults() {
    HudWidgets::ShowPage(SurvivalResults);
    keep(LevelResults::Complete(StaticVariables::e_GameMode::Survival, StaticVariables::_iCurrentLevel(), doneCount(),
                                _iHeadShots));
    // As on the Bounty page, the final values are written directly, here with the head-shot reward
    // as well.
    HudWidgets::SetText(Text_SurvivalKilledCount, std::to_string(doneCount()));
    HudWidgets::SetText(Text_SurvivalHeadShotReward, std::to_string(_iHeadshotReward));
    HudWidgets::SetText(Text_SurvivalGold, std::to_string(_iLevelGold));
    HudWidgets::SetText(Text_SurvivalTotalReward, std::to_string(_iTotalReward));
    runActions(ZAROConfigs::Pagetype::levelcomplete, StaticVariables::_iCurrentLevel(), StaticVariables::_iTotalCoins());
}

// Survival has no fail page here, so in that mode only the remote actions run. The method does not
// set the state itself; Btn_PauseRetry, for one, sets LF before calling it.
void InGameUIHandler::Call_LF() {
    if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Career)
        HudWidgets::ShowPage(LevelFail);
    else if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Bounty)
        HudWidgets::ShowPage(BountyLF);
    runActions(ZAROConfigs::Pagetype::levelfail, 1, 1);
}

void InGameUIHandler::Call_Revive() {
    // This check turns away a second call while the revive page is open, and a call after the
    // level has been won or lost. GameManager::Call_ResumeGamePlay closes the page and returns to
    // GamePlay.
    if (state() != GameManager::e_GameState::GamePlay) return;
    setState(GameManager::e_GameState::Revive);
    HudWidgets::ShowPage(Revive);
}

void InGameUIHandler::LeaveForMenu(int pageId) {
    // The page and the target scene are left in StaticVariables, which outlive this scene. Both
    // must be set before LoadScene, which goes to the loading scene and not straight to the menu.
    StaticVariables::_iEnablePageID = pageId;
    if (ZAROMoreGames::instance) ZAROMoreGames::instance->DisableLCAd();
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopAllSoundsAndPlayMenuMusic();
    StaticVariables::_sSceneToLoad = "Menu";
    gs::SceneManager::LoadScene("LoadingScene");
}
