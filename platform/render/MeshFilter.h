#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/render/Mesh.h"

namespace gs {

class MeshFilter : public Component {
    GS_COMPONENT(MeshFilter, Component)
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace gs
