#pragma once
// What draws an object: its materials (one per submesh), whether it is shown (`enabled`, used by
// the zombies' flicker), and its box in the world. MeshRenderer and SkinnedMeshRenderer are the
// concrete kinds.

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace gs {

class Mesh;

class Renderer : public Component {
    GS_COMPONENT(Renderer, Component)
public:
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void enabled(bool on) { enabled_ = on; }

    // Shared materials: changing one changes every renderer that uses it.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void sharedMaterials(std::vector<std::shared_ptr<Material>> m);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void sharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();
    void material(std::shared_ptr<Material> m) { sharedMaterial(std::move(m)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();

    // The box around what is drawn, in world space.
    virtual Bounds bounds() const = 0;
    // True when it was in some camera's view in the last frame (one wholly in the fog counts,
    // though the fog's colour is all it would have drawn).
    bool isVisible() const { return visible_; }

    // Shown at all: enabled, on an active object, with something to draw.
    bool shouldDraw() const;

    // For the renderer.
    virtual Mesh* drawMesh() const = 0;
    virtual bool skinned() const { return false; }
    // Skinning matrices in the object's local space (skinned renderers only).
    virtual const std::vector<glm::mat4>* skinMatrices() { return nullptr; }
    bool visible_ = false;

    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

protected:
    Renderer() = default;

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    bool registered_ = false;
};

} // namespace gs
