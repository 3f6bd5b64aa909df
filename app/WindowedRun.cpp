#include "app/WindowedRun.h"

#include "app/GameStart.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/KeyScreenRecorder.h"
#include "app/MatchReporter.h"
#include "app/ReplaySession.h"
#include "app/SettingScreenProbe.h"
#include "content/GameSounds.h"
#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AsyncAudioBackend.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The device audio: it opens on a worker once the first frame is up (or at the first sound, if
// one comes sooner), and goes before SDL does; the silent backend takes its place.
class AudioDevice {
public:
    AudioDevice() {
        auto backend = std::make_unique<engine::AsyncAudioBackend>();
        m_Backend = backend.get();
        engine::Audio::SetBackend(std::move(backend));
    }
    ~AudioDevice() { engine::Audio::SetBackend(nullptr); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void StartOpening() { m_Backend->StartOpening(); }

private:
    engine::AsyncAudioBackend* m_Backend;  // owned by engine::Audio until the destructor
};

// The window's visibility reaches the game the way the app-events service reports its own UI
// covering the game: through the service's visibility callback.
void ReportVisibility(bool isGameShown) {
    if (const auto* local = dynamic_cast<const engine::LocalAppEventsSdk*>(&engine::Analytics::appEvents())) {
        local->SetGameShown(isGameShown);
    }
}

// Start-up ticks run back to back, undrawn, until the setting screen takes input: the boot
// scene and the setting screen's first ticks are loading rather than play, so nobody should
// wait a tick interval for each, nor watch a blank and a half-built screen go by. A start that
// never gets there is paced as usual after this many ticks.
constexpr int kMaxStartupTicks = 30;

// Runs fixed ticks as real time asks and draws the last of each batch; a batch never runs past
// the requested tick count or a timed screenshot's tick, so those ticks are always drawn. Ends
// when the window closes, after the requested ticks or matches, or with --exit-when-interactive
// right after the first interactive frame is shown. With a key-screen recorder the ticks run back
// to back and only its moments are drawn; the run ends once it has them all.
int RunLoop(const CommandLine& options, engine::SdlWindowBackend& window, engine::Runtime& runtime,
            engine::GlRenderer& renderer, AudioDevice& audio, AutoplayBot* bot, MatchReporter& matches,
            KeyScreenRecorder* recorder, ReplaySession& replay, const game::GameTemporaryParam& record,
            std::ostream& out, std::ostream& err) {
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
    const auto drawNow = [&] {
        renderer.SetDrawing(true);
        renderer.Render();
    };
    SettingScreenProbe probe;
    bool starting = true;
    bool interactive = false;
    std::int64_t draws = 0;
    const auto start = Clock::now();
    auto last = start;
    bool drawnSinceSwap = false;
    int due = 1;
    while (window.PumpEvents()) {
        const double tick = engine::Application::tickInterval();
        if (!starting && recorder == nullptr) {
            const auto now = Clock::now();
            due += pacer.Advance(std::chrono::duration<double>(now - last).count(), tick);
            last = now;
            if (due == 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(pacer.TimeUntilNextTick(tick)));
                continue;
            }
        }
        if (limit > 0) due = static_cast<int>(std::min<std::int64_t>(due, limit - ticks));
        if (nextTimed < timed.size())
            due = static_cast<int>(std::min<std::int64_t>(due, timed[nextTimed].frame - ticks));
        for (int i = 0; i < due; ++i) {
            renderer.SetDrawing(!starting && recorder == nullptr && i == due - 1);
            // The bot's touches (or a replay's) alone reach the game; the device's would fight them.
            if (replay.replaying()) {
                if (replay.done()) break;
            } else if (bot != nullptr) {
                bot->Update();
            } else {
                window.FeedInput();
            }
            replay.BeforeTick();
            runtime.Tick(static_cast<float>(tick));
            ++ticks;
            matches.Check();
            if (!replay.AfterTick(runtime, record, matches.finishedMatches(), out, err)) return 2;
            drawnSinceSwap = drawnSinceSwap || renderer.drewLastRender();
        }
        due = starting || recorder != nullptr ? 1 : 0;
        if (recorder != nullptr) {
            if (const std::optional<std::string> moment = recorder->Check()) {
                drawNow();
                drawnSinceSwap = true;
                save(recorder->PicturePath(*moment).string());
                if (!recorder->WriteRects(*moment)) {
                    err << "flipduel: cannot write the rectangles of " << *moment << "\n";
                    saved = false;
                }
            }
        }
        const bool finished = (limit > 0 && ticks >= limit) || replay.done() ||
                              (options.matches > 0 && matches.finishedMatches() >= options.matches) ||
                              (recorder != nullptr && recorder->IsDone());
        if (!interactive) interactive = probe.IsInteractive();
        if (starting) {
            if (interactive || finished || ticks >= kMaxStartupTicks) {
                starting = false;
                due = 0;
                drawNow();
                drawnSinceSwap = true;
                // Real time from here on: the start-up is no backlog to catch up with.
                last = Clock::now();
            }
        }
        if (drawnSinceSwap) ++draws;
        for (; nextTimed < timed.size() && timed[nextTimed].frame == ticks; ++nextTimed) {
            if (!renderer.drewLastRender()) {
                drawNow();
                drawnSinceSwap = true;
            }
            save(timed[nextTimed].file);
        }
        if (finished) break;
        if (drawnSinceSwap) window.SwapBuffers();
        drawnSinceSwap = false;
        if (interactive && options.exitWhenInteractive) {
            out << "interactive after " << ticks << " ticks" << std::endl;
            break;
        }
        if (!starting) audio.StartOpening();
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
        if (!drawnSinceSwap) drawNow();
        save(*options.screenshot);
    }
    if (drawnSinceSwap) window.SwapBuffers();
    if (const int code = replay.Finish(out, err); code != 0) return code;
    if (options.matches > 0 && matches.finishedMatches() < options.matches) {
        err << "flipduel: only " << matches.finishedMatches() << " of " << options.matches
            << " matches finished before the window closed\n";
        return 3;
    }
    return saved ? 0 : 1;
}

}  // namespace

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err, ReplaySession* replay) {
    std::optional<AutoplayBot> bot;
    if (!CreateAutoplayBot(options, bot, err)) return 2;
    if (options.seed) engine::Random::InitState(*options.seed);
    // The sounds are synthesised and the pictures decoded while the window opens: none of the
    // three needs anything of the others.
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

    content::RegisterGameSounds(sounds.get());
    content::ParameterAssets* assets = LoadContent(options, err, &pictures);
    if (assets == nullptr) return 1;
    game::StartupAccess::Initialize();
    // A replay hides and shows the game as its recording did, whatever the window does.
    std::unique_ptr<ReplaySession> inMemory;
    if (replay == nullptr) {
        inMemory = ReplaySession::Record(std::nullopt);
        replay = inMemory.get();
    }
    if (!replay->replaying()) window->SetVisibilityCallback(&ReportVisibility);
    window->SetFunctionKeyCallback([replay, &out, &err](int key) {
        if (key != 5) return;
        std::string error;
        const std::optional<std::filesystem::path> file =
            replay->SaveLastMatch(engine::Application::persistentDataPath(), error);
        if (file) {
            out << "replay saved: " << file->string() << std::endl;
            engine::Debug::Log("Replay saved: {}", file->string());
        } else {
            err << "flipduel: cannot save the replay: " << error << std::endl;
        }
    });
    if (!LoadStartScene(runtime.sceneManager(), options.startScene, err)) return 2;
    // The first tick starts in that scene with the match record as a headless run has them, so
    // that either plays the other's recordings.
    assets->gameTemporaryParam().ResetToFirstChoices();
    runtime.FlushEndOfFrame();

    MatchReporter matches(assets->gameLevelDesignParam(), assets->gameTemporaryParam(), out);
    if (!PlanChoices(options, *assets, bot ? &*bot : nullptr, matches, err)) return 2;
    std::optional<KeyScreenRecorder> recorder;
    if (options.keyScreens) recorder.emplace(*options.keyScreens);
    replay->Start(options);
    const int code = RunLoop(options, *window, runtime, *renderer, audio, bot ? &*bot : nullptr, matches,
                             recorder ? &*recorder : nullptr, *replay, assets->gameTemporaryParam(), out, err);
    if (bot && !bot->settingError().empty()) {
        err << "flipduel: autoplay: " << bot->settingError() << "\n";
        return 3;
    }
    return code;
}

}  // namespace app
