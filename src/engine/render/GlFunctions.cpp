/*
 * Defines one null pointer per entry of the GL function list and fills them through the caller's
 * resolver, while the browser build just reports success. On the desktop, loadGlFunctions() has to
 * run before any call through these pointers, and gLoaded keeps the outcome of its latest run.
 */
#include "engine/render/GlLoader.hpp"

#include "engine/render/Gl.hpp"

namespace engine {

#ifdef __EMSCRIPTEN__

bool loadGlFunctions(void* (*)(const char*), std::string&) { return true; }
bool glFunctionsLoaded() { return true; }

#else

namespace gl {
#define VANTOR_GL_DEFINE(type, name) type fn_##name = nullptr;
VANTOR_GL_FUNCTIONS(VANTOR_GL_DEFINE)
#undef VANTOR_GL_DEFINE
}  // namespace gl

namespace {
bool gLoaded = false;
}

bool loadGlFunctions(void* (*resolve)(const char* name), std::string& missing) {
    // Emptiness is the success test below, so text left by the caller would make a full load count
    // as failed.
    missing.clear();
    if (!resolve) {
        missing = "(no way to look GL functions up)";
        gLoaded = false;
        return false;
    }
    // The macro's names are the gl* names, which Gl.hpp maps to the pointers: stringized first.
#define VANTOR_GL_LOAD(type, name)                                                   \
    gl::fn_##name = reinterpret_cast<type>(resolve(#name));                          \
    if (!gl::fn_##name && missing.empty()) missing = #name;
    VANTOR_GL_FUNCTIONS(VANTOR_GL_LOAD)
#undef VANTOR_GL_LOAD
    gLoaded = missing.empty();
    return gLoaded;
}

bool glFunctionsLoaded() { return gLoaded; }

#endif

}  // namespace engine
