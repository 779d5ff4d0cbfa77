#pragma once
// Linked GLSL ES 3.00 programs: compiled from the shader files, or linked from a binary kept by an earlier run.
// Internal to engine/render.
#include <string>
#include <unordered_map>

#include "engine/core/Math.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/ProgramCache.hpp"

namespace engine {

/// @brief Reads a whole shader file; false when it cannot be opened.
bool readShaderFile(const std::string& path, std::string& out);

/// @brief A linked GLSL ES 3.00 program with cached uniform locations.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// @brief Reads `<dir>/<name>.vert` and `.frag`; false with a message naming the file.
    bool load(const std::string& dir, const std::string& name, std::string& error, const std::string& defines = {},
              ProgramCache* cache = nullptr);
    /// @brief Compiles sources already read; `defines` go into both stages right after `#version`.
    /// With a `cache`, a binary kept from an earlier run stands in for the compile, and a fresh compile
    /// is kept for the next.
    bool build(const std::string& vs, const std::string& fs, const std::string& vsPath, const std::string& fsPath,
               std::string& error, const std::string& defines = {}, ProgramCache* cache = nullptr);
    GLuint id() const { return id_; }
    GLint loc(const char* name);
    void use() const { glUseProgram(id_); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void set(const char* n, Vec2 v) { glUniform2f(loc(n), v.x, v.y); }
    void set(const char* n, Vec3 v) { glUniform3f(loc(n), v.x, v.y, v.z); }
    void set(const char* n, Vec4 v) { glUniform4f(loc(n), v.x, v.y, v.z, v.w); }
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locs_;
};

/// @brief A program whose sources are read at start-up and compiled the first time a frame needs it:
/// a software driver spends milliseconds on every compile, and the first frame needs only a few.
struct DeferredProgram {
    GlProgram program;
    std::string vs, fs, vsPath, fsPath;
    ProgramCache* cache = nullptr;
    std::string defines;  ///< go into both stages right after `#version`
    int state = 0;  ///< 0 not built yet, 1 built, -1 failed (said once in the log)
    /// @brief Reads `<dir>/shaders/<name>.vert` and `.frag`; false with a message naming the file.
    bool read(const std::string& dir, const std::string& name, std::string& error);
    /// @brief Built and ready to draw with (compiling it now if this is the first ask).
    bool ready();
};

}  // namespace engine
