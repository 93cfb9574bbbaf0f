#pragma once
// Draws a mesh deformed by a skeleton on the GPU (four bones per vertex).
//
// The pose comes either from bone Transforms (`bones`, one per bind pose, as ragdolls and
// animators move them) or from skinning matrices the animation system hands over each frame
// with setBoneMatrices (bone pose x bind pose, in this object's local space). Matrices set this
// way win until clearBoneMatrices().

#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace gs {

class SkinnedMeshRenderer : public Renderer {
    GS_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    static constexpr int kMaxBones = 128;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    void setBoneMatrices(std::span<const glm::mat4> skinning);
    void clearBoneMatrices();

    Bounds bounds() const override;
    Mesh* drawMesh() const override { return mesh_.get(); }
    bool skinned() const override { return mesh_ && mesh_->isSkinned(); }
    const std::vector<glm::mat4>* skinMatrices() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::mat4> explicit_;
    bool useExplicit_ = false;
    std::vector<glm::mat4> computed_;
};

} // namespace gs
