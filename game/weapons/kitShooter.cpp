/*
 * Drives one gun from Update: input starts reloads, grenades and blows, a pose is chosen, and last
 * the trigger is tested and shoot() called. Rounds move from the reserve to the magazine in the
 * reloadRoutine coroutine, and isreloading keeps zoom and fire off meanwhile. The pose step
 * rewrites canfire each frame, so it has to come before the trigger test that reads it. Start and
 * doNormal both go through initialise(), which readies the firer, selector, sounds and clips.
 */
#include "game/weapons/kitShooter.h"

#include <algorithm>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/weapons/WeaponKit.h"
#include "game/weapons/grenadethrower.h"
#include "game/weapons/meleeweapon.h"
#include "game/weapons/raycastfire.h"
#include "platform/app/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(kitShooter)

void kitShooter::Reflect(gs::TypeBuilder<kitShooter>& t) {
    using K = kitShooter;
    t.field("normalposition", &K::normalposition)
        .field("aimposition", &K::aimposition)
        .field("retractPos", &K::retractPos)
        .field("runposition", &K::runposition)
        .field("aimFOV", &K::aimFOV)
        .field("normalFOV", &K::normalFOV)
        .field("weaponnormalFOV", &K::weaponnormalFOV)
        .field("weaponaimFOV", &K::weaponaimFOV)
        .field("speed", &K::speed)
        .field("runXrotation", &K::runXrotation)
        .field("runYrotation", &K::runYrotation)
        .field("nextField", &K::nextField)
        .field("weaponnextfield", &K::weaponnextfield)
        .field("wantedrotation", &K::wantedrotation)
        .field("ammo", &K::ammo)
        .field("currentammo", &K::currentammo)
        .field("clipSize", &K::clipSize)
        .field("fireRate", &K::fireRate)
        .field("reloadTime", &K::reloadTime)
        .field("shellByShell", &K::shellByShell)
        .field("automatic", &K::automatic)
        .field("inaccuracy", &K::inaccuracy)
        .field("aimInaccuracy", &K::aimInaccuracy)
        .field("damage", &K::damage)
        .field("range", &K::range)
        .field("force", &K::force)
        .field("projectilecount", &K::projectilecount)
        .field("recoil", &K::recoil)
        .field("kickBack", &K::kickBack)
        .field("myAudioSource", &K::myAudioSource)
        .field("fireAudioSource", &K::fireAudioSource)
        .field("emptySound", &K::emptySound)
        .field("fireSound", &K::fireSound)
        .field("readySound", &K::readySound)
        .field("reloadSound", &K::reloadSound)
        .field("fireAnim", &K::fireAnim)
        .field("reloadAnim", &K::reloadAnim)
        .field("readyAnim", &K::readyAnim)
        .field("hideAnim", &K::hideAnim)
        .field("weaponcamera", &K::weaponcamera)
        .field("muzzleflash", &K::muzzleflash)
        .field("muzzlelight", &K::muzzlelight)
        .field("muzzleTime", &K::muzzleTime)
        .field("canaim", &K::canaim)
        .field("canfire", &K::canfire)
        .field("canreload", &K::canreload)
        .field("retract", &K::retract)
        .field("isreloading", &K::isreloading)
        .field("grenadethrower", &K::grenadethrower)
        .field("player", &K::player)
        .field("weaponfirer", &K::weaponfirer)
        .field("rayfirer", &K::rayfirer)
        .field("meleeweapon", &K::meleeweapon)
        .field("_canShoot", &K::_canShoot)
        .method("setThrowGrenade", &K::setThrowGrenade)
        .method("doRetract", &K::doRetract)
        .method("doNormal", &K::doNormal)
        .method("pickAmmo", &K::pickAmmo)
        .method("reload", &K::reload);
}

namespace {
gs::GameObject* objOf(const gs::Ref<gs::Transform>& t) { return t ? t->gameObject() : nullptr; }
} // namespace

// weaponType() is virtual, so each gun class registers under its own kind without overriding this.
void kitShooter::announce() { GameManager::RegisterShooter(gameObject(), GameManager::e_WeaponType(weaponType())); }

void kitShooter::Awake() {
    if (player) controller_ = player->gameObject()->GetComponent<playercontroller>();
    anim_ = gameObject();
    announce();
}

// A gun switched off in mid-flash would otherwise come back with the flash still showing.
void kitShooter::OnEnable() {
    if (muzzleflash && muzzleflash->gameObject()) muzzleflash->gameObject()->SetActive(false);
}

void kitShooter::Start() {
    if (rayfirer) weaponfirer = rayfirer->gameObject()->GetComponent<raycastfire>();
    // Looked up again after Awake, so a player reference filled in between the two is still found.
    if (player) controller_ = player->gameObject()->GetComponent<playercontroller>();
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    weaponkit::stop(anim_.get());
    seatFlashes();
    initialise();
}

void kitShooter::seatFlashes() { seatFlash(muzzleflash.get(), "Muzzle"); }

void kitShooter::seatFlash(gs::Transform* flash, std::string_view point) {
    // The model's parts hang under its root node ("Weapon/Muzzle"); the grenade arm's model
    // below the gun has its own and must not be taken.
    gs::Transform* root = transform()->Find("Weapon");
    gs::Transform* at = root ? root->Find(point) : nullptr;
    // Without a model root or the named point the flash stays where it is; one already seated is
    // left alone, so a repeat call changes nothing.
    if (!flash || !at || flash->parent() == at) return;
    flash->SetParent(at, false);
    flash->localPosition(glm::vec3(0.f));
    // glm takes w first, so this is the identity rotation.
    flash->localRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

// Runs at Start and again through doNormal whenever the gun comes back, so it must cope with state
// left over from the last use.
void kitShooter::initialise() {
    weaponkit::stopSource(myAudioSource.get());
    weaponkit::stopSource(fireAudioSource.get());
    if (!weaponfirer && rayfirer) weaponfirer = rayfirer->gameObject()->GetComponent<raycastfire>();
    if (weaponfirer) {
        weaponfirer->damage = damage;
        weaponfirer->range = range;
    }
    // Prefers the selector on this gun's player and falls back to the shared instance. The reserve
    // is reported only when the selector is first found here, not on each return of the gun.
    if (!selector_) {
        selector_ = player ? player->gameObject()->GetComponent<weaponselector>() : nullptr;
        if (!selector_) selector_ = weaponselector::_instance;
        if (selector_) selector_->InitCurrentWeaponAmmo(ammo);
    }
    if (selector_) selector_->showAIM(true);
    weaponkit::stop(anim_.get());
    if (isreloading) {
        // A reload cut short by putting the gun away starts again when it comes back.
        isreloading = false;
        reload();
        return;
    }
    weaponkit::setClip(myAudioSource.get(), readySound);
    weaponkit::playSource(myAudioSource.get(), false);
    weaponkit::play(anim_.get(), readyAnim);
    // The retract pose in Update clears canaim and the other poses do not restore it, so a
    // returning gun gets it back here.
    canaim = canfire = true;
    initialised_ = true;
}

// Plays the hide clip only; the movement to retractPos comes from the retract flag, which this
// does not set.
void kitShooter::doRetract() { weaponkit::play(anim_.get(), hideAnim); }
void kitShooter::doNormal() { initialise(); }
// Replaces the reserve rather than adding to it: with 90 in reserve, a value of 30 leaves 30.
void kitShooter::pickAmmo(int value) { ammo = value; }

void kitShooter::reload() {
    // Update calls this on every frame with an empty magazine, so the isreloading test is what
    // keeps a second routine from starting over a running one.
    if (!canreload || isreloading || currentammo >= clipSize || ammo <= 0) return;
    // The magazine change takes as long as the model's reload clip; a bare model uses the setting.
    // A shell-by-shell reload plays the clip per shell.
    StartCoroutine(reloadRoutine(shellByShell ? reloadTime : weaponkit::length(anim_.get(), reloadAnim, reloadTime)));
    weaponkit::setClip(myAudioSource.get(), reloadSound);
    weaponkit::playSource(myAudioSource.get(), false);
    weaponkit::play(anim_.get(), reloadAnim);
}

// Here w is the time for one shell when shellByShell is set, otherwise for the whole magazine
// change. The controller and selector are held for the duration.
gs::Coroutine kitShooter::reloadRoutine(float w) {
    weaponkit::holdForReload(controller_.get(), selector_.get(), true);
    canaim = false;
    isreloading = true;
    if (shellByShell) {
        // One shell at a time; a pull of the trigger ends the reload after the shell in hand.
        while (currentammo < clipSize && ammo > 0) {
            co_await gs::WaitForSeconds{w};
            ++currentammo;
            --ammo;
            if (selector_) selector_->UpdateCurrentWeaponAmmo(ammo);
            weaponkit::playOnce(myAudioSource.get(), reloadSound);
            if (wantsFire() && currentammo > 0) break;
        }
    } else {
        // The rounds change hands halfway through, so a reload cut short before that has moved
        // none. The second half only waits, with isreloading still blocking fire.
        co_await gs::WaitForSeconds{w * 0.5f};
        // Rounds left in the magazine stay there; the reserve tops it up.
        int take = std::min(clipSize - currentammo, ammo);
        currentammo += take;
        ammo -= take;
        if (selector_) selector_->UpdateCurrentWeaponAmmo(ammo);
        co_await gs::WaitForSeconds{w * 0.5f};
    }
    // Both kinds of reload end here, the early break included, so the hold taken at the top is
    // released when the routine runs to its end.
    isreloading = false;
    canaim = true;
    weaponkit::holdForReload(controller_.get(), selector_.get(), false);
}

// Only builds the coroutine; whoever calls it must start it, as Update does on the host that
// routineHost picks.
gs::Coroutine kitShooter::setThrowGrenade() {
    return weaponkit::throwGrenade(gs::Ref<kitShooter>(this), gs::Ref<gs::GameObject>(objOf(grenadethrower)));
}

gs::Coroutine kitShooter::meleeRoutine() {
    return weaponkit::strikeMelee(gs::Ref<kitShooter>(this), gs::Ref<gs::GameObject>(objOf(meleeweapon)));
}

// The fire button can stay held when the HUD goes away under the finger (the player dies, the
// level ends): the gun only answers it while the level is being played. A gun shown outside a
// play scene (the shop) has no controller and keeps answering.
static bool handsFree() { return !GameManager::_instance || GameManager::InState(GameManager::e_GameState::GamePlay); }

bool kitShooter::wantsFire() const { return handsFree() && (_canShoot || gs::Input::GetKey(gs::KeyCode::F)); }

// Update sets nextFire_ when it fires; an override can add conditions of its own, such as spin-up.
bool kitShooter::readyToFire() const { return gs::Time::time() >= nextFire_; }

gs::GameObject* kitShooter::muzzle() { return objOf(muzzleflash); }

void kitShooter::showMuzzle() {
    if (auto* m = muzzle()) {
        m->SetActive(true);
        // A small random roll so that no two flashes look alike.
        m->transform()->localRotation(gs::Quaternion::Euler(0.f, 0.f, gs::Random::Range(0.f, 360.f)));
    }
    if (muzzlelight) muzzlelight->SetActive(true);
    // Update hides the flash once this time has passed. With the default 0.05 s and a fire rate of
    // 0.1 s it shows for about half of each interval; a further shot while it is lit pushes the
    // time back.
    muzzleUntil_ = gs::Time::time() + muzzleTime;
}

void kitShooter::fireThroughFirer() {
    if (!weaponfirer) return;
    // The exact float comparison works because Update assigns aimFOV itself to nextField when
    // zooming, with no arithmetic between. Spread therefore changes as soon as the zoom is chosen,
    // not when the camera arrives.
    bool zoomed = nextField == aimFOV;
    // Copied before each shot, so settings changed during play reach the firer.
    weaponfirer->damage = damage;
    weaponfirer->range = range;
    weaponfirer->force = force;
    weaponfirer->inaccuracy = zoomed ? aimInaccuracy : inaccuracy;
    weaponfirer->projectilecount = projectilecount;
    // Each call rolls its own scatter, which is what spreads the pellets of one shot.
    for (int i = 0; i < projectilecount; ++i) weaponfirer->firebullet();
}

// Uses one round however many projectiles leave. It does not test the magazine itself: Update
// calls it only with currentammo above zero.
void kitShooter::shoot() {
    --currentammo;
    fireThroughFirer();
    showMuzzle();
    weaponkit::playOnce(fireAudioSource.get(), fireSound, gs::Random::Range(0.95f, 1.05f));
    if (!fireAnim.empty()) {
        // Each shot kicks the gun again from the start of its fire clip.
        if (gs::AnimationState* s = weaponkit::clipState(anim_.get(), fireAnim)) s->time = 0.f;
        weaponkit::play(anim_.get(), fireAnim);
    }
    // Kicks add up under rapid fire but stop at four shots' worth: 0.12 with the default 0.03.
    kick_ = std::min(kick_ + kickBack, kickBack * 4.f);
    if (controller_ && controller_->recoilCamera && controller_->recoilCamera->gameObject())
        controller_->recoilCamera->gameObject()->SendMessage("dorecoil", recoil, false);
}

void kitShooter::Update() {
    float dt = gs::Time::deltaTime();
    bool playerRunning = controller_ && controller_->running;

    if (gs::Input::GetButton("Reload")) reload();

    // Eases toward the targets picked by the pose step further down, so a zoom change begins to
    // show one frame later.
    weaponkit::easeFieldsOfView(nextField, weaponcamera.get(), weaponnextfield, 5.f * dt);

    if (!selector_) selector_ = weaponselector::_instance;
    if (selector_) selector_->currentammo = currentammo;

    float now = gs::Time::timeSinceLevelLoad();
    // The time of the last throw is kept on the selector, not the gun, so the one-second gap also
    // holds across guns sharing it. After a throw at 10.0 s the next is possible only past 11.0 s.
    if (handsFree() && gs::Input::GetButton("ThrowGrenade") && !retract && selector_ && now > selector_->lastGrenade + 1.f) {
        selector_->lastGrenade = now;
        weaponkit::routineHost(selector_.get(), this)->StartCoroutine(setThrowGrenade());
    }
    if (handsFree() && gs::Input::GetButton("Melee") && !retract)
        weaponkit::routineHost(selector_.get(), this)->StartCoroutine(meleeRoutine());

    // Poses, with the kick of the last shots pushing the gun back.
    float step = speed * dt;
    gs::Transform* tr = transform();
    glm::vec3 target;
    // Retracting wins over running, and running over zoom. Each branch writes canfire, so a value
    // set from outside lasts only until the next frame; set retract to keep a gun from firing.
    if (retract) {
        canaim = canfire = false;
        target = retractPos;
        // Putting the gun away moves at twice the normal pose speed.
        step *= 2.f;
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (playerRunning) {
        canfire = false;
        target = runposition;
        wantedrotation = {runXrotation, runYrotation, 0.f};
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = glm::vec3(0.f);
        bool zoom = gs::Input::GetKey(gs::KeyCode::Z) || (InGameUIHandler::_instance && InGameUIHandler::_instance->mb_Zoom);
        if (zoom && canaim && !isreloading) {
            target = aimposition;
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
        } else {
            target = normalposition;
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
        }
    }
    // The kick fades at twelve times kickBack per second, so a single shot is gone in 1/12 s and a
    // full four-shot kick in 1/3 s.
    kick_ = gs::Mathf::MoveTowards(kick_, 0.f, kickBack * 12.f * dt);
    // The offset applied last frame is added back first, so the pose moves from its unkicked
    // position and the kick never builds up in it. At 60 frames a second, after one shot of 0.03
    // from z = 0, the kick fades to 0.024 and z becomes -0.024; the next frame starts from -0.024
    // + 0.024 = 0 again.
    glm::vec3 pos = gs::Vector3::MoveTowards(tr->localPosition() + glm::vec3(0.f, 0.f, kickApplied_), target, step);
    kickApplied_ = kick_;
    tr->localPosition(pos - glm::vec3(0.f, 0.f, kick_));
    // Tilts the gun by 60 degrees per unit of kick: 1.8 degrees for 0.03.
    glm::vec3 rot = wantedrotation - glm::vec3(kick_ * 60.f, 0.f, 0.f);
    // The blend factor is 0.3 at 60 frames a second with speed 2: 3 * 0.033 + 0.2. The 0.2 part
    // applies per frame, whatever its length.
    tr->localRotation(gs::Quaternion::Slerp(tr->localRotation(), gs::Quaternion::Euler(rot), 3.f * step + 0.2f));

    // A negative time means no flash is showing, so the objects are switched off once and not on
    // every frame.
    if (muzzleUntil_ >= 0.f && gs::Time::time() >= muzzleUntil_) {
        if (auto* m = muzzle()) m->SetActive(false);
        if (muzzlelight) muzzlelight->SetActive(false);
        muzzleUntil_ = -1.f;
    }

    bool held = wantsFire();
    // Called every frame, with false as well, so a gun that builds up while held can also wind
    // down.
    onFireHeld(held && canfire && !isreloading);
    if (currentammo <= 0) {
        if (ammo > 0) {
            reload();
        } else {
            if (held && !emptyClicked_) weaponkit::playOnce(myAudioSource.get(), emptySound);
            canfire = false;
        }
    }
    if (!held) emptyClicked_ = false;
    bool readyOrHiding = weaponkit::playing(anim_.get(), readyAnim) || weaponkit::playing(anim_.get(), hideAnim);
    if (held && canfire && !isreloading && !retract && !readyOrHiding && currentammo > 0 && readyToFire()) {
        // Set before shoot(), so an override may still move it. The interval counts from the frame
        // that fired and at most one shot leaves per frame, so lost time is not made up.
        nextFire_ = gs::Time::time() + fireRate;
        shoot();
        // The pull that fires the last round is marked, so the empty sound stays quiet until the
        // trigger is let go.
        if (currentammo <= 0) emptyClicked_ = true;
    }
}
