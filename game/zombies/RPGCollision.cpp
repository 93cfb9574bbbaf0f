/*
 * Passes a zombie's contact with this trigger on as damage to its ZombieBehavior.
 */
#include "game/zombies/RPGCollision.h"

#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

GS_REGISTER_COMPONENT(RPGCollision)

void RPGCollision::Reflect(gs::TypeBuilder<RPGCollision>&) {}

void RPGCollision::OnTriggerEnter(gs::Collider* other) {
    gs::Log::info("RPGCollision", "----- Col Working");
    if (!other || other->tag().find("Zombie") == std::string::npos) return;
    // From 100 health, 101 kills a Humanoid rig; a Generic one loses half that, 50.5.
    if (auto* z = other->gameObject()->GetComponentInParent<ZombieBehavior>()) z->ApplyDamage(101.0f, 10);
}
