#pragma once
// The floor a frame of ours is judged against: the same number of draws and triangles on the
// same GL, drawn with the plainest program there is (a vertex-lit colour, no textures, no fog),
// front to back, with one screen-filling quad behind so every pixel is shaded about once. It
// measures what the renderer (llvmpipe here) costs for the geometry alone.

#include "platform/render/ShaderProgram.h"

namespace benchfloor {

// Process CPU time: with LP_NUM_THREADS=0 llvmpipe draws in the calling thread, and this is then
// the frame's whole work, much less sensitive to other load on the machine than the wall clock.
double cpuSeconds();

class Floor {
public:
    // Builds the scene for `draws` draw calls holding `triangles` triangles in all.
    bool build(int draws, int triangles, int width, int height);
    void draw(); // one frame into its own target of the same size, not waiting for the GPU
    // One frame waited for, its wall and process CPU seconds added to the two sums.
    void drawTimed(double& wallSeconds, double& cpuSecondsSum);
    void destroy();
    int triangles() const { return tris_; }
    int draws() const { return draws_; }
    ~Floor() { destroy(); }

private:
    gs::ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
    int mvp_ = -1, offset_ = -1;
    int indexCount_ = 0, quadFirst_ = 0, draws_ = 0, tris_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace benchfloor
