#include "game/player/playercontroller.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include <cmath>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/player/PlayerPlatform.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "shell/SoundManager.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/tween/Tween.h"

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
} // namespace

void playercontroller::Awake() {
    _instance = this;
    if (!reference) {
        auto* pivot = gs::GameObject::Create("reference");
        reference = pivot->transform();
    }
    weaponAnim_ = objOf(weaponroot);
    headAnim_ = objOf(head);
    controller_ = gameObject();
    rotate_ = GetComponent<playerrotate>();
    selector_ = GetComponent<weaponselector>();
}

void playercontroller::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
    if (reference && reference->gameObject()) gs::World::get().Destroy(reference->gameObject());
}

void playercontroller::Start() {
    speed = normalspeed;
    flashAlpha_ = 0.f;
    PlayerPlatform::SetAlpha(painflashtexture.get(), 0.f);
    cameranextposition = camerahighposition;
    mf_PlayerCurrentHealth = mf_PlayerMaxHealth;
}

void playercontroller::Set_Time() { gs::Time::timeScale(1.f); }

void playercontroller::ApplyDamage(float d) {
    if (mf_PlayerCurrentHealth > 0.f) {
        mf_PlayerCurrentHealth -= d;
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayRandomZombieAttackSound();
        if (InGameUIHandler::_instance) InGameUIHandler::_instance->Show_PlayerHealthBar(mf_PlayerCurrentHealth);
        gs::Transform* cam = mycamera ? mycamera.get() : nullptr;
        if (!cam) {
            if (auto* mc = PlayerPlatform::MainCamera()) cam = mc->transform();
        }
        if (cam) {
            gs::TweenArgs args;
            args.time = 0.25f;
            gs::Tween::ShakeRotation(cam->gameObject(), {0.f, 1.f, 1.f}, args);
        }
    }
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
    if (recoilCamera && recoilCamera->gameObject())
        recoilCamera->gameObject()->SendMessage("dorecoil", d / 3.f, false);
    if (!PlayerPlatform::IsPlaying(myAudioSource.get()) && hitpoints >= 0.f && hurtsounds.size() >= 2) {
        int i = gs::Random::Range(1, int(hurtsounds.size()));
        float r = gs::Random::value();
        // The drawn clip changes places with entry 0, so it cannot be drawn next time.
        PlayerPlatform::SetClip(myAudioSource2.get(), hurtsounds[i]);
        PlayerPlatform::PlayOneShot(myAudioSource2.get(), hurtsounds[i], 0.9f + 0.1f * r);
        lastHurtSound_ = hurtsounds[i];
        std::swap(hurtsounds[i], hurtsounds[0]);
    }
    hitpoints -= d;
}

void playercontroller::CrouchCheck() {
    glm::vec3 origin = transform()->position();
    RayHit hit = PlayerPlatform::Raycast(origin, {0.f, 1.f, 0.f}, 2.2f, mask);
    if (!hit.hit) crouching = !crouching;
}

void playercontroller::Update() {
    float dt = gs::Time::deltaTime();
    float now = gs::Time::timeSinceLevelLoad();
    gs::GameObject* self = gameObject();
    gs::Transform* cam = mycamera ? mycamera.get() : nullptr;

    // 1. Movement frame from the camera's yaw.
    if (reference) {
        float yaw = cam ? gs::Quaternion::ToEuler(cam->rotation()).y : gs::Quaternion::ToEuler(transform()->rotation()).y;
        reference->rotation(gs::Quaternion::Euler(0.f, yaw, 0.f));
        forward = reference->forward();
    }
    right = glm::vec3(forward.z, 0.f, -forward.x);
    float h = gs::Input::GetAxisRaw("Horizontal");
    float v = gs::Input::GetAxisRaw("Vertical");
    localvelocity = transform()->InverseTransformDirection(PlayerPlatform::ControllerVelocity(self));
    bool grounded = PlayerPlatform::ControllerGrounded(self);
    float relSpeed = speed != 0.f ? glm::length(localvelocity) / speed : 0.f;
    gs::GameObject* steps = myAudioSource.get();

    if (climbladder && !grounded && canclimb) {
        // 2. Ladder.
        if (selector_) selector_->hideweapons = true;
        airTime = 0.f;
        crouching = false;
        if (relSpeed >= 0.1f) {
            PlayerPlatform::SetClip(steps, climbloop);
            if (!PlayerPlatform::IsPlaying(steps)) PlayerPlatform::Play(steps, true);
        } else {
            PlayerPlatform::Stop(steps);
        }
        glm::vec3 toLadder = ladderposition - transform()->position();
        addVector = glm::length(toLadder) > 0.05f ? glm::normalize(toLadder) : glm::vec3(0.f);
        if (rotate_) rotate_->enabled(false);
        glm::vec3 climb = v * climbdirection;
        glm::vec3 climbN = glm::length(climb) > 0.f ? glm::normalize(climb) : glm::vec3(0.f);
        moveDirection = (climbN + addVector) * climbspeed;
        if (glm::length(ladderforward) > 0.f)
            transform()->rotation(gs::Quaternion::Slerp(transform()->rotation(),
                                                        gs::Quaternion::LookRotation(ladderforward), 8.f * dt));
    } else {
        // 3. On foot.
        if (selector_) selector_->hideweapons = false;
        if (rotate_) rotate_->enabled(true);
        glm::vec3 dir = h * right + v * forward;
        targetDirection = glm::length(dir) > 0.f ? glm::normalize(dir) : glm::vec3(0.f);
        targetVelocity = targetDirection;
        if (grounded) {
            airTime = 0.f;
            if (gs::Input::GetButtonDown("Crouch")) CrouchCheck();
            float height = crouching ? crouchHeight : normalHeight;
            PlayerPlatform::ControllerShape(self, height, {0.f, height * 0.5f, 0.f});
            canrun = canrun2 = canclimb = !crouching;
            cameranextposition = crouching ? cameralowposition : camerahighposition;
            if (gs::Input::GetButton("Jump") && now > nextjump) {
                nextjump = now + jumpinterval;
                moveDirection.y = jumpHeight;
                PlayerPlatform::PlayOneShot(steps, jumpclip);
                PlayerPlatform::AnimatorSetBool(weaponAnim_.get(), "jump", true);
                PlayerPlatform::AnimatorSetBool(headAnim_.get(), "jump", true);
                if (crouching) CrouchCheck();
            } else {
                PlayerPlatform::AnimatorSetBool(weaponAnim_.get(), "jump", false);
                PlayerPlatform::AnimatorSetBool(headAnim_.get(), "jump", false);
            }
            if (relSpeed >= 0.1f) {
                std::string clip = PlayerPlatform::Clip(steps);
                if (speed == runspeed) {
                    if (clip == walkloop || clip == crouchloop) PlayerPlatform::SetClip(steps, runloop);
                }
                if (speed != crouchspeed) {
                    PlayerPlatform::SetClip(steps, walkloop);
                } else if (clip == walkloop || clip == runloop) {
                    PlayerPlatform::SetClip(steps, crouchloop);
                }
                if (!PlayerPlatform::IsPlaying(steps)) PlayerPlatform::Play(steps, true);
            } else {
                PlayerPlatform::Pause(steps);
            }
        } else {
            airTime += dt;
            moveDirection.y -= gravity * dt;
            nextjump = now + jumpinterval;
            PlayerPlatform::Pause(steps);
        }
        running = gs::Input::GetButton("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
        speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);
        targetVelocity *= speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    }

    // 4. Out of hit points: the dead body takes the player's place for good.
    if (hitpoints <= 0.f) {
        if (!Deadplayer.empty() && gs::Templates::Exists(Deadplayer))
            gs::Templates::Instantiate(Deadplayer, transform()->position(), transform()->rotation());
        gs::World::get().Destroy(self);
        return;
    }

    // 5-7. Camera height and animators.
    float camY = cam ? cam->localPosition().y : cameranextposition;
    cameranewpositionY = gs::Mathf::Lerp(camY, cameranextposition, 4.f * dt);
    float lv = glm::length(localvelocity);
    for (gs::GameObject* a : {weaponAnim_.get(), headAnim_.get()}) {
        PlayerPlatform::AnimatorSetBool(a, "grounded", grounded);
        PlayerPlatform::AnimatorSetFloat(a, "speed", lv, dampTime, 0.1f);
    }
    if (cam) {
        glm::vec3 lp = cam->localPosition();
        cameranewposition = {lp.x, cameranewpositionY, lp.z};
        cam->localPosition(cameranewposition);
    }

    // 8. Move.
    PlayerPlatform::ControllerMove(self, moveDirection * dt);

    // 9. Take-off and landing.
    bool nowGrounded = PlayerPlatform::ControllerGrounded(self);
    if (prevGrounded && !nowGrounded) PlayerPlatform::PlayOneShot(myAudioSource2.get(), jumpclip);
    if (!prevGrounded && nowGrounded) {
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.f);
        if (!PlayerPlatform::IsPlaying(steps) && now > nextcheck)
            PlayerPlatform::PlayOneShot(myAudioSource2.get(), landclip);
        nextcheck = now + 0.8f;
    }
    prevGrounded = nowGrounded;

    // 10-12. Regeneration, health text, pain flash.
    if (maxhitpoints > hitpoints) hitpoints += regen * dt;
    PlayerPlatform::SetText(healthtext.get(), std::to_string(gs::Mathf::RoundToInt(hitpoints / 10.f)));
    float target = 1.f - hitpoints / 1000.f;
    flashAlpha_ += (target - flashAlpha_) * std::min(1.f, dt / 0.5f);
    PlayerPlatform::SetAlpha(painflashtexture.get(), flashAlpha_);

    // 13. Scripted walk between waves.
    auto* gm = GameManager::_instance.get();
    if (gm && gm->scr_LevelInfo && gm->scr_LevelInfo->mb_Movable) {
        if (_isAutoMove) {
            PlayerPlatform::ControllerColliderEnabled(self, true);
            if (_fwalkspeed < 5.f) _fwalkspeed += 3.f * dt;
            PlayerPlatform::AnimatorSetFloat(weaponAnim_.get(), "speed", _fwalkspeed, dampTime, 0.4f);
            PlayerPlatform::Play(steps, true);
            PlayerPlatform::SetClip(steps, runloop);
        } else {
            PlayerPlatform::AnimatorSetFloat(weaponAnim_.get(), "speed", 0.f, dampTime, 0.4f);
        }
    }
}
