/*
 * Declares a component with the torch's tuning values, its sound and animation names, and the
 * calls that draw it, put it away and strike. The names doNormal and doRetract match the messages
 * that weaponselector sends by string, so renaming either method here would break that match
 * without a compile error.
 */
#pragma once
// The torch: a hand-held light that stands in for the gun and strikes at close range. Its
// strike pushes and breaks props but does not hurt zombies.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

// Forward declarations are enough because the class only holds gs::Ref members of these types;
// code that calls into them needs the full headers.
class raycastfire;
class playercontroller;
class weaponselector;

class flashlight : public gs::Behaviour {
    GS_COMPONENT(flashlight, gs::Behaviour)
public:
    // Static, so all instances share this one reference.
    inline static gs::Ref<flashlight> _instance;

    glm::vec3 normalposition{0.f};
    float speed = 2.f;
    gs::Ref<gs::Transform> player;
    gs::Ref<gs::GameObject> myAudioSource, fireAudioSource;
    std::vector<std::string> fireSounds;
    std::string readySound;
    std::vector<std::string> fireAnims;
    std::string idleAnim, readyAnim, hideAnim;
    float normalFOV = 65.f, weaponnormalFOV = 32.f;
    float idleAnimSpeed = 0.4f;
    float inaccuracy = 0.02f, force = 500.f, damage = 50.f, range = 2.f;
    glm::vec3 retractPos{0.f};
    bool retract = false;
    gs::Ref<gs::GameObject> weaponcamera;
    gs::Ref<gs::Transform> rayfirer;
    gs::Ref<gs::Transform> grenadethrower;
    glm::vec3 wantedrotation{0.f};
    float runXrotation = 20.f, runYrotation = 0.f;
    glm::vec3 runposition{0.f};
    bool _canShoot = false;

    void doRetract();
    void doNormal();
    void strike();
    void meleeHit();
    gs::Coroutine grenadeRoutine();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void initialise();
    gs::Ref<raycastfire> firer_;
    gs::Ref<playercontroller> controller_;
    gs::Ref<weaponselector> selector_;
    gs::Ref<gs::GameObject> anim_;
};
