#pragma once
// The flamethrower: burns fuel from its tank while the fire control is held, refills from the
// reserve in a timed reload, moves between rest, aim, run and retract poses and blends both
// camera fields of view. It is also the model the weapons kit's guns follow.

#include <glm/vec3.hpp>

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class raycastfire;
class playercontroller;
class weaponselector;

class flamethrower : public gs::Behaviour {
    GS_COMPONENT(flamethrower, gs::Behaviour)
public:
    glm::vec3 normalposition{0.f}, aimposition{0.f}, retractPos{0.f}, runposition{0.f};
    float aimFOV = 45.f, normalFOV = 65.f;
    float weaponnormalFOV = 32.f, weaponaimFOV = 20.f;
    float speed = 2.f;
    gs::Ref<gs::GameObject> myAudioSource, fireAudioSource;
    std::string emptySound, fireSound, readySound, reloadSound;
    gs::Ref<gs::Transform> flames;
    float ammo = 200.f;
    float currentammo = 40.f;
    int clipSize = 40;
    std::string fireAnim, reloadAnim, readyAnim, hideAnim;
    float fireAnimSpeed = 1.1f;
    gs::Ref<gs::GameObject> weaponcamera;
    float runXrotation = 20.f, runYrotation = 0.f;
    float nextField = 65.f, weaponnextfield = 32.f;
    glm::vec3 wantedrotation{0.f};
    bool canaim = true, canfire = true, canreload = true;
    bool retract = false;
    bool isreloading = false;
    gs::Ref<gs::Transform> grenadethrower;
    gs::Ref<gs::Transform> player;
    gs::Ref<gs::Transform> flamelight;
    gs::Ref<raycastfire> weaponfirer;
    gs::Ref<gs::Transform> rayfirer;
    gs::Ref<gs::Transform> meleeweapon;
    bool _canShoot = false;
    float inaccuracy = 0.f, damage = 0.f, range = 0.f, force = 0.f, projectilecount = 1.f;

    gs::Coroutine setThrowGrenade();
    void StartFlameThrowerSound();
    void doRetract();
    void doNormal();
    void pickAmmo(int value);

    // Starts a reload if allowed; `restart` lets an interrupted one through.
    void reload(bool restart = false);
    gs::Coroutine reloadRoutine(float waitTime);
    gs::Coroutine meleeRoutine();
    void fireStep();
    void idleStep();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void initialise();
    gs::Ref<playercontroller> controller_;
    gs::Ref<weaponselector> selector_;
    gs::Ref<gs::GameObject> anim_;
    bool registered_ = false;
};
