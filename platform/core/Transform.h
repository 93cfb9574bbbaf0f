#pragma once
// Position, rotation and scale of an object relative to its parent, and the ordered children.
// Space is left-handed with Y up and +Z forward; Euler angles are degrees applied Z, X, Y
// (a positive X pitches the view down, a positive Y turns it right).

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace gs {

template <class T>
class TypeBuilder;

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    using Super = Component;
    const TypeInfo& type() const override;
    static const TypeInfo& StaticType();
    static void Reflect(TypeBuilder<Transform>& t);

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as the big engines do; pass false to keep local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a direct child by name, or a descendant by a path such as "Arm/Hand".
    Transform* Find(std::string_view nameOrPath) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    glm::vec3 localPosition() const { return localPosition_; }
    void localPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void localRotation(const glm::quat& q);
    glm::vec3 localScale() const { return localScale_; }
    void localScale(const glm::vec3& s);
    // Both at once: one change notice instead of two (animated bones set both every frame).
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void localEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void position(const glm::vec3& p);
    glm::quat rotation() const;
    void rotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped on every change of this transform or an ancestor; caches (physics, rendering)
    // compare it to know when to re-read the pose.
    unsigned version() const {
        if (stale_) expose();
        return version_;
    }
    // Bumped when lossyScale() may have changed (a scale set here or above, a new parent), so a
    // cache of shapes built at a scale need not work the scale out again at every move.
    unsigned scaleVersion() const { return scaleVersion_; }

    // Change notices for a cache that follows many transforms (the physics bodies): a watched
    // transform goes once onto the moved queue when it or an ancestor changes, so the cache looks
    // at what moved instead of at everything it follows. Watches are counted; TakeMoved hands the
    // queue over in the order of the changes (a destroyed transform leaves a null behind).
    void watch() {
        ++watchers_;
        if (stale_) expose(); // must reach the queue at its next change
    }
    void unwatch() {
        if (watchers_ > 0) --watchers_;
    }
    bool watched() const { return watchers_ > 0; }
    static void TakeMoved(std::vector<Transform*>& out);
    // A number the follower cache keeps with a watched transform (its slot in the cache's own
    // table), so a moved transform leads to its bodies without a search; -1 when it has none.
    int followerSlot() const { return followerSlot_; }
    void followerSlot(int slot) { followerSlot_ = slot; }

    // Set on a body played at a lower rate (far from the camera) for the frames its pose is
    // held: the physics bodies following it and its children may keep their last pose until the
    // next played frame, as the hit boxes of a far crowd need not follow every step.
    void followersMayLag(bool value);
    // True when this transform or an ancestor lets its followers lag. Kept up to date on every
    // transform when a flag or a parent changes (a few times a second per far body), because the
    // physics world asks it of every moved hit box every step.
    bool followersMayLag() const { return lagging_; }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void changed();
    void detachFromParent();
    void expose() const;
    void refreshLagging();
    void scaleChanged();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 worldCache_{1.0f};
    mutable glm::quat worldRotationCache_{1.0f, 0.0f, 0.0f, 0.0f}; // valid with worldCache_
    mutable bool worldDirty_ = true;
    unsigned version_ = 0;
    unsigned scaleVersion_ = 0;
    int watchers_ = 0;
    int queuedAt_ = -1; // index on the moved queue, -1 when not on it
    int followerSlot_ = -1;
    // Changed (version bumped, world pose dirty, on the moved queue when watched) and neither
    // read nor taken off the queue since. A later change above it has nothing to add below it,
    // so the change walk stops there: a bone set after its parent in the same pose costs one
    // visit instead of its whole limb again. Holds for the whole subtree whenever it holds here.
    mutable bool stale_ = true;
    bool followersMayLag_ = false;
    bool lagging_ = false; // followersMayLag_ here or above
};

} // namespace gs
