#include "game/player/flamethrower.h"

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/weapons/WeaponKit.h"
#include "game/weapons/raycastfire.h"
#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

GS_REGISTER_COMPONENT(flamethrower)

void flamethrower::Reflect(gs::TypeBuilder<flamethrower>& t) {
    using F = flamethrower;
    t.field("normalposition", &F::normalposition)
        .field("aimposition", &F::aimposition)
        .field("retractPos", &F::retractPos)
        .field("runposition", &F::runposition)
        .field("aimFOV", &F::aimFOV)
        .field("normalFOV", &F::normalFOV)
        .field("weaponnormalFOV", &F::weaponnormalFOV)
        .field("weaponaimFOV", &F::weaponaimFOV)
        .field("speed", &F::speed)
        .field("myAudioSource", &F::myAudioSource)
        .field("fireAudioSource", &F::fireAudioSource)
        .field("emptySound", &F::emptySound)
        .field("fireSound", &F::fireSound)
        .field("readySound", &F::readySound)
        .field("reloadSound", &F::reloadSound)
        .field("flames", &F::flames)
        .field("ammo", &F::ammo)
        .field("currentammo", &F::currentammo)
        .field("clipSize", &F::clipSize)
        .field("fireAnim", &F::fireAnim)
        .field("reloadAnim", &F::reloadAnim)
        .field("readyAnim", &F::readyAnim)
        .field("hideAnim", &F::hideAnim)
        .field("fireAnimSpeed", &F::fireAnimSpeed)
        .field("weaponcamera", &F::weaponcamera)
        .field("runXrotation", &F::runXrotation)
        .field("runYrotation", &F::runYrotation)
        .field("nextField", &F::nextField)
        .field("weaponnextfield", &F::weaponnextfield)
        .field("wantedrotation", &F::wantedrotation)
        .field("canaim", &F::canaim)
        .field("canfire", &F::canfire)
        .field("canreload", &F::canreload)
        .field("retract", &F::retract)
        .field("isreloading", &F::isreloading)
        .field("grenadethrower", &F::grenadethrower)
        .field("player", &F::player)
        .field("flamelight", &F::flamelight)
        .field("weaponfirer", &F::weaponfirer)
        .field("rayfirer", &F::rayfirer)
        .field("meleeweapon", &F::meleeweapon)
        .field("_canShoot", &F::_canShoot)
        .field("inaccuracy", &F::inaccuracy)
        .field("damage", &F::damage)
        .field("range", &F::range)
        .field("force", &F::force)
        .field("projectilecount", &F::projectilecount)
        .method("setThrowGrenade", &F::setThrowGrenade)
        .method("StartFlameThrowerSound", &F::StartFlameThrowerSound)
        .method("doRetract", &F::doRetract)
        .method("doNormal", &F::doNormal)
        .method("pickAmmo", &F::pickAmmo);
}

namespace {
// A link that is not set gives null, so the helpers can be used on a model that lacks the part.
gs::GameObject* objOf(const gs::Ref<gs::Transform>& t) { return t ? t->gameObject() : nullptr; }
void setShown(const gs::Ref<gs::Transform>& t, bool on) {
    if (auto* o = objOf(t)) o->SetActive(on);
}
void setEmission(const gs::Ref<gs::Transform>& flames, float rate) {
    if (flames)
        for (gs::ParticleSystem* p : flames->gameObject()->GetComponentsInChildren<gs::ParticleSystem>(true))
            p->emissionRate = rate;
}
// A tank without a reload clip (a bare model) refills in this long.
constexpr float kBareReloadTime = 1.f;
} // namespace

void flamethrower::Awake() {
    if (player) controller_ = player->gameObject()->GetComponent<playercontroller>();
    anim_ = gameObject();
    GameManager::RegisterShooter(gameObject(), GameManager::e_WeaponType::Flamer);
}

void flamethrower::Start() {
    if (rayfirer) weaponfirer = rayfirer->gameObject()->GetComponent<raycastfire>();
    if (player) controller_ = player->gameObject()->GetComponent<playercontroller>();
    setShown(flamelight, false);
    // The view targets start at rest, because Update eases towards them before it has chosen a
    // pose for the first time.
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    weaponkit::stop(anim_.get());
    initialise();
}

// Runs at start and again from doNormal, so it must cope with a weapon that was put away in the
// middle of something.
void flamethrower::initialise() {
    weaponkit::stopSource(myAudioSource.get());
    weaponkit::stopSource(fireAudioSource.get());
    if (!weaponfirer && rayfirer) weaponfirer = rayfirer->gameObject()->GetComponent<raycastfire>();
    if (weaponfirer) weaponfirer->damage = damage;
    // The player's own selector comes first, then the shared one. The reserve is announced only
    // when the selector is first found, so drawing the weapon again does not announce it a second
    // time.
    if (!selector_) {
        selector_ = player ? player->gameObject()->GetComponent<weaponselector>() : nullptr;
        if (!selector_) selector_ = weaponselector::_instance;
        if (selector_) selector_->InitCurrentWeaponAmmo(int(ammo));
    }
    setShown(flamelight, false);
    weaponkit::stop(anim_.get());
    // Still true when an earlier reload did not reach its end. Passing true skips the guard that
    // would refuse a second reload, and the early return keeps the ready clip and canfire from
    // cutting in.
    if (isreloading) {
        reload(true);
        return;
    }
    weaponkit::setClip(myAudioSource.get(), readySound);
    weaponkit::play(anim_.get(), readyAnim);
    canaim = true;
    canfire = true;
}

// Only plays the hide clip; the retract flag, which moves the weapon, is not touched here.
void flamethrower::doRetract() { weaponkit::play(anim_.get(), hideAnim); }
void flamethrower::doNormal() { initialise(); }
// The value replaces the reserve and is not added to it.
void flamethrower::pickAmmo(int value) { ammo = float(value); }

// Does nothing while the source is playing, so repeated calls do not restart the loop.
void flamethrower::StartFlameThrowerSound() {
    if (!weaponkit::sourcePlaying(fireAudioSource.get())) {
        weaponkit::setClip(fireAudioSource.get(), fireSound);
        weaponkit::playSource(fireAudioSource.get(), true);
    }
}

void flamethrower::reload(bool restart) {
    // Update asks for a reload on every frame with an empty tank; this guard lets only the first
    // request through.
    if (!restart && (!canreload || isreloading)) return;
    // The routine lasts as long as the reload clip, or kBareReloadTime when the model has none.
    StartCoroutine(reloadRoutine(weaponkit::length(anim_.get(), reloadAnim, kBareReloadTime)));
    weaponkit::setClip(myAudioSource.get(), reloadSound);
    weaponkit::play(anim_.get(), reloadAnim);
}

// Refills the tank halfway through the clip and releases the weapon at the end. If it is stopped
// before the halfway point, no fuel has moved and isreloading stays true, which initialise uses to
// start over.
gs::Coroutine flamethrower::reloadRoutine(float w) {
    // Paired with the call at the end that passes false; a new early exit between them would have
    // to release the hold too.
    weaponkit::holdForReload(controller_.get(), selector_.get(), true);
    int r = gs::Mathf::RoundToInt(currentammo);
    canaim = false;
    isreloading = true;
    co_await gs::WaitForSeconds{w * 0.5f};
    // The tank is refilled, not topped up: what was left in it is not given back.
    float lo = float(clipSize - r), hi = ammo, v = float(clipSize);
    // With a tank of 40, 10 left and 200 in reserve, the tank becomes 40 and the reserve 160. With
    // only 20 in reserve, the upper bound wins: the tank becomes 20 and the reserve 0.
    currentammo = v < lo ? lo : (v > hi ? hi : v);
    ammo -= std::min(float(clipSize), ammo);
    if (selector_) selector_->UpdateCurrentWeaponAmmo(gs::Mathf::RoundToInt(ammo));
    co_await gs::WaitForSeconds{w * 0.5f};
    isreloading = false;
    canaim = true;
    weaponkit::holdForReload(controller_.get(), selector_.get(), false);
}

gs::Coroutine flamethrower::setThrowGrenade() {
    return weaponkit::throwGrenade(gs::Ref<flamethrower>(this), gs::Ref<gs::GameObject>(objOf(grenadethrower)));
}

gs::Coroutine flamethrower::meleeRoutine() {
    return weaponkit::strikeMelee(gs::Ref<flamethrower>(this), gs::Ref<gs::GameObject>(objOf(meleeweapon)));
}

// The burning loop sounds for as long as the flames burn.
void flamethrower::fireStep() {
    StartFlameThrowerSound();
    setShown(flamelight, true);
    currentammo -= 5.f * gs::Time::deltaTime();
    setEmission(flames, 50.f);
    if (weaponfirer)
        for (int i = 0; i < int(projectilecount); ++i) weaponfirer->firebullet();
    weaponkit::speed(anim_.get(), fireAnim, fireAnimSpeed);
    weaponkit::play(anim_.get(), fireAnim);
}

// Also runs on frames when nothing was burning, so it must stay harmless when repeated. The clip
// speed of zero set here is what Update later reads as not firing.
void flamethrower::idleStep() {
    setEmission(flames, 0.f);
    weaponkit::stopSource(fireAudioSource.get());
    weaponkit::speed(anim_.get(), fireAnim, 0.f);
    setShown(flamelight, false);
}

void flamethrower::Update() {
    float dt = gs::Time::deltaTime();
    gs::GameObject* a = anim_.get();
    bool playerRunning = controller_ && controller_->running;

    // A reload by button only when the tank is not full and there is fuel to put in.
    if (gs::Input::GetButton("Reload") && currentammo != float(clipSize) && gs::Mathf::RoundToInt(ammo) > 0) reload();

    // Both cameras ease towards the field of view the pose below asked for last frame.
    weaponkit::easeFieldsOfView(nextField, weaponcamera.get(), weaponnextfield, 5.f * dt);

    // The HUD shows the tank in whole units.
    if (selector_) selector_->currentammo = gs::Mathf::RoundToInt(currentammo);

    // A grenade or a melee blow only while the flame is not running, a grenade at most once a second.
    float now = gs::Time::timeSinceLevelLoad();
    bool fireStill = weaponkit::speed(a, fireAnim) == 0.f;
    if (gs::Input::GetButton("ThrowGrenade") && fireStill && selector_ && now > selector_->lastGrenade + 1.f) {
        selector_->lastGrenade = now;
        weaponkit::routineHost(selector_.get(), this)->StartCoroutine(setThrowGrenade());
    }
    if (gs::Input::GetButton("Melee") && fireStill) weaponkit::routineHost(selector_.get(), this)->StartCoroutine(meleeRoutine());

    // The pose: put away, carried at a run (no fire), aimed with the zoom, or held at rest.
    float step = speed * dt;
    gs::Transform* tr = transform();
    if (retract) {
        canaim = canfire = false;
        tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), retractPos, 2.f * step));
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (playerRunning) {
        canfire = false;
        tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), runposition, step));
        wantedrotation = {runXrotation, runYrotation, 0.f};
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = glm::vec3(0.f);
        bool zoom = gs::Input::GetKey(gs::KeyCode::Z) || (InGameUIHandler::_instance && InGameUIHandler::_instance->mb_Zoom);
        if (zoom && canaim && !playerRunning) {
            tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), aimposition, step));
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
        } else {
            tr->localPosition(gs::Vector3::MoveTowards(tr->localPosition(), normalposition, step));
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
        }
    }
    tr->localRotation(gs::Quaternion::Slerp(tr->localRotation(), gs::Quaternion::Euler(wantedrotation), 3.f * step));

    // An empty tank refills from the reserve; with none left, the fire control must be let go
    // before a reload is allowed again.
    if (currentammo <= 0.f) {
        if (ammo > 0.f) {
            reload();
        } else {
            canfire = false;
            canreload = gs::Input::GetAxis("Fire1") <= 0.1f;
        }
    }

    // Fire by the F key or by the on-screen fire control, never while the model readies or hides.
    // The idle step puts the flames out; it stands aside in a frame the fire control burns,
    // or the burning sound would be cut off every frame it starts.
    bool readyOrHiding = weaponkit::playing(a, readyAnim) || weaponkit::playing(a, hideAnim);
    const bool touchFire = _canShoot && canfire && !isreloading;
    if (gs::Input::GetKey(gs::KeyCode::F) && canfire && !isreloading && !readyOrHiding)
        fireStep();
    else if (!touchFire)
        idleStep();
    if (touchFire) fireStep();
}
