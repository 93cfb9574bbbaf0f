#pragma once
// Triangle mesh data as game code and the art generators fill it: positions, normals, uvs,
// colours, triangles in one or more submeshes (one material each), and for skinned meshes four
// bone weights per vertex and the bind poses.
//
// Triangles wind clockwise when seen from their front side (left-handed space). Setting any
// array marks the mesh for upload; the GPU copy is made the next time it is drawn.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/render/Bounds.h"

namespace gs {

struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 1.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void vertices(std::vector<glm::vec3> v);
    const std::vector<glm::vec3>& normals() const { return normals_; }
    void normals(std::vector<glm::vec3> v);
    const std::vector<glm::vec2>& uv() const { return uv_; }
    void uv(std::vector<glm::vec2> v);
    const std::vector<glm::vec4>& colors() const { return colors_; }
    void colors(std::vector<glm::vec4> v);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void boneWeights(std::vector<BoneWeight> v);
    const std::vector<glm::mat4>& bindposes() const { return bindposes_; }
    void bindposes(std::vector<glm::mat4> v);
    // Light that static geometry took at build time from the lamps of `from` (a level kit), per
    // vertex; those lamps then light the mesh through this and not per pixel. Empty: none.
    const std::vector<glm::vec3>& bakedLight() const { return bakedLight_; }
    const std::string& lightBakedFrom() const { return bakedFrom_; }
    void bakedLight(std::vector<glm::vec3> v, std::string from);
    bool hasBakedLight() const { return !bakedLight_.empty() && bakedLight_.size() == vertices_.size() && !isSkinned(); }

    // All triangles of every submesh, in order (three indices each).
    std::vector<std::uint32_t> triangles() const;
    // Replaces everything with one submesh.
    void triangles(std::vector<std::uint32_t> t);
    int subMeshCount() const { return int(subMeshes_.size()); }
    void subMeshCount(int n);
    void SetTriangles(std::vector<std::uint32_t> t, int submesh);
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
    int triangleCount() const;

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void bounds(const Bounds& b) { bounds_ = b; }

    // Appends another mesh's geometry (with a transform) as new submeshes or into submesh 0.
    void Append(const Mesh& other, const glm::mat4& transform, bool asNewSubmeshes = false);

    bool isSkinned() const { return !boneWeights_.empty(); }
    // Bumped on every change; the GPU copy compares it.
    unsigned version() const { return version_; }

    // For the renderer (needs a current GL context): binds the vertex array, uploading first
    // when the data changed. Returns false when the mesh has nothing to draw.
    bool bindForDraw();
    // Index offset (in indices) and count of a submesh in the uploaded index buffer.
    void submeshRange(int submesh, int& first, int& count) const;

private:
    void changed();
    void releaseGpu();

    std::string name_;
    std::vector<glm::vec3> vertices_, normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<glm::mat4> bindposes_;
    std::vector<glm::vec3> bakedLight_;
    std::string bakedFrom_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    Bounds bounds_;
    unsigned version_ = 1;

    struct Gpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned version = 0;
        unsigned context = 0;   // generation of the GL context the objects belong to
        std::int64_t bytes = 0; // vertex and index buffers
        std::vector<int> firsts, counts;
    } gpu_;
};

// Meshes by name in scene data: a built-in primitive ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") or one that code registered with Assets::registerMesh.
template <>
struct Codec<std::shared_ptr<Mesh>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "Mesh"; }
    static Value get(const std::shared_ptr<Mesh>& m);
    static bool set(std::shared_ptr<Mesh>& out, const Value& v, std::string& err);
    static bool load(std::shared_ptr<Mesh>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string& err);
};

} // namespace gs
