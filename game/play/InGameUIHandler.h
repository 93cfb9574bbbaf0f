#pragma once
// The HUD of the play scene and its only button handler: consumable counters, fire, zoom,
// grenade, health kit, slow motion, torch and auto-shoot controls, pause, health bars, the kill
// target, the head-shot pop-up and level warnings; at the end of a level the results, revive and
// reward pages.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

#include "game/play/LevelResults.h"
#include "platform/core/Reflection.h"

class weaponselector;

class InGameUIHandler : public gs::Behaviour {
    GS_COMPONENT(InGameUIHandler, gs::Behaviour)
public:
    inline static gs::Ref<InGameUIHandler> _instance;

    // --- during play ---
    gs::Ref<gs::GameObject> _gCareerUI;
    gs::Ref<gs::GameObject> _gSurvivalUI;
    // Images and texts are named by their objects; the widget on the object is what is drawn.
    gs::Ref<gs::GameObject> im_Crosshair;
    gs::Ref<gs::GameObject> im_EnemyHealthBar;
    gs::Ref<gs::GameObject> im_PlayerHeathBar;
    gs::Ref<gs::GameObject> im_SlowMo;
    gs::Ref<gs::GameObject> Text_Targets;
    gs::Ref<gs::GameObject> Text_GranedeCount;
    gs::Ref<gs::GameObject> Text_HealthCount;
    gs::Ref<gs::GameObject> Text_SlowMoCount;
    gs::Ref<gs::GameObject> mg_Pause;
    gs::Ref<gs::GameObject> mg_WarningObj;
    gs::Ref<gs::GameObject> Text_Warn;
    gs::Ref<gs::GameObject> im_Headshot;
    bool mb_Zoom = false;
    bool mb_Torch = false;
    gs::Ref<gs::GameObject> mg_FadeObj;
    gs::Ref<gs::GameObject> mg_BloodObj;
    int _iHeadShots = 0;
    gs::Ref<gs::GameObject> Text_KilledCount;
    gs::Ref<weaponselector> inventory;
    gs::Ref<gs::GameObject> tickMarkObj;

    // --- results, revive and rewards ---
    gs::Ref<gs::GameObject> LevelComplete;
    gs::Ref<gs::GameObject> BountyLC;
    gs::Ref<gs::GameObject> SurvivalResults;
    gs::Ref<gs::GameObject> LevelFail;
    gs::Ref<gs::GameObject> BountyLF;
    gs::Ref<gs::GameObject> Revive;
    gs::Ref<gs::GameObject> mg_Btn2X;
    gs::Ref<gs::GameObject> Text_ZombiesKilled;
    gs::Ref<gs::GameObject> Text_HeadShotReward;
    gs::Ref<gs::GameObject> Text_LevelReward;
    gs::Ref<gs::GameObject> Text_TotalReward;
    gs::Ref<gs::GameObject> Text_LevelGold;
    gs::Ref<gs::GameObject> Text_BountyKilledCount;
    gs::Ref<gs::GameObject> Text_BountyTotalReward;
    gs::Ref<gs::GameObject> Text_BountyGold;
    gs::Ref<gs::GameObject> Text_SurvivalKilledCount;
    gs::Ref<gs::GameObject> Text_SurvivalHeadShotReward;
    gs::Ref<gs::GameObject> Text_SurvivalTotalReward;
    gs::Ref<gs::GameObject> Text_SurvivalGold;
    int _iLevelReward = 0;
    int _iHeadshotReward = 0;
    int _iTotalReward = 0;
    int _iLevelGold = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A phone app that loses the focus mid-level is paused there, and stays paused when it
    // comes back: the player resumes from the pause page.
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

    void OnBtnClick(std::string _str);
    void Btn_Shoot(bool _isFire);
    void AutoShootBtn();
    void Update_TargetText(int _val = 0);
    void Show_PlayerHealthBar(float _val = 0);
    void Show_EnemyHealthBar(bool _show = false, float _val = 0);
    void Show_ShotName(int _shot);
    void Call_Pause(bool _isActive);

    void Call_LC();
    void Call_BountyLC();
    void Call_SurvivalResults();
    void Call_LF();
    void Call_Revive();
    void Call_DbleRewardSuccess();

    // The crosshair's colour (red over a target, white otherwise); the targeting writes it and
    // zombies read it to drop their outline.
    glm::vec4 CrosshairColor() const;
    void SetCrosshairColor(const glm::vec4& color);

    // Delayed-call targets.
    void Hide_Warning();
    void Hide_ShotName();
    void Start_SlowMoAnimation();
    // The level switches the indicator and its animation off when slow motion ends.
    void Stop_SlowMotionIndicator();
    // Count-up steps of the level-complete figures.
    void CountUp_ZombiesKilled(int v);
    void CountUp_HeadShotReward(int v);
    void CountUp_LevelReward(int v);
    void CountUp_TotalReward(int v);
    void CountUp_LevelGold(int v);

    // The slow-motion indicator's closing animation is on.
    bool _isSlowMoAnimating = false;

private:
    // Opens the pause page as the pause button does, only while the level is being played;
    // true when it did.
    bool PauseFromPlay();
    void UseHealthKit();
    void ThrowGrenade();
    bool StartThrowInHand(weaponselector* ws);
    void ShowTick(bool on);
    void UseSlowMotion();
    void ToggleTorch();
    void LeaveForMenu(int pageId);
    void RunLevelCompleteCountUp();
    // The reward the rules decided, in the page's fields (which the pages and a rewarded video
    // read), and back.
    void keep(const LevelReward& r);
    LevelReward kept() const;
    void RefreshCounters();
    weaponselector* selector() const;

    int backKeyListener_ = 0;
    glm::vec4 crosshairColor_{1, 1, 1, 1};
    glm::vec3 headshotScale_{1, 1, 1};
    glm::vec3 slowMoScale_{1, 1, 1}; // the indicator at rest, between two pulses
    glm::vec3 headshotPosition_{0, 0, 0};
};
