#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"

#include "content/HudSprites.h"
#include "engine/audio/AudioClip.h"

namespace content {
class ParameterAssets;
class ParameterTuning;
}  // namespace content
namespace engine {
class Runtime;
class SceneManager;
}  // namespace engine

namespace app {

class MatchReporter;

// The steps of a run's start-up (Session::Start puts them in order) and of a balance run's check
// of the assets. Each reports its failure on `err` in one line and returns false or null.

// Where the synthesised sounds and the decoded pictures come from when a front end made them
// beforehand (on workers while a window opens, once for the many matches of a balance run).
// Empty: they are made on the spot, on the calling thread. Making pictures may throw
// engine::AssetError for a picture that cannot be read.
using MakeSounds = std::function<std::vector<engine::AudioClip>()>;
using MakePictures = std::function<std::vector<content::DecodedPicture>()>;

// What the content makes alike for every run, made once where run follows run (a balance run
// plays each match in a world of its own): the synthesised sounds and the decoded pictures.
// Throws engine::AssetError for a picture that cannot be read.
struct PreparedContent {
    std::vector<engine::AudioClip> sounds;
    std::vector<content::DecodedPicture> pictures;

    [[nodiscard]] static PreparedContent Make(const std::filesystem::path& assetDir);
};

// What the command line sets in the world of the Runtime a run has just started: the seed and the
// app-events substitute's settings. (The data folder is the thread's setting, carried from world
// to world: the app sets it once, before any Runtime.)
void SetUpWorld(const CommandLine& options);

// The bot asked for by --autoplay (none when it is not given); false for an unknown strategy.
[[nodiscard]] bool CreateAutoplayBot(const CommandLine& options, std::optional<AutoplayBot>& bot,
                                     std::ostream& err);

// Registers the content, then loads the parameter assets that name it; null for an invalid asset.
[[nodiscard]] content::ParameterAssets* LoadContent(const CommandLine& options, std::ostream& err,
                                                    const MakeSounds& sounds = {},
                                                    const MakePictures& pictures = {});

// Gives the bot the choices the command line asks for on the setting screen, each match's random
// picks told to `matches`; false for a flag that names no choice of the rule book.
[[nodiscard]] bool PlanChoices(const CommandLine& options, const content::ParameterAssets& assets,
                               AutoplayBot* bot, MatchReporter& matches, std::ostream& err);

// Lets the assets be changed while the game runs, and watches their folder so that a file written
// there is reloaded from the next tick; null when the folder cannot be watched.
content::ParameterTuning* WatchAssets(engine::Runtime& runtime, content::ParameterAssets& assets,
                                      std::ostream& err);

// Requests the first scene; false when no scene has that name.
[[nodiscard]] bool LoadStartScene(engine::SceneManager& scenes, const std::string& name, std::ostream& err);

}  // namespace app
