/*
 * Turns the firer's position and facing into rays, for bullets, for blows and for the sights. A
 * gun writes its settings into the fields and calls firebullet() once per projectile, which
 * scatters the direction and lets shootRay() settle the hit. Separately, target() casts an
 * unscattered ray each frame and drives the crosshair, enemy bar and fire button. isShooting
 * carries over between frames so that the button is let go when the sights leave a target.
 */
#include "game/weapons/raycastfire.h"

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"

#include <glm/geometric.hpp>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"

namespace {
// What a bullet, a blow or the sights meet first; triggers are not in the way.
bool castRay(const glm::vec3& from, const glm::vec3& dir, float range, int mask, gs::RaycastHit& hit) {
    // Callers go straight on to hit.gameObject(), so a hit without a collider has to count as a
    // miss.
    return gs::Physics::Raycast(from, dir, hit, range, mask, gs::QueryTriggerInteraction::Ignore) && hit.collider;
}
// A loose body (a prop, a barrel, a fallen zombie's limb) on the object or a parent is pushed.
void push(gs::GameObject* obj, const glm::vec3& force, const glm::vec3& at) {
    gs::Rigidbody* rb = obj->GetComponentInParent<gs::Rigidbody>();
    // An impulse acts in full at once, whatever the frame length; hitting off centre also turns
    // the body. Kinematic bodies do not answer to forces.
    if (rb && !rb->isKinematic()) rb->AddForceAtPosition(force, at, gs::ForceMode::Impulse);
}
// The zombie in the sights is outlined; its outline sits on the zombie or one of its parts.
void showOutline(gs::GameObject* zombie) {
    gs::Outline* ol = zombie->GetComponentInParent<gs::Outline>();
    if (!ol) ol = zombie->GetComponentInChildren<gs::Outline>(true);
    if (ol && !ol->enabled()) ol->enabled(true);
}
} // namespace

GS_REGISTER_COMPONENT(raycastfire)

void raycastfire::Reflect(gs::TypeBuilder<raycastfire>& t) {
    using R = raycastfire;
    t.field("damage", &R::damage)
        .field("range", &R::range)
        .field("force", &R::force)
        .field("inaccuracy", &R::inaccuracy)
        .field("projectilecount", &R::projectilecount)
        .field("mask", &R::mask)
        .field("zombieObj_Outline", &R::zombieObj_Outline)
        .field("isShooting", &R::isShooting)
        .field("impactTemplate", &R::impactTemplate)
        .method("firebullet", &R::firebullet)
        .method("fireMelee", &R::fireMelee);
}

namespace {
const glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

// Matches any tag containing the word, so the head and special tags pass here too.
bool isZombieTag(const std::string& tag) { return tag.find("Zombie") != std::string::npos; }

void setCrosshair(const glm::vec4& c) {
    if (InGameUIHandler::_instance) InGameUIHandler::_instance->SetCrosshairColor(c);
}
void pressFire(bool on) {
    if (InGameUIHandler::_instance) InGameUIHandler::_instance->Btn_Shoot(on);
}
void enemyBar(bool show, float value) {
    if (InGameUIHandler::_instance) InGameUIHandler::_instance->Show_EnemyHealthBar(show, value);
}

glm::vec3 scatter(gs::Transform* t, float amount) {
    // With amount 0.02 the aim shifts up to 0.02 sideways and up or down per unit of distance, so
    // up to about 2 units each way at 100. Normalized because shootRay() also multiplies the
    // direction by force.
    glm::vec3 d = t->forward() + t->right() * gs::Random::Range(-amount, amount) + t->up() * gs::Random::Range(-amount, amount);
    return glm::normalize(d);
}
} // namespace

// Damage and shot number a bullet deals by the tag of the collider it hit; false when the
// collider is not a zombie's.
bool raycastfire::BulletDamage(const std::string& tag, float weaponDamage, float& outDamage, int& outShot) {
    // The exact tags must be tested before the general one, which would also match them. A weapon
    // damage of 20 gives 100 on the head, 10 on a special zombie and 20 elsewhere; the head value
    // ignores the weapon.
    if (tag == "Zombie_Head") {
        outDamage = 100.f;
        outShot = 0;
    } else if (tag == "Special_Zombie") {
        outDamage = weaponDamage * 0.5f;
        outShot = 0;
    } else if (isZombieTag(tag)) {
        outDamage = weaponDamage;
        outShot = 5;
    } else {
        // The outputs are left untouched here, so callers must not rely on them after false.
        return false;
    }
    return true;
}

// Enemies are alerted before the ray is cast, so a miss alerts them too. This fires one projectile
// and does not read projectilecount; the gun does the counting.
void raycastfire::firebullet() {
    if (auto* gm = GameManager::_instance.get())
        if (gm->scr_LevelInfo) gm->scr_LevelInfo->Set_AlertEnimies();
    shootRay(scatter(transform(), inaccuracy));
}

bool raycastfire::shootRay(const glm::vec3& dir) {
    gs::RaycastHit hit;
    if (!castRay(transform()->position(), dir, range, mask, hit)) return false;
    gs::GameObject* obj = hit.gameObject();
    float dmg = 0.f;
    int shot = 10;
    if (BulletDamage(obj->tag(), damage, dmg, shot)) {
        // The tag is read from the object that was hit, while the zombie's behavior may sit on a
        // parent of that part.
        auto* zb = obj->GetComponentInParent<ZombieBehavior>();
        // A zombie with no health left takes no more damage, but the push below still moves its
        // body.
        if (zb && zb->mf_Currenthealth > 0.f) zb->ApplyDamage(dmg, shot);
    } else {
        // Props, barrels and bodies: a push and the optional "Damage".
        obj->SendMessageUpwards("Damage", damage, false);
    }
    push(obj, dir * force, hit.point);
    // The effect is turned to face out along the surface normal and is removed after a second.
    if (!impactTemplate.empty() && gs::Templates::Exists(impactTemplate))
        if (auto* fx = gs::Templates::Instantiate(impactTemplate, hit.point, gs::Quaternion::LookRotation(hit.normal)))
            gs::World::get().Destroy(fx, 1.f);
    return true;
}

// Uses fixed values instead of the weapon's fields: a reach of 3, a push of 500 and 50 damage. The
// blow goes out as "Damage" whatever the tag, without the zombie damage table.
void raycastfire::fireMelee() {
    glm::vec3 dir = scatter(transform(), 0.1f);
    gs::RaycastHit hit;
    if (!castRay(transform()->position(), dir, 3.f, mask, hit)) return;
    push(hit.gameObject(), dir * 500.f, hit.point);
    hit.gameObject()->SendMessageUpwards("Damage", 50.f, false);
}

void raycastfire::target() {
    gs::RaycastHit hit;
    const bool any = castRay(transform()->position(), transform()->forward(), range, mask, hit);
    gs::GameObject* obj = any ? hit.gameObject() : nullptr;
    // Stored on a miss as well, with a null collider, so readers should check hit first.
    Updatehit.hit = any;
    Updatehit.point = hit.point;
    Updatehit.normal = hit.normal;
    Updatehit.distance = hit.distance;
    Updatehit.collider = obj;
    bool autoShoot = StaticVariables::AutoShoot() == 1;
    if (obj) {
        const std::string& tag = obj->tag();
        if (isZombieTag(tag)) {
            zombieObj_Outline = obj;
            // Set whether or not auto-shoot is on; it marks that the sights were on a zombie, for
            // the frames that follow.
            isShooting = true;
            auto* zb = obj->GetComponentInParent<ZombieBehavior>();
            if (!zb || zb->mf_Currenthealth <= 0.f) return;
            setCrosshair(kRed);
            if (autoShoot) pressFire(true);
            showOutline(zb->gameObject());
            enemyBar(true, zb->mf_Currenthealth);
            return;
        }
        if (tag == "Barrel") {
            setCrosshair(kRed);
            // A barrel does not start auto-fire by itself: it continues only when the sights came
            // from a zombie with nothing else between, since other objects and open air clear
            // isShooting.
            if (autoShoot && isShooting) pressFire(true);
            return;
        }
        setCrosshair(kWhite);
        enemyBar(false, 0.f);
        // The button is released only on the frame the sights leave, so later presses by hand are
        // not cancelled every frame.
        if (isShooting) {
            pressFire(false);
            isShooting = false;
        }
        return;
    }
    setCrosshair(kWhite);
    if (isShooting) {
        pressFire(false);
        isShooting = false;
    }
    enemyBar(false, 0.f);
}

void raycastfire::Update() { target(); }
