#pragma once
// Puts a generated model on its object: on Awake it builds (or takes from the cache) the
// description named by `model` in content/art/ and adds the parts as children: bones, skinned
// or plain mesh renderers, colliders, rigid bodies and joints, lights and empty points
// ("Muzzle", "FlamePoint", "HealthBarAnchor"). Humanoids also get their ragdoll.
//
//   {"type": "GeneratedModel", "fields": {"model": "Zombie_3"}}

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace gs {
class Transform;
}

namespace gs::art {

struct ModelAsset;

class GeneratedModel : public Component {
    GS_COMPONENT(GeneratedModel, gs::Component)
public:
    std::string model;
    bool physics = true;           // colliders, bodies and the ragdoll; off for previews
    bool animate = true;           // an Animator (humanoids, creatures) or legacy Animation (weapons)
    std::vector<std::string> hide; // parts left out ("Arms" for a weapon on display)

    void Awake() override;
    // Builds now (Awake does it once); true when the model exists.
    bool Build();
    bool built() const { return built_; }
    const ModelAsset* asset() const { return asset_.get(); }
    // The child made for a part, by its name (first match, depth first).
    Transform* part(const std::string& name) const;

private:
    bool built_ = false;
    std::shared_ptr<const ModelAsset> asset_; // keeps the built model while this instance lives
};

} // namespace gs::art
