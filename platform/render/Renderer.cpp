/*
 * Keeps a list of materials beside an equally long list of flags that mark which slots hold a
 * private copy. The shared setters store materials as given and clear the flags; the owning
 * getters clone a slot on first use and set its flag. The component joins RenderSystem when its
 * object becomes active and leaves when it becomes inactive or is destroyed, with one flag keeping
 * add and remove paired.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(Renderer)

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    using Mats = std::vector<std::shared_ptr<Material>>;
    t.property("enabled", static_cast<bool (Renderer::*)() const>(&Renderer::enabled),
               static_cast<void (Renderer::*)(bool)>(&Renderer::enabled))
        .property("materials", static_cast<const Mats& (Renderer::*)() const>(&Renderer::sharedMaterials),
                  static_cast<void (Renderer::*)(Mats)>(&Renderer::sharedMaterials))
        .property("material", static_cast<std::shared_ptr<Material> (Renderer::*)() const>(&Renderer::sharedMaterial),
                  static_cast<void (Renderer::*)(std::shared_ptr<Material>)>(&Renderer::sharedMaterial));
}

Renderer::~Renderer() {
    // Covers destruction without OnDestroy; if that ran, the flag is already false and nothing is
    // removed twice.
    if (registered_) RenderSystem::remove(this);
}

void Renderer::sharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    instanced_.assign(materials_.size(), false);
}

// Replaces slot 0 only: with three materials, slots 1 and 2 keep theirs and their flags.
void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(Material::defaultMaterial());
        instanced_.push_back(false);
    }
    // A null slot is filled with a clone of the default material, and later calls return the same
    // copy.
    if (!instanced_[0]) {
        materials_[0] = (materials_[0] ? materials_[0] : Material::defaultMaterial())->clone();
        instanced_[0] = true;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (!instanced_[i]) {
            materials_[i] = (materials_[i] ? materials_[i] : Material::defaultMaterial())->clone();
            instanced_[i] = true;
        }
    return materials_;
}

// A disabled renderer stays registered, so this test is what rejects it.
bool Renderer::shouldDraw() const { return enabled_ && gameObject()->activeInHierarchy() && drawMesh() != nullptr; }

void Renderer::OnActiveChanged(bool active) {
    if (active && !registered_) {
        RenderSystem::add(this);
        registered_ = true;
    } else if (!active && registered_) {
        RenderSystem::remove(this);
        registered_ = false;
    }
}

void Renderer::OnDestroy() {
    if (registered_) {
        RenderSystem::remove(this);
        registered_ = false;
    }
}

} // namespace gs
