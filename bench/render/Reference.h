#pragma once
// The plain renderer a frame of ours is judged against: it draws what our renderer drew in its
// last frame (every camera's visible meshes, the 2D layer's quads) with the same meshes and
// textures, the way a straightforward forward renderer would: one texture read and linear fog
// per pixel, the moon and ambient light per vertex, opaque draws front to back (optionally after
// a depth pre-pass), transparent ones back to front, each camera cleared as ours is, the 2D
// layer's batches one draw each. Whatever we draw cheaper than this is our renderer's doing.
//
// Also the frame counters a phone's budget is worked out from (pipeline statistics, where the
// driver has them).

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ShaderProgram.h"

namespace gs {
class Mesh;
class Texture2D;
} // namespace gs

namespace benchref {

struct FrameCounts {
    bool valid = false;             // false: the driver has no pipeline statistics
    std::uint64_t fragments = 0;    // fragment shader invocations
    std::uint64_t vertices = 0;     // vertices submitted
    std::uint64_t vertexShaded = 0; // vertex shader invocations
    std::uint64_t primitives = 0;   // primitives that reached the clipper
    std::uint64_t passed = 0;       // fragments that passed the depth test (written or blended)
};

// Counts what `frame` makes the GL do (it must end its own work; the counters are read after it).
FrameCounts countFrame(const std::function<void()>& frame);

class Reference {
public:
    // Call before the frame to capture is drawn: hooks a last 2D layer that copies the quads.
    void listen();
    // Takes the last frame our renderer drew (call after it) and builds the programs and target.
    // `scale`: the cameras' share of the screen's size, as our render scale (the reference then
    // draws them into a target of that size and scales it up before the 2D layer, as ours does).
    bool capture(int width, int height, float scale = 1.0f);
    void draw(bool prepass); // one frame into its own target, not waiting for the GPU
    void drawTimed(bool prepass, double& wallSeconds, double& cpuSecondsSum);
    void destroy();
    int draws() const;
    int triangles() const { return triangles_; }
    int quads2d() const { return int(indices2d_.size() / 6); }
    ~Reference() { destroy(); }

private:
    struct Item {
        gs::Mesh* mesh = nullptr;
        int first = 0, count = 0;
        gs::Texture2D* texture = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f}, st{1, 1, 0, 0};
        bool lit = true, cull = true, additive = false;
    };
    struct View {
        glm::mat4 view{1.0f}, proj{1.0f};
        glm::vec4 rect{0.0f};
        int clear = 0; // 2 colour and depth, 1 depth, 0 nothing
        glm::vec4 clearColor{0.0f};
        std::vector<Item> opaque, transparent;
    };
    struct Batch2D {
        gs::Texture2D* texture = nullptr;
        int first = 0, count = 0;
    };

    void drawItems(const View& v, const std::vector<Item>& items, bool depthOnly);

    std::vector<View> views_;
    std::vector<float> vertices2d_; // x y u v r g b a
    std::vector<std::uint32_t> indices2d_;
    std::vector<Batch2D> batches2d_;
    int overlay_ = -1;
    int width_ = 0, height_ = 0, triangles_ = 0;
    glm::vec3 sunDir_{0.3f, -0.8f, 0.4f}, sunColor_{0.0f}, ambient_{0.2f};
    glm::vec4 fogColor_{0.5f};
    float fogStart_ = 0.0f, fogEnd_ = 300.0f;
    gs::ShaderProgram mesh_, depth_, ui_;
    unsigned sampler_ = 0, vao2d_ = 0, vbo2d_ = 0, ibo2d_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int scaledW_ = 0, scaledH_ = 0;
};

} // namespace benchref
