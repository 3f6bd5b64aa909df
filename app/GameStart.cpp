/*
 * Takes the parsed options through the steps before a run's first tick: seeding, making the bot,
 * loading content, planning choices and requesting a scene. Each step hands its product on through
 * its result or an out parameter, so LoadContent must succeed before PlanChoices or WatchAssets
 * can be given its assets. A step that fails writes to `err` and returns false or null, leaving
 * the caller to stop or carry on.
 */
#include "app/GameStart.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "app/ChoicePlan.h"
#include "app/MatchReporter.h"

#include "content/Content.h"
#include "content/GameSounds.h"
#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "content/ParameterTuning.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
// The page writes no files and sends nothing anywhere: its app events go to the browser's
// console, one line each.
void LogAppEventToConsole(const std::string& line) {
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // stays valid for the call.
    emscripten_console_log(("app event: " + line).c_str());
}
#endif

}  // namespace

PreparedContent PreparedContent::Make(const std::filesystem::path& assetDir) {
    return {.sounds = content::SynthesizeGameSounds(), .pictures = content::DecodePictures(assetDir)};
}

void SetUpWorld(const CommandLine& options) {
    // Without a seed the generator keeps the state it already has.
    if (options.seed) engine::Random::InitState(*options.seed);
    engine::Analytics::UseLocalAppEvents({
        .failInitialization = options.appEvents == "fail",
#ifdef __EMSCRIPTEN__
        .writeLine = &LogAppEventToConsole,
#endif
    });
}

bool CreateAutoplayBot(const CommandLine& options, std::optional<AutoplayBot>& bot, std::ostream& err) {
    // Cleared first, so a bot left from an earlier call does not survive an empty or unknown
    // strategy.
    bot.reset();
    if (options.autoplay.empty()) return true;
    const std::optional<AutoplayBot::Strategy> strategy = AutoplayBot::ParseStrategy(options.autoplay);
    if (!strategy) {
        err << "flipduel: unknown autoplay strategy \"" << options.autoplay << "\"\n";
        return false;
    }
    bot.emplace(*strategy);
    return true;
}

content::ParameterAssets* LoadContent(const CommandLine& options, std::ostream& err, const MakeSounds& sounds,
                                      const MakePictures& pictures) {
    // The assets name the content's clips and templates, so the content is registered first.
    if (sounds) content::RegisterGameSounds(sounds());
    content::RegisterContent();
    content::ParameterAssets* assets = nullptr;
    // Both picture routes and the parameter load share one try, so an AssetError from any of them
    // ends in the same message and a null result.
    try {
        // Before the parameter assets, which hold the sprites they name.
        if (pictures) {
            content::RegisterPictures(pictures());
        } else {
            content::LoadPictures(options.assetDir);
        }
        assets = &content::ParameterAssets::Load(options.assetDir);
    } catch (const engine::AssetError& e) {
        err << "flipduel: invalid asset: " << e.what() << "\n";
        return nullptr;
    }
    // The scenes are registered by now: a misspelt name would leave the game on the boot scene for good.
    const std::string& next = assets->bootOptionParam().GetFirstSceneTransitionDestination();
    if (!engine::Scenes().IsRegistered(next)) {
        err << "flipduel: invalid asset: "
            << (assets->directory() / content::ParameterAssets::kBootOptionParamFile).string()
            << ": m_ReleaseSceneName: no scene is registered as " << engine::AssetReader::Quote(next) << "\n";
        return nullptr;
    }
    return assets;
}

bool PlanChoices(const CommandLine& options, const content::ParameterAssets& assets, AutoplayBot* bot,
                 MatchReporter& matches, std::ostream& err) {
    std::string error;
    std::optional<ChoicePlan> plan = ChoicePlan::FromOptions(options, assets.gameLevelDesignParam(), error);
    if (!plan) {
        err << error << "\n";
        return false;
    }
    // Tested only after parsing, so a flag that names no choice is refused even when no bot will
    // use the plan.
    if (bot == nullptr || plan->empty()) return true;
    // Random picks follow the seed, apart from the game's own generator: a match replayed with
    // the picks written out plays the same.
    std::uint64_t pickState = options.seed ? *options.seed ^ 0x5EEDC40153ull : std::random_device{}();
    // The callback owns its plan and pickState, and both persist from one call to the next.
    // `matches` is held by reference and must outlive the bot's use of the callback. `picked`
    // starts all false on each call, so one match's random flags do not carry into the next.
    bot->SetSettingChoices([plan = std::move(*plan), pickState, &matches]() mutable {
        std::array<bool, 4> picked{};
        std::vector<AutoplayBot::SettingTarget> targets = plan.Targets(pickState, picked);
        matches.SetPickedAtRandom(picked);
        return targets;
    });
    return true;
}

content::ParameterTuning* WatchAssets(engine::Runtime& runtime, content::ParameterAssets& assets,
                                      std::ostream& err) {
    // A failure here costs only live reloading: both handlers report it and fall through to the
    // null return.
    try {
        auto& tuning = runtime.AddSubsystem<content::ParameterTuning>(assets);
        tuning.WatchFolder();
        return &tuning;
    } catch (const std::system_error& e) {
        err << "flipduel: cannot watch the assets for changes: " << e.what() << "\n";
    } catch (const engine::AssetError& e) {
        err << "flipduel: " << e.what() << "\n";
    }
    return nullptr;
}

bool LoadStartScene(engine::SceneManager& scenes, const std::string& name, std::ostream& err) {
    // Checked before the request, so a misspelt --start scene is reported instead of being loaded.
    if (!scenes.IsRegistered(name)) {
        err << "flipduel: no scene is called \"" << name << "\"\n";
        return false;
    }
    scenes.LoadScene(name);
    return true;
}

}  // namespace app
