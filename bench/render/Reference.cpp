/*
 * Records what the engine drew in a frame and replays it with a simple forward renderer, so that
 * the two can be timed on the same content. listen() hooks into the engine's 2D layer and copies
 * its quads whenever that overlay runs. capture() turns the active cameras, the brightest
 * directional light and the visible renderers into sorted lists, and draw() replays these lists
 * and the latest quads into a private target. The order is listen(), an engine frame, capture(),
 * then draw(). The lists point at the scene's meshes and textures, so the scene has to stay loaded
 * while they are in use.
 */
#include "Reference.h"

#include "BenchGl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Floor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace benchref {

namespace {

// Shared by the colour and the depth program. The invariant qualifier makes both compute identical
// positions, without which the colour pass could fail the depth test against the pre-pass.
// u_sunDir is the way the light travels, hence the minus sign, and u_lit at 0 replaces the
// lighting with plain white.
const char* kMeshVert = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat4 u_view;
uniform vec4 u_st;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform float u_lit;
invariant gl_Position;
out vec2 v_uv;
out vec3 v_light;
out vec3 v_viewPos;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    vec3 n = normalize(mat3(u_model) * a_nrm);
    v_light = mix(vec3(1.0), u_ambient + u_sunColor * max(dot(n, -u_sunDir), 0.0), u_lit);
    v_uv = a_uv * u_st.xy + u_st.zw;
    v_viewPos = (u_view * w).xyz;
    gl_Position = u_viewProj * w;
}
)";
// Fog follows the distance from the camera rather than the view depth. With a start of 10 and an
// end of 60, u_fog is (10, 0.02), so a pixel 35 units away is half fogged. Alpha is left alone by
// the fog, so blending still follows the material.
const char* kMeshFrag = R"(#version 330 core
in vec2 v_uv;
in vec3 v_light;
in vec3 v_viewPos;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform vec3 u_fogColor;
uniform vec2 u_fog; // start, 1 / (end - start)
out vec4 o_color;
void main() {
    vec4 c = texture(u_tex, v_uv) * u_color;
    float f = clamp((length(v_viewPos) - u_fog.x) * u_fog.y, 0.0, 1.0);
    o_color = vec4(mix(c.rgb * v_light, u_fogColor, f), c.a);
}
)";
// Writes no colour; the pre-pass needs just the depth that the fixed pipeline stores.
const char* kDepthFrag = R"(#version 330 core
void main() {}
)";
// Maps pixels to clip space with the origin at the lower left: on a 1280 x 720 target, (640, 360)
// becomes (0, 0).
const char* kUiVert = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kUiFrag = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

GLint loc(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

// Tests the layer's bit in the camera's mask: mask 5 shows layers 0 and 2 but not 1. A layer
// outside 0 to 31 has no bit, so it counts as visible and the shift stays in range.
bool layerVisible(int mask, int layer) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

} // namespace

// Runs the frame exactly once whether or not the driver can count it. Without the extension the
// counts come back unfilled, so callers check valid before using them.
FrameCounts countFrame(const std::function<void()>& frame) {
    FrameCounts out;
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
        frame();
        return out;
    }
    // The order here decides which result goes into which field below, so both have to change
    // together.
    const GLenum kinds[5] = {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, GL_VERTICES_SUBMITTED_ARB, GL_VERTEX_SHADER_INVOCATIONS_ARB,
                             GL_CLIPPING_INPUT_PRIMITIVES_ARB, GL_SAMPLES_PASSED};
    GLuint q[5];
    glGenQueries(5, q);
    // One query of a kind may be active at a time, but kinds may overlap.
    for (int i = 0; i < 5; ++i) glBeginQuery(kinds[i], q[i]);
    frame();
    for (int i = 0; i < 5; ++i) glEndQuery(kinds[i]);
    GLuint64 v[5] = {};
    // Asking for the result waits until the GPU has it, so no separate polling is needed.
    for (int i = 0; i < 5; ++i) glGetQueryObjectui64v(q[i], GL_QUERY_RESULT, &v[i]);
    glDeleteQueries(5, q);
    out.valid = true;
    out.fragments = v[0];
    out.vertices = v[1];
    out.vertexShaded = v[2];
    out.primitives = v[3];
    out.passed = v[4];
    return out;
}

// Registers the overlay once; further calls do nothing until destroy() removes it. The callback
// holds this pointer, so the object must not move or die while it is registered.
void Reference::listen() {
    if (overlay_ >= 0) return;
    // Drawn after every other layer, so the batch list holds the whole frame's 2D quads.
    overlay_ = gs::RenderSystem::addOverlay(INT_MAX, [this](gs::Draw2D& d) {
        // The arrays are replaced on each run, so draw() shows the 2D layer of the latest engine
        // frame even though the 3D lists stay as captured.
        vertices2d_.clear();
        indices2d_ = d.indices();
        batches2d_.clear();
        // Eight floats a vertex: position, texture coordinate, then colour brought from bytes to
        // 0..1. The attribute layout set up in capture() depends on this order.
        for (const gs::Vertex2D& v : d.vertices())
            vertices2d_.insert(vertices2d_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color[0] / 255.0f,
                                                   v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f});
        // A null texture marks a glyph batch, which draw() replaces with the white texture.
        for (const gs::Draw2D::Batch& b : d.batches())
            if (b.indexCount > 0) batches2d_.push_back({b.glyphPage >= 0 ? nullptr : b.texture, b.firstIndex, b.indexCount});
        // A plain batcher keeps the order, and breaks a batch at every change of picture: as many
        // draws as that, the same quads split off the batches ours gathered.
        int extra = d.batchesInOrder() - int(batches2d_.size());
        // Takes one quad (6 indices) at a time from the end of a batch until the draw count
        // matches. A batch of 30 indices with 2 extra draws becomes 18, 6 and 6, with the index
        // total unchanged. The new batches have 6 indices and are not split again; if no larger
        // batch is left, the loop ends short of the count.
        for (std::size_t i = 0; i < batches2d_.size() && extra > 0; ++i)
            while (extra > 0 && batches2d_[i].count > 6) {
                batches2d_[i].count -= 6;
                batches2d_.push_back({batches2d_[i].texture, batches2d_[i].first + batches2d_[i].count, 6});
                --extra;
            }
    });
}

// Needs a current GL context and an engine frame just drawn, because visibility is read from that
// frame. Returns false when a program or target cannot be made, or when no active camera exists.
// The scene lists are rebuilt on each call, while the GL objects are kept from the first.
bool Reference::capture(int width, int height, float scale) {
    views_.clear();
    triangles_ = 0;
    width_ = width;
    height_ = height;
    const gs::RenderSettingsData& rs = gs::RenderSettings::current();
    ambient_ = glm::vec3(rs.ambientLight);
    fogColor_ = rs.fogColor;
    // With fog off the ramp starts a million units away, so nearer pixels get a factor of 0 while
    // the shader still does the same arithmetic.
    fogStart_ = rs.fog ? rs.fogStartDistance : 1e6f;
    fogEnd_ = rs.fog ? rs.fogEndDistance : 2e6f;
    if (rs.fog && rs.fogMode != gs::FogMode::Linear) {
        // The same per-pixel work: a ramp over the distance where exponential fog thickens.
        fogStart_ = 0.0f;
        // A density of 0.02 ends the ramp at 100 units, where an exponential falloff would leave
        // exp(-2), about 14%, of the surface colour. The lower bound keeps a zero density from
        // dividing by zero.
        fogEnd_ = 2.0f / std::max(1e-4f, rs.fogDensity);
    }
    // Starting below zero lets even a black light be chosen. White at intensity 1 scores 3 and
    // beats a 0.4 grey at intensity 2, which scores 2.4; on a tie the first one found stays.
    float best = -1.0f;
    for (gs::Light* l : gs::RenderSystem::lights()) {
        if (!l->enabled() || !l->gameObject()->activeInHierarchy() || l->lightType != gs::LightType::Directional) continue;
        float lum = l->intensity * (l->color.r + l->color.g + l->color.b);
        if (lum <= best) continue;
        best = lum;
        sunDir_ = glm::normalize(l->transform()->forward());
        sunColor_ = glm::vec3(l->color) * l->intensity;
    }

    std::vector<gs::Camera*> cams;
    for (gs::Camera* c : gs::RenderSystem::cameras())
        if (c->enabled() && c->gameObject()->activeInHierarchy()) cams.push_back(c);
    // Lower depth draws first, so later cameras paint over it; the stable sort keeps the list
    // order for equal depths.
    std::stable_sort(cams.begin(), cams.end(), [](gs::Camera* a, gs::Camera* b) { return a->depth < b->depth; });
    for (gs::Camera* cam : cams) {
        View v;
        v.view = cam->worldToCameraMatrix();
        v.proj = cam->projectionMatrix();
        // Brings the rectangle into the scaled target's pixels: 1280 x 720 at scale 0.5 becomes
        // 640 x 360.
        v.rect = cam->pixelRect() * scale;
        // Codes read by draw(): 0 clears nothing, 1 the depth alone, 2 colour and depth.
        v.clear = cam->clearFlags == gs::CameraClearFlags::Depth ? 1 : cam->clearFlags == gs::CameraClearFlags::Nothing ? 0 : 2;
        // No sky is drawn here; a skybox camera clears to the fog colour when fog is on, otherwise
        // to its background colour.
        v.clearColor = cam->clearFlags == gs::CameraClearFlags::Skybox && rs.fog ? rs.fogColor : cam->backgroundColor;
        const glm::vec3 camPos = cam->transform()->position();
        std::vector<std::pair<float, Item>> opaque, transparent;
        for (gs::Renderer* r : gs::RenderSystem::renderers()) {
            // What our renderer found in view in the frame just drawn (skinned meshes are drawn
            // in their bind pose: the same vertices, a cheaper transform).
            if (!r->isVisible() || !layerVisible(cam->cullingMask, r->gameObject()->layer())) continue;
            gs::Mesh* mesh = r->drawMesh();
            if (!mesh || !mesh->bindForDraw()) continue;
            // Measured once for the whole renderer, so its submeshes share a distance and the
            // stable sorts below keep them in order.
            const float dist = glm::length(r->bounds().center - camPos);
            const auto& mats = r->sharedMaterials();
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                // Submeshes beyond the material list reuse its last entry: three submeshes with
                // two materials take 0, 1 and 1. An empty list or a null entry falls back to the
                // default material.
                gs::Material* m = mats.empty() ? nullptr : mats[std::min<std::size_t>(std::size_t(s), mats.size() - 1)].get();
                if (!m) m = gs::Material::defaultMaterial().get();
                Item it;
                it.mesh = mesh;
                mesh->submeshRange(s, it.first, it.count);
                if (it.count <= 0) continue;
                // An untextured material gets the white texture, so the shader's texture read
                // stays valid and the colour comes from the tint alone.
                it.texture = m->mainTexture() ? m->mainTexture().get() : gs::Texture2D::white().get();
                it.model = r->transform()->localToWorldMatrix();
                it.color = m->color();
                // Scale goes in xy and offset in zw, as the vertex shader reads them.
                it.st = {m->mainTextureScale, m->mainTextureOffset};
                it.lit = m->lit;
                it.cull = !m->doubleSided;
                it.additive = m->isAdditive();
                // Added up for each camera, so a mesh seen by two cameras counts twice.
                triangles_ += it.count / 3;
                (m->isTransparent() ? transparent : opaque).push_back({dist, it});
            }
        }
        // Nearest first, so that the depth test can reject hidden pixels before shading; the
        // transparent list runs the other way, because blending needs what lies behind to be there
        // already.
        std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::stable_sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [d, it] : opaque) v.opaque.push_back(it);
        for (auto& [d, it] : transparent) v.transparent.push_back(it);
        views_.push_back(std::move(v));
    }

    // Stops at the first program that fails. Those already built return at once, so capturing
    // again does not compile them again.
    const bool built = buildBenchProgram(mesh_, "reference mesh", kMeshVert, kMeshFrag) &&
                       buildBenchProgram(depth_, "reference depth", kMeshVert, kDepthFrag) &&
                       buildBenchProgram(ui_, "reference ui", kUiVert, kUiFrag);
    if (!sampler_) {
        // A plain renderer filters every mipmapped texture trilinearly, whatever ours chooses.
        glGenSamplers(1, &sampler_);
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    if (!built) return false;
    // The buffers get their layout here but no data; draw() fills them. The vertex array also
    // remembers the index buffer bound to it.
    if (!vao2d_) {
        glGenVertexArrays(1, &vao2d_);
        glGenBuffers(1, &vbo2d_);
        glGenBuffers(1, &ibo2d_);
        glBindVertexArray(vao2d_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2d_);
        // 32 bytes a vertex, with the texture coordinate at byte 8 and the colour at byte 16.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(4 * sizeof(float)));
        glBindVertexArray(0);
    }
    if (!fbo_ && !makeFrameTarget(width, height, fbo_, colorRb_, depthRb_)) return false;
    // Rounded to whole pixels and kept at 1 or more, since a tiny scale could otherwise round to
    // an empty target.
    scaledW_ = std::max(1, int(std::lround(float(width) * scale)));
    scaledH_ = std::max(1, int(std::lround(float(height) * scale)));
    // At full scale no second target is made, and a zero sceneFbo_ tells draw() to render the
    // cameras straight into the final one.
    if (!sceneFbo_ && (scaledW_ < width || scaledH_ < height)) {
        // The cameras at a fraction of the size, scaled up before the 2D layer, as ours are.
        if (!makeFrameTarget(scaledW_, scaledH_, sceneFbo_, sceneColor_, sceneDepth_)) return false;
    }
    return !views_.empty();
}

// Counts the captured items of all cameras plus the 2D batches of the latest engine frame. The
// extra draws of a depth pre-pass are not included.
int Reference::draws() const {
    int n = int(batches2d_.size());
    for (const View& v : views_) n += int(v.opaque.size() + v.transparent.size());
    return n;
}

// Draws the items in the order given and leaves blending, depth state and colour mask to the
// caller. The depth pass skips material state, since its fragment shader reads none of it.
void Reference::drawItems(const View& v, const std::vector<Item>& items, bool depthOnly) {
    const GLuint p = depthOnly ? depth_.id() : mesh_.id();
    glUseProgram(p);
    // The same uniforms are set for both programs. A name that the linked program does not use has
    // location -1, and GL silently ignores writes to that.
    glUniformMatrix4fv(loc(p, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(v.proj * v.view));
    glUniformMatrix4fv(loc(p, "u_view"), 1, GL_FALSE, glm::value_ptr(v.view));
    glUniform3fv(loc(p, "u_sunDir"), 1, glm::value_ptr(sunDir_));
    glUniform3fv(loc(p, "u_sunColor"), 1, glm::value_ptr(sunColor_));
    glUniform3fv(loc(p, "u_ambient"), 1, glm::value_ptr(ambient_));
    glUniform3fv(loc(p, "u_fogColor"), 1, glm::value_ptr(glm::vec3(fogColor_)));
    // The lower bound avoids a division by zero when the fog starts and ends at the same distance.
    glUniform2f(loc(p, "u_fog"), fogStart_, 1.0f / std::max(1e-3f, fogEnd_ - fogStart_));
    glUniform1i(loc(p, "u_tex"), 0);
    const GLint model = loc(p, "u_model"), st = loc(p, "u_st"), color = loc(p, "u_color"), lit = loc(p, "u_lit");
    for (const Item& it : items) {
        if (!it.mesh->bindForDraw()) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(it.model));
        if (!depthOnly) {
            glUniform4fv(st, 1, glm::value_ptr(it.st));
            glUniform4fv(color, 1, glm::value_ptr(it.color));
            glUniform1f(lit, it.lit ? 1.0f : 0.0f);
            it.texture->bind(0);
            // A sampler object overrides the texture's own filtering and wrapping; 0 gives them
            // back. Textures without mipmaps keep their own settings, since a mipmap filter could
            // make them incomplete.
            glBindSampler(0, it.texture->mipmaps ? sampler_ : 0);
        }
        // Set in both passes, so that the pre-pass lays down depth for the same triangles the
        // colour pass draws.
        if (it.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // The range is in indices while GL wants a byte offset: first = 300 starts at byte 1200.
        glDrawElements(GL_TRIANGLES, it.count, GL_UNSIGNED_INT, (void*)(std::size_t(it.first) * sizeof(std::uint32_t)));
    }
}

// Replays the cameras in order, scales the result up if they had a smaller target, then puts the
// 2D layer on top. It does not wait for the GPU, and it restores the framebuffer binding it found.
void Reference::draw(bool prepass) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the depth mask, so leftovers from the engine's frame could
    // otherwise leave parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sceneFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, scaledW_, scaledH_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glCullFace(GL_BACK);
    // Clockwise triangles are the front faces here; with the other winding, culled meshes would
    // show their insides.
    glFrontFace(GL_CW);
    for (const View& v : views_) {
        const GLint x = GLint(v.rect.x), y = GLint(v.rect.y);
        const GLsizei w = GLsizei(v.rect.z), h = GLsizei(v.rect.w);
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor, so this keeps a camera's clear
        // within its own rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        if (v.clear == 2) {
            glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (v.clear == 1) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        // After a pre-pass the visible surface has exactly the stored depth, so a strict less-than
        // would reject all of it.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        if (prepass) {
            // The pre-pass fills depth alone, and from opaque items alone, since a transparent one
            // would hide what should show through it.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            drawItems(v, v.opaque, true);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        drawItems(v, v.opaque, false);
        glEnable(GL_BLEND);
        // Transparent items are still tested against the opaque depth but do not write their own,
        // so they cannot cut one another out.
        glDepthMask(GL_FALSE);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 1.0 stays 1.0, where
        // the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawItems(v, v.transparent, false);
        // Depth writes have to be back on before the next camera clears its depth and draws its
        // opaque items.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // A sampler left bound would override the filtering of the 2D textures below and of whatever
    // is drawn on unit 0 afterwards.
    glBindSampler(0, 0);
    glEnable(GL_CULL_FACE);
    if (sceneFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        // Colour alone is copied: linear filtering is not allowed for depth, and the 2D layer does
        // not test it.
        glBlitFramebuffer(0, 0, scaledW_, scaledH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    glViewport(0, 0, width_, height_);
    if (!indices2d_.empty()) {
        glBindVertexArray(vao2d_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
        // Uploaded on every draw because the overlay may have replaced the arrays since the last
        // one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices2d_.size() * sizeof(float)), vertices2d_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2d_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices2d_.size() * sizeof(std::uint32_t)), indices2d_.data(),
                     GL_STREAM_DRAW);
        glUseProgram(ui_.id());
        glUniform2f(loc(ui_.id(), "u_screen"), float(width_), float(height_));
        glUniform1i(loc(ui_.id(), "u_tex"), 0);
        // The 2D layer relies on drawing order alone, so it neither tests nor writes depth, and
        // quads of either winding are shown.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const Batch2D& b : batches2d_) {
            // A glyph page is ours to hold; the reference reads a texture all the same.
            (b.texture ? b.texture : gs::Texture2D::white().get())->bind(0);
            glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, (void*)(std::size_t(b.first) * sizeof(std::uint32_t)));
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    // The index buffer binding belongs to the vertex array, so unbinding keeps later buffer calls
    // from changing this one.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// Adds to both sums rather than setting them, so the caller can total many frames; glFinish()
// brings the GPU's work into the measured span.
void Reference::drawTimed(bool prepass, double& wallSeconds, double& cpuSecondsSum) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = benchfloor::cpuSeconds();
    draw(prepass);
    glFinish();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    cpuSecondsSum += benchfloor::cpuSeconds() - c0;
}

// The overlay goes first, even without a context, because its callback points at this object. The
// GL objects are deleted only while a context exists. Zeroed names make a repeated call harmless
// and let capture() build them anew, but the 2D layer is followed again only after another
// listen().
void Reference::destroy() {
    if (overlay_ >= 0) gs::RenderSystem::removeOverlay(overlay_);
    overlay_ = -1;
    views_.clear();
    if (!gs::RenderSystem::hasContext()) return;
    mesh_.release();
    depth_.release();
    ui_.release();
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (vao2d_) glDeleteVertexArrays(1, &vao2d_);
    if (vbo2d_) glDeleteBuffers(1, &vbo2d_);
    if (ibo2d_) glDeleteBuffers(1, &ibo2d_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sampler_ = vao2d_ = vbo2d_ = ibo2d_ = fbo_ = colorRb_ = depthRb_ = 0;
}

} // namespace benchref
