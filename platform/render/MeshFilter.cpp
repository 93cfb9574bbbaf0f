/*
 * Registers the component and exposes its mesh to reflection.
 */
#include "platform/render/MeshFilter.h"

namespace gs {

GS_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    // sharedMesh is overloaded; the casts pick getter and setter.
    t.property("mesh", static_cast<const std::shared_ptr<Mesh>& (MeshFilter::*)() const>(&MeshFilter::sharedMesh),
               static_cast<void (MeshFilter::*)(std::shared_ptr<Mesh>)>(&MeshFilter::sharedMesh));
}

} // namespace gs
