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
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->gameObject()->components()) {
            const TypeInfo& type = c->type();
            if ((animator && type.isA(*animator)) || (animation && type.isA(*animation)))
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->enabled(!on);
        }
        for (Transform* child : t->children()) stack.push_back(child);
    }
    for (Rigidbody* rb : bodies()) {
        if (on) rb->useGravity(true);
        rb->isKinematic(!on);
    }
}

Ragdoll* Ragdoll::Build(GameObject* root, const std::vector<RagdollBone>& bones) {
    auto find = [root](const std::string& path) -> Transform* {
        return path.empty() ? root->transform() : root->transform()->Find(path);
    };
    for (const auto& spec : bones) {
        Transform* t = find(spec.bone);
        if (!t) {
            Log::warning("physics", "Ragdoll on " + root->path() + ": no bone '" + spec.bone + "'");
            continue;
        }
        GameObject* g = t->gameObject();
        if (!spec.tag.empty()) g->tag(spec.tag);
        switch (spec.shape) {
        case ColliderGeometry::Kind::Box: {
            auto* c = g->AddComponent<BoxCollider>();
            c->center(spec.center);
            c->size(spec.size);
            break;
        }
        case ColliderGeometry::Kind::Sphere: {
            auto* c = g->AddComponent<SphereCollider>();
            c->center(spec.center);
            c->radius(spec.radius);
            break;
        }
        default: {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->center(spec.center);
            c->radius(spec.radius);
            c->height(spec.height);
            c->direction(spec.axis);
            break;
        }
        }
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass(spec.mass);
        rb->isKinematic(true);
        rb->drag(0.05f);
        rb->angularDrag(0.5f);
    }
    for (const auto& spec : bones) {
        Transform* t = find(spec.bone);
        Transform* p = spec.parent.empty() ? nullptr : find(spec.parent);
        if (!t || !p) continue;
        Rigidbody* parentBody = p->gameObject()->GetComponent<Rigidbody>();
        if (!parentBody) continue;
        if (spec.joint == RagdollBone::Joint::Hinge) {
            auto* j = t->gameObject()->AddComponent<HingeJoint>();
            j->axis(spec.jointAxis);
            j->secondaryAxis(spec.swingAxis);
            j->useLimits(true);
            j->minLimit(spec.lowLimit);
            j->maxLimit(spec.highLimit);
            j->connectedBody(parentBody);
        } else {
            auto* j = t->gameObject()->AddComponent<CharacterJoint>();
            j->axis(spec.jointAxis);
            j->swingAxis(spec.swingAxis);
            j->lowTwistLimit(spec.lowLimit);
            j->highTwistLimit(spec.highLimit);
            j->swing1Limit(spec.swing1);
            j->swing2Limit(spec.swing2);
            j->connectedBody(parentBody);
        }
    }
    Ragdoll* r = root->GetComponent<Ragdoll>();
    if (!r) r = root->AddComponent<Ragdoll>();
    return r;
}

} // namespace gs
