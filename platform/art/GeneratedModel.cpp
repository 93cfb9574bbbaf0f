/*
 * Turns a model description into live child objects. Build() runs in two passes over the
 * description's nodes: the first creates the hierarchy, the second adds renderers, lights,
 * colliders and bodies that refer to other nodes by index. The ragdoll and the animation come
 * last, since both work on the finished hierarchy. Both Awake and outside callers may trigger the
 * build; it happens once per component.
 */
#include "platform/art/GeneratedModel.h"

#include <algorithm>
#include <functional>

#include "platform/art/AnimBridge.h"
#include "platform/art/ArtLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace gs::art {

GS_REGISTER_COMPONENT(GeneratedModel)

void GeneratedModel::Reflect(gs::TypeBuilder<GeneratedModel>& t) {
    t.field("model", &GeneratedModel::model)
        .field("physics", &GeneratedModel::physics)
        .field("animate", &GeneratedModel::animate)
        .field("hide", &GeneratedModel::hide)
        .method("Build", &GeneratedModel::Build);
}

void GeneratedModel::Awake() {
    if (!built_) Build();
}

bool GeneratedModel::Build() {
    // A repeated call succeeds without adding a second set of parts. When the model is not found
    // built_ stays false, so a later call tries again.
    if (built_) return true;
    ArtLibrary::install();
    auto m = ArtLibrary::model(model);
    if (!m) return false;
    built_ = true;
    asset_ = m;
    GameObject* root = gameObject();
    // Runs parallel to the nodes, so a node index from the description finds its object here.
    std::vector<GameObject*> made(m->nodes.size(), nullptr);
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        const PartNode& n = m->nodes[i];
        GameObject* g = GameObject::Create(n.name);
        g->tag(n.tag.empty() ? "Untagged" : n.tag);
        // A negative layer means the part takes the layer of the object it hangs on.
        g->layer(n.layer >= 0 ? n.layer : root->layer());
        // A parent must stand before its children in the list, because its entry in `made` is used
        // at once. A negative parent puts the part directly under this object.
        Transform* parent = n.parent >= 0 ? made[size_t(n.parent)]->transform() : root->transform();
        g->transform()->SetParent(parent, false);
        g->transform()->localPosition(n.position);
        g->transform()->localRotation(n.rotation);
        g->transform()->localScale(n.scale);
        made[i] = g;
    }
    // Renderers once every bone exists.
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        const PartNode& n = m->nodes[i];
        GameObject* g = made[i];
        if (std::find(hide.begin(), hide.end(), n.name) != hide.end()) {
            // A hidden part keeps its object, so indices and children that refer to it still work,
            // but it gets no renderer, light, collider or body.
            g->SetActive(false);
            continue;
        }
        if (n.mesh) {
            if (n.skinned) {
                auto* r = g->AddComponent<SkinnedMeshRenderer>();
                r->sharedMesh(n.mesh);
                // Keeps the description's order, because the vertex weights address bones by their
                // place in this list.
                for (int b : n.bones) r->bones.emplace_back(made[size_t(b)]->transform());
                if (n.rootBone >= 0) r->rootBone = Ref<Transform>(made[size_t(n.rootBone)]->transform());
                r->sharedMaterials(n.materials);
            } else {
                g->AddComponent<MeshFilter>()->sharedMesh(n.mesh);
                g->AddComponent<MeshRenderer>()->sharedMaterials(n.materials);
            }
        }
        if (n.hasLight) {
            auto* l = g->AddComponent<Light>();
            l->lightType = LightType(n.light.type);
            l->color = n.light.color;
            l->intensity = n.light.intensity;
            l->range = n.light.range;
            l->spotAngle = n.light.spotAngle;
            if (n.light.baked) l->bakedInto = model; // the meshes name the same model (Mesh::lightBakedFrom)
        }
        // Without physics the part is finished here, with its renderer and light in place.
        if (!physics) continue;
        for (const PartCollider& c : n.colliders) {
            Collider* col = nullptr;
            switch (c.kind) {
                case PartCollider::Kind::Box: {
                    auto* b = g->AddComponent<BoxCollider>();
                    b->center(c.center);
                    b->size(c.size);
                    col = b;
                    break;
                }
                case PartCollider::Kind::Sphere: {
                    auto* s = g->AddComponent<SphereCollider>();
                    s->center(c.center);
                    s->radius(c.radius);
                    col = s;
                    break;
                }
                case PartCollider::Kind::Capsule: {
                    auto* s = g->AddComponent<CapsuleCollider>();
                    s->center(c.center);
                    s->radius(c.radius);
                    s->height(c.height);
                    s->direction(c.axis);
                    col = s;
                    break;
                }
                case PartCollider::Kind::Mesh: {
                    auto* s = g->AddComponent<MeshCollider>();
                    // Takes the mesh by name, unlike the renderers above, which get the mesh
                    // itself.
                    s->sharedMesh(c.meshName);
                    col = s;
                    break;
                }
            }
            if (col && c.trigger) col->isTrigger(true);
        }
        // A mass of zero means the part gets no body of its own, and so no joint either.
        if (n.mass > 0) {
            auto* rb = g->AddComponent<Rigidbody>();
            rb->mass(n.mass);
            rb->isKinematic(n.kinematic);
            if (n.joint) {
                // Climbs to the nearest ancestor that has a body and joins to that one. If a
                // forearm hangs on a bodiless elbow under an upper arm with a body, the joint goes
                // to the upper arm. Ancestors have lower indices, so this pass has already given
                // them their bodies. With none found, no joint is added.
                for (int p = n.parent; p >= 0; p = m->nodes[size_t(p)].parent) {
                    if (auto* prb = made[size_t(p)]->GetComponent<Rigidbody>()) {
                        auto* j = g->AddComponent<CharacterJoint>();
                        j->connectedBody(prb);
                        j->axis(n.jointAxis);
                        j->lowTwistLimit(n.twistLow);
                        j->highTwistLimit(n.twistHigh);
                        j->swing1Limit(n.swing1);
                        j->swing2Limit(n.swing2);
                        break;
                    }
                }
            }
        }
    }
    // Needs the bones to exist, since the ragdoll entries name them by path.
    if (physics && !m->ragdoll.empty()) Ragdoll::Build(root, m->ragdoll);
    if (animate) AnimBridge::attach(root, *m);
    return true;
}

// Checks a child before that child's own subtree and finishes the subtree before the next sibling.
// It searches everything under this object, including children that Build() did not make, and
// returns null when nothing matches.
Transform* GeneratedModel::part(const std::string& name) const {
    std::function<Transform*(Transform*)> find = [&](Transform* t) -> Transform* {
        for (Transform* c : t->children()) {
            if (c->gameObject()->name() == name) return c;
            if (Transform* r = find(c)) return r;
        }
        return nullptr;
    };
    return find(gameObject()->transform());
}

} // namespace gs::art
