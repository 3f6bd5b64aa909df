// What the tuning panel costs a battle frame in the game's 540 x 960 window: none at all (the
// window's own frame, for comparison), closed, as every player's frame has it, and open over the battle (its sections folded, and filtered to every
// field of every asset at once, the most it draws). The panel's draw is timed alone, right after
// the game's own tick and draw; the frame counters say what that frame took. Needs a display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "app/TuningPanel.h"
#include "content/ParameterAssets.h"
#include "content/ParameterTuning.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace {

using bench_game::HeadlessGame;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 240;

enum class Panel { None, Closed, Open, OpenEveryField };

void BM_TuningPanelFrame(benchmark::State& state, Panel mode) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    std::unique_ptr<engine::SdlWindowBackend> window;
    try {
        window = std::make_unique<engine::SdlWindowBackend>(
            engine::SdlWindowBackend::Options{.title = "bench", .width = 540, .height = 960});
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto game = std::make_unique<HeadlessGame>();
    engine::GlRenderer& renderer = game->runtime.AddSubsystem<engine::GlRenderer>();
    auto& tuning = game->runtime.AddSubsystem<content::ParameterTuning>(content::ParameterAssets::Shared());
    {
        // Not a subsystem here, so that its draw can be timed on its own.
        // None: the window's frame as it is without any panel, for comparison.
        std::optional<app::TuningPanel> panel;
        if (mode != Panel::None) panel.emplace(*window, renderer, tuning);
        if (panel) panel->SetOpen(mode != Panel::Closed);
        if (mode == Panel::OpenEveryField) panel->SetFilter("m_");
        game->Open("Boot");
        for (int i = 0; i < bench_game::kTickLimit && !game->InState(HeadlessGame::MainState::Battle); ++i) {
            renderer.SetDrawing(false);
            window->PumpEvents();
            game->Step();
        }
        renderer.SetDrawing(true);
        if (!game->InState(HeadlessGame::MainState::Battle)) {
            state.SkipWithError("the match never came to its battle");
            return;
        }
        std::uint64_t panelAllocations = 0;
        const auto frame = [&](double* gameSeconds, double* panelSeconds) {
            const auto start = Clock::now();
            window->PumpEvents();
            game->Step();
            const auto drawn = Clock::now();
            const std::uint64_t before = bench_alloc::Count();
            if (panel) panel->Render();
            panelAllocations += bench_alloc::Count() - before;
            const auto end = Clock::now();
            window->SwapBuffers();
            if (gameSeconds != nullptr) *gameSeconds += std::chrono::duration<double>(drawn - start).count();
            if (panelSeconds != nullptr) *panelSeconds = std::chrono::duration<double>(end - drawn).count();
        };
        for (int i = 0; i < 10; ++i) frame(nullptr, nullptr);  // ImGui and its font set up, caches warm
        panelAllocations = 0;

        double gameSeconds = 0.0;
        double panelTotal = 0.0;
        std::uint64_t frameAllocations = 0;
        for (auto _ : state) {
            double panelSeconds = 0.0;
            const std::uint64_t before = bench_alloc::Count();
            frame(&gameSeconds, &panelSeconds);
            frameAllocations += bench_alloc::Count() - before;
            state.SetIterationTime(panelSeconds);
            panelTotal += panelSeconds;
        }
        const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["game_frame_ms"] = gameSeconds * 1000.0 / frames;
        state.counters["panel_share_%"] = 100.0 * panelTotal / gameSeconds;
        state.counters["panel_allocs_per_frame"] = static_cast<double>(panelAllocations) / frames;
        state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
    }
    // The game goes before the window that holds its GL context.
    game.reset();
}
BENCHMARK_CAPTURE(BM_TuningPanelFrame, None, Panel::None)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuningPanelFrame, Closed, Panel::Closed)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuningPanelFrame, Open, Panel::Open)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TuningPanelFrame, OpenEveryField, Panel::OpenEveryField)
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
