#pragma once
// The bones of a skinned model: child transforms found by name, and their bind poses (the
// inverse of each bone's matrix when the mesh was bound). Renderers of skinned meshes pull the
// skinning matrices from here; animators and ragdolls only move the bone transforms.

#include <glm/mat4x4.hpp>

#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

struct BoneDef {
    std::string name;
    std::string parent;       // empty: a child of the skeleton's object
    glm::vec3 position{0.0f}; // local
    glm::vec3 euler{0.0f};    // local, degrees
};

class Skeleton : public Component {
    GS_COMPONENT(Skeleton, gs::Component)
public:
    // Bones by name below this object (scene data), or set directly.
    std::vector<std::string> boneNames;

    const std::vector<Transform*>& bones() const;
    void SetBones(std::vector<Transform*> bones);
    Transform* FindBone(const std::string& name) const;
    int BoneIndex(const std::string& name) const;

    // Bind poses: inverse(bone world matrix) x (mesh world matrix) at bind time.
    const std::vector<glm::mat4>& bindPoses() const { return bindPoses_; }
    void bindPoses(std::vector<glm::mat4> poses) { bindPoses_ = std::move(poses); }
    // Takes the bones' current pose as the bind pose, for a mesh on `meshSpace` (this object when null).
    void CaptureBindPose(const Transform* meshSpace = nullptr);

    // Bone matrix x bind pose per bone: mesh vertices to world space, or to `space`'s local space.
    std::span<const glm::mat4> skinningMatrices(const Transform* space = nullptr) const;

    // Makes the bone objects below `root` and a Skeleton on it holding them with their bind pose.
    static Skeleton* Build(GameObject* root, const std::vector<BoneDef>& bones);

    void Awake() override;

private:
    void resolve() const;
    mutable std::vector<Transform*> bones_;
    mutable std::vector<Ref<Transform>> boneRefs_;
    mutable bool resolved_ = false;
    std::vector<glm::mat4> bindPoses_;
    mutable std::vector<glm::mat4> skin_;
};

} // namespace gs
