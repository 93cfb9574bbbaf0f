/*
 * Stores a box as centre and half size and works its corners out on demand, so growing it goes to
 * corners, through SetMinMax, and back.
 */
#pragma once
// An axis-aligned box: what renderers report for culling, the console's "aim" and picking.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace gs {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // A default box is a point at the origin, not an empty one: encapsulating (4, 0, 0) gives
    // centre (2, 0, 0) and extents (2, 0, 0).
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Contains(const glm::vec3& p) const {
        glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        glm::vec3 d = glm::abs(center - b.center), e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }

    // The box around this box after a transform (all eight corners).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e{0.0f};
        // Absolute values let each axis add its full reach, so no corner is visited; m[j][i] is
        // column j, row i. A quarter turn about z makes extents (2, 1, 3) into (1, 2, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

} // namespace gs
