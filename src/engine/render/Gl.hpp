#pragma once
// The one place that picks the GL headers: epoxy on the desktop, the WebGL2 headers in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
