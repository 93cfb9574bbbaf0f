/*
 * Holds the context state in three globals: each creation raises the generation, starting at 1,
 * while destruction only clears the current flag.
 */
#include "platform/render/GlContext.h"

namespace gs::gl {
namespace {
bool gCurrent = false;
bool gGles = false;
unsigned gGeneration = 0;
} // namespace

bool current() { return gCurrent; }
bool gles() { return gGles; }
unsigned generation() { return gGeneration; }
void contextCreated(bool isGles) {
    gCurrent = true;
    gGles = isGles;
    ++gGeneration;
}
void contextDestroyed() { gCurrent = false; }

} // namespace gs::gl
