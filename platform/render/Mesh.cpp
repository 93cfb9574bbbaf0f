/*
 * Keeps triangle data in CPU arrays and mirrors it into one vertex array, one interleaved vertex
 * buffer and one index buffer when the mesh is drawn. The array setters bump version_, and
 * bindForDraw rebuilds both buffers when that number differs from the one it stored at the last
 * upload. The upload picks a skinned, baked-light or plain vertex layout and records where each
 * submesh starts, which submeshRange then reports, so bindForDraw has to run first. Arrays shorter
 * than the vertex list are filled up with defaults. The codec at the end turns meshes into names
 * and looks names up through Assets.
 */
#include "platform/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>

#include "platform/render/Assets.h"
#include "platform/render/GlContext.h"
#include "platform/render/GpuMemory.h"

namespace gs {

Mesh::~Mesh() { releaseGpu(); }

// bindForDraw tests for inequality, so several changes between two draws cost one upload.
void Mesh::changed() { ++version_; }

// Recomputes the bounds, so a custom box given through bounds() has to be set after the vertices.
// The other arrays keep their old length.
void Mesh::vertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    changed();
}
void Mesh::normals(std::vector<glm::vec3> v) {
    normals_ = std::move(v);
    changed();
}
void Mesh::uv(std::vector<glm::vec2> v) {
    uv_ = std::move(v);
    changed();
}
void Mesh::colors(std::vector<glm::vec4> v) {
    colors_ = std::move(v);
    changed();
}
void Mesh::boneWeights(std::vector<BoneWeight> v) {
    boneWeights_ = std::move(v);
    changed();
}
void Mesh::bindposes(std::vector<glm::mat4> v) {
    bindposes_ = std::move(v);
    changed();
}
// The light counts while it has exactly one entry per vertex and the mesh has no bone weights; a
// later change of the vertex count switches it off.
void Mesh::bakedLight(std::vector<glm::vec3> v, std::string from) {
    bakedLight_ = std::move(v);
    bakedFrom_ = std::move(from);
    changed();
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}
void Mesh::triangles(std::vector<std::uint32_t> t) {
    subMeshes_.assign(1, std::move(t));
    changed();
}
// At least one submesh stays, because Append writes to submesh 0 without a check. Shrinking
// discards the triangles of the submeshes it removes.
void Mesh::subMeshCount(int n) {
    subMeshes_.resize(std::size_t(std::max(1, n)));
    changed();
}
// Grows the list as needed: on a new mesh, submesh 2 gets t while 0 and 1 stay empty. A negative
// index is ignored.
void Mesh::SetTriangles(std::vector<std::uint32_t> t, int submesh) {
    if (submesh < 0) return;
    if (std::size_t(submesh) >= subMeshes_.size()) subMeshes_.resize(std::size_t(submesh) + 1);
    subMeshes_[std::size_t(submesh)] = std::move(t);
    changed();
}
const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || std::size_t(submesh) >= subMeshes_.size()) return none;
    return subMeshes_[std::size_t(submesh)];
}
int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (auto& s : subMeshes_) n += s.size();
    return int(n / 3);
}

// The name and the GL objects stay. Without vertices bindForDraw returns false, and the next
// upload in the same context reuses the buffers.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    bakedLight_.clear();
    bakedFrom_.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
    changed();
}

// Adds up the cross products of the triangles around each vertex, then normalises. A cross product
// is twice the triangle's area long, so larger triangles weigh more. Vertices are matched by index
// and not by position, so duplicated vertices keep a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (auto& s : subMeshes_) {
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Clockwise front faces in a left-handed space: (b-a) x (c-a) points out of the front.
            glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) {
        float l = glm::length(v);
        // An unused vertex, or one with degenerate triangles, sums to zero; dividing by that
        // length would give NaN, so it points up instead.
        v = l > 1e-12f ? v / l : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex and not from zero keeps the origin out of the box of a mesh that lies
    // away from it.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// The other mesh's indices are shifted by the old vertex count: with 100 vertices here, its index
// 3 becomes 103. Bone weights, bind poses and baked light are not carried over. The other mesh
// must not be this one, since the loop runs to its vertex count, which would grow with every push.
void Mesh::Append(const Mesh& other, const glm::mat4& m, bool asNewSubmeshes) {
    auto base = std::uint32_t(vertices_.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1,1,0) into (0.5,1,0) before normalising. It needs an invertible matrix, so no axis may be
    // scaled to zero.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    bool hadColors = !colors_.empty() || !other.colors_.empty();
    // Short arrays are padded first, or the appended entries would land on the wrong vertices.
    // Normals padded here count as given, so bindForDraw no longer derives them; call
    // RecalculateNormals if the old vertices had none.
    if (hadColors && colors_.size() < vertices_.size()) colors_.resize(vertices_.size(), glm::vec4(1.0f));
    if (uv_.size() < vertices_.size()) uv_.resize(vertices_.size(), glm::vec2(0.0f));
    if (normals_.size() < vertices_.size()) normals_.resize(vertices_.size(), glm::vec3(0, 1, 0));
    for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
        vertices_.push_back(glm::vec3(m * glm::vec4(other.vertices_[i], 1.0f)));
        normals_.push_back(i < other.normals_.size() ? glm::normalize(nm * other.normals_[i]) : glm::vec3(0, 1, 0));
        uv_.push_back(i < other.uv_.size() ? other.uv_[i] : glm::vec2(0.0f));
        if (hadColors) colors_.push_back(i < other.colors_.size() ? other.colors_[i] : glm::vec4(1.0f));
    }
    // A mirroring transform turns the winding inside out.
    bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
    for (std::size_t s = 0; s < other.subMeshes_.size(); ++s) {
        std::vector<std::uint32_t> tri;
        const auto& src = other.subMeshes_[s];
        for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
            tri.push_back(base + src[i]);
            // Swapping two corners reverses the winding: with base 100, (0,1,2) becomes
            // (100,102,101).
            tri.push_back(base + (flip ? src[i + 2] : src[i + 1]));
            tri.push_back(base + (flip ? src[i + 1] : src[i + 2]));
        }
        if (asNewSubmeshes) {
            // A new mesh starts with one empty submesh. Filling it first keeps the submesh numbers
            // in step with the materials, which would otherwise be off by one.
            if (subMeshes_.size() == 1 && subMeshes_[0].empty())
                subMeshes_[0] = std::move(tri);
            else
                subMeshes_.push_back(std::move(tri));
        } else {
            subMeshes_[0].insert(subMeshes_[0].end(), tri.begin(), tri.end());
        }
    }
    RecalculateBounds();
    changed();
}

// The ids mean something only in the context generation that made them; in a later one the same
// numbers may name other objects, so they are forgotten and not deleted. The negative byte count
// takes back what bindForDraw reported.
void Mesh::releaseGpu() {
    if (gpu_.vao && gl::current() && gpu_.context == gl::generation()) {
        glDeleteVertexArrays(1, &gpu_.vao);
        glDeleteBuffers(1, &gpu_.vbo);
        glDeleteBuffers(1, &gpu_.ibo);
        GpuMemory::buffers(-gpu_.bytes, gpu_.context);
    }
    gpu_ = {};
}

namespace {
// fillCommon writes these four members by name in all three vertex structs, so they must be called
// the same in each.
struct StaticVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
struct BakedVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
    float light[3]; // above 1 under a lamp: not a colour
};
struct SkinnedVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint8_t bones[4];
    float weights[4];
};

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 becomes 255.
std::uint8_t unorm(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The normals are a parameter because bindForDraw may pass derived ones. Positions are read
// without a check, so i must be below the vertex count.
template <class V>
void fillCommon(V& out, const Mesh& m, const std::vector<glm::vec3>& normals, std::size_t i) {
    const glm::vec3& p = m.vertices()[i];
    out.pos[0] = p.x;
    out.pos[1] = p.y;
    out.pos[2] = p.z;
    glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
    out.normal[0] = n.x;
    out.normal[1] = n.y;
    out.normal[2] = n.z;
    glm::vec2 t = i < m.uv().size() ? m.uv()[i] : glm::vec2(0.0f);
    out.uv[0] = t.x;
    out.uv[1] = t.y;
    glm::vec4 c = i < m.colors().size() ? m.colors()[i] : glm::vec4(1.0f);
    for (int k = 0; k < 4; ++k) out.color[k] = unorm(c[k]);
}
} // namespace

// Leaves the vertex array bound when it returns true. Shaders find position, normal, uv, colour,
// bones, weights and light at locations 0 to 6.
bool Mesh::bindForDraw() {
    if (!gl::current() || vertices_.empty()) return false;
    if (gpu_.vao && gpu_.context != gl::generation()) gpu_ = {}; // made by a context that is gone
    if (gpu_.vao && gpu_.version == version_) {
        glBindVertexArray(gpu_.vao);
        return true;
    }
    if (!gpu_.vao) {
        glGenVertexArrays(1, &gpu_.vao);
        glGenBuffers(1, &gpu_.vbo);
        glGenBuffers(1, &gpu_.ibo);
        gpu_.context = gl::generation();
    }
    // The vertex array records the attribute pointers, and each pointer takes the buffer bound at
    // that moment, so both binds must come before the layout calls.
    glBindVertexArray(gpu_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);

    std::int64_t vertexBytes = 0;
    std::vector<glm::vec3> computedNormals;
    const std::vector<glm::vec3>* normals = &normals_;
    // Too few normals count as none: all of them are derived, with the same weighting as in
    // RecalculateNormals.
    if (normals_.size() < vertices_.size()) {
        // No normals given: derive them for the GPU copy without touching the mesh's own arrays.
        computedNormals.assign(vertices_.size(), glm::vec3(0.0f));
        for (auto& s : subMeshes_)
            for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
                std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
                if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
                glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
                computedNormals[a] += f;
                computedNormals[b] += f;
                computedNormals[c] += f;
            }
        for (auto& v : computedNormals) {
            float l = glm::length(v);
            v = l > 1e-12f ? v / l : glm::vec3(0, 1, 0);
        }
        normals = &computedNormals;
    }

    const bool skinned = isSkinned();
    if (skinned) {
        std::vector<SkinnedVertex> data(vertices_.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            fillCommon(data[i], *this, *normals, i);
            // A vertex without weights of its own follows bone 0 with full weight.
            BoneWeight w = i < boneWeights_.size() ? boneWeights_[i] : BoneWeight{};
            int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                // Bones are stored as bytes; without the clamp, index 300 would wrap round to 44.
                data[i].bones[k] = std::uint8_t(std::clamp(idx[k], 0, 255));
                data[i].weights[k] = wt[k];
            }
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(SkinnedVertex)), data.data(), GL_STATIC_DRAW);
        vertexBytes = std::int64_t(data.size() * sizeof(SkinnedVertex));
        const GLsizei stride = sizeof(SkinnedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SkinnedVertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SkinnedVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SkinnedVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(SkinnedVertex, color));
        glEnableVertexAttribArray(4);
        // The integer variant hands the shader whole bone indices; the plain call would convert
        // them to floats.
        glVertexAttribIPointer(4, 4, GL_UNSIGNED_BYTE, stride, (void*)offsetof(SkinnedVertex, bones));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SkinnedVertex, weights));
        // The value of a disabled attribute belongs to the context and not to the vertex array, so
        // a mesh bound by the short path above reads whatever was set last. The three layouts must
        // therefore agree on these constants.
        glDisableVertexAttribArray(6);
        glVertexAttrib3f(6, 0, 0, 0);
    } else if (hasBakedLight()) {
        std::vector<BakedVertex> data(vertices_.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            fillCommon(data[i], *this, *normals, i);
            for (int k = 0; k < 3; ++k) data[i].light[k] = bakedLight_[i][k];
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(BakedVertex)), data.data(), GL_STATIC_DRAW);
        vertexBytes = std::int64_t(data.size() * sizeof(BakedVertex));
        const GLsizei stride = sizeof(BakedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BakedVertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BakedVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BakedVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(BakedVertex, color));
        // The vertex array may last have been set up for a skinned mesh. Left enabled, the bone
        // attributes would read the new buffer with the old stride and offsets.
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        glVertexAttribI4ui(4, 0, 0, 0, 0);
        glVertexAttrib4f(5, 1, 0, 0, 0);
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BakedVertex, light));
    } else {
        std::vector<StaticVertex> data(vertices_.size());
        for (std::size_t i = 0; i < data.size(); ++i) fillCommon(data[i], *this, *normals, i);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(StaticVertex)), data.data(), GL_STATIC_DRAW);
        vertexBytes = std::int64_t(data.size() * sizeof(StaticVertex));
        const GLsizei stride = sizeof(StaticVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(StaticVertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(StaticVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(StaticVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(StaticVertex, color));
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        glVertexAttribI4ui(4, 0, 0, 0, 0);
        glVertexAttrib4f(5, 1, 0, 0, 0);
        glDisableVertexAttribArray(6);
        glVertexAttrib3f(6, 0, 0, 0);
    }

    // All submeshes share one index buffer: two with 6 and 3 valid indices give firsts {0, 6} and
    // counts {6, 3}.
    std::vector<std::uint32_t> indices;
    gpu_.firsts.clear();
    gpu_.counts.clear();
    const auto n = std::uint32_t(vertices_.size());
    for (auto& s : subMeshes_) {
        gpu_.firsts.push_back(int(indices.size()));
        // Out-of-range indices would read past the buffer on some drivers: drop those triangles.
        for (std::size_t i = 0; i + 2 < s.size(); i += 3)
            if (s[i] < n && s[i + 1] < n && s[i + 2] < n) indices.insert(indices.end(), {s[i], s[i + 1], s[i + 2]});
        gpu_.counts.push_back(int(indices.size()) - gpu_.firsts.back());
    }
    // Bound while the vertex array is bound, so the array remembers it and the short path needs no
    // second bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    const std::int64_t bytes = vertexBytes + std::int64_t(indices.size() * sizeof(std::uint32_t));
    // Reports the difference: growing from 3600 to 4800 bytes adds 1200.
    GpuMemory::buffers(bytes - gpu_.bytes, gpu_.context);
    gpu_.bytes = bytes;
    gpu_.version = version_;
    return true;
}

// Describes the last upload, so after a change the range is stale until bindForDraw has run. The
// offset counts indices; in bytes it is four times as large.
void Mesh::submeshRange(int submesh, int& first, int& count) const {
    if (submesh < 0 || std::size_t(submesh) >= gpu_.firsts.size()) {
        first = count = 0;
        return;
    }
    first = gpu_.firsts[std::size_t(submesh)];
    count = gpu_.counts[std::size_t(submesh)];
}

// ---- codec ----

Value Codec<std::shared_ptr<Mesh>>::get(const std::shared_ptr<Mesh>& m) {
    return m ? Value(m->name()) : Value(std::string("null"));
}

// An empty value, an empty string and "null" all clear the pointer. On an error out keeps its old
// mesh.
bool Codec<std::shared_ptr<Mesh>>::set(std::shared_ptr<Mesh>& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected a mesh name", false;
    const std::string& name = v.as<std::string>();
    if (name == "null" || name.empty()) return out.reset(), true;
    auto m = Assets::mesh(name);
    if (!m) return err = "no mesh named '" + name + "'", false;
    out = std::move(m);
    return true;
}

bool Codec<std::shared_ptr<Mesh>>::load(std::shared_ptr<Mesh>& out, const nlohmann::json& j, const LoadContext&,
                                        std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return err = "expected a mesh name, got " + codec::jsonTypeName(j), false;
    return set(out, Value(j.get<std::string>()), err);
}

// Accepts any text; an unknown name shows up when set looks it up.
bool Codec<std::shared_ptr<Mesh>>::parse(std::string_view text, Value& out, std::string&) {
    out = std::string(text);
    return true;
}

} // namespace gs
