#include "app/WindowedRun.h"

#include "app/GameStart.h"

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
#include "app/AutoplayBot.h"
#include "app/KeyScreenRecorder.h"
#include "app/MatchReporter.h"
#include "app/ReplaySession.h"
#include "app/WindowFrameLoop.h"
#include "app/WindowPanel.h"
#include "content/GameSounds.h"
#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "content/ParameterTuning.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GlDriverPreloader.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

// The window's visibility reaches the game the way the app-events service reports its own UI
// covering the game: through the service's visibility callback.
void ReportVisibility(bool isGameShown) {
    if (const auto* local = dynamic_cast<const engine::LocalAppEventsSdk*>(&engine::Analytics::appEvents())) {
        local->SetGameShown(isGameShown);
    }
}

}  // namespace

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err, ReplaySession* replay) {
    std::optional<AutoplayBot> bot;
    if (!CreateAutoplayBot(options, bot, err)) return 2;
    // The GL driver is loaded, the sounds synthesised and the pictures decoded while the window
    // system starts: none of them needs anything of the others. The driver's loader goes first,
    // as the window waits for it, and outlives the window.
    engine::GlDriverPreloader preloader;
    std::future<std::vector<engine::AudioClip>> sounds =
        std::async(std::launch::async, &content::SynthesizeGameSounds);
    std::future<std::vector<content::DecodedPicture>> pictures =
        std::async(std::launch::async, &content::DecodePictures, options.assetDir);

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
    AudioDevice audio;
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
    SetUpWorld(options);

    content::RegisterGameSounds(sounds.get());
    content::ParameterAssets* assets = LoadContent(options, err, &pictures);
    if (assets == nullptr) return 1;
    // A replay follows the recording's versions of the assets alone, never the folder's.
    content::ParameterTuning* tuning = replay != nullptr && replay->replaying()
                                           ? &runtime.AddSubsystem<content::ParameterTuning>(*assets)
                                           : WatchAssets(runtime, *assets, err);
    if (tuning == nullptr) return 1;
    WindowPanel& panel = AddWindowPanel(runtime, *window, *renderer, *tuning);
    panel.SetOpen(options.tuningPanel);
    game::StartupAccess::Initialize();
    // A replay hides and shows the game as its recording did, whatever the window does.
    std::unique_ptr<ReplaySession> inMemory;
    if (replay == nullptr) {
        inMemory = ReplaySession::Record(std::nullopt);
        replay = inMemory.get();
    }
    if (!replay->replaying()) window->SetVisibilityCallback(&ReportVisibility);
    window->SetFunctionKeyCallback([replay, &panel, &out, &err](int key) {
        if (key != 5) return;
        std::string error;
        const std::optional<std::filesystem::path> file =
            replay->SaveLastMatch(engine::Application::persistentDataPath(), error);
        if (file) {
            out << "replay saved: " << file->string() << std::endl;
            engine::Debug::Log("Replay saved: {}", file->string());
            panel.ShowNotice("Replay saved: " + file->string());
        } else {
            err << "flipduel: cannot save the replay: " << error << std::endl;
            panel.ShowNotice("Cannot save the replay: " + error);
        }
    });
    if (!LoadStartScene(runtime.sceneManager(), options.startScene, err)) return 2;
    // The match record is the world's, so it starts fresh, as in a headless run: either plays the
    // other's recordings.
    runtime.FlushEndOfFrame();

    MatchReporter matches(assets->gameLevelDesignParam(), assets->gameTemporaryParam(), out);
    if (!PlanChoices(options, *assets, bot ? &*bot : nullptr, matches, err)) return 2;
    std::optional<KeyScreenRecorder> recorder;
    if (options.keyScreens) recorder.emplace(*options.keyScreens);
    if (!replay->Start(options, runtime, *assets, err)) return 2;
    WindowFrameLoop loop(options,
                         {
                             .window = *window,
                             .runtime = runtime,
                             .renderer = *renderer,
                             .audio = audio,
                             .matches = matches,
                             .replay = *replay,
                             .record = assets->gameTemporaryParam(),
                             .bot = bot ? &*bot : nullptr,
                             .recorder = recorder ? &*recorder : nullptr,
                         },
                         out, err);
    const int code = loop.Run();
    if (bot && !bot->settingError().empty()) {
        err << "flipduel: autoplay: " << bot->settingError() << "\n";
        return 3;
    }
    return code;
}

}  // namespace app
