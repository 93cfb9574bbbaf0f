/*
 * Draws a synthetic scene of a requested number of draw calls and triangles, and times it on the
 * wall clock and on the process CPU clock. build() makes one sphere and one large quad in shared
 * buffers, plus a program and a private framebuffer. draw() then repeats the sphere at different
 * offsets and finishes with the quad. build() has to succeed before draw() or drawTimed(), which
 * use the GL names and counts it stored. destroy() clears those names, so the object can be built
 * again.
 */
#include "Floor.h"

#include "BenchGl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace benchfloor {

// Sums the CPU time of all threads of the process, so with several busy threads it can advance
// faster than the wall clock.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Floor::drawTimed(double& wallSeconds, double& cpuSecondsSum) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    draw();
    // Without this wait the clocks would stop once the commands were queued, leaving out work
    // still pending.
    glFinish();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    cpuSecondsSum += cpuSeconds() - c0;
}
namespace {

const char* kVert = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
uniform mat4 u_mvp;
uniform vec3 u_offset;
out vec3 v_col;
void main() {
    float ndl = max(dot(a_nrm, normalize(vec3(0.4, 0.8, -0.3))), 0.0);
    v_col = vec3(0.1) + vec3(0.6, 0.55, 0.5) * ndl;
    gl_Position = u_mvp * vec4(a_pos + u_offset, 1.0);
}
)";
const char* kFrag = R"(#version 330 core
in vec3 v_col;
out vec4 o_color;
void main() { o_color = vec4(v_col, 1.0); }
)";

} // namespace

// Returns false if the program does not build or the framebuffer is incomplete; the triangle total
// is approximate, since the sphere's segments and rings are whole numbers.
bool Floor::build(int draws, int triangles, int width, int height) {
    destroy();
    width_ = width;
    height_ = height;
    // At least one sphere and the quad: the next step divides by draws_ - 1.
    draws_ = std::max(2, draws);
    // One sphere mesh for every draw but the last; the quad behind them is the last.
    const int perDraw = std::max(8, (triangles - 2) / (draws_ - 1));
    // A latitude-longitude sphere of s segments and r rings has 2 s (r - 1) triangles.
    const int rings = std::max(3, int(std::sqrt(float(perDraw) / 4.0f)) + 1);
    // With 101 draws and 40002 triangles, perDraw is 40000 / 100 = 400, rings is int(sqrt(100)) +
    // 1 = 11 and segs is 400 / 20 = 20, giving 2 * 20 * 10 = 400 triangles a sphere.
    const int segs = std::max(3, perDraw / (2 * (rings - 1)));
    std::vector<float> v;
    std::vector<unsigned> idx;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segs; ++s) {
            float th = float(r) / float(rings) * 3.14159265f, ph = float(s) / float(segs) * 6.2831853f;
            glm::vec3 n(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
            glm::vec3 p = n * 0.5f;
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // A ring holds segs + 1 vertices, the last repeating the first's position to close the
            // seam; with 20 segments, a = 21 has b = 42 below it.
            unsigned a = unsigned(r * (segs + 1) + s), b = a + unsigned(segs + 1);
            // At a pole a whole ring falls on one point, so the triangle with two corners there
            // would have no area; it is skipped at both ends.
            if (r != 0) idx.insert(idx.end(), {a, b, a + 1});
            if (r != rings - 1) idx.insert(idx.end(), {a + 1, b, b + 1});
        }
    indexCount_ = int(idx.size());
    quadFirst_ = int(idx.size());
    unsigned base = unsigned(v.size() / 6);
    // Seen from 150 units away at 60 degrees, the view is about 87 units high and 154 wide (at
    // 16:9) from its centre, so a half size of 200 covers it.
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        v.insert(v.end(), {c.x * 200.0f, c.y * 200.0f, 0.0f, 0, 0, -1});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    tris_ = (draws_ - 1) * indexCount_ / 3 + 2;

    if (!buildBenchProgram(program_, "floor", kVert, kFrag)) return false;
    mvp_ = glGetUniformLocation(program_.id(), "u_mvp");
    offset_ = glGetUniformLocation(program_.id(), "u_offset");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));
    glBindVertexArray(0);
    return makeFrameTarget(width, height, fbo_, color_, depth_);
}

void Floor::draw() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(0.07f, 0.08f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    glm::mat4 proj = glm::perspective(glm::radians(60.0f), float(width_) / float(height_), 0.3f, 300.0f);
    glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    glm::mat4 mvp = proj * view;
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    // A grid of spheres filling the view, nearest row first.
    const int n = draws_ - 1;
    // More columns than rows, to suit a wide view: 100 spheres give ceil(sqrt(180)) = 14 columns
    // in 8 rows. Height repeats after four rows while depth keeps growing, so row 4 lies behind
    // row 0 and the depth test can reject its hidden pixels.
    const int cols = std::max(1, int(std::ceil(std::sqrt(float(n) * 1.8f))));
    for (int i = 0; i < n; ++i) {
        int row = i / cols, col = i % cols;
        float z = -6.0f - float(row) * 0.5f;
        float x = (float(col) + 0.5f - float(cols) * 0.5f) * 0.9f;
        float y = (float(row % 4) - 1.5f) * 0.9f;
        glUniform3f(offset_, x, y, z);
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    }
    // Drawn last and farthest, so it passes the depth test just where no sphere has been drawn.
    glUniform3f(offset_, 0, 0, -150.0f);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, (void*)(std::size_t(quadFirst_) * sizeof(unsigned)));
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// Zeroing the names makes a second call harmless, which matters because build() and the destructor
// both call this.
void Floor::destroy() {
    program_.release();
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    vao_ = vbo_ = ibo_ = fbo_ = color_ = depth_ = 0;
}

} // namespace benchfloor
