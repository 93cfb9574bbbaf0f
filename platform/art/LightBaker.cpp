#include "platform/art/LightBaker.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/Light.h"
#include "platform/render/Mesh.h"

namespace gs::art {

namespace {

struct CutVertex {
    glm::vec3 pos, nrm;
    glm::vec2 uv;
    glm::vec4 col;
};

bool before(const CutVertex& a, const CutVertex& b) {
    if (a.pos.x != b.pos.x) return a.pos.x < b.pos.x;
    if (a.pos.y != b.pos.y) return a.pos.y < b.pos.y;
    return a.pos.z < b.pos.z;
}

// Where the edge a-b crosses the plane axis = at. The two triangles that share an edge cross it
// in opposite directions: taking the ends in one fixed order gives both the very same point, so
// the cut leaves no crack.
CutVertex crossing(CutVertex a, CutVertex b, int axis, float at) {
    if (before(b, a)) std::swap(a, b);
    const float t = (at - a.pos[axis]) / (b.pos[axis] - a.pos[axis]);
    CutVertex v;
    v.pos = glm::mix(a.pos, b.pos, t);
    v.pos[axis] = at;
    v.nrm = glm::mix(a.nrm, b.nrm, t);
    v.uv = glm::mix(a.uv, b.uv, t);
    v.col = glm::mix(a.col, b.col, t);
    return v;
}

using Polygon = std::vector<CutVertex>;
using VertexKey = std::array<float, 12>;

// The parts of a convex polygon below and above the plane axis = at; a corner on the plane
// belongs to both.
void cut(const Polygon& poly, int axis, float at, Polygon& below, Polygon& above) {
    below.clear();
    above.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const CutVertex& a = poly[i];
        const CutVertex& b = poly[(i + 1) % poly.size()];
        const float da = a.pos[axis] - at, db = b.pos[axis] - at;
        if (da <= 0.0f) below.push_back(a);
        if (da >= 0.0f) above.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            CutVertex x = crossing(a, b, axis, at);
            below.push_back(x);
            above.push_back(x);
        }
    }
}

// Every piece cut along the planes axis = k * size that cross it.
void cutAlong(std::vector<Polygon>& pieces, int axis, float size) {
    std::vector<Polygon> next;
    Polygon below, above;
    for (auto& piece : pieces) {
        float lo = piece[0].pos[axis], hi = lo;
        for (const auto& v : piece) {
            lo = std::min(lo, v.pos[axis]);
            hi = std::max(hi, v.pos[axis]);
        }
        Polygon rest = std::move(piece);
        for (int line = int(std::floor(lo / size)) + 1; float(line) * size < hi; ++line) {
            cut(rest, axis, float(line) * size, below, above);
            if (below.size() >= 3) next.push_back(below);
            rest = above;
        }
        if (rest.size() >= 3) next.push_back(std::move(rest));
    }
    pieces = std::move(next);
}

} // namespace

glm::vec3 LightBaker::lampLight(const std::vector<const PartNode*>& lamps, const glm::vec3& p, const glm::vec3& normal) {
    glm::vec3 sum(0.0f);
    const float nl = glm::length(normal);
    if (nl < 1e-6f) return sum;
    const glm::vec3 n = normal / nl;
    for (const PartNode* node : lamps) {
        const PartLight& l = node->light;
        const glm::vec3 toLight = node->position - p;
        const float dist = glm::length(toLight);
        const glm::vec3 L = toLight / std::max(dist, 1e-4f);
        const float t = dist / l.range, t2 = t * t;
        const float window = std::clamp(1.0f - t2 * t2, 0.0f, 1.0f);
        float atten = window * window / (1.0f + 10.0f * t2);
        if (l.type == int(LightType::Spot)) {
            const glm::vec3 dir = glm::normalize(node->rotation * glm::vec3(0, 0, 1));
            const float cosOuter = std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f));
            const float cosInner = cosOuter + (1.0f - cosOuter) * 0.3f;
            const float x = std::clamp((glm::dot(-L, dir) - cosOuter) / (cosInner - cosOuter), 0.0f, 1.0f);
            atten *= x * x * (3.0f - 2.0f * x);
        }
        sum += glm::vec3(l.color) * l.intensity * atten * std::max(glm::dot(n, L), 0.0f);
    }
    return sum;
}

// The fine planes include the coarse ones, and two triangles sharing an edge cut it at the same
// points (see crossing): the pieces leave no crack. Cells come out in column and row order, so
// the kit is the same on every run.
std::map<std::pair<int, int>, std::shared_ptr<Mesh>> LightBaker::cutIntoCells(const Mesh& mesh, float size,
                                                                              const std::string& name,
                                                                              const std::vector<const PartNode*>& lamps,
                                                                              float bakeSize, const std::string& bakedFrom) {
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> out;
    if (mesh.subMeshCount() != 1) return out;
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    auto vertexAt = [&](std::uint32_t i) {
        CutVertex v;
        v.pos = pos[i];
        v.nrm = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
        v.uv = i < uv.size() ? uv[i] : glm::vec2(0);
        v.col = i < col.size() ? col[i] : glm::vec4(1);
        return v;
    };
    struct Cell {
        std::vector<glm::vec3> pos, nrm, light;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec4> col;
        std::vector<std::uint32_t> idx;
        std::map<VertexKey, std::uint32_t> index;
    };
    std::map<std::pair<int, int>, Cell> cells;
    auto cellOf = [&](float x) { return int(std::floor(x / size)); };
    const bool bake = !lamps.empty();
    // Neighbouring pieces share their corners: one vertex each (the same bits in every field),
    // or the cut kit would hold several times the vertices it needs.
    auto emit = [&](Cell& cell, const Polygon& p) {
        std::uint32_t at[16];
        const std::size_t n = std::min<std::size_t>(p.size(), 16);
        for (std::size_t i = 0; i < n; ++i) {
            const CutVertex& v = p[i];
            const VertexKey key{v.pos.x, v.pos.y, v.pos.z, v.nrm.x, v.nrm.y, v.nrm.z,
                                v.uv.x,  v.uv.y,  v.col.r, v.col.g, v.col.b, v.col.a};
            auto [it, fresh] = cell.index.try_emplace(key, std::uint32_t(cell.pos.size()));
            if (fresh) {
                cell.pos.push_back(v.pos);
                cell.nrm.push_back(v.nrm);
                cell.uv.push_back(v.uv);
                cell.col.push_back(v.col);
                if (bake) cell.light.push_back(lampLight(lamps, v.pos, v.nrm));
            }
            at[i] = it->second;
        }
        for (std::size_t k = 1; k + 1 < n; ++k) cell.idx.insert(cell.idx.end(), {at[0], at[k], at[k + 1]});
    };
    const auto& tris = mesh.GetTriangles(0);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        std::vector<Polygon> pieces{{vertexAt(tris[t]), vertexAt(tris[t + 1]), vertexAt(tris[t + 2])}};
        cutAlong(pieces, 0, size);
        cutAlong(pieces, 2, size);
        for (auto& piece : pieces) {
            glm::vec3 c(0);
            for (const auto& v : piece) c += v.pos;
            c /= float(piece.size());
            Cell& cell = cells[{cellOf(c.x), cellOf(c.z)}];
            std::vector<Polygon> fine{std::move(piece)};
            if (bake)
                for (int axis : {0, 1, 2}) cutAlong(fine, axis, bakeSize);
            for (const auto& f : fine) emit(cell, f);
        }
    }
    for (auto& [key, c] : cells) {
        auto m = std::make_shared<Mesh>(name + "_" + std::to_string(key.first) + "_" + std::to_string(key.second));
        m->vertices(std::move(c.pos));
        m->normals(std::move(c.nrm));
        m->uv(std::move(c.uv));
        if (!col.empty()) m->colors(std::move(c.col));
        m->triangles(std::move(c.idx));
        if (bake) m->bakedLight(std::move(c.light), bakedFrom);
        m->RecalculateBounds();
        out[key] = std::move(m);
    }
    return out;
}

} // namespace gs::art
