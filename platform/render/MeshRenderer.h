#pragma once
// Draws the mesh of the MeshFilter on the same object, one material per submesh.

#include "platform/render/Renderer.h"

namespace gs {

class MeshFilter;

class MeshRenderer : public Renderer {
    GS_COMPONENT(MeshRenderer, Renderer)
public:
    Bounds bounds() const override;
    Mesh* drawMesh() const override;
};

} // namespace gs
