// The floor for the browser build's figures: a bare SDL2 + WebGL 2 page built as the game is
// (emscripten, the same SDL2 from Debian's source, the same link options) that draws one
// full-screen textured quad each animation frame at the canvas's device pixels. It writes "first
// frame" to the console once its first frame is drawn, as the game writes "interactive after N
// ticks"; scripts/bench-web.sh times both pages side by side.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
const vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
out vec2 uv;
void main() {
    uv = corners[gl_VertexID] * 0.5 + 0.5;
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = texture(picture, uv); }
)";

constexpr int kPictureSize = 256;

struct Page {
    SDL_Window* window = nullptr;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint texture = 0;
    bool shown = false;
};

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint BuildProgram() {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

// A picture made on the spot: a gradient under a checkerboard, so the quad samples real texels.
GLuint MakePicture() {
    static std::array<std::uint8_t, kPictureSize * kPictureSize * 4> pixels{};
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kPictureSize + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = light ? 220 : 60;
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureSize, kPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// The canvas at the page's size in device pixels, as the game sizes it.
void FitCanvas() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(cssWidth * ratio), height = static_cast<int>(cssHeight * ratio);
    emscripten_set_canvas_element_size("#canvas", width, height);
    glViewport(0, 0, width, height);
}

void Frame(void* data) {
    auto& page = *static_cast<Page*>(data);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    FitCanvas();
    glClearColor(0.09f, 0.1f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(page.program);
    glBindVertexArray(page.vertexArray);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(page.window);
    if (!page.shown) {
        page.shown = true;
        std::puts("first frame");
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare page: SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    // The game's context request: OpenGL ES 3.0 (WebGL 2), double-buffered, 24-bit depth.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    static Page page;
    page.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (page.window == nullptr || SDL_GL_CreateContext(page.window) == nullptr) {
        std::fprintf(stderr, "bare page: no WebGL 2 context: %s\n", SDL_GetError());
        return 1;
    }
    page.program = BuildProgram();
    if (page.program == 0) {
        std::fprintf(stderr, "bare page: the shader program does not build\n");
        return 1;
    }
    glGenVertexArrays(1, &page.vertexArray);
    page.texture = MakePicture();
    emscripten_set_main_loop_arg(&Frame, &page, 0, false);
    return 0;
}
