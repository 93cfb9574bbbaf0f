#pragma once
// Accumulates generated geometry (positions, normals, uvs, vertex colours, bone weights) into
// submeshes, one per material, then hands it over as a gs::Mesh. The shape helpers (boxes,
// lathes, lofts along a bone, deformed spheres) are what every model generator is made of.
//
// Everything is deterministic: the same calls give the same bytes, so cached meshes and tests
// can compare them.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace gs::art {

// A small deterministic generator (no standard distributions, whose output differs between
// library versions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint32_t next();
    float value() { return float(next() >> 8) * (1.0f / 16777216.0f); } // [0, 1)
    float range(float a, float b) { return a + (b - a) * value(); }
    int range(int a, int bExclusive) { return a + int(next() % std::uint32_t(bExclusive - a)); }

private:
    std::uint64_t s_;
};
std::uint64_t hashName(std::string_view s);

class MeshBuilder {
public:
    MeshBuilder();

    // Later geometry goes to this submesh (material slot).
    void submesh(int index);
    int submeshCount() const { return int(tris_.size()); }
    // Transform applied to what is added next (position and normal).
    void push(const glm::mat4& m);
    void pop();
    void color(const glm::vec4& c) { color_ = c; }
    glm::vec4 color() const { return color_; }
    // Bone weights given to what is added next (when no per-vertex function is set).
    void bone(int index) {
        weight_ = {};
        weight_.boneIndex0 = index;
        weight_.weight0 = 1.0f;
    }
    void weights(const BoneWeight& w) { weight_ = w; }

    int vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    int vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c, const BoneWeight& w);
    void triangle(int a, int b, int c);
    // Quad a-b-c-d, clockwise from the front.
    void quad(int a, int b, int c, int d);

    // Flat-shaded shapes.
    void box(const glm::vec3& center, const glm::vec3& size, float uvScale = 1.0f);
    // A box whose top face is scaled (taper) and shifted: wedges, roofs, stocks.
    void taperedBox(const glm::vec3& center, const glm::vec3& size, const glm::vec2& topScale,
                    const glm::vec2& topShift = {0, 0});
    // One face: a quad with its own normal.
    void face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& uvSize = {1, 1});
    void doubleFace(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec2& uvSize = {1, 1});

    // Smooth surface of revolution about +Y: profile points (radius, y), from bottom to top.
    // Ends with radius 0 close themselves.
    void lathe(const std::vector<glm::vec2>& profile, int segments, bool capEnds = true, float uvU = 1.0f);
    // Cylinder along an axis from a to b.
    void cylinder(const glm::vec3& a, const glm::vec3& b, float radius, int segments, bool caps = true);

    // A tube along the segment a->b: rings of an ellipse (radius x, radius z in the ring's
    // frame) whose size follows `radius(t)`; `ringFn` may move ring vertices (noise, bulges) and
    // give per-vertex colour and bone weights. The side direction is `side` (for ellipses).
    struct RingVertex {
        glm::vec3 position;
        glm::vec4 color;
        BoneWeight weight;
    };
    using RingFn = std::function<void(float t, float angle, RingVertex& v)>;
    void loft(const glm::vec3& a, const glm::vec3& b, int rings, int segments, const std::function<glm::vec2(float t)>& radius,
              const glm::vec3& side = {1, 0, 0}, const RingFn& ringFn = {}, bool capStart = true, bool capEnd = true);

    // A unit sphere pushed around by `shape(direction) -> point`, with per-vertex colour from
    // `colorFn`. rows x columns quads.
    void deformedSphere(int rows, int columns, const std::function<glm::vec3(const glm::vec3& dir)>& shape,
                        const std::function<glm::vec4(const glm::vec3& dir)>& colorFn = {});

    int triangleCount() const;
    int vertexCount() const { return int(pos_.size()); }
    // Appends everything of another builder (all its submeshes into the same slots).
    void append(const MeshBuilder& other, const glm::mat4& m = glm::mat4(1.0f));

    std::shared_ptr<Mesh> build(const std::string& name, bool skinned = false) const;
    // For colliders.
    void collect(std::vector<glm::vec3>& vertices, std::vector<unsigned>& indices) const;

private:
    glm::vec3 xf(const glm::vec3& p) const;
    glm::vec3 xn(const glm::vec3& n) const;

    std::vector<glm::vec3> pos_, nrm_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> col_;
    std::vector<BoneWeight> bw_;
    std::vector<std::vector<std::uint32_t>> tris_;
    int current_ = 0;
    std::vector<glm::mat4> stack_;
    glm::vec4 color_{1.0f};
    BoneWeight weight_;
};

// Translate/rotate/scale in one call (rotation as Euler degrees, Z, X, Y order).
glm::mat4 trs(const glm::vec3& t, const glm::vec3& eulerDeg = {0, 0, 0}, const glm::vec3& s = {1, 1, 1});
glm::quat euler(const glm::vec3& deg);

} // namespace gs::art
