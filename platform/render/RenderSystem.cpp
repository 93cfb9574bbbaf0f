/*
 * Draws the game's frames with OpenGL and keeps the lists of live components they are drawn from.
 * All state but one flag sits in the State behind `st()`: components enter and leave its lists
 * through `add` and `remove`, and its Device holds the GL objects between `createContext` and
 * `destroyContext`. `renderFrame` uploads the bones, draws the cameras by depth, lays the 2D
 * overlays on top, presents the result and waits on a fence. Within a camera, `drawCamera` gathers
 * lights and visible renderers, then draws opaque surfaces, outlines, transparent surfaces and
 * particles in that order.
 */
#include "platform/render/RenderSystem.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/Codec.h"
#include "platform/core/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/AimRoot.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlContext.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Minimap.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"

namespace gs {
namespace {

constexpr int kMaxLights = Light::kMaxLights;
constexpr int kMaxBones = SkinnedMeshRenderer::kMaxBones;
// Uniform block slots. The buffers are bound to these numbers and each program built here has its
// blocks pointed at them, so both sides must use the same constants.
constexpr GLuint kFrameBinding = 0;
constexpr GLuint kBoneBinding = 1;

// Mirrors the Frame block of content/shaders/common.glsl (std140: every member 16-byte sized).
struct FrameBlock {
    // `drawCamera` uploads the whole struct as bytes, so order and size must match the shader's
    // block. The arrays are sized by kMaxLights, which the shader gets as MAX_LIGHTS; a mismatch
    // would shift all that follows lightPos.
    glm::mat4 view, proj;
    // The w parts carry data: fogColor.w is the fog mode (0 when off), and dirDir.w and dirColor.w
    // are 1 when there is a sun and 0 when not.
    glm::vec4 cameraPos, ambient, fogColor, fogParams, dirDir, dirColor;
    // lightPos.w is the light's range, lightColor.w is 2 for a spot and 1 for other lights, and
    // lightDir.w is the cosine of half the spot angle.
    glm::vec4 lightPos[kMaxLights];
    glm::vec4 lightColor[kMaxLights];
    glm::vec4 lightDir[kMaxLights];
    glm::ivec4 lightInfo;
    glm::vec4 viewport;
};

// Uploaded as it lies in memory: 12 bytes of position, 8 of texture coordinates and 4 of colour,
// 24 in all. `drawParticles` describes this layout to GL by offset.
struct ParticleVertex {
    float pos[3];
    float uv[2];
    std::uint8_t color[4];
};

// What lives and dies with the GL context. Several members are made on first use, with 0 or null
// meaning not made yet, so a member added here must also be released and cleared in
// `destroyContext`.
struct Device {
    bool ready = false;
    ShaderProgram ui;
    // The programs beside the mesh variants (see auxProgram), linked on first use.
    std::array<ShaderProgram, 5> aux;
    // Remembers a failed build, so that a broken shader is not compiled and logged again every
    // frame.
    std::array<bool, 5> auxFailed{};
    // The mesh program in each variant drawn so far (see meshProgram), built on first use.
    std::unordered_map<int, std::unique_ptr<ShaderProgram>> meshVariants;
    GLuint frameUbo = 0, boneUbo = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fbW = 0, fbH = 0;
    // The cameras' target below full size (RenderQuality::renderScale), made when first needed.
    GLuint sceneFbo = 0, sceneColorRb = 0, sceneDepthRb = 0;
    int sceneW = 0, sceneH = 0;
    GLuint pVao = 0, pVbo = 0, pIbo = 0;
    std::shared_ptr<Texture2D> particleTex;
    std::unique_ptr<Draw2D> draw2d;
    bool drewFrame = false;
    // Every skinned renderer's matrices of the frame live in one buffer, uploaded once; each
    // draw binds its own range (updating one small buffer between draws would make the driver
    // finish the draws before it).
    std::unordered_map<Renderer*, GLintptr> boneOffsets;
    // The required alignment of uniform buffer offsets; `createContext` replaces this value with
    // the driver's.
    GLint uboAlign = 256;
    GLsync lastFrame = nullptr; // see paceFrames
};

struct Overlay {
    int id;
    int order;
    std::function<void(Draw2D&)> draw;
};

// The component lists hold plain pointers and own nothing. Each frame reads through them, so a
// component must be removed before it is destroyed.
struct State {
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<Outline*> outlines;
    // Only kept here and handed out through `markers()`; the camera passes do not read it.
    std::vector<MinimapMarker*> markers;
    std::vector<Overlay> overlays;
    int nextOverlay = 1;
    RenderStats stats;
    Device dev;
    bool installed = false;
    bool commands = false;
};

State& st() {
    static State* s = new State; // outlives static destruction: components may unregister late
    return *s;
}

template <class T>
void addTo(std::vector<T*>& v, T* x) {
    // Adding a component twice leaves one entry, so it is not drawn twice. Registration order is
    // kept and decides ties in the stable sorts below.
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
template <class T>
void removeFrom(std::vector<T*>& v, T* x) {
    // A pointer that is not in the list is no error; nothing changes.
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// A layer outside 0 to 31 has no bit in the mask and counts as visible, which also avoids an
// invalid shift. With mask 5 (bits 0 and 2), layers 0 and 2 are drawn and layer 1 is not.
bool layerVisible(int mask, int layer) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

// ---- frustum ----

struct Frustum {
    // Each plane is (normal, offset) with the normal pointing inwards: a point is inside when
    // dot(normal, point) + w >= 0. The normals are not of unit length.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm indexes by column first, so the rows of the matrix have to be picked out one element
        // at a time.
        glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // Clip space keeps -w <= x <= w. The lower bound means (r3 + r0) applied to the point is
        // >= 0 and the upper bound gives r3 - r0; y and z follow likewise. The z pair assumes GL's
        // -w to w depth range.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool visible(const Bounds& b) const {
        for (const auto& p : planes) {
            glm::vec3 n(p);
            float d = glm::dot(n, b.center) + p.w;
            // r is the box's reach along the plane normal. For the plane x >= 0, a box centred at
            // x = -2 with extent 1 gives -2 + 1 < 0 and is culled, while extent 3 keeps it. A box
            // outside near a frustum corner can still pass, which costs a draw but loses nothing.
            float r = glm::dot(glm::abs(n), b.extents);
            if (d + r < 0.0f) return false;
        }
        return true;
    }
    bool visible(const glm::vec3& c, float radius) const {
        for (const auto& p : planes) {
            // The planes are not normalised, so the radius is scaled by the normal's length to
            // compare like with like.
            float len = glm::length(glm::vec3(p));
            if (glm::dot(glm::vec3(p), c) + p.w < -radius * len) return false;
        }
        return true;
    }
};

// ---- device ----

// The programs beside the mesh variants. Each is linked the first time a frame draws with it:
// a linked program holds the driver's compiled code for as long as it lives, and most scenes
// draw no outline or particle, and no depth pre-pass.
enum class Aux { Outline, OutlineSkinned, Depth, DepthSkinned, Particle };
struct AuxSpec {
    const char* vert;
    const char* frag;
    const char* extra[2];
};
// Indexed by the value of Aux, so the rows must stay in the enum's order. The assertion below
// checks only their number.
constexpr AuxSpec kAux[] = {
    {"mesh.vert", "outline.frag", {"OUTLINE 1", nullptr}},  {"mesh.vert", "outline.frag", {"OUTLINE 1", "SKINNED 1"}},
    {"mesh.vert", "depth.frag", {nullptr, nullptr}},        {"mesh.vert", "depth.frag", {"SKINNED 1", nullptr}},
    {"particle.vert", "particle.frag", {nullptr, nullptr}},
};
static_assert(std::size(kAux) == std::tuple_size_v<decltype(Device::aux)>);

// Used both for the check at start and for the real build, so that what was checked is what gets
// linked.
std::vector<std::string> auxDefines(const AuxSpec& a) {
    std::vector<std::string> v = {"MAX_LIGHTS " + std::to_string(kMaxLights), "MAX_BONES " + std::to_string(kMaxBones)};
    for (const char* e : a.extra)
        if (e) v.push_back(e);
    return v;
}

// Null when it fails to build; the error is logged once.
ShaderProgram* auxProgram(Device& d, Aux which) {
    const auto i = std::size_t(which);
    ShaderProgram& p = d.aux[i];
    // A non-zero id means the program is linked and set up already.
    if (p.id()) return &p;
    if (d.auxFailed[i]) return nullptr;
    std::string why;
    if (!p.build(kAux[i].vert, kAux[i].frag, {"common.glsl"}, auxDefines(kAux[i]), why)) {
        Log::error("render", why);
        d.auxFailed[i] = true;
        return nullptr;
    }
    // Block bindings and sampler units are stored in the program, so setting them once after
    // linking is enough. `use()` must come before glUniform1i, which acts on the program in use.
    p.bindBlock("Frame", kFrameBinding);
    p.bindBlock("Bones", kBoneBinding);
    p.use();
    glUniform1i(p.loc("u_mainTex"), 0);
    glUniform1i(p.loc("u_illumTex"), 1);
    return &p;
}

// What sets a mesh program apart: each variant has only the work its draws need.
struct MeshVariant {
    // These fields decide both `key()` and `meshDefines`. A new field has to go into both, or two
    // different variants would share one cached program.
    bool skinned = false, lit = true, cutout = false;
    int lights = 0;
    bool sun = false, gloss = false, illum = false, additive = false, baked = false, illumAlpha = false;
    bool vertexLight = false;
    int fogMode = 0; // 0 none, 1 linear, 2 exp, 3 exp squared

    int key() const {
        // Each flag has a bit of its own, fogMode takes bits 7 and 8, and lights bits 9 to 12, so
        // lights must stay below 16. Lit with fog mode 3 and 4 lights gives 2 + 384 + 2048 = 2434.
        return (skinned ? 1 : 0) | (lit ? 2 : 0) | (cutout ? 4 : 0) | (sun ? 8 : 0) | (gloss ? 16 : 0) | (illum ? 32 : 0) |
               (additive ? 64 : 0) | (fogMode << 7) | (lights << 9) | (baked ? 1 << 13 : 0) | (illumAlpha ? 1 << 14 : 0) |
               (vertexLight ? 1 << 15 : 0);
    }
};

// The variant of one material drawn in a frame with that fog and sun, under `lights` lights.
// Baked geometry takes its light without a highlight: on the kits' dull surfaces at night it
// never showed. `vertexLight`: the draw is lit per vertex (see drawCamera).
MeshVariant variantFor(const Material& m, bool skinned, bool baked, int lights, int fogMode, bool sun, bool vertexLight) {
    // Fields that make no difference are forced off, so that draws share programs: an unlit
    // material gets the same variant however many lights reach it.
    MeshVariant v;
    v.skinned = skinned;
    v.lit = m.lit;
    // A skinned draw does not use baked light even if its mesh has it.
    v.baked = m.lit && baked && !skinned;
    v.vertexLight = m.lit && vertexLight && !v.baked;
    v.cutout = m.renderMode == RenderMode::Cutout;
    v.lights = m.lit ? lights : 0;
    v.sun = m.lit && sun;
    // A highlight needs something to cause it, so without a sun or a light the gloss code is left
    // out.
    v.gloss = m.lit && !v.baked && !v.vertexLight && m.glossiness() > 0.0f && (v.sun || v.lights > 0);
    v.illum = m.illumTexture() != nullptr;
    // The main texture's alpha can serve as the glow mask only where it is not already used for
    // blending or cutting, and a separate glow texture takes precedence.
    v.illumAlpha = !v.illum && m.illumInMainAlpha && !m.isTransparent() && m.renderMode != RenderMode::Cutout;
    v.additive = m.isAdditive();
    v.fogMode = fogMode;
    return v;
}

std::vector<std::string> meshDefines(const MeshVariant& v) {
    std::vector<std::string> defines = {"MAX_LIGHTS " + std::to_string(kMaxLights), "MAX_BONES " + std::to_string(kMaxBones),
                                        "LIGHTS " + std::to_string(v.lit ? v.lights : 0),
                                        "FOG_MODE " + std::to_string(v.fogMode)};
    if (v.skinned) defines.push_back("SKINNED 1");
    if (v.lit) defines.push_back("LIT 1");
    if (v.cutout) defines.push_back("CUTOUT 1");
    if (v.sun) defines.push_back("SUN 1");
    if (v.gloss) defines.push_back("GLOSS 1");
    if (v.illum) defines.push_back("ILLUM 1");
    if (v.illumAlpha) defines.push_back("ILLUM_ALPHA 1");
    if (v.additive) defines.push_back("ADDITIVE 1");
    if (v.baked) defines.push_back("BAKED 1");
    if (v.vertexLight) defines.push_back("VERTEX_LIGHT 1");
    return defines;
}

// A mesh program for one kind of draw. No light loop beyond its lights, and no `discard` unless
// alpha-tested, which lets the rasteriser test depth before shading. Built the first time a draw
// needs it; null when it fails to build (the error is logged once, and kept in `error` when asked).
ShaderProgram* meshProgram(Device& d, const MeshVariant& v, std::string* error = nullptr) {
    const int key = v.key();
    auto it = d.meshVariants.find(key);
    // A variant that failed is stored as null, so this returns null for it without building again.
    if (it != d.meshVariants.end()) return it->second.get();
    const std::vector<std::string> defines = meshDefines(v);
    auto p = std::make_unique<ShaderProgram>();
    std::string why;
    if (!p->build("mesh.vert", "mesh.frag", {"common.glsl"}, defines, why)) {
        if (error)
            *error = why; // the caller reports it
        else
            Log::error("render", why);
        d.meshVariants[key] = nullptr;
        return nullptr;
    }
    p->bindBlock("Frame", kFrameBinding);
    p->bindBlock("Bones", kBoneBinding);
    p->use();
    glUniform1i(p->loc("u_mainTex"), 0);
    glUniform1i(p->loc("u_illumTex"), 1);
    ShaderProgram* raw = p.get();
    d.meshVariants[key] = std::move(p);
    return raw;
}

// A colour and depth frame target of w x h, made or resized in place.
void allocateTarget(GLuint& fbo, GLuint& colorRb, GLuint& depthRb, int w, int h, const char* what) {
    // The GL names are made once, while the storage is replaced on each call. The framebuffer is
    // left bound, and an incomplete one is logged without stopping the caller.
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!colorRb) glGenRenderbuffers(1, &colorRb);
    if (!depthRb) glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("render", std::string(what) + " is incomplete");
}

void countTargets(const Device& d) {
    // Eight bytes a pixel: four of colour, and 24-bit depth counted as four. A 1280 x 720 target
    // counts as 7,372,800 bytes. Both targets are summed each time, so the figure passed on is a
    // total and not a difference.
    GpuMemory::targets(std::int64_t(d.fbW) * d.fbH * 8 + std::int64_t(d.sceneW) * d.sceneH * 8);
}

void ensureTarget(Device& d, int w, int h) {
    if (d.fbo && d.fbW == w && d.fbH == h) return;
    allocateTarget(d.fbo, d.colorRb, d.depthRb, w, h, "frame target");
    d.fbW = w;
    d.fbH = h;
    countTargets(d);
}

void ensureSceneTarget(Device& d, int w, int h) {
    // The scaled target is kept when the render scale goes back to 1; it is freed only with the
    // context.
    if (d.sceneFbo && d.sceneW == w && d.sceneH == h) return;
    allocateTarget(d.sceneFbo, d.sceneColorRb, d.sceneDepthRb, w, h, "scaled scene target");
    d.sceneW = w;
    d.sceneH = h;
    countTargets(d);
}

std::shared_ptr<Texture2D> makeParticleTexture() {
    const int n = 64;
    auto t = std::make_shared<Texture2D>(n, n, "particle-soft");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1 to 1, so column 0 lies at -0.984375 and the spot is
            // symmetric about the middle.
            float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Alpha falls along a smooth curve, 1 at the centre, 0.5 at half the radius and 0 from
            // the edge outwards. White leaves the tint to the particle's colour.
            t->SetPixel(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
        }
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

// ---- drawing ----

struct DrawItem {
    // Lives for one `drawCamera` call. Bit i of lightMask means light i of that camera's
    // CameraLights, so an item cannot be reused with another camera.
    Renderer* renderer;
    Mesh* mesh;
    int submesh;
    Material* material;
    float distance;
    int lightMask;
    ShaderProgram* program = nullptr; // its mesh program, chosen once a frame by buildPrograms
};

struct CameraLights {
    // Index i names the same light in block.lightPos, lightColor and lightDir and in pos, range
    // and bakedInto. Entries from count onwards are not valid.
    FrameBlock block{};
    int fogMode = 0;
    bool sun = false;
    int count = 0;
    glm::vec3 pos[kMaxLights];
    float range[kMaxLights];
    const std::string* bakedInto[kMaxLights] = {};
};

void gatherLights(const Camera& cam, const Frustum& fr, CameraLights& out) {
    const auto& lights = st().lights;
    const RenderSettingsData& rs = RenderSettings::current();
    FrameBlock& b = out.block;
    b.ambient = glm::vec4(glm::vec3(rs.ambientLight), 1.0f);
    // The shader gets the fog mode in w, while out.fogMode picks the program variant; both become
    // 0 when fog is off.
    b.fogColor = glm::vec4(glm::vec3(rs.fogColor), rs.fog ? float(int(rs.fogMode)) : 0.0f);
    b.fogParams = {rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance, 0.0f};
    out.fogMode = rs.fog ? std::clamp(int(rs.fogMode), 0, 3) : 0;
    b.dirDir = {0, -1, 0, 0};
    b.dirColor = glm::vec4(0.0f);
    // Only the brightest directional light is used. Starting below zero lets even a black one win,
    // so `sun` tells whether one exists and not whether it gives light. Of two equal ones the
    // first registered stays.
    float bestDir = -1.0f;
    struct Cand {
        Light* l;
        float key;
    };
    std::vector<Cand> cands;
    glm::vec3 camPos = cam.transform()->position();
    for (Light* l : lights) {
        if (!l->enabled() || !l->gameObject()->activeInHierarchy() || l->intensity <= 0.0f) continue;
        if (l->lightType == LightType::Directional) {
            float lum = l->intensity * (l->color.r + l->color.g + l->color.b);
            if (lum > bestDir) {
                bestDir = lum;
                b.dirDir = glm::vec4(glm::normalize(l->transform()->forward()), 1.0f);
                b.dirColor = glm::vec4(glm::vec3(l->color) * l->intensity, 1.0f);
            }
            continue;
        }
        if (l->range <= 0.0f) continue;
        glm::vec3 p = l->transform()->position();
        // A light whose sphere lies outside the view reaches nothing that this camera shows.
        if (!fr.visible(p, l->range)) continue;
        // The key is the distance from the camera to the edge of the light's reach, 0 inside it. A
        // light 12 m away with range 10 scores 2 and comes before one 5 m away with range 1, which
        // scores 4.
        cands.push_back({l, std::max(0.0f, glm::length(p - camPos) - l->range)});
    }
    out.sun = bestDir >= 0.0f;
    // Lights past kMaxLights are dropped, so the order decides which ones remain. A stable sort
    // keeps registration order among equal keys.
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& c) { return a.key < c.key; });
    out.count = std::min<int>(int(cands.size()), kMaxLights);
    for (int i = 0; i < out.count; ++i) {
        Light* l = cands[std::size_t(i)].l;
        glm::vec3 p = l->transform()->position();
        out.pos[i] = p;
        out.range[i] = l->range;
        out.bakedInto[i] = &l->bakedInto;
        b.lightPos[i] = glm::vec4(p, l->range);
        b.lightColor[i] = glm::vec4(glm::vec3(l->color) * l->intensity, l->lightType == LightType::Spot ? 2.0f : 1.0f);
        // spotAngle is the full cone angle: 90 degrees gives cos 45 = 0.707. It is computed for
        // point lights too; lightColor.w tells the kinds apart.
        float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        b.lightDir[i] = glm::vec4(glm::normalize(l->transform()->forward()), cosHalf);
    }
    b.lightInfo = {out.count, 0, 0, 0};
}

// The lights that reach the box, nearest first, as a bit mask over the camera's lights; those
// already baked into the mesh (`bakedFrom`: Mesh::lightBakedFrom, null for none) are left out.
int lightMaskFor(const CameraLights& cl, const Bounds& bounds, const std::string* bakedFrom) {
    if (cl.count == 0) return 0;
    struct Hit {
        int i;
        float d;
    } hits[kMaxLights];
    int n = 0;
    for (int i = 0; i < cl.count; ++i) {
        // An empty bakedInto means the light is baked nowhere, so it must not match a mesh whose
        // own name is empty.
        if (bakedFrom && !cl.bakedInto[i]->empty() && *cl.bakedInto[i] == *bakedFrom) continue;
        // q is the point of the box nearest to the light, so d is 0 for a light inside the box.
        // Measuring to the centre would miss lights that touch only one end of a long wall.
        glm::vec3 q = glm::clamp(cl.pos[i], bounds.min(), bounds.max());
        float d = glm::length(q - cl.pos[i]);
        if (d <= cl.range[i]) hits[n++] = {i, d};
    }
    // Over the limit, only the nearest lights stay. At or below it no sorting is needed, because a
    // mask keeps no order.
    if (n > Light::kMaxLightsPerObject) {
        std::partial_sort(hits, hits + Light::kMaxLightsPerObject, hits + n,
                          [](const Hit& a, const Hit& b) { return a.d < b.d; });
        n = Light::kMaxLightsPerObject;
    }
    int mask = 0;
    // One bit for each camera light, so kMaxLights must not exceed the bits of an int.
    for (int k = 0; k < n; ++k) mask |= 1 << hits[k].i;
    return mask;
}

void setMaterial(ShaderProgram& p, const Material& m) {
    // Uniforms go to the program in use, so p must be current here, as in `setObject` and
    // `setObjectLights`.
    glm::vec4 c = m.color();
    glUniform4f(p.loc("u_color"), c.r, c.g, c.b, c.a);
    glm::vec4 e = m.emissionColor();
    glUniform4f(p.loc("u_emission"), e.r, e.g, e.b, e.a);
    glUniform1f(p.loc("u_gloss"), m.lit ? m.glossiness() : 0.0f);
    if (m.renderMode == RenderMode::Cutout) glUniform1f(p.loc("u_cutoff"), m.cutoff());
    glUniform4f(p.loc("u_mainST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    (m.mainTexture() ? m.mainTexture() : Texture2D::white())->bind(0);
    // Without a glow texture, unit 1 keeps what was bound before; `variantFor` then leaves ILLUM
    // out of the program.
    if (m.illumTexture()) m.illumTexture()->bind(1);
}

GLintptr boneOffset(const Device& d, Renderer* r) {
    // 0 is a valid offset, the first skeleton in the buffer, so -1 stands for no bones and callers
    // test for >= 0. A skinned renderer that uploaded no matrices also gets -1 and is drawn with
    // the unskinned program.
    if (r->skinned())
        if (auto it = d.boneOffsets.find(r); it != d.boneOffsets.end()) return it->second;
    return -1;
}

void setObject(Device& d, ShaderProgram& p, Renderer* r, GLintptr bones) {
    if (bones >= 0)
        glBindBufferRange(GL_UNIFORM_BUFFER, kBoneBinding, d.boneUbo, bones, GLsizeiptr(kMaxBones * sizeof(glm::mat4)));
    glm::mat4 model = r->transform()->localToWorldMatrix();
    glUniformMatrix4fv(p.loc("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // scale (2,1,1) a normal's x is halved, where the model matrix would double it.
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(p.loc("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
}

// Sets the per-object uniforms and bones of an outline; returns the program used.
ShaderProgram* prepareObject(Device& d, Renderer* r, bool outline, ShaderProgram* current) {
    (void)outline;
    GLintptr offset = boneOffset(d, r);
    const bool bones = offset >= 0;
    ShaderProgram* p = auxProgram(d, bones ? Aux::OutlineSkinned : Aux::Outline);
    if (!p) return nullptr;
    // The program is switched only when it differs from the last one, while the uniforms below are
    // set for each renderer.
    if (p != current) p->use();
    if (bones) glBindBufferRange(GL_UNIFORM_BUFFER, kBoneBinding, d.boneUbo, offset, GLsizeiptr(kMaxBones * sizeof(glm::mat4)));
    glm::mat4 model = r->transform()->localToWorldMatrix();
    glUniformMatrix4fv(p->loc("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(p->loc("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
    return p;
}

void uploadBones(Device& d, const std::vector<Renderer*>& renderers) {
    // Offsets hold for one frame only. Clearing them also drops entries of renderers that have
    // since gone.
    d.boneOffsets.clear();
    // glBindBufferRange accepts only aligned offsets, so each skeleton's block is rounded up. For
    // instance 65 matrices take 4160 bytes, which an alignment of 256 turns into 4352.
    const std::size_t stride = (std::size_t(kMaxBones) * sizeof(glm::mat4) + std::size_t(d.uboAlign) - 1) /
                               std::size_t(d.uboAlign) * std::size_t(d.uboAlign);
    std::vector<std::uint8_t> data;
    for (Renderer* r : renderers) {
        if (!r->skinned() || !r->shouldDraw()) continue;
        const std::vector<glm::mat4>* m = r->skinMatrices();
        if (!m || m->empty()) continue;
        // An offset and not a pointer, because the resize may move the data.
        std::size_t at = data.size();
        data.resize(at + stride);
        std::size_t n = std::min<std::size_t>(m->size(), std::size_t(kMaxBones));
        std::memcpy(data.data() + at, m->data(), n * sizeof(glm::mat4));
        // The resize left zeros here, and a zero matrix would collapse any vertex that used it
        // into one point; the identity leaves it in place. Matrices beyond kMaxBones were cut off
        // above.
        for (std::size_t i = n; i < std::size_t(kMaxBones); ++i) {
            glm::mat4 id(1.0f);
            std::memcpy(data.data() + at + i * sizeof(glm::mat4), &id, sizeof(id));
        }
        d.boneOffsets[r] = GLintptr(at);
    }
    // Nothing is skinned this frame: boneOffsets is empty too, so no draw will bind a range of the
    // old contents.
    if (data.empty()) return;
    glBindBuffer(GL_UNIFORM_BUFFER, d.boneUbo);
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STREAM_DRAW);
}

// Light counts come in a few program sizes (0, 1, 2, 4, 8): every variant the driver compiles
// costs it memory, and a scene has objects under every count.
int lightSlots(int lights) { return lights <= 2 ? lights : lights <= 4 ? 4 : Light::kMaxLightsPerObject; }

// The object's lights, in the camera's order, as the uniforms of its program; the slots beyond
// them hold black lights, which add exactly nothing.
void setObjectLights(ShaderProgram& p, const CameraLights& cl, int mask) {
    glm::vec4 pos[Light::kMaxLightsPerObject], color[Light::kMaxLightsPerObject], dir[Light::kMaxLightsPerObject];
    int n = 0;
    // Walks the camera's order and not the order of distance to the object. `lightMaskFor` has
    // already limited the number of bits.
    for (int i = 0; i < cl.count && n < Light::kMaxLightsPerObject; ++i) {
        if ((mask & (1 << i)) == 0) continue;
        pos[n] = cl.block.lightPos[i];
        color[n] = cl.block.lightColor[i];
        dir[n] = cl.block.lightDir[i];
        ++n;
    }
    // Must equal the LIGHTS value of the program, which `buildPrograms` derives from the same
    // mask. Three lights give four slots, and without the padding the fourth would still hold a
    // light of an earlier object.
    const int slots = lightSlots(n);
    for (; n < slots; ++n) {
        pos[n] = {0, 0, 0, 1};
        color[n] = {0, 0, 0, 1};
        dir[n] = {0, 0, 1, 0};
    }
    if (n == 0) return;
    glUniform4fv(p.loc("u_objLightPos"), n, glm::value_ptr(pos[0]));
    glUniform4fv(p.loc("u_objLightColor"), n, glm::value_ptr(color[0]));
    glUniform4fv(p.loc("u_objLightDir"), n, glm::value_ptr(dir[0]));
}

// Builds every mesh program the items draw with that is not built yet, before the first of them
// draws, and then lets the driver's compiler go: a software driver makes a program's machine
// code as it first draws with it, and that code then takes the memory the compiler gave back
// instead of adding to it. Each item keeps the program it draws with (null when it failed).
void buildPrograms(Device& d, const CameraLights& cl, std::vector<DrawItem>& items, bool vertexLight) {
    // The bone offsets choose between skinned and plain programs, so `uploadBones` must have run
    // for this frame.
    for (auto& it : items)
        it.program =
            meshProgram(d, variantFor(*it.material, boneOffset(d, it.renderer) >= 0, it.mesh->hasBakedLight(),
                                      lightSlots(std::popcount(unsigned(it.lightMask))), cl.fogMode, cl.sun, vertexLight));
    ShaderProgram::releaseCompiler();
}

void drawItems(Device& d, const CameraLights& cl, std::vector<DrawItem>& items, bool transparent, bool vertexLight,
               RenderStats& stats) {
    buildPrograms(d, cl, items, vertexLight);
    // The loop remembers what is set and skips repeats. Null and -1 match no real value, so the
    // first item sets everything.
    ShaderProgram* current = nullptr;
    Renderer* lastRenderer = nullptr;
    Material* lastMaterial = nullptr;
    int lastCull = -1;
    for (auto& it : items) {
        ShaderProgram* p = it.program;
        // A program that failed to build only loses its own items; the rest of the frame is still
        // drawn.
        if (!p) continue;
        const GLintptr bones = boneOffset(d, it.renderer);
        if (p != current) {
            p->use();
            current = p;
            lastRenderer = nullptr; // uniforms belong to the program: set them again
            lastMaterial = nullptr;
        }
        if (it.renderer != lastRenderer) {
            setObject(d, *p, it.renderer, bones);
            // The mask belongs to the renderer, so its submeshes share it. If they mix unlit and
            // lit materials, the programs differ, and the switch above resets lastRenderer so that
            // the lit one gets its lights.
            if (it.material->lit) setObjectLights(*p, cl, it.lightMask);
            lastRenderer = it.renderer;
            if (!it.mesh->bindForDraw()) continue;
        } else {
            it.mesh->bindForDraw();
        }
        if (it.material != lastMaterial) {
            setMaterial(*current, *it.material);
            lastMaterial = it.material;
            int cull = it.material->doubleSided ? 0 : 1;
            if (cull != lastCull) {
                if (cull)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
                lastCull = cull;
            }
            // Opaque items are drawn with blending off, so the blend function matters only here.
            if (transparent) {
                // Additive surfaces add their colour times alpha to what is there. The others
                // cover it, with separate factors for alpha so that the target's alpha gathers
                // coverage.
                if (it.material->isAdditive())
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        int first = 0, count = 0;
        it.mesh->submeshRange(it.submesh, first, count);
        if (count <= 0) continue;
        // `first` counts indices while GL wants a byte offset: first = 36 becomes 144.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, (void*)(std::size_t(first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
    // The last item may have been double-sided; the passes that follow expect culling to be on.
    glEnable(GL_CULL_FACE);
}

// Writes the depth of the opaque draws that are not alpha-tested, colour untouched. The shading
// pass after it then shades only the front surface of each pixel: with a costly fragment
// program and a scene drawn only roughly front to back, that is worth the second vertex pass.
void depthPrepass(Device& d, const std::vector<DrawItem>& items, RenderStats& stats) {
    // Works together with the GL_LEQUAL test set in `drawCamera`: the shading pass meets its own
    // depth again and must pass on equality.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    ShaderProgram* current = nullptr;
    Renderer* lastRenderer = nullptr;
    int lastCull = -1;
    bool bound = false;
    for (const auto& it : items) {
        // The depth program would fill the holes of an alpha-tested surface and so hide what
        // should show through them.
        if (it.material->renderMode == RenderMode::Cutout) continue;
        // Baked geometry costs little more to shade than to lay down its depth: drawn near to
        // far, it hides what is behind it in the shading pass all the same.
        if (it.material->lit && it.mesh->hasBakedLight()) continue;
        const GLintptr bones = boneOffset(d, it.renderer);
        ShaderProgram* p = auxProgram(d, bones >= 0 ? Aux::DepthSkinned : Aux::Depth);
        // Without the depth program the pass just ends. The shading pass writes depth itself, so
        // the picture stays the same and only the saving is lost.
        if (!p) break;
        if (p != current) {
            p->use();
            current = p;
            lastRenderer = nullptr;
        }
        if (it.renderer != lastRenderer) {
            setObject(d, *p, it.renderer, bones);
            lastRenderer = it.renderer;
            // Remembered because later submeshes of the same renderer skip this block but still
            // need to know whether the mesh could be bound.
            bound = it.mesh->bindForDraw();
        }
        if (!bound) continue;
        int cull = it.material->doubleSided ? 0 : 1;
        if (cull != lastCull) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            lastCull = cull;
        }
        int first = 0, count = 0;
        it.mesh->submeshRange(it.submesh, first, count);
        if (count <= 0) continue;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, (void*)(std::size_t(first) * sizeof(std::uint32_t)));
        // Counted apart from drawCalls, and these triangles are not added to the statistics.
        ++stats.prepassDrawCalls;
    }
    glEnable(GL_CULL_FACE);
    // Leaving the loop by `break` comes through here too. If the mask stayed off, nothing drawn
    // later would show.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void drawOutlines(Device& d, const Camera& cam, const Frustum& fr, RenderStats& stats) {
    if (st().outlines.empty()) return;
    glCullFace(GL_FRONT); // the inflated hull's back faces show around the model
    // Depth testing stays on, so the opaque pass must come first: the body's depth hides the
    // middle of the hull and leaves the ring. Without depth writes the ring does not block the
    // transparent surfaces and particles drawn after it.
    glDepthMask(GL_FALSE);
    ShaderProgram* current = nullptr;
    for (Outline* o : st().outlines) {
        if (!o->enabled() || !o->gameObject()->activeInHierarchy()) continue;
        // An outline covers its object and the renderers below it, each tested for layer and view
        // on its own.
        for (Renderer* r : o->gameObject()->GetComponentsInChildren<Renderer>()) {
            if (!r->shouldDraw() || !layerVisible(cam.cullingMask, r->gameObject()->layer())) continue;
            if (!fr.visible(r->bounds())) continue;
            Mesh* mesh = r->drawMesh();
            ShaderProgram* p = prepareObject(d, r, true, current);
            if (!p) continue;
            current = p;
            glUniform4f(current->loc("u_outlineColor"), o->outlineColor.r, o->outlineColor.g, o->outlineColor.b,
                        o->outlineColor.a);
            glUniform1f(current->loc("u_outlineWidth"), o->outlineWidth);
            if (!mesh->bindForDraw()) continue;
            // All submeshes are drawn in the one outline colour; their materials play no part.
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                int first = 0, count = 0;
                mesh->submeshRange(s, first, count);
                if (count <= 0) continue;
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, (void*)(std::size_t(first) * sizeof(std::uint32_t)));
                ++stats.drawCalls;
                stats.triangles += count / 3;
            }
        }
    }
    // Puts back the culling side and depth writes that `drawCamera` had set.
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
}

void drawParticles(Device& d, const Camera& cam, RenderStats& stats) {
    struct Sys {
        ParticleSystem* ps;
        float dist;
    };
    std::vector<Sys> systems;
    glm::vec3 camPos = cam.transform()->position();
    for (ParticleSystem* ps : st().particles) {
        if (ps->particleCount() == 0 || !ps->gameObject()->activeInHierarchy()) continue;
        if (!layerVisible(cam.cullingMask, ps->gameObject()->layer())) continue;
        systems.push_back({ps, glm::length(ps->transform()->position() - camPos)});
    }
    if (systems.empty()) return;
    // Whole systems are drawn far to near by the position of their object. Particles of two
    // overlapping systems are not sorted against each other.
    std::stable_sort(systems.begin(), systems.end(), [](const Sys& a, const Sys& b) { return a.dist > b.dist; });

    // Made on first use. The vertex array records the layout and the index buffer, so later frames
    // only refill the buffers. The attribute numbers 0, 2 and 3 must match the particle vertex
    // shader.
    if (!d.pVao) {
        glGenVertexArrays(1, &d.pVao);
        glGenBuffers(1, &d.pVbo);
        glGenBuffers(1, &d.pIbo);
        glBindVertexArray(d.pVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.pVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.pIbo);
        const GLsizei stride = sizeof(ParticleVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ParticleVertex, pos));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ParticleVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(ParticleVertex, color));
    }
    if (!d.particleTex) d.particleTex = makeParticleTexture();

    // Quads are built from the camera's axes on the CPU, so the vertices have to be made anew for
    // each camera.
    glm::vec3 right = cam.transform()->right(), up = cam.transform()->up(), fwd = cam.transform()->forward();
    std::vector<ParticleVertex> verts;
    std::vector<std::uint32_t> idx;
    struct Range {
        ParticleSystem* ps;
        int first, count;
    };
    std::vector<Range> ranges;
    std::vector<std::pair<float, int>> order;
    for (auto& sys : systems) {
        ParticleSystem* ps = sys.ps;
        const auto& parts = ps->particles();
        const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
        glm::mat4 m = ps->transform()->localToWorldMatrix();
        order.clear();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            glm::vec3 wp = local ? glm::vec3(m * glm::vec4(parts[i].position, 1.0f)) : parts[i].position;
            // Depth is measured along the view direction and not as plain distance, because it is
            // also compared with the near plane below.
            order.push_back({glm::dot(wp - camPos, fwd), int(i)});
        }
        // Alpha particles must be blended far to near. Additive ones give the same sum in any
        // order, so their sort is saved.
        if (ps->blendMode == ParticleBlendMode::Alpha)
            std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        int first = int(idx.size());
        for (auto& [depth, i] : order) {
            // Also drops the particles behind the camera, whose depth is negative.
            if (depth < cam.nearClipPlane) continue;
            const Particle& p = parts[std::size_t(i)];
            // t is the share of life gone by: age 0.5 of 2 s gives 0.25, and with sizes running
            // from 1 to 3 the particle is drawn at 1.5 times its size.
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            float size = p.size * (ps->sizeStart + (ps->sizeEnd - ps->sizeStart) * t);
            glm::vec4 col = p.color * (ps->colorStart + (ps->colorEnd - ps->colorStart) * t);
            if (col.a <= 0.0f || size <= 0.0f) continue;
            glm::vec3 wp = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
            glm::vec3 ax, ay;
            if (ps->lengthScale > 0.0f) {
                glm::vec3 v = local ? glm::vec3(m * glm::vec4(p.velocity, 0.0f)) : p.velocity;
                // The part of the velocity across the view. A particle flying straight at the
                // camera has almost none, so `up` replaces a direction that could not be
                // normalised.
                glm::vec3 vs = v - fwd * glm::dot(v, fwd);
                float len = glm::length(vs);
                glm::vec3 dir = len > 1e-4f ? vs / len : up;
                // Half the quad's length. Size 0.1 at 10 m/s across the view with lengthScale 0.05
                // gives 0.05 + 0.25 = 0.3, a streak 0.6 m long and 0.1 m wide.
                ay = dir * (size * 0.5f + len * ps->lengthScale * 0.5f);
                ax = glm::normalize(glm::cross(fwd, dir)) * (size * 0.5f);
            } else {
                float a = glm::radians(p.rotation), c = std::cos(a), s = std::sin(a);
                // Turns the camera's right and up axes by the particle's rotation within the view
                // plane, each scaled to half the size.
                ax = (right * c + up * s) * (size * 0.5f);
                ay = (up * c - right * s) * (size * 0.5f);
            }
            glm::vec3 corners[4] = {wp - ax - ay, wp + ax - ay, wp + ax + ay, wp - ax + ay};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            auto base = std::uint32_t(verts.size());
            for (int k = 0; k < 4; ++k) {
                ParticleVertex pv{};
                pv.pos[0] = corners[k].x;
                pv.pos[1] = corners[k].y;
                pv.pos[2] = corners[k].z;
                pv.uv[0] = uvs[k][0];
                pv.uv[1] = uvs[k][1];
                // Colour ramps may leave 0 to 1, and a value outside the byte's range must not
                // reach the conversion. Adding 0.5 rounds to nearest: 0.5 becomes 128.
                for (int q = 0; q < 4; ++q) pv.color[q] = std::uint8_t(std::clamp(col[q], 0.0f, 1.0f) * 255.0f + 0.5f);
                verts.push_back(pv);
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            ++stats.particles;
        }
        // One index range for each system, because blending and texture change only between
        // systems. A system with no visible particle gets no draw.
        if (int(idx.size()) > first) ranges.push_back({ps, first, int(idx.size()) - first});
    }
    // The program is asked for only when there is something to draw, so scenes without visible
    // particles do not link it.
    ShaderProgram* program = ranges.empty() ? nullptr : auxProgram(d, Aux::Particle);
    if (!program) return;
    glBindVertexArray(d.pVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.pVbo);
    // All systems share one upload and the ranges pick their parts out of it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(ParticleVertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.pIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STREAM_DRAW);
    program->use();
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (auto& r : ranges) {
        // The shader is told the mode as well, because the additive blend used here takes its
        // output as it is, without multiplying by alpha.
        bool add = r.ps->blendMode == ParticleBlendMode::Additive;
        if (add)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(program->loc("u_additive"), add ? 1 : 0);
        (r.ps->texture ? r.ps->texture : d.particleTex)->bind(0);
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, (void*)(std::size_t(r.first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += r.count / 3;
    }
    glEnable(GL_CULL_FACE);
}

// `scale`: the target's size against the screen's (below 1 with a render scale).
void drawCamera(Device& d, Camera& cam, glm::vec2 scale, RenderStats& stats) {
    // pixelRect is in screen pixels and the target may be smaller: a 1920 x 1080 rectangle at
    // scale 0.5 becomes 960 x 540.
    glm::vec4 pr = cam.pixelRect() * glm::vec4(scale, scale);
    GLint vx = GLint(pr.x), vy = GLint(pr.y);
    GLsizei vw = GLsizei(pr.z), vh = GLsizei(pr.w);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor keeps a camera that covers part of the screen
    // from wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const RenderSettingsData& rs = RenderSettings::current();
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            // No sky is drawn: Skybox clears to the fog colour when fog is on and otherwise to the
            // background colour, as SolidColor does.
            glm::vec4 c = cam.clearFlags == CameraClearFlags::Skybox && rs.fog ? rs.fogColor : cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            // glClear obeys the depth mask, so depth would not be cleared if an earlier pass had
            // left writes off.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    glm::mat4 view = cam.worldToCameraMatrix();
    glm::mat4 proj = cam.projectionMatrix();
    // Built from projection times view, so the planes are in world space and can be tested against
    // world bounds directly.
    Frustum fr(proj * view);
    CameraLights cl;
    gatherLights(cam, fr, cl);
    FrameBlock& fb = cl.block;
    fb.view = view;
    fb.proj = proj;
    fb.cameraPos = glm::vec4(cam.transform()->position(), 1.0f);
    fb.viewport = {float(vx), float(vy), float(vw), float(vh)};
    glBindBuffer(GL_UNIFORM_BUFFER, d.frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), &fb, GL_STREAM_DRAW); // a fresh store per camera

    std::vector<DrawItem> opaque, transparent;
    glm::vec3 camPos = cam.transform()->position();
    // A surface wholly past the end of linear fog is drawn in the fog colour, which is what this
    // camera cleared to, over what is behind it (farther, so in the fog too): leaving it out
    // changes no pixel. Outlines take no fog, so an outlined object stays: its body hides the
    // inside of its ring. The margin covers the shader's rounding of the distance.
    const bool fogHides = rs.fog && rs.fogMode == FogMode::Linear && cam.clearFlags == CameraClearFlags::Skybox;
    // With fog ending at 300 m, surfaces are left out from 300.31 m on.
    const float fogGone = rs.fogEndDistance * 1.001f + 0.01f;
    // Filled only when fog can hide something; otherwise the list is not needed.
    std::vector<Renderer*> outlined;
    if (fogHides)
        for (Outline* o : st().outlines)
            if (o->enabled() && o->gameObject()->activeInHierarchy())
                for (Renderer* r : o->gameObject()->GetComponentsInChildren<Renderer>()) outlined.push_back(r);
    for (Renderer* r : st().renderers) {
        if (!r->shouldDraw() || !layerVisible(cam.cullingMask, r->gameObject()->layer())) continue;
        Bounds b = r->bounds();
        if (!fr.visible(b)) continue;
        // Set once the renderer is inside any camera's view, even if fog then hides it or other
        // objects cover it. `renderFrame` clears it at the start of each frame.
        r->visible_ = true;
        // Measured to the nearest point of the box, so a large object stays as long as any part of
        // its box is before the end of the fog.
        if (fogHides && glm::length(glm::clamp(camPos, b.min(), b.max()) - camPos) > fogGone &&
            std::find(outlined.begin(), outlined.end(), r) == outlined.end()) {
            ++stats.fogHidden;
            continue;
        }
        ++stats.visibleRenderers;
        Mesh* mesh = r->drawMesh();
        const bool baked = mesh->hasBakedLight();
        int mask = lightMaskFor(cl, b, baked ? &mesh->lightBakedFrom() : nullptr);
        float dist = glm::length(b.center - camPos);
        const auto& mats = r->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            Material* m = nullptr;
            // With fewer materials than submeshes the last one is repeated: two materials on four
            // submeshes are used as 0, 1, 1, 1. A null entry falls back to the default material.
            if (!mats.empty()) m = mats[std::min<std::size_t>(std::size_t(s), mats.size() - 1)].get();
            if (!m) m = Material::defaultMaterial().get();
            DrawItem it{r, mesh, s, m, dist, mask};
            (m->isTransparent() ? transparent : opaque).push_back(it);
        }
    }
    // Near to far: the depth test then rejects hidden pixels before they are shaded, which is
    // what a software rasteriser (and a phone's GPU) spends its time on.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Equal distances are settled by address, so that the submeshes of one renderer stay
        // together and `drawItems` sets its uniforms once.
        if (a.renderer != b.renderer) return a.distance < b.distance || (a.distance == b.distance && a.renderer < b.renderer);
        return a.submesh < b.submesh;
    });
    // Blending needs far to near. The distance is that of the whole renderer's centre, so its
    // submeshes tie and the stable sort keeps them in order.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // left-handed meshes wind clockwise
    glDisable(GL_BLEND);
    // Past some tens of thousands of triangles the second vertex pass costs more than the
    // shading it saves (a software rasteriser transforms vertices on one thread).
    constexpr int kPrepassMaxTriangles = 40000;
    // Counts opaque items of every kind, including those that the pre-pass itself would skip.
    int opaqueTriangles = 0;
    for (const auto& it : opaque) {
        int first = 0, count = 0;
        it.mesh->submeshRange(it.submesh, first, count);
        opaqueTriangles += count / 3;
    }
    if (RenderQuality::current().depthPrepass && opaqueTriangles <= kPrepassMaxTriangles) depthPrepass(d, opaque, stats);
    // A camera that clears only depth draws over another: the weapon in hand, a few large flat
    // faces close to the eye, where light at the corners is the light across each face. Lit per
    // vertex, it costs a texture read a pixel, as the level does.
    const bool vertexLight = cam.clearFlags == CameraClearFlags::Depth;
    drawItems(d, cl, opaque, false, vertexLight, stats);
    drawOutlines(d, cam, fr, stats);
    // From here on surfaces are tested against the opaque depth but write none, so one transparent
    // surface does not cut away another behind it.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    drawItems(d, cl, transparent, true, vertexLight, stats);
    drawParticles(d, cam, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.cameras;
}

// ---- console ----

Bounds boundsOf(GameObject* g, bool& any) {
    Bounds b;
    any = false;
    for (Renderer* r : g->GetComponentsInChildren<Renderer>()) {
        if (!r->enabled() || !r->drawMesh()) continue;
        // The first box replaces the default one instead of growing it, so the default's position
        // does not leak into the result. When `any` stays false the returned box means nothing.
        if (!any)
            b = r->bounds();
        else
            b.Encapsulate(r->bounds());
        any = true;
    }
    return b;
}

CommandReply aimCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return CommandReply::Err("usage: aim NAME|PATH");
    std::string err;
    Object* o = codec::findObjectByNameOrPath(args[0], err);
    // The cast gives null both when nothing was found and when the name belongs to something that
    // is not a GameObject; in the second case err may be empty, hence the two messages.
    auto* g = dynamic_cast<GameObject*>(o);
    if (!g) return CommandReply::Err(err.empty() ? "no object '" + args[0] + "'" : err);
    Camera* cam = Camera::main();
    if (!cam) return CommandReply::Err("no main camera");
    bool any = false;
    Bounds b = boundsOf(g, any);
    // An object with no enabled renderer to measure is aimed at by its position.
    glm::vec3 target = any ? b.center : g->transform()->position();
    Transform* root = cam->transform();
    // Looks from the camera upwards for the nearest AimRoot and turns that object instead, so that
    // what hangs on it turns along. Without one the camera itself is turned.
    for (Transform* t = cam->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<AimRoot>()) {
            root = t;
            break;
        }
    // Turning a root that carries the camera off its pivot moves the camera too: a few rounds
    // settle it.
    for (int i = 0; i < 4; ++i) {
        glm::vec3 dir = target - cam->transform()->position();
        if (glm::length(dir) < 1e-5f) return CommandReply::Err("the camera is at the object's centre");
        glm::quat want = Quaternion::LookRotation(glm::normalize(dir));
        // rel is the camera's rotation as seen from the root. Setting the root to want *
        // inverse(rel) makes root * rel equal to want, so it is the camera that ends up facing the
        // target.
        glm::quat rel = glm::inverse(root->rotation()) * cam->transform()->rotation();
        root->rotation(want * glm::inverse(rel));
    }
    return CommandReply::Ok(formatValue(target));
}

} // namespace

// ---- public ----

void RenderSystem::install() {
    State& s = st();
    // Has its own guard, so calling `install` again adds neither commands nor hooks twice.
    registerCommands();
    if (s.installed) return;
    s.installed = true;
    // The hooks are added without a context too: particles then still move, and `renderFrame`
    // stops after clearing the visibility flags.
    World::get().addHook(
        FramePhase::Tween, [](float dt) { RenderSystem::simulateParticles(dt); }, 1000);
    World::get().addHook(
        FramePhase::Render, [](float) { RenderSystem::renderFrame(true); }, 0);
    // The low order draws the minimap beneath overlays of a higher order. The instance is looked
    // up each frame, so it may come and go with scenes.
    addOverlay(-100, [](Draw2D& d) {
        if (Minimap* m = Minimap::instance(); m && m->gameObject()->activeInHierarchy()) m->draw(d);
    });
}

bool RenderSystem::createContext(const AppConfig& config, std::string* error) {
    Device& d = st().dev;
    if (d.ready) return true;
    WindowOptions o;
    o.width = config.width;
    o.height = config.height;
    o.fullscreen = config.fullscreen;
    o.offscreen = config.offscreen;
    std::string why;
    if (!Window::open(o, &why)) {
        if (error) *error = why;
        return false;
    }
    // Every program's sources are compiled now, so that a broken shader stops the start here;
    // linked are only the programs drawn with (see auxProgram, meshProgram).
    MeshVariant plain, skinned;
    // Only the plain and skinned variants are checked here. Errors that appear under other defines
    // come up when `meshProgram` first builds such a variant.
    skinned.skinned = true;
    bool built = ShaderProgram::check("mesh.vert", "mesh.frag", {"common.glsl"}, meshDefines(plain), why) &&
                 ShaderProgram::check("mesh.vert", "mesh.frag", {"common.glsl"}, meshDefines(skinned), why);
    // The short circuit skips later checks after a failure, so `why` keeps the first error.
    for (const AuxSpec& a : kAux) built = built && ShaderProgram::check(a.vert, a.frag, {"common.glsl"}, auxDefines(a), why);
    // Linked at once, unlike the others, because each frame's overlay flush is given this program.
    built = built && d.ui.build("ui.vert", "ui.frag", {}, {}, why);
    if (!built) {
        Log::error("render", why);
        if (error) *error = why;
        d.meshVariants.clear();
        Window::close();
        return false;
    }
    glGenBuffers(1, &d.frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, d.frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, d.frameUbo);
    glGenBuffers(1, &d.boneUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, d.boneUbo);
    // Gives the bone block valid contents before the first skinned frame: every bone starts as the
    // identity.
    std::vector<glm::mat4> ident(std::size_t(kMaxBones), glm::mat4(1.0f));
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(ident.size() * sizeof(glm::mat4)), ident.data(), GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kBoneBinding, d.boneUbo);
    // `uploadBones` rounds its offsets with this; 256 stands in if the driver gives no usable
    // answer.
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &d.uboAlign);
    if (d.uboAlign <= 0) d.uboAlign = 256;
    d.draw2d = std::make_unique<Draw2D>();
    ShaderProgram::releaseCompiler(); // the first frame's programs are built as they are drawn
    d.ready = true;
    d.drewFrame = false;
    return true;
}

void RenderSystem::destroyContext() {
    Device& d = st().dev;
    if (!d.ready) return;
    // The GL objects have to be freed while the context still exists, so all of this comes before
    // `Window::close()`.
    d.meshVariants.clear();
    for (ShaderProgram& p : d.aux) p.release();
    // A new context may try the programs again that failed in this one.
    d.auxFailed = {};
    d.ui.release();
    d.draw2d.reset();
    glDeleteBuffers(1, &d.frameUbo);
    glDeleteBuffers(1, &d.boneUbo);
    if (d.fbo) glDeleteFramebuffers(1, &d.fbo);
    if (d.colorRb) glDeleteRenderbuffers(1, &d.colorRb);
    if (d.depthRb) glDeleteRenderbuffers(1, &d.depthRb);
    if (d.sceneFbo) glDeleteFramebuffers(1, &d.sceneFbo);
    if (d.sceneColorRb) glDeleteRenderbuffers(1, &d.sceneColorRb);
    if (d.sceneDepthRb) glDeleteRenderbuffers(1, &d.sceneDepthRb);
    d.sceneFbo = d.sceneColorRb = d.sceneDepthRb = 0;
    d.sceneW = d.sceneH = 0;
    if (d.pVao) {
        glDeleteVertexArrays(1, &d.pVao);
        glDeleteBuffers(1, &d.pVbo);
        glDeleteBuffers(1, &d.pIbo);
    }
    d.particleTex.reset();
    if (d.lastFrame) glDeleteSync(d.lastFrame);
    d.lastFrame = nullptr;
    Window::close();
    // Zero means not made yet to the code that creates these on demand. A stale name would be
    // taken for a live object after the next `createContext`.
    d.frameUbo = d.boneUbo = d.fbo = d.colorRb = d.depthRb = d.pVao = d.pVbo = d.pIbo = 0;
    d.fbW = d.fbH = 0;
    GpuMemory::contextGone();
    d.ready = false;
    d.drewFrame = false;
}

bool RenderSystem::hasContext() { return st().dev.ready; }

namespace {
// While set, `renderFrame` skips all cameras but still clears the target and draws the overlays,
// which saves the 3D work behind a full-screen layer.
bool g_camerasCovered = false;
}

void RenderSystem::setCamerasCovered(bool covered) { g_camerasCovered = covered; }
bool RenderSystem::camerasCovered() { return g_camerasCovered; }

namespace {
// Nothing bounds how many frames the driver queues when nothing waits on them (offscreen there
// is no swap), and every queued frame keeps its command lists and the buffer stores it
// orphaned: a software rasterizer falling behind grew the process by 200 MB that way. Waiting
// for the frame before this one keeps one frame drawing while the next is built.
void paceFrames(Device& d) {
    if (d.lastFrame) {
        // The timeout is in nanoseconds, so two seconds. The flush bit makes sure the fence has
        // been sent to the driver, without which the wait might not end. A timeout is not treated
        // as an error.
        glClientWaitSync(d.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(2'000'000'000)); // a hung driver must not hang us
        glDeleteSync(d.lastFrame);
    }
    // Signals once everything issued so far, the whole of this frame, has been carried out.
    d.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}
} // namespace

void RenderSystem::renderFrame(bool present) {
    State& s = st();
    Device& d = s.dev;
    // Done before the check for a context, so that without one no renderer keeps saying it is
    // visible.
    for (Renderer* r : s.renderers) r->visible_ = false;
    if (!d.ready) return;
    auto t0 = std::chrono::steady_clock::now();
    RenderStats stats;
    const int w = Screen::width(), h = Screen::height();
    ensureTarget(d, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Clears the whole target, so that parts no camera covers are black and not left over from the
    // last frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Once for all cameras, and before any of them draws, because their program choice and bone
    // ranges read the offsets set here.
    uploadBones(d, s.renderers);

    std::vector<Camera*> cams;
    for (Camera* c : s.cameras)
        if (c->enabled() && c->gameObject()->activeInHierarchy()) cams.push_back(c);
    // Cameras of lower depth draw first and higher ones over them; equal depths keep registration
    // order.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (!g_camerasCovered) {
        const float scale = std::clamp(RenderQuality::current().renderScale, 0.25f, 1.0f);
        // 1280 x 720 at scale 0.5 gives 640 x 360. A dimension is kept at 1 or more, so the target
        // is not empty.
        const int sw = std::max(1, int(std::lround(float(w) * scale))), sh = std::max(1, int(std::lround(float(h) * scale)));
        const bool scaled = sw < w || sh < h;
        if (scaled) {
            ensureSceneTarget(d, sw, sh);
            glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
            glViewport(0, 0, sw, sh);
            // Uses the black clear colour and the depth mask set above for the full-size target.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // The scale is taken from the rounded sizes and not from the setting, so that a
        // full-screen camera fits the target's real size.
        for (Camera* c : cams) drawCamera(d, *c, glm::vec2(float(sw) / float(w), float(sh) / float(h)), stats);
        if (scaled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
            // Colour only: the overlays need no depth from the scene, and GL does not allow linear
            // filtering when depth is copied.
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
        }
    }

    glViewport(0, 0, w, h);
    d.draw2d->begin(w, h);
    // A copy, so an overlay may add or remove overlays while it draws; the change takes effect in
    // the next frame.
    auto overlays = s.overlays;
    for (auto& o : overlays) o.draw(*d.draw2d);
    stats.drawCalls += d.draw2d->flush(d.ui);

    // Screenshots pass false, so taking one does not swap the window.
    if (present && !Window::offscreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The window's drawable may differ in size from the frame, and the blit stretches to fit.
        // Framebuffer 0 is the window itself.
        glm::ivec2 ds = Window::drawableSize();
        glBlitFramebuffer(0, 0, w, h, 0, 0, ds.x, ds.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
        Window::swap();
    }
    // Taken before `paceFrames`, so the wait for the previous frame is not counted; the buffer
    // swap is.
    stats.submitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    paceFrames(d);
    ShaderProgram::releaseCompiler(); // when this frame built a program
    // Published as a whole at the end, so `stats()` returns the figures of a finished frame even
    // when it is called during drawing.
    s.stats = stats;
    d.drewFrame = true;
}

bool RenderSystem::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Device& d = st().dev;
    // The frame target does not exist until the first `renderFrame`, so a context alone is not
    // enough.
    if (!d.ready || !d.fbo) return false;
    width = d.fbW;
    height = d.fbH;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    // GL returns the bottom row first and images start at the top. At height 720, row 0 is copied
    // from row 719.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + std::size_t(height - 1 - y) * row, row, rgba.data() + std::size_t(y) * row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255; // the frame is opaque
    return true;
}

bool RenderSystem::screenshot(const std::filesystem::path& file, std::string* error) {
    if (!hasContext()) {
        if (error) *error = "no GL context: screenshots need a window or --offscreen";
        return false;
    }
    // Draws a fresh frame, so the picture shows the present state and works before any frame was
    // drawn. It replaces the statistics as a normal frame does.
    renderFrame(false);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) {
        if (error) *error = "cannot read the frame";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4)) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

const RenderStats& RenderSystem::stats() { return st().stats; }

int RenderSystem::addOverlay(int order, std::function<void(Draw2D&)> draw) {
    State& s = st();
    // Ids start at 1 and are not handed out again after a removal, so an old id cannot remove a
    // newer overlay.
    int id = s.nextOverlay++;
    s.overlays.push_back({id, order, std::move(draw)});
    // Sorting here lets `renderFrame` walk the list as it is. Overlays of equal order draw in the
    // order they were added, later ones on top.
    std::stable_sort(s.overlays.begin(), s.overlays.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::removeOverlay(int id) {
    auto& v = st().overlays;
    // An id that is not in the list changes nothing.
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Overlay& o) { return o.id == id; }), v.end());
}

void RenderSystem::simulateParticles(float dt) {
    auto systems = st().particles; // a copy: simulating never adds or removes systems, but keep the loop safe if it ever does
    for (ParticleSystem* p : systems)
        if (p->gameObject()->activeInHierarchy()) p->Simulate(dt);
}

// Each component type has its own overload and list. The pointers are not owned, and repeated
// calls do no harm.
void RenderSystem::add(Camera* c) { addTo(st().cameras, c); }
void RenderSystem::remove(Camera* c) { removeFrom(st().cameras, c); }
void RenderSystem::add(Renderer* r) { addTo(st().renderers, r); }
void RenderSystem::remove(Renderer* r) { removeFrom(st().renderers, r); }
void RenderSystem::add(Light* l) { addTo(st().lights, l); }
void RenderSystem::remove(Light* l) { removeFrom(st().lights, l); }
void RenderSystem::add(ParticleSystem* p) { addTo(st().particles, p); }
void RenderSystem::remove(ParticleSystem* p) { removeFrom(st().particles, p); }
void RenderSystem::add(Outline* o) { addTo(st().outlines, o); }
void RenderSystem::remove(Outline* o) { removeFrom(st().outlines, o); }
void RenderSystem::add(MinimapMarker* m) { addTo(st().markers, m); }
void RenderSystem::remove(MinimapMarker* m) { removeFrom(st().markers, m); }

// These return the live lists and not copies: adding or removing a component while looping over
// one can invalidate the loop.
const std::vector<Camera*>& RenderSystem::cameras() { return st().cameras; }
const std::vector<Renderer*>& RenderSystem::renderers() { return st().renderers; }
const std::vector<Light*>& RenderSystem::lights() { return st().lights; }
const std::vector<ParticleSystem*>& RenderSystem::particleSystems() { return st().particles; }
const std::vector<MinimapMarker*>& RenderSystem::markers() { return st().markers; }

void RenderSystem::registerCommands() {
    State& s = st();
    // Separate from `installed`, so the commands can be registered without the hooks, and only
    // once either way.
    if (s.commands) return;
    s.commands = true;
    Commands::add("screenshot", [](const std::vector<std::string>& args) {
        // The reply repeats the file name on success; failures carry the reason that `screenshot`
        // gives.
        if (args.size() != 1 || args[0].empty()) return CommandReply::Err("usage: screenshot FILE");
        std::string err;
        if (!RenderSystem::screenshot(args[0], &err)) return CommandReply::Err(err);
        return CommandReply::Ok(args[0]);
    });
    Commands::add("aim", aimCommand);
}

} // namespace gs

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver keeps a few allocations for the life of the process; they are not ours
// to free, and a leak report from them would fail every sanitised run that draws.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its fixed name, hence the C linkage. Each line is
    // one pattern, and leaks whose stack passes through a matching module are not reported.
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libLLVM\n";
}
#endif
