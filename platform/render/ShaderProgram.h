#pragma once
// Internal to the renderer: a linked GL program built from content/shaders with the header of
// the running GL flavour and a list of defines, and its uniform locations.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GlContext.h"

namespace gs {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Sources are file names in content/shaders; `includes` are prepended to both stages.
    // On failure `error` holds the file and the driver's message.
    bool build(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& includes,
               const std::vector<std::string>& defines, std::string& error);
    // Compiles both stages and throws them away, linking nothing: finds a broken source at
    // start-up without the driver keeping a program that may never be drawn with.
    static bool check(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& includes,
                      const std::vector<std::string>& defines, std::string& error);
    // Tells the driver that compiling is over for now, once something was compiled since the
    // last call: it may free what its compiler keeps between compiles (Mesa: the built-in
    // function library, about 6 MB) and make it again for the next one. The renderer calls it
    // after start-up and after a frame that built a program.
    static void releaseCompiler();
    // From source text (tests of the failure path).
    bool buildFromSource(const std::string& name, const std::string& vs, const std::string& fs, std::string& error);
    void release();

    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint loc(const char* uniform);
    void bindBlock(const char* block, GLuint binding);

    // "#version 330 core" or "#version 300 es" with precision lines.
    static std::string header();
    static bool readSource(const std::string& file, std::string& out, std::string& error);

private:
    static bool assemble(const std::string& vertexFile, const std::string& fragmentFile, const std::vector<std::string>& includes,
                         const std::vector<std::string>& defines, std::string& name, std::string& vs, std::string& fs,
                         std::string& error);

    GLuint id_ = 0;
    unsigned context_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace gs
