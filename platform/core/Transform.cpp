#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs {

const TypeInfo& Transform::StaticType() { return detail::makeTypeInfo<Transform, Component>("Transform"); }
const TypeInfo& Transform::type() const { return StaticType(); }
namespace {
[[maybe_unused]] const TypeInfo& registeredTransform = Transform::StaticType();
}

void Transform::Reflect(TypeBuilder<Transform>& t) {
    using Get = glm::vec3 (Transform::*)() const;
    using Set = void (Transform::*)(const glm::vec3&);
    t.property("position", Get(&Transform::position), Set(&Transform::position))
        .property("localPosition", Get(&Transform::localPosition), Set(&Transform::localPosition))
        .property("eulerAngles", Get(&Transform::eulerAngles), Set(&Transform::eulerAngles))
        .property("localEulerAngles", Get(&Transform::localEulerAngles), Set(&Transform::localEulerAngles))
        .property("localScale", Get(&Transform::localScale), Set(&Transform::localScale));
}

namespace {
std::vector<Transform*>& movedQueue() {
    static std::vector<Transform*> queue;
    return queue;
}
} // namespace

Transform::~Transform() {
    if (queuedAt_ >= 0) movedQueue()[std::size_t(queuedAt_)] = nullptr;
}

namespace {

// Visits `root` and its subtree depth first; `visit` returns whether to go below the transform it
// was given. Called for every bone of every animated body each frame, so the walk keeps its stack
// between calls; a nested walk keeps what is below it on the stack.
template <class Visit>
void walkSubtree(Transform* root, Visit visit) {
    static thread_local std::vector<Transform*> stack;
    const std::size_t base = stack.size();
    stack.push_back(root);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!visit(t)) continue;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

} // namespace

void Transform::changed() {
    walkSubtree(this, [this](Transform* t) {
        if (t != this && t->stale_) return false; // its subtree already carries an unseen change
        t->worldDirty_ = true;
        ++t->version_;
        if (t->watchers_ > 0 && t->queuedAt_ < 0) {
            auto& q = movedQueue();
            t->queuedAt_ = int(q.size());
            q.push_back(t);
        }
        t->stale_ = true;
        return true;
    });
}

// Someone looks at this transform's version or pose, or it left the queue: the next change above
// it must walk down to it again. Stale ancestors are cleared too, since a walk stopping at one of
// them would not reach this one.
void Transform::expose() const {
    for (const Transform* t = this; t && t->stale_; t = t->parent_) t->stale_ = false;
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    auto& q = movedQueue();
    out.clear();
    out.swap(q);
    for (Transform* t : out)
        if (t) {
            t->queuedAt_ = -1;
            t->expose();
        }
}

void Transform::scaleChanged() {
    walkSubtree(this, [](Transform* t) {
        ++t->scaleVersion_;
        return true;
    });
}

void Transform::followersMayLag(bool value) {
    if (followersMayLag_ == value) return;
    followersMayLag_ = value;
    refreshLagging();
}

void Transform::refreshLagging() {
    walkSubtree(this, [this](Transform* t) {
        bool lag = t->followersMayLag_ || (t->parent_ && t->parent_->lagging_);
        if (lag == t->lagging_ && t != this) return false; // the subtree below agrees already
        t->lagging_ = lag;
        return true;
    });
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return; // would make a cycle
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshLagging();
    scaleChanged();
    if (worldPositionStays) {
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * wr : wr;
        localScale_ = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    }
    changed();
    // A new parent may change whether the object is active in the hierarchy.
    GameObject* g = gameObject();
    bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
    bool now = g->activeSelf() && parentActive;
    if (now != g->activeInHierarchy()) World::get().activate(g, now);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[std::size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::localPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed();
}
void Transform::localRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::localScale(const glm::vec3& s) {
    localScale_ = s;
    scaleChanged();
    changed();
}
glm::vec3 Transform::localEulerAngles() const { return Quaternion::ToEuler(localRotation_); }
void Transform::localEulerAngles(const glm::vec3& d) { localRotation(Quaternion::Euler(d)); }

namespace {
// Translation * rotation * scale, written out: the terms a general product would add are exact
// zeros and ones, so the result is the same to the bit at a fraction of the work (this runs for
// every bone of every moving body each frame).
glm::mat4 localMatrix(const Transform& t) {
    glm::mat3 r = glm::mat3_cast(t.localRotation());
    glm::vec3 s = t.localScale();
    glm::vec3 p = t.localPosition();
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f), glm::vec4(p, 1.0f));
}

// a * b for two matrices whose last row is (0, 0, 0, 1), adding the terms in the order the general
// product does and leaving out only those that are exact zeros.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    for (int j = 0; j < 3; ++j) r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}

// The chain from the root down to `t` (root first). The walks below go down this chain in the
// same order a recursive walk would multiply, so results are bit for bit the same, without a
// stack frame per level.
const std::vector<const Transform*>& chainFromRoot(const Transform* t) {
    static thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (; t; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    return chain;
}
} // namespace

glm::mat4 Transform::localToWorldMatrix() const {
    if (!worldDirty_) return worldCache_;
    // Children of a dirty transform are dirty too: the first clean one up the chain is valid.
    static thread_local std::vector<const Transform*> dirty;
    dirty.clear();
    const Transform* t = this;
    for (; t && t->worldDirty_; t = t->parent_) dirty.push_back(t);
    const Transform* above = t;
    for (auto it = dirty.rbegin(); it != dirty.rend(); ++it) {
        const Transform* d = *it;
        d->worldCache_ = above ? affineProduct(above->worldCache_, localMatrix(*d)) : localMatrix(*d);
        // Multiplied root first, as rotation() always did, so cached and walked agree to the bit.
        d->worldRotationCache_ = above ? above->worldRotationCache_ * d->localRotation_ : d->localRotation_;
        d->worldDirty_ = false;
        d->stale_ = false;
        above = d;
    }
    return worldCache_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
void Transform::position(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    changed();
}
glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (worldDirty_) localToWorldMatrix(); // fills the rotation cache along the way
    return worldRotationCache_;
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    changed();
}
void Transform::rotation(const glm::quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    changed();
}
glm::vec3 Transform::eulerAngles() const { return Quaternion::ToEuler(rotation()); }
void Transform::eulerAngles(const glm::vec3& d) { rotation(Quaternion::Euler(d)); }
glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const auto& chain = chainFromRoot(this);
    glm::vec3 s = chain.front()->localScale_;
    for (std::size_t i = 1; i < chain.size(); ++i) s = s * chain[i]->localScale_;
    return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
    glm::quat q = Quaternion::Euler(euler);
    if (worldSpace)
        rotation(q * rotation());
    else
        localRotation(localRotation_ * q);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = Quaternion::AngleAxis(degrees, axis);
    position(point + q * (position() - point));
    rotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    rotation(Quaternion::LookRotation(d, worldUp));
}

} // namespace gs
