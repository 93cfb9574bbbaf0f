/*
 * Keeps a model's bones as an indexed list of transforms and turns their current pose into
 * skinning matrices. Lookups, capture and skinning go through bones(), which calls resolve() to
 * refresh the cached list first. Bones, bind poses and skinning matrices share one index, so a
 * lost bone keeps its slot as null.
 */
#include "platform/anim/Skeleton.h"

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace gs {

GS_REGISTER_COMPONENT(Skeleton)

void Skeleton::Reflect(TypeBuilder<Skeleton>& t) { t.field("boneNames", &Skeleton::boneNames); }

namespace {
// Depth-first search below t, which is not tested itself. With duplicate names the first match in
// that order wins.
Transform* findByName(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* f = findByName(c, name)) return f;
    }
    return nullptr;
}
} // namespace

void Skeleton::Awake() { resolve(); }

// Does its work on the first call and again once a bone is stale, meaning its Ref reads empty
// while the raw pointer is still set. Named bones are then searched again; bones given directly
// become null in place.
void Skeleton::resolve() const {
    bool stale = false;
    for (std::size_t i = 0; i < boneRefs_.size(); ++i)
        if (!boneRefs_[i] && bones_[i]) stale = true;
    if (resolved_ && !stale) return;
    resolved_ = true;
    if (!boneNames.empty()) {
        bones_.clear();
        for (const auto& n : boneNames) {
            Transform* b = findByName(transform(), n);
            if (!b) Log::warning("anim", "Skeleton on " + gameObject()->path() + ": no bone '" + n + "'");
            // A missing bone is pushed as null so later bones keep their indexes.
            bones_.push_back(b);
        }
    } else if (stale) {
        for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i] = boneRefs_[i].get();
    }
    boneRefs_.assign(bones_.begin(), bones_.end());
}

const std::vector<Transform*>& Skeleton::bones() const {
    resolve();
    return bones_;
}

void Skeleton::SetBones(std::vector<Transform*> bones) {
    // Names left here would make resolve() replace the given list at the next stale bone.
    boneNames.clear();
    bones_ = std::move(bones);
    boneRefs_.assign(bones_.begin(), bones_.end());
    resolved_ = true;
}

Transform* Skeleton::FindBone(const std::string& name) const {
    for (Transform* b : bones())
        if (b && b->gameObject()->name() == name) return b;
    return nullptr;
}

int Skeleton::BoneIndex(const std::string& name) const {
    const auto& list = bones();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->gameObject()->name() == name) return int(i);
    return -1;
}

void Skeleton::CaptureBindPose(const Transform* meshSpace) {
    const Transform* mesh = meshSpace ? meshSpace : transform();
    glm::mat4 meshWorld = mesh->localToWorldMatrix();
    bindPoses_.clear();
    for (Transform* b : bones()) bindPoses_.push_back(b ? glm::inverse(b->localToWorldMatrix()) * meshWorld : glm::mat4(1.0f));
}

// The span views skin_, so the next call overwrites it. Null bones keep the identity matrix.
std::span<const glm::mat4> Skeleton::skinningMatrices(const Transform* space) const {
    const auto& list = bones();
    skin_.assign(list.size(), glm::mat4(1.0f));
    glm::mat4 toSpace = space ? space->worldToLocalMatrix() : glm::mat4(1.0f);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        glm::mat4 bind = i < bindPoses_.size() ? bindPoses_[i] : glm::mat4(1.0f);
        // Reads right to left: mesh to bone space at bind time, out to the world by the current
        // pose, then into space.
        skin_[i] = toSpace * list[i]->localToWorldMatrix() * bind;
    }
    return skin_;
}

// Parents must come before their children in defs, since only bones already made are searched; an
// unknown parent falls back to root.
Skeleton* Skeleton::Build(GameObject* root, const std::vector<BoneDef>& defs) {
    std::vector<Transform*> made;
    for (const auto& d : defs) {
        Transform* parent = root->transform();
        if (!d.parent.empty()) {
            parent = nullptr;
            for (Transform* m : made)
                if (m->gameObject()->name() == d.parent) parent = m;
            if (!parent) {
                Log::warning("anim", "Skeleton::Build: bone '" + d.name + "' names an unknown parent '" + d.parent + "'");
                parent = root->transform();
            }
        }
        GameObject* g = GameObject::Create(d.name);
        g->transform()->SetParent(parent, false);
        g->transform()->localPosition(d.position);
        g->transform()->localRotation(Quaternion::Euler(d.euler));
        made.push_back(g->transform());
    }
    Skeleton* s = root->GetComponent<Skeleton>();
    if (!s) s = root->AddComponent<Skeleton>();
    // The bones must be set before the capture, which reads them.
    s->SetBones(made);
    s->CaptureBindPose();
    return s;
}

} // namespace gs
