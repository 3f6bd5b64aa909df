#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

namespace app {

namespace {

constexpr const char* kDescription = "flipduel: a bottle-flip duel against the computer.";
// Larger than any display; beyond this SDL and the GL driver fail in their own ways.
constexpr int kMaxWindowSize = 16384;

// The whole text as a decimal number within [min, max]; no sign for unsigned types, no spaces.
template <class T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    T number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || number < min || number > max) return std::nullopt;
    return number;
}

// CLI11's own numeric checks print a range of 300 digits or "Could not convert"; this one says
// what is accepted.
template <class T>
CLI::Validator WholeNumber(T min, T max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            if (ParseNumber(value, min, max)) return {};
            return "must be a whole number from " + range + " (is " + value + ")";
        },
        range);
}

std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseNumber(text.substr(0, x), 1, kMaxWindowSize);
    const auto height = ParseNumber(text.substr(x + 1), 1, kMaxWindowSize);
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

// FRAME:FILE; the file name may hold colons of its own.
std::optional<CommandLine::TimedScreenshot> ParseTimedScreenshot(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size()) return std::nullopt;
    const auto frame = ParseNumber(text.substr(0, colon), 1, std::numeric_limits<int>::max());
    if (!frame) return std::nullopt;
    return CommandLine::TimedScreenshot{*frame, std::string(text.substr(colon + 1))};
}

// The save folder is created on the first save, so it need not exist, but nothing on its way may
// be a file: the save would fail only after the first won match.
std::string CheckDataFolder(const std::string& value) {
    for (std::filesystem::path path = value; !path.empty(); path = path.parent_path()) {
        std::error_code ignored;
        const std::filesystem::file_status status = std::filesystem::status(path, ignored);
        if (std::filesystem::exists(status)) {
            if (std::filesystem::is_directory(status)) return {};
            return path.string() + " is a file, not a folder";
        }
        if (path == path.parent_path()) break;
    }
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{kDescription, "flipduel"};
    CommandLine options;
    options.assetDir = FLIPDUEL_DEFAULT_ASSET_DIR;
    cli.set_version_flag("--version", std::string("flipduel ") + FLIPDUEL_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or audio device");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the save file (default: $XDG_DATA_HOME/flipduel)")
        ->check(CLI::Validator(CheckDataFolder, "DIR"));
    cli.add_option("--assets", options.assetDir, "Folder of the parameter assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--log-level", options.logLevel, "Debug log level")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    cli.add_option("--seed", options.seed, "Seed of the random generator, for reproducible runs")
        ->check(WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option(
           "--frames", options.frames,
           "Ticks to run: headless, after start-up; with the window, before exiting (0: until closed)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    cli.add_option("--screenshot", options.screenshot, "Write the last frame drawn to this PNG file on exit");
    std::vector<std::string> timed;
    cli.add_option("--screenshot-at", timed, "Write the frame drawn at tick FRAME to FILE (repeatable)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (ParseTimedScreenshot(value)) return {};
                return "expected FRAME:FILE with a frame from 1 to " +
                       std::to_string(std::numeric_limits<int>::max()) + ", got " + value;
            },
            "FRAME:FILE"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 toggles)");
    std::string window;
    cli.add_option("--window", window, "Window size in points, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (ParseWindowSize(value)) return {};
                return "expected WIDTHxHEIGHT with sizes from 1 to " + std::to_string(kMaxWindowSize) +
                       ", got " + value;
            },
            "WxH"));
    cli.add_flag("--notch", options.notch, "Keep a simulated phone notch and home bar out of the safe area");
    cli.add_option("--autoplay", options.autoplay, "Let a bot play the player's side")
        ->check(CLI::IsMember({"perfect", "random", "miss"}));
    cli.add_option("--matches", options.matches, "Stop once this many matches have finished")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    cli.add_option("--start-scene", options.startScene, "The scene the game starts at")
        ->check(CLI::IsMember({"Boot", "Debug"}));
    cli.add_flag("--exit-when-interactive", options.exitWhenInteractive,
                 "Exit as soon as the setting screen takes input (times start-up)");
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
        // One line: a script that runs the game reads its error as one.
        return {std::nullopt, 2, std::string("flipduel: ") + e.what() + "; see --help"};
    }
    if (const auto size = ParseWindowSize(window))
        std::tie(options.windowWidth, options.windowHeight) = *size;
    for (const std::string& value : timed) options.screenshotsAt.push_back(*ParseTimedScreenshot(value));
    return {options, 0, {}};
}

}  // namespace app
