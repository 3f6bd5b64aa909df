/*
 * Drives one complete run in its own Runtime, from set-up through a tick loop to an exit code. In
 * each pass the bot or the replay session supplies input, the world advances one step, and the
 * match reporter then looks at what came of it. The `running` test decides when to stop, and the
 * checks after the loop turn the outcome into the exit code.
 */
#include "app/HeadlessRun.h"

#include "app/GameStart.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "app/AutoplayBot.h"
#include "app/MatchReporter.h"
#include "app/ReplaySession.h"
#include "app/SettingScreenProbe.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

// Without a limit of its own, a run lasts a minute of game time; one that waits for matches
// gives up after ten minutes of game time per match, so a stuck match cannot run for ever.
constexpr int kDefaultFrames = 60 * 60;
constexpr int kFramesPerMatchLimit = 60 * 60 * 10;

void ReportSaveData(std::ostream& out) {
    game::SaveDataManager* save = game::SaveDataManager::Instance();
    if (save == nullptr || !save->IsSaveDataLoadComplate()) {
        out << "save data: not loaded\n";
        return;
    }
    out << "save data: " << game::SaveDataManager::SaveFilePath().string() << ", "
        << save->SaveData().stage_clear_count << " matches won\n";
}

int FrameLimit(const CommandLine& options) {
    // An explicit frame count wins even when matches are asked for, so such a run can end short
    // and return 3.
    if (options.frames > 0) return options.frames;
    // Many matches would overflow the product; the run then simply has no practical limit.
    if (options.matches > 0) {
        // Two matches give 72,000 ticks. With a 32-bit int, 59,652 matches still fit
        // (2,147,472,000) and 59,653 are cut to the maximum, hence the 64-bit product.
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{options.matches} * kFramesPerMatchLimit,
                                                       std::numeric_limits<int>::max()));
    }
    return kDefaultFrames;
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err,
                std::vector<MatchResult>* results, ReplaySession* replay, const PreparedContent* prepared) {
    out << "flipduel " << FLIPDUEL_VERSION << " (headless)\n";
    std::optional<AutoplayBot> bot;
    if (!CreateAutoplayBot(options, bot, err)) return 2;
    // A fresh world: no finger down, no button held, a new match record.
    engine::Runtime runtime;
    SetUpWorld(options);
    content::ParameterAssets* assets = LoadContent(options, err, nullptr, prepared);
    if (assets == nullptr) return 1;
    std::string summary = assets->Summary();
    if (!summary.empty() && summary.back() != '\n') summary += '\n';
    out << "assets: " << assets->directory().string() << "\n" << summary;
    // Declared after the runtime so that it is destroyed first: its destructor takes its handlers
    // off bottles living in that world.
    MatchReporter matches(assets->gameLevelDesignParam(), assets->gameTemporaryParam(), out);
    if (!PlanChoices(options, *assets, bot ? &*bot : nullptr, matches, err)) return 2;

    if (options.watchAssets && WatchAssets(runtime, *assets, err) == nullptr) return 1;
    game::StartupAccess::Initialize();
    ReportSaveData(out);
    out << "self-check passed\n";

    engine::SceneManager& scenes = runtime.sceneManager();
    if (!LoadStartScene(scenes, options.startScene, err)) return 2;
    runtime.FlushEndOfFrame();

    const int limit = FrameLimit(options);
    SettingScreenProbe probe;
    int frames = 0;
    const auto stuck = [&] { return bot && !bot->settingError().empty(); };
    // During playback this asks the recording alone; the frame limit, the match count and a stuck
    // bot have no say.
    const auto running = [&] {
        if (replay != nullptr && replay->replaying()) return !replay->done();
        return frames < limit && (options.matches == 0 || matches.finishedMatches() < options.matches) && !stuck();
    };
    if (replay != nullptr && !replay->Start(options, runtime, *assets, err)) return 2;
    while (running()) {
        if (replay != nullptr && replay->replaying()) {
            replay->BeforeTick();
        } else {
            // The bot acts ahead of BeforeTick, so the session sees the input it has just given.
            // In playback the bot is not updated at all.
            if (bot) bot->Update();
            if (replay != nullptr) replay->BeforeTick();
        }
        runtime.Tick(engine::Application::tickInterval());
        ++frames;
        // Called once per tick, since the reporter measures battle time in calls, and ahead of
        // AfterTick, which is given the finished count.
        matches.Check();
        if (replay != nullptr &&
            !replay->AfterTick(runtime, assets->gameTemporaryParam(), matches.finishedMatches(), out, err))
            return 2;
        if (options.exitWhenInteractive && probe.IsInteractive()) {
            out << "interactive after " << frames << " ticks\n";
            break;
        }
    }
    // Copied before the failure checks, so a run that returns 3 still hands over its finished
    // matches; the early return inside the loop leaves `results` untouched.
    if (results != nullptr) *results = matches.results();
    out << "ran " << frames << " frames, " << matches.finishedMatches() << " matches finished, scene "
        << scenes.GetActiveScene().name() << "\n";
    if (replay != nullptr) {
        // A replay failure takes precedence over a stuck bot or missing matches.
        if (const int code = replay->Finish(out, err); code != 0) return code;
    }
    if (stuck()) {
        err << "flipduel: autoplay: " << bot->settingError() << "\n";
        return 3;
    }
    if (options.matches > 0 && matches.finishedMatches() < options.matches) {
        err << "flipduel: only " << matches.finishedMatches() << " of " << options.matches
            << " matches finished within " << frames << " frames\n";
        return 3;
    }
    return 0;
}

}  // namespace app
