#pragma once
// A collider made of triangles. Non-convex mesh colliders are scenery: on a moving rigid body the
// convex hull of the vertices is used instead (as `convex` asks for explicitly).
//
// Scene data names the mesh with `sharedMesh`; the subsystem that owns meshes (rendering, the art
// generators) answers the name through setMeshSource. Code may hand triangles over directly.

#include <functional>
#include <string>

#include "platform/physics/Collider.h"

namespace gs {

class MeshCollider : public Collider {
    GS_COMPONENT(MeshCollider, gs::Collider)
public:
    const std::string& sharedMesh() const { return meshName_; }
    void sharedMesh(const std::string& name);
    bool convex() const { return convex_; }
    void convex(bool v);

    void SetMesh(std::shared_ptr<const ColliderMesh> mesh);
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<unsigned> indices);
    const std::shared_ptr<const ColliderMesh>& mesh() const;

    ColliderGeometry geometry() const override;

    // Turns a mesh name into triangles; null when unknown.
    using MeshSource = std::function<std::shared_ptr<const ColliderMesh>(const std::string& name)>;
    static void setMeshSource(MeshSource source);

private:
    std::string meshName_;
    bool convex_ = false;
    mutable std::shared_ptr<const ColliderMesh> mesh_;
    mutable bool resolved_ = false;
};

} // namespace gs
