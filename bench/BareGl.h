#pragma once

// What the bare SDL2 + OpenGL yardsticks share: the game's context request and window flags, and
// a shader program built with nothing but whether it links.
#include <SDL.h>

#include <cstring>

#include "engine/platform/gl/GlFunctions.h"

namespace bare_gl {

using namespace engine::gl_api;

inline constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// Whether SDL's video runs on a real window system. When the display is gone (a virtual X server
// that another run shut down), SDL falls back to its offscreen driver, whose frames show nothing
// and cost next to nothing: a figure from there would be no frame time at all.
inline constexpr const char* kNoWindowSystem =
    "SDL found no window system on the display (it chose its offscreen driver)";
inline bool OnWindowSystem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// OpenGL 3.3 core, double-buffered, with a 24-bit depth buffer, as the game asks for.
inline void RequestGameContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

inline GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The linked program, or 0 when it does not build.
inline GLuint BuildProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        program = 0;
    }
    return program;
}

}  // namespace bare_gl
