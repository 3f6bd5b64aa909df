// Frames of a real match drawn and shown in the game's 540 x 960 window, beside the bare SDL2 +
// OpenGL floor: one full-screen textured quad in a window of the same size and kind. They need
// a display (run the benchmarks under xvfb-run) and skip themselves without one. Mesa's llvmpipe
// reads LP_NUM_THREADS when the context is made: scripts/bench.sh runs them once with its
// default and once with one rasteriser thread.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BareGl.h"
#include "HeadlessGame.h"
#include "engine/core/Runtime.h"
#include "engine/fx/ParticleSubsystem.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace {

using namespace engine::gl_api;
using bench_game::HeadlessGame;
using MainState = HeadlessGame::MainState;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames timed per run; a landing's effects last about a second.
constexpr int kFrames = 240;

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// CPU time of every thread of the process, llvmpipe's rasterisers included.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int LiveParticles(engine::Runtime& runtime) {
    const auto* particles = runtime.GetSubsystem<engine::ParticleSubsystem>();
    if (particles == nullptr) return 0;
    int count = 0;
    for (const engine::Ref<engine::ParticleSystem>& system : particles->systems()) {
        if (const engine::ParticleSystem* s = system.Get(); s != nullptr && s->isActiveAndEnabled())
            count += static_cast<int>(s->particleCount());
    }
    return count;
}

enum class Moment {
    BottleInFlight,  // the player's bottle thrown, no effect showing
    Landing,         // a landing's effects showing
};

// The game in a window, the bot playing, to the first battle; every tick of a battle is drawn
// and shown, so the renderer's caches stay as warm as in play.
void BM_MatchFrame(benchmark::State& state, Moment moment) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    std::unique_ptr<engine::SdlWindowBackend> window;
    try {
        window = std::make_unique<engine::SdlWindowBackend>(
            engine::SdlWindowBackend::Options{.title = "bench", .width = kWidth, .height = kHeight});
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!bare_gl::OnWindowSystem()) {
        state.SkipWithError(bare_gl::kNoWindowSystem);
        return;
    }
    auto game = std::make_unique<HeadlessGame>();
    engine::GlRenderer& renderer = game->runtime.AddSubsystem<engine::GlRenderer>();
    game->Open("Boot");
    const auto frame = [&] {
        window->PumpEvents();
        game->Step();
        if (renderer.drewLastRender()) window->SwapBuffers();
    };
    const auto atMoment = [&] {
        if (!game->InState(MainState::Battle)) return false;
        const bool effects = LiveParticles(game->runtime) > 0;
        return moment == Moment::Landing ? effects : game->IsPlayerBottleThrown() && !effects;
    };

    double cpuSeconds = 0.0;
    long particles = 0;
    for (auto _ : state) {
        if (!atMoment()) {
            state.PauseTiming();
            bool reached = false;
            for (int i = 0; i < bench_game::kTickLimit && !reached; ++i) {
                renderer.SetDrawing(game->InState(MainState::Battle));
                frame();
                reached = atMoment();
            }
            renderer.SetDrawing(true);
            state.ResumeTiming();
            if (!reached) {
                state.SkipWithError("the match never came to the moment to draw");
                break;
            }
        }
        const double cpuBefore = ProcessCpuSeconds();
        frame();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        particles += renderer.lastFrameStats().particles;
    }
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["process_cpu_ms"] = cpuSeconds * 1000.0 / frames;
    state.counters["meshes"] = renderer.lastFrameStats().meshes;
    state.counters["ui_draw_calls"] = renderer.lastFrameStats().uiDrawCalls;
    state.counters["particles"] = static_cast<double>(particles) / frames;
    // The game goes before the window that holds its GL context.
    game.reset();
}
BENCHMARK_CAPTURE(BM_MatchFrame, BottleInFlight, Moment::BottleInFlight)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, Landing, Moment::Landing)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr const char* kQuadVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
    // Two triangles over the whole screen.
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    uv = corners[gl_VertexID];
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kQuadFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 color;
void main() { color = texture(picture, uv); }
)";

// The floor: SDL2 and OpenGL alone, the game's window and context request, one picture the size
// of the window drawn over all of it each frame.
void BM_BareQuadFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    if (!bare_gl::OnWindowSystem()) {
        state.SkipWithError(bare_gl::kNoWindowSystem);
        SDL_Quit();
        return;
    }
    bare_gl::RequestGameContext();
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, bare_gl::kWindowFlags);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        state.SkipWithError(SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    if (const auto missing = engine::LoadGlFunctions()) {
        state.SkipWithError((std::string("the OpenGL driver has no ") + std::string(*missing)).c_str());
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    SDL_GL_SetSwapInterval(0);

    const GLuint program = bare_gl::BuildProgram(kQuadVertexShader, kQuadFragmentShader);

    // A gradient, so that every texel differs.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xff);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    glViewport(0, 0, kWidth, kHeight);

    const auto frame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
    };
    if (program == 0) {
        state.SkipWithError("the quad's shader program does not build");
    } else {
        for (int i = 0; i < 10; ++i) frame();  // driver warm-up
        double cpuSeconds = 0.0;
        for (auto _ : state) {
            const double cpuBefore = ProcessCpuSeconds();
            frame();
            cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        }
        state.counters["process_cpu_ms"] =
            cpuSeconds * 1000.0 /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_BareQuadFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
