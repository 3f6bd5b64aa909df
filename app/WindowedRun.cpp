#include "app/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/AssetReader.h"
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
// the requested tick count, so the final tick is always drawn.
int RunLoop(const CommandLine& options, engine::SdlWindowBackend& window, engine::Runtime& runtime,
            engine::GlRenderer& renderer) {
    engine::FramePacer pacer;
    std::int64_t ticks = 0;
    const std::int64_t limit = options.frames;
    auto last = Clock::now();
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
        for (int i = 0; i < due; ++i) {
            renderer.SetDrawing(i == due - 1);
            window.FeedInput();
            runtime.Tick(static_cast<float>(tick));
            drawnSinceSwap = drawnSinceSwap || renderer.drewLastRender();
        }
        ticks += due;
        due = 0;
        if (limit > 0 && ticks >= limit) break;
        if (drawnSinceSwap) window.SwapBuffers();
        drawnSinceSwap = false;
    }
    bool saved = true;
    if (options.screenshot) {
        // Closed between frames: the back buffer holds nothing yet, so draw the state once more.
        if (!drawnSinceSwap) {
            renderer.SetDrawing(true);
            renderer.Render();
        }
        saved = renderer.SaveScreenshot(*options.screenshot);
    }
    if (drawnSinceSwap) window.SwapBuffers();
    return saved ? 0 : 1;
}

}  // namespace

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err) {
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

    content::RegisterContent();
    try {
        (void)content::ParameterAssets::Load(options.assetDir);
    } catch (const engine::AssetError& e) {
        err << "flipduel: invalid asset: " << e.what() << "\n";
        return 1;
    }
    game::StartupAccess::Initialize();
    window->SetVisibilityCallback(&ReportVisibility);
    if (!runtime.sceneManager().IsRegistered(options.startScene)) {
        err << "flipduel: no scene is called \"" << options.startScene << "\"\n";
        return 2;
    }
    runtime.sceneManager().LoadScene(options.startScene);

    const int result = RunLoop(options, *window, runtime, *renderer);
    if (result != 0) {
        err << "flipduel: cannot write the screenshot " << *options.screenshot << "\n";
    } else if (options.screenshot) {
        out << "screenshot: " << *options.screenshot << "\n";
    }
    return result;
}

}  // namespace app
