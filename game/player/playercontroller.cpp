#include "game/player/playercontroller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/WeaponKit.h"
#include "platform/anim/Animator.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(playercontroller)

void playercontroller::Reflect(gs::TypeBuilder<playercontroller>& t) {
    using P = playercontroller;
    t.field("mycamera", &P::mycamera)
        .field("reference", &P::reference)
        .field("jumpHeight", &P::jumpHeight)
        .field("jumpinterval", &P::jumpinterval)
        .field("nextjump", &P::nextjump)
        .field("maxhitpoints", &P::maxhitpoints)
        .field("hitpoints", &P::hitpoints)
        .field("regen", &P::regen)
        .field("healthtext", &P::healthtext)
        .field("hurtsounds", &P::hurtsounds)
        .field("painflashtexture", &P::painflashtexture)
        .field("recoilCamera", &P::recoilCamera)
        .field("gravity", &P::gravity)
        .field("speed", &P::speed)
        .field("normalspeed", &P::normalspeed)
        .field("runspeed", &P::runspeed)
        .field("crouchspeed", &P::crouchspeed)
        .field("crouchHeight", &P::crouchHeight)
        .field("normalHeight", &P::normalHeight)
        .field("crouching", &P::crouching)
        .field("camerahighposition", &P::camerahighposition)
        .field("cameralowposition", &P::cameralowposition)
        .field("cameranewpositionY", &P::cameranewpositionY)
        .field("cameranewposition", &P::cameranewposition)
        .field("cameranextposition", &P::cameranextposition)
        .field("dampTime", &P::dampTime)
        .field("forward", &P::forward)
        .field("right", &P::right)
        .field("moveDirection", &P::moveDirection)
        .field("localvelocity", &P::localvelocity)
        .field("climbladder", &P::climbladder)
        .field("ladderposition", &P::ladderposition)
        .field("ladderforward", &P::ladderforward)
        .field("climbdirection", &P::climbdirection)
        .field("climbspeed", &P::climbspeed)
        .field("canclimb", &P::canclimb)
        .field("addVector", &P::addVector)
        .field("running", &P::running)
        .field("canrun", &P::canrun)
        .field("myAudioSource", &P::myAudioSource)
        .field("myAudioSource2", &P::myAudioSource2)
        .field("walkloop", &P::walkloop)
        .field("runloop", &P::runloop)
        .field("crouchloop", &P::crouchloop)
        .field("climbloop", &P::climbloop)
        .field("jumpclip", &P::jumpclip)
        .field("landclip", &P::landclip)
        .field("targetDirection", &P::targetDirection)
        .field("targetVelocity", &P::targetVelocity)
        .field("canrun2", &P::canrun2)
        .field("falldamage", &P::falldamage)
        .field("airTime", &P::airTime)
        .field("falltreshold", &P::falltreshold)
        .field("prevGrounded", &P::prevGrounded)
        .field("Deadplayer", &P::Deadplayer)
        .field("weaponroot", &P::weaponroot)
        .field("head", &P::head)
        .field("mask", &P::mask)
        .field("nextcheck", &P::nextcheck)
        .field("mf_PlayerMaxHealth", &P::mf_PlayerMaxHealth)
        .field("mf_PlayerCurrentHealth", &P::mf_PlayerCurrentHealth)
        .field("_isAutoMove", &P::_isAutoMove)
        .field("_fwalkspeed", &P::_fwalkspeed)
        .field("islevelFail", &P::islevelFail)
        .method("ApplyDamage", &P::ApplyDamage)
        .method("Damage", &P::Damage)
        .method("Set_Time", &P::Set_Time)
        .method("CrouchCheck", &P::CrouchCheck);
}

namespace {
gs::GameObject* objOf(const gs::Ref<gs::Transform>& t) { return t ? t->gameObject() : nullptr; }
// A null object or one without an Animator is skipped, so a player with no weaponroot or head
// assigned still runs through Update.
void setBool(gs::GameObject* o, const char* name, bool v) {
    if (auto* a = o ? o->GetComponent<gs::Animator>() : nullptr) a->SetBool(name, v);
}
void setFloat(gs::GameObject* o, const char* name, float v, float damp, float dt) {
    if (auto* a = o ? o->GetComponent<gs::Animator>() : nullptr) a->SetFloat(name, v, damp, dt);
}
} // namespace

gs::Graphic* playercontroller::painFlash() const {
    return painflashtexture ? painflashtexture->GetComponent<gs::Graphic>() : nullptr;
}

// Gives 0 when there is no overlay or it has no Graphic, the same answer as a fully faded flash.
float playercontroller::painFlashAlpha() const {
    gs::Graphic* flash = painFlash();
    return flash ? flash->fadeColor().a : 0.f;
}

void playercontroller::Awake() {
    _instance = this;
    if (!reference) {
        auto* pivot = gs::GameObject::Create("reference");
        reference = pivot->transform();
    }
    // The animated objects and sibling components are looked up once here. Changing weaponroot or
    // head later does not change which objects Update animates.
    weaponAnim_ = objOf(weaponroot);
    headAnim_ = objOf(head);
    controller_ = gameObject();
    rotate_ = GetComponent<playerrotate>();
    selector_ = GetComponent<weaponselector>();
}

void playercontroller::OnDestroy() {
    // Cleared only if it still points here: when a newer player has already registered itself,
    // destroying the old one must not wipe the new reference.
    if (_instance.get() == this) _instance = nullptr;
    // The player owns the pivot, whether Awake created it or it was assigned beforehand, so
    // nothing else should depend on it outliving the player.
    if (reference && reference->gameObject()) gs::World::get().Destroy(reference->gameObject());
}

void playercontroller::Start() {
    speed = normalspeed;
    // The overlay keeps its own colour; the flash is the cross-fade on top of it.
    if (gs::Graphic* flash = painFlash()) flash->CrossFadeAlpha(0.f, 0.f, false);
    cameranextposition = camerahighposition;
    // Game health starts full whatever value the field held before. hitpoints is not reset here
    // and starts from its own field value.
    mf_PlayerCurrentHealth = mf_PlayerMaxHealth;
}

void playercontroller::Set_Time() { gs::Time::timeScale(1.f); }

// Works on game health only and leaves hitpoints alone, so a death by this route ends the level
// but does not spawn the dead body; that belongs to Update. The sound, health bar and camera shake
// happen only if health was above zero before the blow.
void playercontroller::ApplyDamage(float d) {
    if (mf_PlayerCurrentHealth > 0.f) {
        mf_PlayerCurrentHealth -= d;
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayRandomZombieAttackSound();
        if (InGameUIHandler::_instance) InGameUIHandler::_instance->Show_PlayerHealthBar(mf_PlayerCurrentHealth);
        gs::Transform* cam = mycamera ? mycamera.get() : nullptr;
        // Without an assigned camera the main camera is shaken instead; with neither, the shake is
        // skipped.
        if (!cam) {
            if (auto* mc = gs::Camera::main()) cam = mc->transform();
        }
        if (cam) {
            gs::TweenArgs args;
            args.time = 0.25f;
            gs::Tween::ShakeRotation(cam->gameObject(), {0.f, 1.f, 1.f}, args);
        }
    }
    // Tested after the subtraction, so the blow that uses up the health ends the level within the
    // same call: 10 health and a blow of 15 leave -5 and enter here. The game state changes at
    // once, while the HUD method is invoked by name two seconds later.
    if (mf_PlayerCurrentHealth <= 0.f) {
        gs::Log::info("game", "----Player Died");
        auto* gm = GameManager::_instance.get();
        auto* hud = InGameUIHandler::_instance.get();
        if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival) {
            if (gm) gm->m_GameState = GameManager::e_GameState::LC;
            if (hud) hud->Invoke("Call_SurvivalResults", 2.f);
        } else {
            if (gm) gm->m_GameState = GameManager::e_GameState::LF;
            islevelFail = true;
            gs::Log::info("game", "---- LF");
            if (hud) hud->Invoke("Call_LF", 2.f);
        }
    }
}

void playercontroller::Damage(float d) {
    if (recoilCamera && recoilCamera->gameObject()) recoilCamera->gameObject()->SendMessage("dorecoil", d / 3.f, false);
    if (!weaponkit::sourcePlaying(myAudioSource.get()) && hitpoints >= 0.f && hurtsounds.size() >= 2) {
        int i = gs::Random::Range(1, int(hurtsounds.size()));
        float r = gs::Random::value();
        // The drawn clip changes places with entry 0, so it cannot be drawn next time.
        weaponkit::setClip(myAudioSource2.get(), hurtsounds[i]);
        weaponkit::playOnce(myAudioSource2.get(), hurtsounds[i], 0.9f + 0.1f * r);
        lastHurtSound_ = hurtsounds[i];
        std::swap(hurtsounds[i], hurtsounds[0]);
    }
    hitpoints -= d;
}

void playercontroller::CrouchCheck() {
    glm::vec3 origin = transform()->position();
    // Standing up needs head room.
    if (!gs::Physics::Raycast(origin, {0.f, 1.f, 0.f}, 2.2f, mask, gs::QueryTriggerInteraction::Ignore)) crouching = !crouching;
}

void playercontroller::Update() {
    float dt = gs::Time::deltaTime();
    float now = gs::Time::timeSinceLevelLoad();
    gs::GameObject* self = gameObject();
    gs::Transform* cam = mycamera ? mycamera.get() : nullptr;

    // Sticks move along the camera's heading, flattened: looking down does not slow the walk.
    if (reference) {
        float yaw = cam ? gs::Quaternion::ToEuler(cam->rotation()).y : gs::Quaternion::ToEuler(transform()->rotation()).y;
        reference->rotation(gs::Quaternion::Euler(0.f, yaw, 0.f));
        forward = reference->forward();
    }
    right = glm::vec3(forward.z, 0.f, -forward.x);
    float h = gs::Input::GetAxisRaw("Horizontal");
    float v = gs::Input::GetAxisRaw("Vertical");
    gs::CharacterController* body = GetComponent<gs::CharacterController>();
    localvelocity = transform()->InverseTransformDirection(body ? body->velocity() : glm::vec3(0.f));
    bool grounded = body && body->isGrounded();
    float relSpeed = speed != 0.f ? glm::length(localvelocity) / speed : 0.f;
    gs::GameObject* steps = myAudioSource.get();

    if (climbladder && !grounded && canclimb) {
        // On a ladder the guns go away and the stick climbs, pulled towards the ladder's line.
        if (selector_) selector_->hideweapons = true;
        airTime = 0.f;
        crouching = false;
        if (relSpeed >= 0.1f) {
            weaponkit::setClip(steps, climbloop);
            if (!weaponkit::sourcePlaying(steps)) weaponkit::playSource(steps, true);
        } else {
            weaponkit::stopSource(steps);
        }
        glm::vec3 toLadder = ladderposition - transform()->position();
        addVector = glm::length(toLadder) > 0.05f ? glm::normalize(toLadder) : glm::vec3(0.f);
        if (rotate_) rotate_->enabled(false);
        glm::vec3 climb = v * climbdirection;
        glm::vec3 climbN = glm::length(climb) > 0.f ? glm::normalize(climb) : glm::vec3(0.f);
        moveDirection = (climbN + addVector) * climbspeed;
        if (glm::length(ladderforward) > 0.f)
            transform()->rotation(
                gs::Quaternion::Slerp(transform()->rotation(), gs::Quaternion::LookRotation(ladderforward), 8.f * dt));
    } else {
        // On foot: crouch, jump, run and the step sounds follow the body's real speed.
        if (selector_) selector_->hideweapons = false;
        if (rotate_) rotate_->enabled(true);
        glm::vec3 dir = h * right + v * forward;
        targetDirection = glm::length(dir) > 0.f ? glm::normalize(dir) : glm::vec3(0.f);
        targetVelocity = targetDirection;
        if (grounded) {
            airTime = 0.f;
            if (gs::Input::GetButtonDown("Crouch")) CrouchCheck();
            float height = crouching ? crouchHeight : normalHeight;
            if (body) {
                if (body->height() != height) body->height(height);
                if (body->center() != glm::vec3(0.f, height * 0.5f, 0.f)) body->center({0.f, height * 0.5f, 0.f});
            }
            canrun = canrun2 = canclimb = !crouching;
            cameranextposition = crouching ? cameralowposition : camerahighposition;
            if (gs::Input::GetButton("Jump") && now > nextjump) {
                nextjump = now + jumpinterval;
                moveDirection.y = jumpHeight;
                weaponkit::playOnce(steps, jumpclip);
                setBool(weaponAnim_.get(), "jump", true);
                setBool(headAnim_.get(), "jump", true);
                if (crouching) CrouchCheck();
            } else {
                setBool(weaponAnim_.get(), "jump", false);
                setBool(headAnim_.get(), "jump", false);
            }
            if (relSpeed >= 0.1f) {
                std::string clip = weaponkit::clipName(steps);
                if (speed == runspeed) {
                    if (clip == walkloop || clip == crouchloop) weaponkit::setClip(steps, runloop);
                }
                if (speed != crouchspeed) {
                    weaponkit::setClip(steps, walkloop);
                } else if (clip == walkloop || clip == runloop) {
                    weaponkit::setClip(steps, crouchloop);
                }
                if (!weaponkit::sourcePlaying(steps)) weaponkit::playSource(steps, true);
            } else {
                weaponkit::pauseSource(steps);
            }
        } else {
            airTime += dt;
            moveDirection.y -= gravity * dt;
            nextjump = now + jumpinterval;
            weaponkit::pauseSource(steps);
        }
        running = gs::Input::GetButton("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
        speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);
        targetVelocity *= speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    }

    // Out of hit points: the dead body takes the player's place for good.
    if (hitpoints <= 0.f) {
        if (!Deadplayer.empty() && gs::Templates::Exists(Deadplayer))
            gs::Templates::Instantiate(Deadplayer, transform()->position(), transform()->rotation());
        gs::World::get().Destroy(self);
        return;
    }

    // The camera eases to the standing or crouching height; the arms and head animate from the
    // body's speed.
    float camY = cam ? cam->localPosition().y : cameranextposition;
    cameranewpositionY = gs::Mathf::Lerp(camY, cameranextposition, 4.f * dt);
    float lv = glm::length(localvelocity);
    for (gs::GameObject* a : {weaponAnim_.get(), headAnim_.get()}) {
        setBool(a, "grounded", grounded);
        setFloat(a, "speed", lv, dampTime, 0.1f);
    }
    if (cam) {
        glm::vec3 lp = cam->localPosition();
        cameranewposition = {lp.x, cameranewpositionY, lp.z};
        cam->localPosition(cameranewposition);
    }

    // The body does the moving; a player without one (a bare rig) stays where it is.
    if (body) body->Move(moveDirection * dt);

    // Take-off and landing sounds; a long fall hurts in proportion to the time in the air.
    bool nowGrounded = body && body->isGrounded();
    if (prevGrounded && !nowGrounded) weaponkit::playOnce(myAudioSource2.get(), jumpclip);
    if (!prevGrounded && nowGrounded) {
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.f);
        if (!weaponkit::sourcePlaying(steps) && now > nextcheck) weaponkit::playOnce(myAudioSource2.get(), landclip);
        nextcheck = now + 0.8f;
    }
    prevGrounded = nowGrounded;

    // Health comes back slowly; the red flash grows as it runs low.
    if (maxhitpoints > hitpoints) hitpoints += regen * dt;
    if (auto* t = healthtext ? healthtext->GetComponent<gs::Text>() : nullptr) {
        std::string shown = std::to_string(gs::Mathf::RoundToInt(hitpoints / 10.f));
        if (t->text() != shown) t->text(shown);
    }
    if (gs::Graphic* flash = painFlash()) flash->CrossFadeAlpha(1.f - hitpoints / 1000.f, 0.5f, false);

    // Between waves the level walks the player to the next spot.
    auto* gm = GameManager::_instance.get();
    if (gm && gm->scr_LevelInfo && gm->scr_LevelInfo->mb_Movable) {
        if (_isAutoMove) {
            if (body) body->enabled(true);
            if (_fwalkspeed < 5.f) _fwalkspeed += 3.f * dt;
            setFloat(weaponAnim_.get(), "speed", _fwalkspeed, dampTime, 0.4f);
            weaponkit::playSource(steps, true);
            weaponkit::setClip(steps, runloop);
        } else {
            setFloat(weaponAnim_.get(), "speed", 0.f, dampTime, 0.4f);
        }
    }
}
