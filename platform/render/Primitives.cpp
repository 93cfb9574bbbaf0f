/*
 * Generates each mesh at run time: a shape function fills a local Builder with vertices and
 * triangles, and `finish` moves the arrays into a new Mesh. A shape of default tessellation is
 * kept in a function-local static and the same pointer is handed out again, so editing a returned
 * default mesh changes it for all its users. Other tessellations are built anew on each call and
 * belong to the caller. `Get` picks the default shape of a type, and `CreatePrimitive` hangs it on
 * a new object.
 */
#include "platform/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace gs {
namespace {

// v, n and uv run in parallel, one entry per vertex, and tri holds indices into them in threes.
// `finish` moves the arrays out, so a Builder makes one mesh.
struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> tri;

    std::uint32_t add(const glm::vec3& p, const glm::vec3& normal, const glm::vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return std::uint32_t(v.size() - 1);
    }
    // Adds a triangle wound so that its front faces along the vertex normals.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // With normals pointing to +Y, a = (0,0,0), b = (1,0,0), c = (0,0,1) gives f = (0,-1,0),
        // so b and c are swapped. Callers may therefore pass corners in either order, but the
        // vertex normals must be right first.
        glm::vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::shared_ptr<Mesh> finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->vertices(std::move(v));
        m->normals(std::move(n));
        m->uv(std::move(uv));
        m->triangles(std::move(tri));
        return m;
    }
};

// Latitude rings of a sphere of radius r, from the top (phi 0) to phi1, shifted by yOffset.
void sphereBand(Builder& b, float r, float phi0, float phi1, int rings, int segments, float yOffset, float v0, float v1) {
    // Bands can be appended to a builder that already holds vertices, so indices count from here.
    const auto base = std::uint32_t(b.v.size());
    for (int i = 0; i <= rings; ++i) {
        float phi = phi0 + (phi1 - phi0) * float(i) / float(rings);
        // One vertex more than there are segments: the last column repeats the first position with
        // u = 1, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            float th = glm::two_pi<float>() * float(j) / float(segments);
            glm::vec3 nrm(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            b.add(nrm * r + glm::vec3(0, yOffset, 0), nrm,
                  {float(j) / float(segments), v0 + (v1 - v0) * float(i) / float(rings)});
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a is column j of ring i and c the vertex below it on the next ring. With 24 segments
            // a ring has 25 vertices, so i = 1, j = 2 gives base + 27 and base + 52.
            std::uint32_t a = base + std::uint32_t(i * (segments + 1) + j);
            std::uint32_t c = a + std::uint32_t(segments + 1);
            // Degenerate triangles at the poles are harmless but skipped.
            if (i > 0 || phi0 > 0.0f) b.triangle(a, a + 1, c + 1);
            // This triangle has two corners on the lower ring, which meet in one point only at the
            // bottom pole. A cap ending at the equator keeps it; the tolerance allows for float
            // rounding of phi1.
            if (i < rings - 1 || phi1 < glm::pi<float>() - 1e-4f) b.triangle(a, c + 1, c);
        }
}

} // namespace

std::shared_ptr<Mesh> Primitives::Cube() {
    static std::shared_ptr<Mesh> cached;
    if (cached) return cached;
    Builder b;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& nrm : axes) {
        // u must not be parallel to the normal, or the cross product would be zero. For +X: u =
        // (0,1,0), w = (0,0,1), and the first corner is (0.5,-0.5,-0.5). Faces share no vertices,
        // which keeps the edges hard.
        glm::vec3 u = std::abs(nrm.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(nrm, u);
        glm::vec3 c = nrm * 0.5f;
        auto i0 = b.add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
        auto i1 = b.add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
        auto i2 = b.add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
        auto i3 = b.add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
        b.quad(i0, i1, i2, i3);
    }
    cached = b.finish("Cube");
    return cached;
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
    static std::shared_ptr<Mesh> cached;
    // Tested on the arguments as passed, before any clamping; only this tessellation goes into the
    // cache.
    bool standard = segments == 24 && rings == 16;
    if (standard && cached) return cached;
    Builder b;
    sphereBand(b, 0.5f, 0.0f, glm::pi<float>(), std::max(2, rings), std::max(3, segments), 0.0f, 1.0f, 0.0f);
    auto m = b.finish("Sphere");
    if (standard) cached = m;
    return m;
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments, int rings) {
    static std::shared_ptr<Mesh> cached;
    bool standard = segments == 24 && rings == 8;
    if (standard && cached) return cached;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    // The cap's centre is raised by 0.5, so it spans y = 1 down to 0.5. v runs 1 to 0.75 here,
    // 0.75 to 0.25 along the straight part and 0.25 to 0 below.
    sphereBand(b, 0.5f, 0.0f, glm::half_pi<float>(), rings, segments, 0.5f, 1.0f, 0.75f);
    // The straight part joins the last ring of the top cap to the first ring of the bottom cap.
    const auto topLast = std::uint32_t(b.v.size()) - std::uint32_t(segments + 1);
    sphereBand(b, 0.5f, glm::half_pi<float>(), glm::pi<float>(), rings, segments, -0.5f, 0.25f, 0.0f);
    // Holds because the bottom cap is appended right after the top one. With the defaults the top
    // cap has 9 x 25 = 225 vertices, so topLast is 200 and this is 225.
    const auto bottomFirst = topLast + std::uint32_t(segments + 1);
    for (int j = 0; j < segments; ++j) {
        std::uint32_t a = topLast + std::uint32_t(j), c = bottomFirst + std::uint32_t(j);
        b.triangle(a, a + 1, c + 1);
        b.triangle(a, c + 1, c);
    }
    auto m = b.finish("Capsule");
    if (standard) cached = m;
    return m;
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
    static std::shared_ptr<Mesh> cached;
    bool standard = segments == 24;
    if (standard && cached) return cached;
    segments = std::max(3, segments);
    Builder b;
    const float r = 0.5f;
    const auto side = std::uint32_t(b.v.size());
    // Vertices go in pairs, top then bottom, so column j starts at side + 2j.
    for (int j = 0; j <= segments; ++j) {
        float th = glm::two_pi<float>() * float(j) / float(segments);
        glm::vec3 nrm(std::cos(th), 0, std::sin(th));
        b.add(nrm * r + glm::vec3(0, 1, 0), nrm, {float(j) / float(segments), 1});
        b.add(nrm * r + glm::vec3(0, -1, 0), nrm, {float(j) / float(segments), 0});
    }
    for (int j = 0; j < segments; ++j) {
        std::uint32_t a = side + std::uint32_t(2 * j);
        b.quad(a, a + 2, a + 3, a + 1);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 1.0f : -1.0f;
        glm::vec3 nrm(0, y, 0);
        // The caps get their own vertices with vertical normals; sharing the side's would round
        // off the rim. The rim follows the centre directly, which the fan's centre + 1 + j relies
        // on.
        auto centre = b.add({0, y, 0}, nrm, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            float th = glm::two_pi<float>() * float(j) / float(segments);
            b.add({std::cos(th) * r, y, std::sin(th) * r}, nrm, {0.5f + std::cos(th) * 0.5f, 0.5f + std::sin(th) * 0.5f});
        }
        for (int j = 0; j < segments; ++j) b.triangle(centre, centre + 1 + std::uint32_t(j), centre + 2 + std::uint32_t(j));
    }
    auto m = b.finish("Cylinder");
    if (standard) cached = m;
    return m;
}

std::shared_ptr<Mesh> Primitives::Plane(int divisions) {
    static std::shared_ptr<Mesh> cached;
    bool standard = divisions == 10;
    if (standard && cached) return cached;
    divisions = std::max(1, divisions);
    Builder b;
    for (int i = 0; i <= divisions; ++i)
        for (int j = 0; j <= divisions; ++j) {
            float u = float(j) / float(divisions), w = float(i) / float(divisions);
            // u and w run from 0 to 1, so positions run from -5 to 5 whatever the number of
            // divisions.
            b.add({(u - 0.5f) * 10.0f, 0.0f, (w - 0.5f) * 10.0f}, {0, 1, 0}, {u, w});
        }
    for (int i = 0; i < divisions; ++i)
        for (int j = 0; j < divisions; ++j) {
            auto a = std::uint32_t(i * (divisions + 1) + j);
            auto c = a + std::uint32_t(divisions + 1);
            b.quad(a, a + 1, c + 1, c);
        }
    auto m = b.finish("Plane");
    if (standard) cached = m;
    return m;
}

std::shared_ptr<Mesh> Primitives::Quad() {
    static std::shared_ptr<Mesh> cached;
    if (cached) return cached;
    Builder b;
    glm::vec3 nrm(0, 0, -1);
    auto a = b.add({-0.5f, -0.5f, 0}, nrm, {0, 0});
    auto c = b.add({0.5f, -0.5f, 0}, nrm, {1, 0});
    auto d = b.add({0.5f, 0.5f, 0}, nrm, {1, 1});
    auto e = b.add({-0.5f, 0.5f, 0}, nrm, {0, 1});
    b.quad(a, c, d, e);
    cached = b.finish("Quad");
    return cached;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    return Cube();
}

// An empty name falls back to the mesh's own. Mesh and material are both shared, so changing
// either through one object affects the others that use it.
GameObject* Primitives::CreatePrimitive(PrimitiveType type, std::string name) {
    auto mesh = Get(type);
    auto* g = GameObject::Create(name.empty() ? mesh->name() : std::move(name));
    g->AddComponent<MeshFilter>()->sharedMesh(mesh);
    g->AddComponent<MeshRenderer>()->sharedMaterial(Material::defaultMaterial());
    return g;
}

} // namespace gs
