#pragma once
// The controller of a play scene: places the player, activates the one level to be played (or
// starts the survival spawner), holds the play state everybody consults and the shooter of the
// weapon in the player's hands.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class LevelInfo;

class GameManager : public gs::Behaviour {
    GS_COMPONENT(GameManager, gs::Behaviour)
public:
    enum class e_GameState : int { None = 0, GamePlay = 1, Pause = 2, Revive = 3, LC = 4, LF = 5 };
    enum class e_WeaponType : int {
        None = 0,
        Assault = 1,
        DoublePistol = 2,
        Sniper = 3,
        ShotGun = 4,
        Flamer = 5,
        MachineGun = 6,
        RPG = 7,
        Slugger = 8
    };

    // The live controller; reads null once its scene is gone.
    inline static gs::Ref<GameManager> _instance;

    e_GameState m_GameState = e_GameState::None;
    e_WeaponType m_WeaponType = e_WeaponType::None;
    gs::Ref<gs::GameObject> scr_Shooter;
    gs::Ref<gs::GameObject> mg_PlayerIns;
    gs::Ref<LevelInfo> scr_LevelInfo;
    gs::Ref<gs::GameObject> mg_Envi;
    std::vector<gs::Ref<LevelInfo>> mlist_Levels;
    std::vector<gs::Ref<gs::Transform>> mlistPos;
    std::vector<gs::Ref<LevelInfo>> mlist_BountyLevels;

    void Awake() override;
    void Start() override;

    void Call_ResumeGamePlay();
    void PlayZombieIdleSound();

    // A shooter announces itself when its weapon object first becomes active. Does nothing when
    // no play scene controller exists (a weapon shown in a menu).
    static void RegisterShooter(gs::GameObject* shooterObject, e_WeaponType type);

    // Shorthand for the state checks every actor makes; false without a controller.
    static bool InState(e_GameState state);

private:
    void SetupCareer();
    void SetupBounty();
};

GS_ENUM_NAMES(GameManager::e_GameState, {"None", 0}, {"GamePlay", 1}, {"Pause", 2}, {"Revive", 3}, {"LC", 4}, {"LF", 5})
GS_ENUM_NAMES(GameManager::e_WeaponType, {"None", 0}, {"Assault", 1}, {"DoublePistol", 2}, {"Sniper", 3}, {"ShotGun", 4},
              {"Flamer", 5}, {"MachineGun", 6}, {"RPG", 7}, {"Slugger", 8})
