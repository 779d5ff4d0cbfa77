/*
 * Turns a vertex and a fragment source into a linked program, taking a kept binary when the cache
 * accepts one and compiling otherwise. GlProgram::load() reads the two files and hands them to
 * build(), which does the GL work. DeferredProgram splits that in two: read() fetches the text
 * early, and the first ready() calls build() and remembers the outcome. Uniform locations are
 * looked up on first use and stay valid until the next build().
 */
#include "engine/render/GlProgram.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FileBytes.hpp"

namespace engine {
namespace {

GLuint compile(GLenum type, const std::string& src, const std::string& path, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log is cut to 2047 characters plus the terminator.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = "shader " + path + " does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool readShaderFile(const std::string& path, std::string& out) { return readFileBytes(path, out); }

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::load(const std::string& dir, const std::string& name, std::string& error, const std::string& defines,
                     ProgramCache* cache) {
    std::string vsPath = dir + "/shaders/" + name + ".vert", fsPath = dir + "/shaders/" + name + ".frag";
    std::string vs, fs;
    if (!readShaderFile(vsPath, vs)) {
        error = "shader file not found: " + vsPath;
        return false;
    }
    if (!readShaderFile(fsPath, fs)) {
        error = "shader file not found: " + fsPath;
        return false;
    }
    return build(vs, fs, vsPath, fsPath, error, defines, cache);
}

bool GlProgram::build(const std::string& vsSource, const std::string& fsSource, const std::string& vsPath,
                      const std::string& fsPath, std::string& error, const std::string& defines, ProgramCache* cache) {
    std::string vs = vsSource, fs = fsSource;
    if (!defines.empty()) {
        // Variants: the defines go right after the #version line, which must stay first.
        for (std::string* src : {&vs, &fs}) {
            // With "#version 300 es\n" the newline is at index 15, so the defines go in at 16.
            // They need a newline of their own at the end, or the next source line joins them.
            std::size_t eol = src->find('\n');
            src->insert(eol == std::string::npos ? src->size() : eol + 1, defines);
        }
    }
    // The old program goes before the new one is tried, so a failed rebuild leaves id_ at 0. Its
    // cached locations go too, since another link may number uniforms differently.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locs_.clear();
    if (cache && cache->enabled()) {
        GLuint kept = glCreateProgram();
        if (cache->load(kept, vs, fs)) {
            id_ = kept;
            return true;
        }
        glDeleteProgram(kept);
    }
    GLuint v = compile(GL_VERTEX_SHADER, vs, vsPath, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, fsPath, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
#ifndef __EMSCRIPTEN__
    // The hint only counts for a link that follows it.
    if (cache && cache->enabled()) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = "shaders " + vsPath + " and " + fsPath + " do not link: " + log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cache) cache->save(id_, vs, fs);
    return true;
}

bool DeferredProgram::read(const std::string& dir, const std::string& name, std::string& error) {
    vsPath = dir + "/shaders/" + name + ".vert";
    fsPath = dir + "/shaders/" + name + ".frag";
    for (auto [path, text] : {std::pair{&vsPath, &vs}, std::pair{&fsPath, &fs}})
        if (!readShaderFile(*path, *text)) {
            error = "shader file not found: " + *path;
            return false;
        }
    return true;
}

bool DeferredProgram::ready() {
    if (state == 0) {
        std::string error;
        // A failure is stored as -1, so later calls return false without compiling or logging
        // again.
        state = program.build(vs, fs, vsPath, fsPath, error, defines, cache) ? 1 : -1;
        if (state < 0) debugLog("Renderer: " + error + "; what it draws is left out");
    }
    return state > 0;
}

GLint GlProgram::loc(const char* name) {
    auto it = locs_.find(name);
    if (it != locs_.end()) return it->second;
    // A name the program doesn't use gives -1, which is cached as well; glUniform calls silently
    // ignore that location.
    GLint l = glGetUniformLocation(id_, name);
    locs_.emplace(name, l);
    return l;
}

}  // namespace engine
