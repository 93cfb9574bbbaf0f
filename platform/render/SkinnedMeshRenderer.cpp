/*
 * Supplies the skinning matrices and the world box of a skinned mesh. Both skinMatrices() and
 * bounds() look at one switch: setBoneMatrices() turns it on and the handed-over matrices are
 * used, clearBoneMatrices() turns it off and the bone Transforms are read again.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace gs {

GS_REGISTER_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.property("mesh",
               static_cast<const std::shared_ptr<Mesh>& (SkinnedMeshRenderer::*)() const>(&SkinnedMeshRenderer::sharedMesh),
               static_cast<void (SkinnedMeshRenderer::*)(std::shared_ptr<Mesh>)>(&SkinnedMeshRenderer::sharedMesh))
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone);
}

void SkinnedMeshRenderer::setBoneMatrices(std::span<const glm::mat4> skinning) {
    explicit_.assign(skinning.begin(), skinning.end());
    // Of 130 matrices the first 128 are kept. An empty span still switches the source, and
    // bounds() then falls back to the mesh's box.
    if (explicit_.size() > std::size_t(kMaxBones)) explicit_.resize(std::size_t(kMaxBones));
    useExplicit_ = true;
}

void SkinnedMeshRenderer::clearBoneMatrices() {
    explicit_.clear();
    useExplicit_ = false;
}

const std::vector<glm::mat4>* SkinnedMeshRenderer::skinMatrices() {
    if (useExplicit_) return &explicit_;
    if (!mesh_ || bones.empty()) return nullptr;
    const auto& bind = mesh_->bindposes();
    std::size_t n = std::min<std::size_t>(bones.size(), std::size_t(kMaxBones));
    // Identity stays in place for a null bone, so later bones keep their indices. The vector is
    // reused, so the next call overwrites what the returned pointer shows.
    computed_.assign(n, glm::mat4(1.0f));
    glm::mat4 toLocal = transform()->worldToLocalMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        Transform* b = bones[i].get();
        if (!b) continue;
        // Read from the right: mesh space to bone space, to world, to this object's space. With
        // the object at x=10, a bone bound at 2 and now at world 15 moves a vertex from 2.5 to
        // 0.5, 15.5, then 5.5.
        computed_[i] = toLocal * b->localToWorldMatrix() * (i < bind.size() ? bind[i] : glm::mat4(1.0f));
    }
    return &computed_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!mesh_) return Bounds(transform()->position(), glm::vec3(0.0f));
    // Bones can carry the body far from where the mesh was bound (a ragdoll): box the bones'
    // positions and pad by the mesh's own half size.
    glm::vec3 pad = mesh_->bounds().extents;
    // Extents of (0.3, 0.9, 0.2) give 0.55, used on every axis.
    float r = std::max(pad.x, std::max(pad.y, pad.z)) * 0.5f + 0.1f;
    Bounds b;
    bool any = false;
    auto addPoint = [&](const glm::vec3& p) {
        if (!any) {
            b = Bounds(p, glm::vec3(0.0f));
            any = true;
        } else {
            b.Encapsulate(p);
        }
    };
    if (useExplicit_) {
        glm::mat4 m = transform()->localToWorldMatrix();
        // These matrices already contain the bind pose, so they must be applied to a point in mesh
        // space, here the mesh's centre.
        for (auto& s : explicit_) addPoint(glm::vec3(m * s * glm::vec4(mesh_->bounds().center, 1.0f)));
    } else {
        for (auto& bone : bones)
            if (Transform* t = bone.get()) addPoint(t->position());
    }
    if (!any) return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
    b.extents += glm::vec3(r);
    return b;
}

} // namespace gs
