#include "app/WindowedRun.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AudioDevice.h"
#include "app/KeyScreenRecorder.h"
#include "app/ReplaySession.h"
#include "app/Session.h"
#include "app/WindowFrameLoop.h"
#include "app/WindowPanel.h"
#include "content/GameSounds.h"
#include "content/HudSprites.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GlDriverPreloader.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"

namespace app {

namespace {

// The window's visibility reaches the game the way the app-events service reports its own UI
// covering the game: through the service's visibility callback.
void ReportVisibility(bool isGameShown) {
    if (const auto* local = dynamic_cast<const engine::LocalAppEventsSdk*>(&engine::Analytics::appEvents())) {
        local->SetGameShown(isGameShown);
    }
}

std::unique_ptr<engine::SdlWindowBackend> OpenWindow(const CommandLine& options, std::ostream& err) {
    try {
        return std::make_unique<engine::SdlWindowBackend>(engine::SdlWindowBackend::Options{
            .width = options.windowWidth,
            .height = options.windowHeight,
            .fullscreen = options.fullscreen,
            .simulateNotch = options.notch,
            // For trying the OpenGL ES path on a desktop.
            .preferGles = std::getenv("FLIPDUEL_GLES") != nullptr,
        });
    } catch (const std::runtime_error& e) {
        err << "flipduel: cannot open the window: " << e.what() << "\n";
        return nullptr;
    }
}

engine::GlRenderer* AddRenderer(engine::Runtime& runtime, std::ostream& err) {
    try {
        return &runtime.AddSubsystem<engine::GlRenderer>();
    } catch (const std::runtime_error& e) {
        err << "flipduel: the renderer does not start: " << e.what() << "\n";
        return nullptr;
    }
}

// The window's own callbacks: its visibility reaches the game (a replay hides and shows the game
// as its recording did, whatever the window does), and F5 saves the run's last match as a replay
// into the data folder.
void ConnectWindow(engine::SdlWindowBackend& window, const ReplaySession& replay, WindowPanel& panel,
                   std::ostream& out, std::ostream& err) {
    if (!replay.replaying()) window.SetVisibilityCallback(&ReportVisibility);
    window.SetFunctionKeyCallback([&replay, &panel, &out, &err](int key) {
        if (key != 5) return;
        std::string error;
        const std::optional<std::filesystem::path> file =
            replay.SaveLastMatch(engine::Application::persistentDataPath(), error);
        if (file) {
            out << "replay saved: " << file->string() << std::endl;
            engine::Debug::Log("Replay saved: {}", file->string());
            panel.ShowNotice("Replay saved: " + file->string());
        } else {
            err << "flipduel: cannot save the replay: " << error << std::endl;
            panel.ShowNotice("Cannot save the replay: " + error);
        }
    });
}

}  // namespace

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err, ReplaySession* replay) {
    // The GL driver is loaded, the sounds synthesised and the pictures decoded while the window
    // system starts: none of them needs anything of the others. The driver's loader goes first,
    // as the window waits for it, and outlives the window.
    engine::GlDriverPreloader preloader;
    std::future<std::vector<engine::AudioClip>> sounds =
        std::async(std::launch::async, &content::SynthesizeGameSounds);
    std::future<std::vector<content::DecodedPicture>> pictures =
        std::async(std::launch::async, &content::DecodePictures, options.assetDir);
    const std::unique_ptr<engine::SdlWindowBackend> window = OpenWindow(options, err);
    if (window == nullptr) return 1;
    AudioDevice audio;
    out << "flipduel " << FLIPDUEL_VERSION << " (" << window->glDescription() << ")\n";
    // Without a recording of its own the run is recorded in memory, for F5.
    const std::unique_ptr<ReplaySession> inMemory =
        replay == nullptr ? ReplaySession::Record(std::nullopt) : nullptr;
    if (replay == nullptr) replay = inMemory.get();

    // The session's world and the renderer in it go before the window that holds their GL context.
    Session session(options, out, err);
    engine::GlRenderer* renderer = AddRenderer(session.runtime(), err);
    if (renderer == nullptr) return 1;
    WindowPanel* panel = nullptr;
    const int started = session.Start({
        .replay = replay,
        .tuning = true,
        .sounds = [&sounds] { return sounds.get(); },
        .pictures = [&pictures] { return pictures.get(); },
        .deviceInput = [&window] { window->FeedInput(); },
        .addSubsystems =
            [&](engine::Runtime& runtime, content::ParameterTuning* tuning) {
                panel = &AddWindowPanel(runtime, *window, *renderer, *tuning);
                panel->SetOpen(options.tuningPanel);
            },
    });
    if (started != 0) return started;
    ConnectWindow(*window, *replay, *panel, out, err);

    std::optional<KeyScreenRecorder> recorder;
    if (options.keyScreens) recorder.emplace(*options.keyScreens);
    WindowFrameLoop loop(options,
                         {.window = *window,
                          .renderer = *renderer,
                          .audio = audio,
                          .session = session,
                          .recorder = recorder ? &*recorder : nullptr},
                         out, err);
    return loop.Run();
}

}  // namespace app
