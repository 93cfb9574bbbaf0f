#pragma once
// The one parametric body every humanoid is made from: zombies, civilians and the brute. A look
// (content/art/humanoids.json) sets height, build, hunch, skin tone, clothes and their tears,
// wounds, blood and a missing arm; the builder makes the skeleton, one skinned mesh (body and
// glowing eyes as two materials), the ragdoll bodies and the clips.

#include <glm/vec4.hpp>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>

#include "platform/art/ModelAsset.h"

namespace gs::art {

struct HumanoidLook {
    std::string name;
    std::string role = "zombie"; // "zombie", "civilian", "brute"
    float height = 1.78f;
    float build = 1.0f;        // width of everything
    float hunch = 0.3f;        // 0 upright .. 1 bent over
    float skin = 0.3f;         // zombies: 0 sickly green .. 1 grey
    glm::vec4 skinColor{0.0f}; // civilians: the skin colour itself (alpha 0: use `skin`)
    glm::vec4 shirt{0.3f, 0.35f, 0.4f, 1};
    glm::vec4 pants{0.2f, 0.2f, 0.25f, 1};
    glm::vec4 shoes{0.1f, 0.09f, 0.08f, 1};
    glm::vec4 hairColor{0.08f, 0.07f, 0.06f, 1};
    float sleeve = 0.5f;      // how far down the arm the sleeve reaches, 0..1
    float pantsLength = 0.9f; // how far down the leg, 0..1
    float tear = 0.3f;        // holes in the clothes, 0..1
    float blood = 0.4f;
    int wounds = 2;
    int missingArm = 0; // 0 none, 1 left, 2 right
    float hair = 0.5f;  // 0 bald .. 1 full
    float belly = 0.0f;
    float jaw = 0.3f; // how far the jaw hangs open
    std::uint32_t seed = 1;

    static HumanoidLook fromJson(const std::string& name, const nlohmann::json& j);
};

class HumanoidBuilder {
public:
    static constexpr int kBones = 17;
    static const std::array<const char*, kBones>& boneNames();
    static const std::array<int, kBones>& boneParents();

    static std::shared_ptr<ModelAsset> build(const HumanoidLook& look);
};

} // namespace gs::art
