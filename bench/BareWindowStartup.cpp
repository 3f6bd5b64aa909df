// The floor for the game's start-up: a bare SDL2 + OpenGL program that opens the game's window
// (540 x 960, the same flags and context request), draws one frame, shows it, says so on
// standard output and exits. The start-up benchmark times it side by side with the game.
//
// The frame is one triangle drawn with a minimal shader: OpenGL 3.3 core draws nothing without
// a program, and the driver's first shader compile is part of any GL program's start-up. With
// --clear-only the frame is just cleared, the lowest floor there is.
#include "BareGl.h"

#include <cstdio>
#include <cstring>

using namespace engine::gl_api;

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-0.8, -0.8), vec2(0.8, -0.8), vec2(0.0, 0.8));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";
constexpr const char* kFragmentShader = R"(#version 330 core
out vec4 color;
void main() { color = vec4(0.95, 0.57, 0.17, 1.0); }
)";

// False when the program does not build.
bool DrawTriangle() {
    const GLuint program = bare_gl::BuildProgram(kVertexShader, kFragmentShader);
    if (program == 0) return false;
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool clearOnly = argc > 1 && std::strcmp(argv[1], "--clear-only") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "flipduel_bare_window: SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    bare_gl::RequestGameContext();
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          bare_gl::kWindowFlags);
    if (window == nullptr) {
        std::fprintf(stderr, "flipduel_bare_window: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "flipduel_bare_window: no OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    if (const auto missing = engine::LoadGlFunctions()) {
        std::fprintf(stderr, "flipduel_bare_window: the OpenGL driver has no %s\n", missing->data());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    glViewport(0, 0, 540, 960);
    glClearColor(0.09f, 0.1f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool drawn = clearOnly || DrawTriangle();
    SDL_GL_SwapWindow(window);
    // The moment the start-up benchmark times, as the game reports its first interactive frame.
    if (drawn) {
        std::puts("frame shown");
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "flipduel_bare_window: the shader program does not build\n");
    }

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return drawn ? 0 : 1;
}
