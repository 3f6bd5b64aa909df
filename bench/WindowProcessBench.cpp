// The window build as a player starts it: whole processes, spawned and waited for, beside the
// bare SDL2 + OpenGL program (flipduel_bare_window) on the same display. They need a display
// (run the benchmarks under xvfb-run) and skip themselves without one.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ProcessRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBareMarker = "frame shown";
constexpr const char* kInteractiveMarker = "interactive after";

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// A save folder of the benchmark's own, so that no player's save is read or written.
class ScratchDataDir {
public:
    ScratchDataDir() : m_Path(fs::temp_directory_path() / ("flipduel-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_Path);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    [[nodiscard]] const fs::path& path() const noexcept { return m_Path; }

private:
    fs::path m_Path;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Decimal megabytes, as the memory limits are stated.
double Megabytes(long kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

// From spawn to the first frame that takes input, for the game (the setting screen, with
// --exit-when-interactive) and for the bare program (its one frame: a triangle, and with
// --clear-only just a clear), taken in turns so that all three meet the same machine and
// display. The counters are medians over the iterations; ratio is the median of each turn's
// game over bare, so that a slow moment of the machine weighs on both sides of one ratio, and
// ratio_clear likewise over the clear-only program. Time to exit, teardown included, is beside it.
void BM_StartupVsBareWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    const ScratchDataDir data;
    struct Program {
        std::vector<std::string> argv;
        const char* marker = nullptr;
        std::vector<double> toFrame = {};
        std::vector<double> toExit = {};
    };
    // The tick limit only stops a start-up that never becomes interactive.
    Program game{.argv = {FLIPDUEL_EXECUTABLE, "--exit-when-interactive", "--frames", "600", "--data-dir",
                          data.path().string()},
                 .marker = kInteractiveMarker};
    Program bare{.argv = {FLIPDUEL_BARE_WINDOW}, .marker = kBareMarker};
    Program clear{.argv = {FLIPDUEL_BARE_WINDOW, "--clear-only"}, .marker = kBareMarker};
    const auto runOnce = [&state](Program& program, bool record) {
        const ProcessRun run = RunProcess(program.argv, program.marker);
        if (!run.failure.empty()) {
            state.SkipWithError((run.failure + "\n" + run.output).c_str());
            return false;
        }
        if (record) {
            program.toFrame.push_back(*run.secondsToMarker);
            program.toExit.push_back(run.secondsToExit);
        }
        return true;
    };
    // Loads every program from disk into the page cache, fills the driver's shader cache and
    // writes the game's first save data.
    for (Program* program : {&bare, &clear, &game}) {
        if (!runOnce(*program, false)) return;
    }
    for (auto _ : state) {
        for (Program* program : {&bare, &clear, &game}) {
            if (!runOnce(*program, true)) return;
        }
        state.SetIterationTime(game.toFrame.back());
    }
    const auto ratios = [&game](const Program& floor) {
        std::vector<double> out;
        for (std::size_t i = 0; i < game.toFrame.size() && i < floor.toFrame.size(); ++i)
            out.push_back(game.toFrame[i] / floor.toFrame[i]);
        return out;
    };
    state.counters["bare_ms"] = Median(bare.toFrame) * 1000.0;
    state.counters["bare_clear_ms"] = Median(clear.toFrame) * 1000.0;
    state.counters["game_ms"] = Median(game.toFrame) * 1000.0;
    state.counters["ratio"] = Median(ratios(bare));
    state.counters["ratio_clear"] = Median(ratios(clear));
    state.counters["pairs"] = static_cast<double>(game.toFrame.size());
    state.counters["bare_exit_ms"] = Median(bare.toExit) * 1000.0;
    state.counters["game_exit_ms"] = Median(game.toExit) * 1000.0;
}
// 21 turns: with 15 the median ratio moved by up to 0.1 from run to run on a busy machine.
BENCHMARK(BM_StartupVsBareWindow)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak resident memory of one windowed match that the bot plays, the whole process from start
// to exit, beside the bare program's: most of the bare figure is Mesa (llvmpipe and its LLVM),
// which every GL program on this stack carries.
void BM_WindowedMatchMemory(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    const ScratchDataDir data;
    // A match takes about two thousand ticks; the limit only stops a stuck one.
    const std::vector<std::string> game = {
        FLIPDUEL_EXECUTABLE, "--window", "540x960",    "--autoplay=perfect", "--matches", "1",
        "--frames",          "20000",    "--data-dir", data.path().string()};
    const std::vector<std::string> bare = {FLIPDUEL_BARE_WINDOW};
    for (auto _ : state) {
        const ProcessRun g = RunProcess(game, "match 1:");
        const ProcessRun b = RunProcess(bare, kBareMarker);
        for (const ProcessRun* run : {&g, &b}) {
            if (!run->failure.empty()) {
                state.SkipWithError((run->failure + "\n" + run->output).c_str());
                return;
            }
        }
        state.SetIterationTime(g.secondsToExit);
        state.counters["peak_rss_mb"] = Megabytes(g.peakRssKiB);
        state.counters["bare_rss_mb"] = Megabytes(b.peakRssKiB);
        state.counters["own_rss_mb"] = Megabytes(g.peakRssKiB - b.peakRssKiB);
    }
}
BENCHMARK(BM_WindowedMatchMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
