/*
 * Supplies the triangles of a mesh collider, either handed over through SetMesh or looked up by
 * name. sharedMesh only drops the old triangles; the first later call to mesh(), directly or
 * through geometry(), asks the installed source and keeps the answer. Changes to the mesh or the
 * convex flag end in shapeChanged().
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"

namespace gs {

GS_REGISTER_COMPONENT(MeshCollider)

namespace {
MeshCollider::MeshSource& source() {
    static MeshCollider::MeshSource s;
    return s;
}
} // namespace

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    using GetS = const std::string& (MeshCollider::*)() const;
    using SetS = void (MeshCollider::*)(const std::string&);
    using GetB = bool (MeshCollider::*)() const;
    using SetB = void (MeshCollider::*)(bool);
    t.property("sharedMesh", GetS(&MeshCollider::sharedMesh), SetS(&MeshCollider::sharedMesh))
        .property("convex", GetB(&MeshCollider::convex), SetB(&MeshCollider::convex));
}

// Install the source before a named mesh is first requested: a failed lookup is not repeated until
// sharedMesh is set again.
void MeshCollider::setMeshSource(MeshSource s) { source() = std::move(s); }

void MeshCollider::sharedMesh(const std::string& name) {
    meshName_ = name;
    mesh_.reset();
    resolved_ = false;
    shapeChanged();
}

void MeshCollider::convex(bool v) {
    convex_ = v;
    shapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const ColliderMesh> mesh) {
    mesh_ = std::move(mesh);
    // Marks the lookup as done, so mesh() returns this pointer, even a null one, without
    // consulting the name.
    resolved_ = true;
    shapeChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<unsigned> indices) {
    auto m = std::make_shared<ColliderMesh>();
    m->vertices = std::move(vertices);
    m->indices = std::move(indices);
    // Drops a trailing partial triangle: 8 indices become 8 / 3 * 3 = 6.
    m->indices.resize(m->indices.size() / 3 * 3);
    SetMesh(std::move(m));
}

const std::shared_ptr<const ColliderMesh>& MeshCollider::mesh() const {
    if (!resolved_) {
        // Set before the lookup, so a missing mesh warns once and not on each call.
        resolved_ = true;
        if (!meshName_.empty()) {
            if (source()) mesh_ = source()(meshName_);
            if (!mesh_)
                Log::warning("physics", "MeshCollider on " + gameObject()->path() + ": no mesh named '" + meshName_ + "'");
        }
    }
    return mesh_;
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.mesh = mesh();
    g.convex = convex_;
    return g;
}

} // namespace gs
