#pragma once

// The OpenGL entry points the game calls, looked up in the driver through SDL once a context
// exists, so that no loader library has to ship with the game. Only types and constants come
// from the GL header; the functions are these pointers.
#include <GL/glcorearb.h>

#include <optional>
#include <string_view>

// Every function the game, its tests and its benchmarks call: X(pointer type, name).
#define FLIPDUEL_GL_FUNCTIONS(X)                                    \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                      \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                        \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                            \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                          \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                  \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)              \
    X(PFNGLBUFFERDATAPROC, glBufferData)                            \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                      \
    X(PFNGLCLEARPROC, glClear)                                      \
    X(PFNGLCLEARCOLORPROC, glClearColor)                            \
    X(PFNGLCOLORMASKPROC, glColorMask)                              \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                      \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                      \
    X(PFNGLCREATESHADERPROC, glCreateShader)                        \
    X(PFNGLCULLFACEPROC, glCullFace)                                \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                      \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                      \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                        \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                    \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)            \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                              \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                              \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                        \
    X(PFNGLDISABLEPROC, glDisable)                                  \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                            \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                        \
    X(PFNGLENABLEPROC, glEnable)                                    \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)  \
    X(PFNGLFRONTFACEPROC, glFrontFace)                              \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                            \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                          \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                  \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                    \
    X(PFNGLGETERRORPROC, glGetError)                                \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)              \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                        \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                          \
    X(PFNGLGETSTRINGPROC, glGetString)                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)            \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                          \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                          \
    X(PFNGLREADPIXELSPROC, glReadPixels)                            \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                        \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                            \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                      \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                              \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                              \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                              \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                              \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)          \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace engine {

// Inline, so that the engine calls them by their plain names; code outside the engine takes
// them with `using namespace engine::gl_api;`.
inline namespace gl_api {
#define FLIPDUEL_GL_DECLARE(type, name) inline type name = nullptr;
FLIPDUEL_GL_FUNCTIONS(FLIPDUEL_GL_DECLARE)
#undef FLIPDUEL_GL_DECLARE
}  // namespace gl_api

// Looks every function up for the current context. The name of the first one the driver does
// not have, if any; the rest are then not to be called.
[[nodiscard]] std::optional<std::string_view> LoadGlFunctions();

// Whether the current context is desktop OpenGL rather than OpenGL ES.
[[nodiscard]] bool IsDesktopGl();

// Whether the current context can swizzle a texture's channels (GL_TEXTURE_SWIZZLE_*): OpenGL 3.3
// and OpenGL ES 3.0 can, WebGL 2 (the browser's OpenGL ES 3.0) cannot.
[[nodiscard]] bool HasTextureSwizzle();

}  // namespace engine
