#pragma once
// A half line from an origin along a unit direction: cameras make them from screen points,
// physics casts them.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace gs {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace gs
