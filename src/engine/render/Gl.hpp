/*
 * Lets the renderer's code write ordinary gl* calls on either platform. On the desktop each name
 * is a macro without parameters, so a call such as glClear(mask) becomes a call through the
 * pointer fn_glClear, while in the browser the names are left alone. A new function needs both an
 * entry in the function list and a #define below. The pointers must be filled before the first
 * call, which is why GlDevice::init checks glFunctionsLoaded() before it touches GL.
 */
#pragma once
// The one place that picks the GL headers: the WebGL2 headers in the browser; on the desktop the
// Khronos GL ES 3.0 header without its prototypes, each function reached through a pointer that
// loadGlFunctions() (GlLoader.hpp) fills in once the context is current.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLES_PROTOTYPES
// With prototypes off the header still supplies types and constants but declares no functions, so
// a gl* name without a #define below fails to compile instead of linking to a system library.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include "engine/render/GlFunctionList.hpp"

namespace engine::gl {
// Pasting uses the name as written, without expanding it first, so an entry for glClear declares
// fn_glClear. Being extern, these are declarations only; the pointers need one definition in a
// source file.
#define VANTOR_GL_DECLARE(type, name) extern type fn_##name;
VANTOR_GL_FUNCTIONS(VANTOR_GL_DECLARE)
#undef VANTOR_GL_DECLARE
}  // namespace engine::gl

// Each gl* name stands for its pointer.
#define glActiveTexture ::engine::gl::fn_glActiveTexture
// The leading :: makes the name resolve from inside any namespace.
#define glAttachShader ::engine::gl::fn_glAttachShader
#define glBindBuffer ::engine::gl::fn_glBindBuffer
#define glBindFramebuffer ::engine::gl::fn_glBindFramebuffer
#define glBindRenderbuffer ::engine::gl::fn_glBindRenderbuffer
#define glBindTexture ::engine::gl::fn_glBindTexture
#define glBindVertexArray ::engine::gl::fn_glBindVertexArray
#define glBlendFunc ::engine::gl::fn_glBlendFunc
#define glBlendFuncSeparate ::engine::gl::fn_glBlendFuncSeparate
#define glBlitFramebuffer ::engine::gl::fn_glBlitFramebuffer
#define glBufferData ::engine::gl::fn_glBufferData
#define glBufferSubData ::engine::gl::fn_glBufferSubData
#define glCheckFramebufferStatus ::engine::gl::fn_glCheckFramebufferStatus
#define glClear ::engine::gl::fn_glClear
#define glClearColor ::engine::gl::fn_glClearColor
#define glClientWaitSync ::engine::gl::fn_glClientWaitSync
#define glCompileShader ::engine::gl::fn_glCompileShader
#define glCreateProgram ::engine::gl::fn_glCreateProgram
#define glCreateShader ::engine::gl::fn_glCreateShader
#define glCullFace ::engine::gl::fn_glCullFace
#define glDeleteBuffers ::engine::gl::fn_glDeleteBuffers
#define glDeleteFramebuffers ::engine::gl::fn_glDeleteFramebuffers
#define glDeleteProgram ::engine::gl::fn_glDeleteProgram
#define glDeleteRenderbuffers ::engine::gl::fn_glDeleteRenderbuffers
#define glDeleteShader ::engine::gl::fn_glDeleteShader
#define glDeleteSync ::engine::gl::fn_glDeleteSync
#define glDeleteTextures ::engine::gl::fn_glDeleteTextures
#define glDeleteVertexArrays ::engine::gl::fn_glDeleteVertexArrays
#define glDepthFunc ::engine::gl::fn_glDepthFunc
#define glDepthMask ::engine::gl::fn_glDepthMask
#define glDisable ::engine::gl::fn_glDisable
#define glDrawArrays ::engine::gl::fn_glDrawArrays
#define glDrawArraysInstanced ::engine::gl::fn_glDrawArraysInstanced
#define glDrawBuffers ::engine::gl::fn_glDrawBuffers
#define glDrawElements ::engine::gl::fn_glDrawElements
// With an index buffer bound, the indices argument is a byte offset into it, not an address: a
// batch starting at index 6 passes 6 * 4 = 24.
#define glDrawElementsInstanced ::engine::gl::fn_glDrawElementsInstanced
#define glEnable ::engine::gl::fn_glEnable
#define glEnableVertexAttribArray ::engine::gl::fn_glEnableVertexAttribArray
#define glFenceSync ::engine::gl::fn_glFenceSync
#define glFinish ::engine::gl::fn_glFinish
#define glFlush ::engine::gl::fn_glFlush
#define glFramebufferRenderbuffer ::engine::gl::fn_glFramebufferRenderbuffer
#define glFramebufferTexture2D ::engine::gl::fn_glFramebufferTexture2D
#define glFrontFace ::engine::gl::fn_glFrontFace
#define glGenBuffers ::engine::gl::fn_glGenBuffers
#define glGenFramebuffers ::engine::gl::fn_glGenFramebuffers
#define glGenRenderbuffers ::engine::gl::fn_glGenRenderbuffers
#define glGenTextures ::engine::gl::fn_glGenTextures
#define glGenVertexArrays ::engine::gl::fn_glGenVertexArrays
#define glGenerateMipmap ::engine::gl::fn_glGenerateMipmap
// GL holds an error until it is asked for, so the single call at the end of GlDevice::init also
// catches one raised by an earlier setup step.
#define glGetError ::engine::gl::fn_glGetError
#define glGetFramebufferAttachmentParameteriv ::engine::gl::fn_glGetFramebufferAttachmentParameteriv
#define glGetIntegerv ::engine::gl::fn_glGetIntegerv
#define glGetProgramBinary ::engine::gl::fn_glGetProgramBinary
#define glGetProgramInfoLog ::engine::gl::fn_glGetProgramInfoLog
#define glGetProgramiv ::engine::gl::fn_glGetProgramiv
#define glGetShaderInfoLog ::engine::gl::fn_glGetShaderInfoLog
#define glGetShaderiv ::engine::gl::fn_glGetShaderiv
#define glGetString ::engine::gl::fn_glGetString
// Gives -1 for a uniform the linker dropped as unused, and the glUniform* calls silently ignore
// that location.
#define glGetUniformLocation ::engine::gl::fn_glGetUniformLocation
#define glLinkProgram ::engine::gl::fn_glLinkProgram
// Rows are taken as 4-byte aligned by default, so a grey picture 5 texels wide would be read 8
// bytes a row; GlDevice::texture sets the alignment to 1 before uploading.
#define glPixelStorei ::engine::gl::fn_glPixelStorei
#define glProgramBinary ::engine::gl::fn_glProgramBinary
#define glProgramParameteri ::engine::gl::fn_glProgramParameteri
#define glReadBuffer ::engine::gl::fn_glReadBuffer
#define glReadPixels ::engine::gl::fn_glReadPixels
#define glRenderbufferStorageMultisample ::engine::gl::fn_glRenderbufferStorageMultisample
#define glShaderSource ::engine::gl::fn_glShaderSource
#define glTexImage2D ::engine::gl::fn_glTexImage2D
#define glTexParameteri ::engine::gl::fn_glTexParameteri
#define glTexSubImage2D ::engine::gl::fn_glTexSubImage2D
#define glUniform1f ::engine::gl::fn_glUniform1f
#define glUniform1fv ::engine::gl::fn_glUniform1fv
#define glUniform1i ::engine::gl::fn_glUniform1i
#define glUniform2f ::engine::gl::fn_glUniform2f
#define glUniform3f ::engine::gl::fn_glUniform3f
// The count is in vectors, not floats: setLightUniforms passes 2 for the spots, and six floats are
// read from the first one's x.
#define glUniform3fv ::engine::gl::fn_glUniform3fv
#define glUniform4f ::engine::gl::fn_glUniform4f
#define glUniform4fv ::engine::gl::fn_glUniform4fv
#define glUniformMatrix4fv ::engine::gl::fn_glUniformMatrix4fv
#define glUseProgram ::engine::gl::fn_glUseProgram
#define glVertexAttrib3f ::engine::gl::fn_glVertexAttrib3f
#define glVertexAttrib4fv ::engine::gl::fn_glVertexAttrib4fv
#define glVertexAttribDivisor ::engine::gl::fn_glVertexAttribDivisor
// Records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so GlDevice::bindInstances
// binds the instance buffer first. The last argument is a byte offset: column 2 of instance 3
// starts at 3 * 64 + 2 * 16 = 224.
#define glVertexAttribPointer ::engine::gl::fn_glVertexAttribPointer
#define glViewport ::engine::gl::fn_glViewport
#endif
