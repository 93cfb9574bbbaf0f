/*
 * Joins shader files into source text, compiles and links it into a GL program, and caches uniform
 * locations by name. build() lets assemble() make both stage texts and passes them to
 * buildFromSource(); check() uses the same texts but only compiles them. Failures return false
 * with the reason in `error`. The context generation is stored beside the program id, so release()
 * can tell whether the id still belongs to the current context. One flag shared by all programs
 * links compile() to releaseCompiler().
 */
#include "platform/render/ShaderProgram.h"

#include "platform/core/ContentFile.h"
#include "platform/core/Paths.h"

namespace gs {

ShaderProgram::~ShaderProgram() { release(); }

// Deletes the GL program only while the context generation it was linked in is current; otherwise
// the number could name another context's object, so it is merely forgotten. Cached locations go
// too, since they hold for one program only. A second call finds id 0 and deletes nothing.
void ShaderProgram::release() {
    if (id_ && gl::current() && context_ == gl::generation()) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

std::string ShaderProgram::header() {
    // OpenGL ES gives fragment shaders no default float precision and samplers only lowp.
    // Positions, depths and light sums need highp; texels, filtered and combined, get mediump.
    if (gl::gles()) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::readSource(const std::string& file, std::string& out, std::string& error) {
    auto path = Paths::contentDir() / "shaders" / file;
    if (ContentFile::read(path, out) != ContentFile::Result::Ok) {
        error = "cannot read shader " + path.string();
        return false;
    }
    return true;
}

namespace {
bool compiledSinceRelease = false;

// Returns a shader the caller must delete, or 0 with `error` filled and nothing left to free.
GLuint compile(GLenum stage, const std::string& src, const std::string& name, std::string& error) {
    compiledSinceRelease = true;
    GLuint s = glCreateShader(stage);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // GL's length counts the closing null, so "bad\n" reports 5; the loop below trims it back
        // to "bad". One byte is kept when the length is 0.
        std::string log(std::size_t(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed to compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

bool ShaderProgram::buildFromSource(const std::string& name, const std::string& vs, const std::string& fs, std::string& error) {
    // The old program goes first, so a failed compile or link leaves id 0. A failure in assemble()
    // comes earlier and leaves the old program in place.
    release();
    GLuint v = compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion and frees them with the program, so this serves
    // both link outcomes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(std::size_t(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = "shader " + name + " failed to link: " + log;
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    context_ = gl::generation();
    return true;
}

bool ShaderProgram::assemble(const std::string& vertexFile, const std::string& fragmentFile,
                             const std::vector<std::string>& includes, const std::vector<std::string>& defines, std::string& name,
                             std::string& vs, std::string& fs, std::string& error) {
    // GLSL wants #version ahead of any other code, so the header leads; defines follow so that the
    // includes can test them.
    std::string prefix = header();
    for (const auto& d : defines) prefix += "#define " + d + "\n";
    std::string inc;
    for (const auto& file : includes) {
        std::string text;
        if (!readSource(file, text, error)) return false;
        inc += text + "\n";
    }
    if (!readSource(vertexFile, vs, error) || !readSource(fragmentFile, fs, error)) return false;
    vs = prefix + inc + vs;
    fs = prefix + inc + fs;
    // Labels the variant in error messages: files a and b with defines FOO and "N 4" give "a+b FOO
    // N 4".
    name = vertexFile + "+" + fragmentFile;
    for (const auto& d : defines) name += " " + d;
    return true;
}

bool ShaderProgram::build(const std::string& vertexFile, const std::string& fragmentFile,
                          const std::vector<std::string>& includes, const std::vector<std::string>& defines, std::string& error) {
    std::string name, vs, fs;
    if (!assemble(vertexFile, fragmentFile, includes, defines, name, vs, fs, error)) return false;
    return buildFromSource(name, vs, fs, error);
}

bool ShaderProgram::check(const std::string& vertexFile, const std::string& fragmentFile,
                          const std::vector<std::string>& includes, const std::vector<std::string>& defines, std::string& error) {
    std::string name, vs, fs;
    if (!assemble(vertexFile, fragmentFile, includes, defines, name, vs, fs, error)) return false;
    for (GLenum stage : {GLenum(GL_VERTEX_SHADER), GLenum(GL_FRAGMENT_SHADER)}) {
        GLuint s = compile(stage, stage == GL_VERTEX_SHADER ? vs : fs, name, error);
        if (!s) return false;
        glDeleteShader(s);
    }
    return true;
}

void ShaderProgram::releaseCompiler() {
    // Without a current context the flag stays set, so a later call can still do the release.
    if (!compiledSinceRelease || !gl::current()) return;
    compiledSinceRelease = false;
    // OpenGL ES has it from 2.0, desktop GL from 4.1.
    if (gl::gles() || epoxy_gl_version() >= 41) glReleaseShaderCompiler();
}

GLint ShaderProgram::loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, uniform);
    // A missing uniform gives -1, which is cached as well; glUniform calls ignore that location.
    locations_.emplace(uniform, l);
    return l;
}

void ShaderProgram::bindBlock(const char* block, GLuint binding) {
    GLuint idx = glGetUniformBlockIndex(id_, block);
    // A block the linked program does not use has no index and is skipped. The binding is program
    // state, so it must be set again after a rebuild.
    if (idx != GL_INVALID_INDEX) glUniformBlockBinding(id_, idx, binding);
}

} // namespace gs
