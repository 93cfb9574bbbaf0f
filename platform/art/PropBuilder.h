#pragma once
// Builders for everything that is not a humanoid or a level: the first-person weapons with the
// player's arms and their legacy clips, the torch, the grenade thrower, grenades, rockets, the
// exploding barrel, the breakable door (planks as rigid parts) and the winged flyer.

#include <functional>
#include <memory>
#include <string>

#include "platform/art/ArtLibrary.h"
#include "platform/art/ModelAsset.h"

namespace gs {
class Material;
class Texture2D;
} // namespace gs

namespace gs::art {

class PropBuilder {
public:
    static void registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>& add);

    // A lit material over vertex colours (shared helpers for the kit builders too).
    static std::shared_ptr<Material> material(const std::string& name, std::shared_ptr<Texture2D> tex, float gloss,
                                              const glm::vec4& color = glm::vec4(1.0f));
    // The weapon types of the upgrade shop, in shop order, and the description name of each.
    static const std::vector<std::string>& weaponModels();
    // The legacy clips of a weapon type ("ready", "hide", "idle", "fire", "reload"; "swing1..3"
    // for the torch; "throwAnim" for the grenade thrower), moving the "Weapon" part.
    static void weaponClips(ModelAsset& a, const std::string& type);
    static glm::vec3 holdPosition(const std::string& type);
    static glm::quat holdRotation(const std::string& type);
};

} // namespace gs::art
