#pragma once
// What every gun of the weapons kit shares, on the flamethrower's model: a magazine and a
// reserve, a fire rate, spread and recoil, a timed reload, zoom, rest/aim/run/retract poses,
// a muzzle flash and sounds. Each gun class sets its own defaults and overrides what makes it
// feel different (two pistols, a bolt, pellets, spin-up, rockets).

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class raycastfire;
class playercontroller;
class weaponselector;

class kitShooter : public gs::Behaviour {
    GS_COMPONENT(kitShooter, gs::Behaviour)
public:
    // Poses and fields of view, as the flamethrower.
    glm::vec3 normalposition{0.f}, aimposition{0.f}, retractPos{0.f}, runposition{0.f};
    float aimFOV = 45.f, normalFOV = 65.f;
    float weaponnormalFOV = 32.f, weaponaimFOV = 20.f;
    float speed = 2.f;
    float runXrotation = 20.f, runYrotation = 0.f;
    float nextField = 65.f, weaponnextfield = 32.f;
    glm::vec3 wantedrotation{0.f};

    // Magazine and reserve.
    int ammo = 120;       // reserve
    int currentammo = 30; // magazine
    int clipSize = 30;
    float fireRate = 0.1f;     // seconds between shots
    float reloadTime = 2.f;    // seconds for a full reload
    bool shellByShell = false; // reload one round at a time (pump guns)
    bool automatic = true;     // keeps firing while the flag is held

    // Shot settings copied into the firer.
    float inaccuracy = 0.02f, aimInaccuracy = 0.005f;
    float damage = 20.f, range = 100.f, force = 200.f;
    int projectilecount = 1;
    float recoil = 1.f;     // kick sent to the recoil camera and the model
    float kickBack = 0.03f; // model kick distance per shot

    gs::Ref<gs::GameObject> myAudioSource, fireAudioSource;
    std::string emptySound, fireSound, readySound, reloadSound;
    std::string fireAnim, reloadAnim, readyAnim, hideAnim;
    gs::Ref<gs::GameObject> weaponcamera;
    gs::Ref<gs::Transform> muzzleflash;
    gs::Ref<gs::GameObject> muzzlelight;
    float muzzleTime = 0.05f;

    bool canaim = true, canfire = true, canreload = true;
    bool retract = false;
    bool isreloading = false;
    gs::Ref<gs::Transform> grenadethrower;
    gs::Ref<gs::Transform> player;
    gs::Ref<raycastfire> weaponfirer;
    gs::Ref<gs::Transform> rayfirer;
    bool _canShoot = false;

    gs::Coroutine setThrowGrenade();
    void doRetract();
    void doNormal();
    void pickAmmo(int value);
    void reload();
    gs::Coroutine reloadRoutine(float waitTime);
    gs::Coroutine meleeRoutine();
    gs::Ref<gs::Transform> meleeweapon;
    bool wantsFire() const;

    // The kind the gun announces to the play scene controller (GameManager::e_WeaponType).
    virtual int weaponType() const { return 1; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

protected:
    // One trigger pull: fires the projectiles through the firer. Guns override for their feel.
    virtual void shoot();
    // Time until the next shot may start (fire rate, spin-up, bolt).
    virtual bool readyToFire() const;
    virtual void onFireHeld(bool /*held*/) {}
    // Where the shot leaves from (the muzzle flash shown).
    virtual gs::GameObject* muzzle();
    // Puts each flash on the point of the gun's model where its barrel ends, so the flame sits at
    // the muzzle of whatever model the gun wears and follows the kick and the reload tilt. A gun
    // without a generated model (a test rig) keeps the flash where its data put it.
    virtual void seatFlashes();
    void seatFlash(gs::Transform* flash, std::string_view point);
    void initialise();
    void fireThroughFirer();
    void showMuzzle();
    void announce();

    gs::Ref<playercontroller> controller_;
    gs::Ref<weaponselector> selector_;
    gs::Ref<gs::GameObject> anim_;
    float nextFire_ = 0.f;
    float muzzleUntil_ = -1.f;
    float kick_ = 0.f;
    float kickApplied_ = 0.f;
    bool initialised_ = false;
    bool emptyClicked_ = false;
};
