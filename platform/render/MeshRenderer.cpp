/*
 * Resolves the mesh on each call from the MeshFilter beside it, so a swapped mesh shows up without
 * any notification.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace gs {

GS_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>&) {}

Mesh* MeshRenderer::drawMesh() const {
    auto* f = gameObject()->GetComponent<MeshFilter>();
    return f && f->sharedMesh() ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = drawMesh();
    // With no mesh, the bounds shrink to a point at the object's position.
    if (!m) return Bounds(transform()->position(), glm::vec3(0.0f));
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

} // namespace gs
