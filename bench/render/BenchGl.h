#pragma once
// What the benchmarks' reference renderers share: building their programs and the target they
// draw into (a colour and a depth renderbuffer of the given size behind one framebuffer).

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/render/ShaderProgram.h"

// Builds a program from its two stages with the engine's own program class, once; a failure
// prints the driver's message under the renderer's name.
inline bool buildBenchProgram(gs::ShaderProgram& program, const char* who, const char* vs, const char* fs) {
    if (program.id()) return true;
    std::string error;
    if (program.buildFromSource(who, vs, fs, error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// Makes the framebuffer and its two renderbuffers and leaves the binding as it found it; false
// when the driver calls the framebuffer incomplete.
inline bool makeFrameTarget(int width, int height, GLuint& fbo, GLuint& color, GLuint& depth) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return complete;
}
