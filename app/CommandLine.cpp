#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdio>

namespace app {

namespace {

constexpr const char* kDescription = "flipduel: a bottle-flip duel against the computer.";

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{kDescription, "flipduel"};
    CommandLine options;
    options.assetDir = FLIPDUEL_DEFAULT_ASSET_DIR;
    cli.set_version_flag("--version", std::string("flipduel ") + FLIPDUEL_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or audio device");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the save file (default: $XDG_DATA_HOME/flipduel)");
    cli.add_option("--assets", options.assetDir, "Folder of the parameter assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--log-level", options.logLevel, "Debug log level")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    cli.add_option("--seed", options.seed, "Seed of the random generator, for reproducible runs");
    cli.add_option(
           "--frames", options.frames,
           "Ticks to run: headless, after start-up; with the window, before exiting (0: until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot, "Write the last frame drawn to this PNG file on exit");
    std::vector<std::string> timed;
    cli.add_option("--screenshot-at", timed, "Write the frame drawn at tick FRAME to FILE (repeatable)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int frame = 0;
                int used = 0;
                if (std::sscanf(value.c_str(), "%d:%n", &frame, &used) != 1 || used == 0 || frame <= 0 ||
                    value.size() <= static_cast<std::size_t>(used)) {
                    return "expected FRAME:FILE with a positive frame, got " + value;
                }
                return {};
            },
            "FRAME:FILE"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 toggles)");
    std::string window;
    cli.add_option("--window", window, "Window size in points, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int w = 0;
                int h = 0;
                char x = 0;
                char rest = 0;
                if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 ||
                    h <= 0) {
                    return "expected WIDTHxHEIGHT with positive sizes, got " + value;
                }
                return {};
            },
            "WxH"));
    cli.add_flag("--notch", options.notch, "Keep a simulated phone notch and home bar out of the safe area");
    cli.add_option("--autoplay", options.autoplay, "Let a bot play the player's side")
        ->check(CLI::IsMember({"perfect", "random", "miss"}));
    cli.add_option("--matches", options.matches, "Stop once this many matches have finished")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--start-scene", options.startScene, "The scene the game starts at")
        ->check(CLI::IsMember({"Boot", "Debug"}));
    cli.add_flag("--delete-save-data", options.deleteSaveData, "Delete the save file and exit");
    cli.add_option("--app-events", options.appEvents,
                   "Whether the local app-events service initialises (it writes appevents.jsonl)")
        ->check(CLI::IsMember({"ok", "fail"}));

    // CLI11 wants argv order with the program name first, reversed for its own parser.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, 0, e.what()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2, std::string("flipduel: ") + e.what() + "\nRun with --help for the options."};
    }
    if (!window.empty())
        (void)std::sscanf(window.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
    for (const std::string& value : timed) {
        const std::size_t colon = value.find(':');
        options.screenshotsAt.push_back({std::stoi(value.substr(0, colon)), value.substr(colon + 1)});
    }
    return {options, 0, {}};
}

}  // namespace app
