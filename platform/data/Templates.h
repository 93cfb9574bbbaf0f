#pragma once
// Templates (content/templates/NAME.json) are reusable object trees such as "Zombie_3".
// Instantiate builds one at a world position and rotation, optionally under a parent, and runs
// its Awake and OnEnable at once. Clone copies a live object tree the same way.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace gs {

class GameObject;
class Transform;

class Templates {
public:
    static GameObject* Instantiate(const std::string& name);
    static GameObject* Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);
    static bool Exists(const std::string& name);

    // A copy of `original` and its children with every reflected field copied; references
    // into the copied tree point at the copies.
    static GameObject* Clone(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    static GameObject* Clone(GameObject* original, Transform* parent = nullptr);
};

} // namespace gs
