#pragma once
// Fills in the desktop's GL function pointers (see Gl.hpp) from the current context. Free of GL
// headers, so a platform can call it without them.
#include <string>

namespace engine {

/// @brief Looks up every GL function the game calls with `resolve` (the platform's GetProcAddress) on
/// the context now current. False, with the first missing name in `missing`, when one is not there
/// (the functions found are set all the same). Each function costs one look-up at start-up, not one
/// at its first call. A no-op in the browser, whose WebGL2 functions are linked.
bool loadGlFunctions(void* (*resolve)(const char* name), std::string& missing);
/// @brief True after a loadGlFunctions() that found every function (always in the browser).
bool glFunctionsLoaded();

}  // namespace engine
