#pragma once
// Internal to the renderer: whether a GL context is current, and which one. GPU objects remember
// the generation they were made in, so objects of a context that is gone are dropped instead of
// deleted through a context that never knew them.

#include <epoxy/gl.h>

namespace gs::gl {

bool current();
bool gles();
unsigned generation();
void contextCreated(bool gles); // the window calls these
void contextDestroyed();

} // namespace gs::gl
