#include "game/player/flashlight.h"

#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/weapons/WeaponKit.h"
#include "game/weapons/grenadethrower.h"
#include "game/weapons/raycastfire.h"
#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(flashlight)

void flashlight::Reflect(gs::TypeBuilder<flashlight>& t) {
    using F = flashlight;
    t.field("normalposition", &F::normalposition)
        .field("speed", &F::speed)
        .field("player", &F::player)
        .field("myAudioSource", &F::myAudioSource)
        .field("fireAudioSource", &F::fireAudioSource)
        .field("fireSounds", &F::fireSounds)
        .field("readySound", &F::readySound)
        .field("fireAnims", &F::fireAnims)
        .field("idleAnim", &F::idleAnim)
        .field("readyAnim", &F::readyAnim)
        .field("hideAnim", &F::hideAnim)
        .field("normalFOV", &F::normalFOV)
        .field("weaponnormalFOV", &F::weaponnormalFOV)
        .field("idleAnimSpeed", &F::idleAnimSpeed)
        .field("inaccuracy", &F::inaccuracy)
        .field("force", &F::force)
        .field("damage", &F::damage)
        .field("range", &F::range)
        .field("retractPos", &F::retractPos)
        .field("retract", &F::retract)
        .field("weaponcamera", &F::weaponcamera)
        .field("rayfirer", &F::rayfirer)
        .field("grenadethrower", &F::grenadethrower)
        .field("wantedrotation", &F::wantedrotation)
        .field("runXrotation", &F::runXrotation)
        .field("runYrotation", &F::runYrotation)
        .field("runposition", &F::runposition)
        .field("_canShoot", &F::_canShoot)
        .method("doRetract", &F::doRetract)
        .method("doNormal", &F::doNormal)
        .method("meleeHit", &F::meleeHit)
        .method("grenadeRoutine", &F::grenadeRoutine);
}

// The latest one to wake becomes the shared instance.
void flashlight::Awake() {
    _instance = this;
    if (rayfirer) firer_ = rayfirer->gameObject()->GetComponent<raycastfire>();
    if (player) controller_ = player->gameObject()->GetComponent<playercontroller>();
    anim_ = gameObject();
}

void flashlight::OnDestroy() {
    // Clears the shared pointer only if it still points here, so destroying an old one does not
    // wipe out a newer one that has taken its place.
    if (_instance.get() == this) _instance = nullptr;
}

void flashlight::Start() {
    weaponkit::stop(anim_.get());
    initialise();
}

void flashlight::initialise() {
    weaponkit::stopSource(myAudioSource.get());
    weaponkit::stopSource(fireAudioSource.get());
    retract = false;
    weaponkit::stop(anim_.get());
    if (!firer_ && rayfirer) firer_ = rayfirer->gameObject()->GetComponent<raycastfire>();
    // The firer works from its own fields, so this item's values are written to it each time the
    // item is made ready.
    if (firer_) {
        firer_->inaccuracy = inaccuracy;
        firer_->damage = damage;
        firer_->range = range;
        firer_->force = force;
        firer_->projectilecount = 1;
    }
    // The player's own selector is preferred, with the shared one as fallback. Update tries the
    // shared one again if neither exists yet.
    if (!selector_) {
        selector_ = player ? player->gameObject()->GetComponent<weaponselector>() : nullptr;
        if (!selector_) selector_ = weaponselector::_instance;
    }
    if (selector_) selector_->showAIM(false);
    weaponkit::play(anim_.get(), readyAnim);
    weaponkit::setClip(myAudioSource.get(), readySound);
    weaponkit::playSource(myAudioSource.get(), false);
}

void flashlight::doRetract() { weaponkit::play(anim_.get(), hideAnim); }
void flashlight::doNormal() {
    retract = false;
    initialise();
}

// Starts one blow. It gives up while any clip plays, so callers must stop the idle loop first or
// nothing happens.
void flashlight::strike() {
    gs::GameObject* a = anim_.get();
    if (weaponkit::playing(a)) return;
    // An empty list is skipped, as there would be no valid index to draw; the blow then goes ahead
    // silently.
    if (!fireSounds.empty()) {
        const std::string& clip = fireSounds[std::size_t(gs::Random::Range(0, int(fireSounds.size())))];
        // Heard once, at the drawn pitch.
        weaponkit::setClip(fireAudioSource.get(), clip);
        if (gs::AudioSource* s = weaponkit::source(fireAudioSource.get())) {
            // The pitch varies a little from blow to blow: a draw of 0.5 gives 0.98 + 0.05 = 1.03.
            s->pitch(0.98f + 0.1f * gs::Random::value());
            s->Play();
        }
    }
    if (!fireAnims.empty()) {
        const std::string& clip = fireAnims[std::size_t(gs::Random::Range(0, int(fireAnims.size())))];
        // The drawn swing becomes the model's default clip, then plays.
        if (gs::Animation* clips = weaponkit::clips(a))
            if (gs::AnimationState* s = weaponkit::clipState(a, clip)) clips->clip = s->clip();
        weaponkit::play(a, clip);
    }
    // The hit comes 0.3 seconds after the swing starts, and it is scheduled even when there is no
    // sound or swing to play.
    Invoke("meleeHit", 0.3f);
}

// The torch's blow goes through the kit's melee ray, which pushes and breaks props; zombies do
// not answer it, as designed.
void flashlight::meleeHit() {
    if (firer_) firer_->fireMelee();
}

gs::Coroutine flashlight::grenadeRoutine() {
    return weaponkit::throwGrenade(gs::Ref<flashlight>(this),
                                   gs::Ref<gs::GameObject>(grenadethrower ? grenadethrower->gameObject() : nullptr));
}

void flashlight::Update() {
    float dt = gs::Time::deltaTime();
    gs::GameObject* a = anim_.get();

    weaponkit::easeFieldsOfView(normalFOV, weaponcamera.get(), weaponnormalFOV, 2.f * dt);

    if (!selector_) selector_ = weaponselector::_instance;
    if (selector_) selector_->currentammo = 0;

    float now = gs::Time::timeSinceLevelLoad();
    bool idle = weaponkit::playing(a, idleAnim);
    if (gs::Input::GetButton("ThrowGrenade") && idle && selector_ && selector_->grenade > 0 &&
        now > selector_->lastGrenade + 1.f) {
        selector_->lastGrenade = now;
        weaponkit::routineHost(selector_.get(), this)->StartCoroutine(grenadeRoutine());
    }

    float step = speed * dt;
    gs::Transform* tr = transform();
    if (retract) {
        tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), retractPos, 2.f * step));
    } else if (controller_ && controller_->running) {
        tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), runposition, step));
        wantedrotation = {runXrotation, runYrotation, 0.f};
    } else {
        wantedrotation = glm::vec3(0.f);
        tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), normalposition, step));
    }
    tr->localRotation(gs::Quaternion::Slerp(tr->localRotation(), gs::Quaternion::Euler(wantedrotation), 3.f * step));

    if (gs::Input::GetKey(gs::KeyCode::F) && weaponkit::playing(a, idleAnim)) {
        weaponkit::stop(a, idleAnim);
        strike();
    } else if (!weaponkit::playing(a)) {
        weaponkit::speed(a, idleAnim, idleAnimSpeed);
        weaponkit::play(a, idleAnim, true);
    }
    if (_canShoot && weaponkit::playing(a, idleAnim)) {
        weaponkit::stop(a, idleAnim);
        strike();
    }
}
