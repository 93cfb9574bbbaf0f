/*
 * Keeps one ledger of byte counts: textures and buffers add signed changes, targets replaces its
 * figure, and contextGone zeroes all three.
 */
#include "platform/render/GpuMemory.h"

#include "platform/render/GlContext.h"

namespace gs {
namespace {
GpuBytes& ledger() {
    static GpuBytes b;
    return b;
}
} // namespace

GpuBytes GpuMemory::current() { return ledger(); }

void GpuMemory::textures(std::int64_t delta, unsigned generation) {
    // A late release from an older context would otherwise drive the new count too low.
    if (generation == gl::generation()) ledger().textures += delta;
}

void GpuMemory::buffers(std::int64_t delta, unsigned generation) {
    if (generation == gl::generation()) ledger().buffers += delta;
}

void GpuMemory::targets(std::int64_t bytes) { ledger().targets = bytes; }

void GpuMemory::contextGone() { ledger() = {}; }

} // namespace gs
