#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or developer asked for on the command line.
struct CommandLine {
    bool headless = false;
    bool deleteSaveData = false;
    std::optional<std::string> dataDir;
    std::string assetDir;
    std::string logLevel = "warning";
    std::optional<std::uint64_t> seed;
    int frames = 0;                // ticks to run: headless after the self-check, windowed before exiting
    std::string appEvents = "ok";  // "fail": the local app-events service refuses to initialise
    std::string autoplay;          // "perfect", "random" or "miss": a bot plays the player's side
    // The strategies --autoplay names: one, or for a balance run several ("all", "perfect,miss").
    std::vector<std::string> strategies;
    int matches =
        0;  // stop once this many matches have finished (0: no limit); per combination in a balance run
    bool watchAssets = false;  // reload a parameter asset when its file is written (the window always does)
    std::string startScene = "Boot";  // "Debug": start at the debug entry scene
    // Stop once the setting screen first takes input: windowed, right after that frame is shown.
    bool exitWhenInteractive = false;

    // The setting screen's choices for the bot to make, as given: a choice's text, "#N", "random"
    // or "all" (empty: the screen's own). --sweep gives "all" to each one not given.
    std::string level;
    std::string lead;
    std::string bottle;
    std::string water;
    bool sweep = false;
    std::optional<std::string> report;  // a balance run's CSV, one row per match
    int jobs = 0;                       // a balance run's worker processes (0: one per core)

    // Every combination of the choices, each match on its own seed: asked for by "all" in a
    // choice, by --sweep or by several strategies.
    [[nodiscard]] bool IsBalanceRun() const;

    // Record the run into this file (what determines it, and its state hash after each tick).
    std::optional<std::string> record;
    // Play this recording back instead of any input, checking its state hashes tick by tick.
    std::optional<std::string> replay;
    bool replayAnyway = false;  // even when the assets or the version differ from the recording's
    // Write the state hash every this many ticks (0: never), to compare two builds on one seed.
    int hashEvery = 0;

    // The window (ignored headless).
    std::optional<std::string> screenshot;  // a PNG of the last frame drawn
    struct TimedScreenshot {
        int frame = 0;  // the tick after which the picture is taken, counted from 1
        std::string file;
    };
    std::vector<TimedScreenshot> screenshotsAt;  // in the order given
    bool fullscreen = false;
    int windowWidth = 540;
    int windowHeight = 960;
    bool notch = false;  // a phone's notch and home bar kept out of the safe area
    bool tuningPanel = false;  // the tuning panel open from the start
    // A folder for the pictures and UI rectangles of one match's key screens (KeyScreenRecorder);
    // the run goes as fast as it can, drawing only those, and ends after the result.
    std::optional<std::string> keyScreens;
};

// The outcome of parsing: either options to run with, or an exit (help, version, a bad flag)
// with its message and exit code.
struct ParseResult {
    std::optional<CommandLine> options;
    int exitCode = 0;
    std::string message;  // for standard output when exitCode is 0, else for standard error
};

[[nodiscard]] ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
