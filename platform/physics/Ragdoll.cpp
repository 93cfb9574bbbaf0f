/*
 * Switches a skeleton between following its animation and being moved by the simulation, and
 * builds the physics parts such a skeleton needs. Build() gives the listed bones colliders and
 * kinematic bodies, then joins them in a second pass, and leaves a Ragdoll on the root in its off
 * state. SetRagdoll() later flips the animators and the bodies in opposite directions, so that one
 * side at a time drives the bones. It finds the bodies by searching the hierarchy at each call, so
 * nothing here has to be kept up to date when bones come or go.
 */
#include "platform/physics/Ragdoll.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace gs {

GS_REGISTER_COMPONENT(Ragdoll)

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& t) {
    t.method("EnableRagdoll", &Ragdoll::EnableRagdoll).method("DisableRagdoll", &Ragdoll::DisableRagdoll);
}

std::vector<Rigidbody*> Ragdoll::bodies() const { return gameObject()->GetComponentsInChildren<Rigidbody>(true); }

void Ragdoll::SetRagdoll(bool on) {
    on_ = on;
    // Animation would fight the simulation for the bones. The animation types live above
    // physics, so they are found by name.
    const TypeInfo* animator = TypeRegistry::instance().find("Animator");
    const TypeInfo* animation = TypeRegistry::instance().find("Animation");
    // The walk starts at this object itself, so an animator beside the Ragdoll is switched as well
    // as those further down.
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->gameObject()->components()) {
            const TypeInfo& type = c->type();
            // Either type may be null when nothing is registered under its name; it then matches
            // no component.
            if ((animator && type.isA(*animator)) || (animation && type.isA(*animation)))
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->enabled(!on);
        }
        for (Transform* child : t->children()) stack.push_back(child);
    }
    for (Rigidbody* rb : bodies()) {
        // Going limp turns gravity on even for a body that had it off, and switching back does not
        // restore the old setting. On a body that is still kinematic this only stores the flag;
        // the next line makes it dynamic.
        if (on) rb->useGravity(true);
        rb->isKinematic(!on);
    }
}

Ragdoll* Ragdoll::Build(GameObject* root, const std::vector<RagdollBone>& bones) {
    auto find = [root](const std::string& path) -> Transform* {
        return path.empty() ? root->transform() : root->transform()->Find(path);
    };
    // All bodies are made before any joint, so a bone may be listed ahead of its parent.
    for (const auto& setup : bones) {
        Transform* t = find(setup.bone);
        if (!t) {
            Log::warning("physics", "Ragdoll on " + root->path() + ": no bone '" + setup.bone + "'");
            continue;
        }
        GameObject* g = t->gameObject();
        if (!setup.tag.empty()) g->tag(setup.tag);
        switch (setup.shape) {
            case ColliderGeometry::Kind::Box: {
                auto* c = g->AddComponent<BoxCollider>();
                c->center(setup.center);
                c->size(setup.size);
                break;
            }
            case ColliderGeometry::Kind::Sphere: {
                auto* c = g->AddComponent<SphereCollider>();
                c->center(setup.center);
                c->radius(setup.radius);
                break;
            }
            default: {
                auto* c = g->AddComponent<CapsuleCollider>();
                c->center(setup.center);
                c->radius(setup.radius);
                c->height(setup.height);
                c->direction(setup.axis);
                break;
            }
        }
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass(setup.mass);
        // Matches a new Ragdoll, whose on_ is false: the bones follow the animation until
        // SetRagdoll(true).
        rb->isKinematic(true);
        rb->drag(0.05f);
        rb->angularDrag(0.5f);
    }
    for (const auto& setup : bones) {
        Transform* t = find(setup.bone);
        // An empty parent must not go through find(), which would answer with the root and tie the
        // first body to it.
        Transform* p = setup.parent.empty() ? nullptr : find(setup.parent);
        if (!t || !p) continue;
        Rigidbody* parentBody = p->gameObject()->GetComponent<Rigidbody>();
        // A parent that is in the hierarchy but has no body, for instance because it was not in
        // the list, leaves this bone without a joint.
        if (!parentBody) continue;
        if (setup.joint == RagdollBone::Joint::Hinge) {
            auto* j = t->gameObject()->AddComponent<HingeJoint>();
            j->axis(setup.jointAxis);
            j->secondaryAxis(setup.swingAxis);
            j->useLimits(true);
            j->minLimit(setup.lowLimit);
            j->maxLimit(setup.highLimit);
            j->connectedBody(parentBody);
        } else {
            auto* j = t->gameObject()->AddComponent<CharacterJoint>();
            j->axis(setup.jointAxis);
            j->swingAxis(setup.swingAxis);
            j->lowTwistLimit(setup.lowLimit);
            j->highTwistLimit(setup.highLimit);
            j->swing1Limit(setup.swing1);
            j->swing2Limit(setup.swing2);
            j->connectedBody(parentBody);
        }
    }
    // A Ragdoll already on the root is reused, along with its current on_ state.
    Ragdoll* r = root->GetComponent<Ragdoll>();
    if (!r) r = root->AddComponent<Ragdoll>();
    return r;
}

} // namespace gs
