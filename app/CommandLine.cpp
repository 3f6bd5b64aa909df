#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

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
    cli.add_option("--frames", options.frames, "Frames to run headless after start-up")
        ->check(CLI::NonNegativeNumber);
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
    return {options, 0, {}};
}

}  // namespace app
