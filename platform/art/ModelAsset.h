#pragma once
// What a generator makes for one description: a tree of parts (bones, meshes, colliders,
// bodies, lights, empty points) that GeneratedModel turns into child objects. Built once per
// description and shared: every zombie of a look draws the same meshes and materials.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/art/ClipData.h"
#include "platform/physics/Ragdoll.h"

namespace gs {
class Mesh;
class Material;
} // namespace gs

namespace gs::art {

struct PartCollider {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule
    int axis = 1;
    bool trigger = false;
    std::string meshName; // Kind::Mesh: a registered collision mesh

    static PartCollider Box(const glm::vec3& c, const glm::vec3& s) {
        PartCollider p;
        p.center = c;
        p.size = s;
        return p;
    }
    static PartCollider Sphere(const glm::vec3& c, float r) {
        PartCollider p;
        p.kind = Kind::Sphere;
        p.center = c;
        p.radius = r;
        return p;
    }
    static PartCollider MeshNamed(const std::string& n) {
        PartCollider p;
        p.kind = Kind::Mesh;
        p.meshName = n;
        return p;
    }
};

struct PartLight {
    int type = 2; // gs::LightType: 0 spot, 1 directional, 2 point
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool baked = false; // already in the model's static meshes (Mesh::bakedLight)
};

struct PartNode {
    std::string name;
    std::string tag; // empty: "Untagged"
    int layer = -1;  // -1: the model's own object's layer
    int parent = -1; // index of the parent part; -1: the model's own object
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool skinned = false;
    std::vector<int> bones; // skinned: the part indices of the bones, one per bind pose
    int rootBone = -1;

    std::vector<PartCollider> colliders;
    float mass = 0.0f; // > 0: a rigid body
    bool kinematic = true;
    bool joint = false; // a character joint to the nearest ancestor with a body
    glm::vec3 jointAxis{1, 0, 0};
    float twistLow = -20, twistHigh = 20, swing1 = 30, swing2 = 30;

    bool hasLight = false;
    PartLight light;
};

struct ModelAsset {
    std::string name;
    std::string kind; // "humanoid", "generic", "flyer", "civilian", "weapon", "prop", "kit", ...
    std::vector<PartNode> nodes;
    // Clips of the model; keyed by name. Humanoids also list them by "AnimCount" value.
    std::map<std::string, std::shared_ptr<const ClipData>> clips;
    std::map<int, std::string> animCount;
    std::string defaultClip;
    // Ragdoll bodies made on the instance (bone paths below the model object).
    std::vector<RagdollBone> ragdoll;

    int find(const std::string& nodeName) const;
    int triangles() const;
    int drawCalls() const; // one per submesh of every mesh
};

} // namespace gs::art
