#pragma once
// What the renderer holds on the GPU, in bytes, for the benchmarks and the memory budget:
// textures (with their mipmaps, and the glyph atlas pages), mesh buffers, and the frame's own
// targets. The small buffers filled anew every frame (2D batches, particles, bone matrices)
// are left out. Counts belong to the current GL context; a new context starts from zero.

#include <cstdint>

namespace gs {

struct GpuBytes {
    std::int64_t textures = 0;
    std::int64_t buffers = 0; // vertex and index buffers
    std::int64_t targets = 0; // the frame's colour and depth
    std::int64_t total() const { return textures + buffers + targets; }
};

class GpuMemory {
public:
    static GpuBytes current();
    // The renderer's objects report their changes; `generation` is the GL context generation
    // the bytes belong to (bytes of a context that is gone are not taken off the new one).
    static void textures(std::int64_t delta, unsigned generation);
    static void buffers(std::int64_t delta, unsigned generation);
    static void targets(std::int64_t bytes); // the current size of the frame's targets
    static void contextGone();
};

} // namespace gs
