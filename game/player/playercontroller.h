#pragma once
// The player: game health that zombies take, a regenerating hit-point pool for falls and
// blasts, and the first-person movement model (walk, run, crouch, jump, ladders).

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

namespace gs {
class Graphic;
}

class playerrotate;
class weaponselector;

class playercontroller : public gs::Behaviour {
    GS_COMPONENT(playercontroller, gs::Behaviour)
public:
    inline static gs::Ref<playercontroller> _instance;

    gs::Ref<gs::Transform> mycamera;
    gs::Ref<gs::Transform> reference;
    float jumpHeight = 2.f;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float maxhitpoints = 1000.f;
    float hitpoints = 1000.f;
    float regen = 100.f;
    gs::Ref<gs::GameObject> healthtext;
    std::vector<std::string> hurtsounds;
    gs::Ref<gs::GameObject> painflashtexture;
    gs::Ref<gs::Transform> recoilCamera;
    float gravity = 20.f;
    float speed = 4.f;
    float normalspeed = 4.f, runspeed = 8.f, crouchspeed = 1.f;
    float crouchHeight = 1.f, normalHeight = 2.f;
    bool crouching = false;
    float camerahighposition = 1.75f, cameralowposition = 0.9f;
    float cameranewpositionY = 0.f;
    glm::vec3 cameranewposition{0.f};
    float cameranextposition = 1.75f;
    float dampTime = 2.f;
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 right{0.f};
    glm::vec3 moveDirection{0.f};
    glm::vec3 localvelocity{0.f};
    bool climbladder = false;
    glm::vec3 ladderposition{0.f}, ladderforward{0.f}, climbdirection{0.f};
    float climbspeed = 2.f;
    bool canclimb = true;
    glm::vec3 addVector{0.f};
    bool running = false;
    bool canrun = true;
    gs::Ref<gs::GameObject> myAudioSource, myAudioSource2;
    std::string walkloop, runloop, crouchloop, climbloop;
    std::string jumpclip, landclip;
    glm::vec3 targetDirection{0.f}, targetVelocity{0.f};
    bool canrun2 = true;
    float falldamage = 0.f;
    float airTime = 0.f;
    float falltreshold = 2.f;
    bool prevGrounded = false;
    std::string Deadplayer; // template name
    gs::Ref<gs::Transform> weaponroot, head;
    int mask = ~0;
    float nextcheck = 0.f;
    float mf_PlayerMaxHealth = 100.f;
    float mf_PlayerCurrentHealth = 100.f;
    bool _isAutoMove = false;
    float _fwalkspeed = 0.f;
    bool islevelFail = false;

    // Game-health damage from a zombie blow.
    void ApplyDamage(float _damageval);
    // Hit-point damage: falls and the "Damage" message of blasts.
    void Damage(float damage);
    void Set_Time();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Crouch check: toggles crouching unless something is within 2.2 units above.
    void CrouchCheck();

private:
    gs::Graphic* painFlash() const;
    gs::Ref<gs::GameObject> weaponAnim_, headAnim_;
    gs::Ref<gs::GameObject> controller_;
    gs::Ref<playerrotate> rotate_;
    gs::Ref<weaponselector> selector_;

public:
    // The pain flash's opacity now (the overlay's cross-fade); the hurt clip last drawn.
    float painFlashAlpha() const;
    const std::string& lastHurtSound() const { return lastHurtSound_; }

private:
    std::string lastHurtSound_;
};
