#include "app/WindowedRun.h"

#include "app/GameStart.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/ParameterAssets.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlMixerAudioBackend.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The device audio goes before SDL does; the silent backend takes its place.
struct AudioDevice {
    AudioDevice() {
        if (auto device = engine::SdlMixerAudioBackend::Open()) engine::Audio::SetBackend(std::move(device));
    }
    ~AudioDevice() { engine::Audio::SetBackend(nullptr); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
};

// The window's visibility reaches the game the way the app-events service reports its own UI
// covering the game: through the service's visibility callback.
void ReportVisibility(bool isGameShown) {
    if (const auto* local = dynamic_cast<const engine::LocalAppEventsSdk*>(&engine::Analytics::appEvents())) {
        local->SetGameShown(isGameShown);
    }
}

// Runs fixed ticks as real time asks and draws the last of each batch; a batch never runs past
// the requested tick count or a timed screenshot's tick, so those ticks are always drawn.
int RunLoop(const CommandLine& options, engine::SdlWindowBackend& window, engine::Runtime& runtime,
            engine::GlRenderer& renderer, AutoplayBot* bot, std::ostream& out, std::ostream& err) {
    engine::FramePacer pacer;
    std::int64_t ticks = 0;
    const std::int64_t limit = options.frames;
    std::vector<CommandLine::TimedScreenshot> timed = options.screenshotsAt;
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::size_t nextTimed = 0;
    bool saved = true;
    const auto save = [&](const std::string& file) {
        if (renderer.SaveScreenshot(file)) {
            out << "screenshot: " << file << "\n";
        } else {
            err << "flipduel: cannot write the screenshot " << file << "\n";
            saved = false;
        }
    };
    std::int64_t draws = 0;
    const auto start = Clock::now();
    auto last = start;
    bool drawnSinceSwap = false;
    // The first frame is due at once rather than one tick after start-up.
    int due = 1;
    while (window.PumpEvents()) {
        const auto now = Clock::now();
        const double tick = engine::Application::tickInterval();
        due += pacer.Advance(std::chrono::duration<double>(now - last).count(), tick);
        last = now;
        if (due == 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pacer.TimeUntilNextTick(tick)));
            continue;
        }
        if (limit > 0) due = static_cast<int>(std::min<std::int64_t>(due, limit - ticks));
        if (nextTimed < timed.size())
            due = static_cast<int>(std::min<std::int64_t>(due, timed[nextTimed].frame - ticks));
        for (int i = 0; i < due; ++i) {
            renderer.SetDrawing(i == due - 1);
            // The bot's touches alone reach the game; the device's would fight them.
            if (bot != nullptr) {
                bot->Update();
            } else {
                window.FeedInput();
            }
            runtime.Tick(static_cast<float>(tick));
            drawnSinceSwap = drawnSinceSwap || renderer.drewLastRender();
        }
        ticks += due;
        due = 0;
        if (drawnSinceSwap) ++draws;
        for (; nextTimed < timed.size() && timed[nextTimed].frame == ticks; ++nextTimed) {
            if (!renderer.drewLastRender()) {
                renderer.SetDrawing(true);
                renderer.Render();
                drawnSinceSwap = true;
            }
            save(timed[nextTimed].file);
        }
        if (limit > 0 && ticks >= limit) break;
        if (drawnSinceSwap) window.SwapBuffers();
        drawnSinceSwap = false;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out << "ran " << ticks << " ticks, drew " << draws << " frames in " << seconds << " s\n";
    for (; nextTimed < timed.size(); ++nextTimed) {
        err << "flipduel: the run ended before tick " << timed[nextTimed].frame << " for "
            << timed[nextTimed].file << "\n";
        saved = false;
    }
    if (options.screenshot) {
        // Closed between frames: the back buffer holds nothing yet, so draw the state once more.
        if (!drawnSinceSwap) {
            renderer.SetDrawing(true);
            renderer.Render();
        }
        save(*options.screenshot);
    }
    if (drawnSinceSwap) window.SwapBuffers();
    return saved ? 0 : 1;
}

}  // namespace

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err) {
    std::optional<AutoplayBot> bot;
    if (!CreateAutoplayBot(options, bot, err)) return 2;
    if (options.seed) engine::Random::InitState(*options.seed);

    std::unique_ptr<engine::SdlWindowBackend> window;
    try {
        window = std::make_unique<engine::SdlWindowBackend>(engine::SdlWindowBackend::Options{
            .width = options.windowWidth,
            .height = options.windowHeight,
            .fullscreen = options.fullscreen,
            .simulateNotch = options.notch,
            // For trying the OpenGL ES path on a desktop.
            .preferGles = std::getenv("FLIPDUEL_GLES") != nullptr,
        });
    } catch (const std::runtime_error& e) {
        err << "flipduel: cannot open the window: " << e.what() << "\n";
        return 1;
    }
    const AudioDevice audio;
    out << "flipduel " << FLIPDUEL_VERSION << " (" << window->glDescription() << ")\n";

    // The runtime and its renderer go before the window that holds their GL context.
    engine::Runtime runtime;
    engine::GlRenderer* renderer = nullptr;
    try {
        renderer = &runtime.AddSubsystem<engine::GlRenderer>();
    } catch (const std::runtime_error& e) {
        err << "flipduel: the renderer does not start: " << e.what() << "\n";
        return 1;
    }

    if (LoadContent(options, err) == nullptr) return 1;
    game::StartupAccess::Initialize();
    window->SetVisibilityCallback(&ReportVisibility);
    if (!LoadStartScene(runtime.sceneManager(), options.startScene, err)) return 2;

    return RunLoop(options, *window, runtime, *renderer, bot ? &*bot : nullptr, out, err);
}

}  // namespace app
