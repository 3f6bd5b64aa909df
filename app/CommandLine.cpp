#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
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

#include <unistd.h>

namespace app {

namespace {

constexpr const char* kDescription = "flipduel: a bottle-flip duel against the computer.";
// Larger than any display; beyond this SDL and the GL driver fail in their own ways.
constexpr int kMaxWindowSize = 16384;
// Far more than any machine's cores; each worker is a whole game.
constexpr int kMaxJobs = 256;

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

// A picture is written only when the run ends: a folder that is missing or closed to writing
// would lose it after the whole run.
std::string CheckScreenshotFolder(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(folder, ignored);
    if (!std::filesystem::exists(status)) return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(status)) return folder.string() + " is a file, not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " cannot be written";
    return {};
}

// "all", or strategies separated by commas.
std::vector<std::string> SplitStrategies(const std::string& text) {
    if (text == "all") return {"perfect", "random", "miss"};
    std::vector<std::string> names;
    for (std::size_t begin = 0;;) {
        const std::size_t comma = text.find(',', begin);
        names.push_back(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return names;
}

std::string CheckStrategies(const std::string& value) {
    std::vector<std::string> seen;
    for (const std::string& name : SplitStrategies(value)) {
        if (name != "perfect" && name != "random" && name != "miss")
            return name + " not in {perfect,random,miss}, all or a list such as perfect,miss";
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return name + " is named twice";
        seen.push_back(name);
    }
    return {};
}

// The report is written at the end of a long run: its folder must be there to take it.
std::string CheckReportFile(const std::string& file) {
    if (std::filesystem::is_directory(file)) return file + " is a folder";
    return CheckScreenshotFolder(file);
}

bool IsAll(const std::string& choice) {
    return choice.size() == 3 && std::tolower(static_cast<unsigned char>(choice[0])) == 'a' &&
           std::tolower(static_cast<unsigned char>(choice[1])) == 'l' &&
           std::tolower(static_cast<unsigned char>(choice[2])) == 'l';
}

// The setting screen's four choices, by flag: declared alike, checked alike.
constexpr std::pair<const char*, std::string CommandLine::*> kChoiceFlags[] = {
    {"--level", &CommandLine::level},
    {"--lead", &CommandLine::lead},
    {"--bottle", &CommandLine::bottle},
    {"--water", &CommandLine::water}};

// The parser and what it fills: the options, and the texts of the two flags read into numbers
// only once the combinations are known to be sound.
struct Parser {
    CLI::App cli{kDescription, "flipduel"};
    CommandLine options;
    std::vector<std::string> timedScreenshots;  // FRAME:FILE
    std::string windowSize;                     // WxH
};

// The declarations below are in --help's order.

void DeclareRunOptions(CLI::App& cli, CommandLine& options) {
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
}

void DeclareWindowOptions(Parser& parser) {
    CLI::App& cli = parser.cli;
    CommandLine& options = parser.options;
    cli.add_option("--screenshot", options.screenshot, "Write the last frame drawn to this PNG file on exit")
        ->check(CLI::Validator(CheckScreenshotFolder, "FILE"));
    cli.add_option("--screenshot-at", parser.timedScreenshots,
                   "Write the frame drawn at tick FRAME to FILE (repeatable)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (const auto shot = ParseTimedScreenshot(value)) return CheckScreenshotFolder(shot->file);
                return "expected FRAME:FILE with a frame from 1 to " +
                       std::to_string(std::numeric_limits<int>::max()) + ", got " + value;
            },
            "FRAME:FILE"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 toggles)");
    cli.add_option("--window", parser.windowSize, "Window size in points, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (ParseWindowSize(value)) return {};
                return "expected WIDTHxHEIGHT with sizes from 1 to " + std::to_string(kMaxWindowSize) +
                       ", got " + value;
            },
            "WxH"));
    cli.add_flag("--notch", options.notch, "Keep a simulated phone notch and home bar out of the safe area");
    cli.add_flag("--tuning-panel", options.tuningPanel, "Open the tuning panel (F1 toggles it) at start");
    cli.add_option("--key-screens", options.keyScreens,
                   "Save the key screens of one match (PNG and UI rectangles) into this folder, then exit")
        ->check(CLI::ExistingDirectory);
}

void DeclareBotOptions(CLI::App& cli, CommandLine& options) {
    cli.add_option("--autoplay", options.autoplay,
                   "Let a bot play the player's side: perfect, random or miss; for a balance run several, "
                   "as all or a list such as perfect,miss")
        ->check(CLI::Validator(CheckStrategies, "STRATEGY"));
    cli.add_option("--matches", options.matches,
                   "Stop once this many matches have finished (a balance run: per combination)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    for (const auto& [flag, choice] : kChoiceFlags) {
        cli.add_option(flag, options.*choice,
                       "The bot's choice on the setting screen: its text (any case), #N (the Nth), random, "
                       "or all (a balance run)");
    }
    cli.add_flag("--sweep", options.sweep,
                 "A balance run over every level, lead, bottle and water not given");
    cli.add_option("--report", options.report, "A balance run writes one CSV row per match to this file")
        ->check(CLI::Validator(CheckReportFile, "FILE"));
    cli.add_option("--jobs", options.jobs, "Worker processes of a balance run (default: one per core)")
        ->check(WholeNumber(1, kMaxJobs));
}

void DeclareReplayOptions(CLI::App& cli, CommandLine& options) {
    cli.add_option(
           "--record", options.record,
           "Record the run into FILE: its seed, assets' hashes, every input and the state after each tick")
        ->check(CLI::Validator(CheckReportFile, "FILE"));
    cli.add_option(
        "--replay", options.replay,
        "Play FILE back (a --record or F5 recording), checking the state after each tick; headless or "
        "in a window of the recording's size");
    cli.add_flag("--replay-anyway", options.replayAnyway,
                 "Replay even when the assets or the game's version differ from the recording's");
    cli.add_option("--hash-every", options.hashEvery,
                   "Write the state hash every N ticks (\"tick T hash H\"), to compare builds on one seed")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
}

void DeclareStartOptions(CLI::App& cli, CommandLine& options) {
    cli.add_option("--start-scene", options.startScene, "The scene the game starts at")
        ->check(CLI::IsMember({"Boot", "Debug"}));
    cli.add_flag("--exit-when-interactive", options.exitWhenInteractive,
                 "Exit as soon as the setting screen takes input (times start-up)");
    cli.add_flag("--watch-assets", options.watchAssets,
                 "Reload a parameter asset whenever its file is written (the window always does)");
    cli.add_flag("--delete-save-data", options.deleteSaveData, "Delete the save file and exit");
    cli.add_option("--app-events", options.appEvents,
                   "Whether the local app-events service initialises (it writes appevents.jsonl)")
        ->check(CLI::IsMember({"ok", "fail"}));
}

void DeclareOptions(Parser& parser) {
    parser.options.assetDir = FLIPDUEL_DEFAULT_ASSET_DIR;
    DeclareRunOptions(parser.cli, parser.options);
    DeclareWindowOptions(parser);
    DeclareBotOptions(parser.cli, parser.options);
    DeclareReplayOptions(parser.cli, parser.options);
    DeclareStartOptions(parser.cli, parser.options);
}

// Help, the version or a flag CLI11 refuses end the run here.
std::optional<ParseResult> ParseFlags(CLI::App& cli, const std::vector<std::string>& args) {
    // CLI11 wants argv order with the program name first, reversed for its own parser.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return ParseResult{std::nullopt, 0, cli.help()};
    } catch (const CLI::CallForVersion& e) {
        return ParseResult{std::nullopt, 0, e.what()};
    } catch (const CLI::ParseError& e) {
        // One line: a script that runs the game reads its error as one.
        return ParseResult{std::nullopt, 2, std::string("flipduel: ") + e.what() + "; see --help"};
    }
    return std::nullopt;
}

// Each check below names what is wrong in a flag combination, or returns nothing.
using Complaint = std::optional<std::string>;

// Headless, these would be ignored without a word: a missing picture is found out too late.
Complaint WindowFlagWhenHeadless(const CLI::App& cli, const CommandLine& options) {
    if (!options.headless) return std::nullopt;
    for (const char* flag : {"--screenshot", "--screenshot-at", "--window", "--fullscreen", "--notch",
                             "--key-screens", "--tuning-panel"}) {
        if (cli.count(flag) > 0) return std::string(flag) + " needs a window; leave out --headless";
    }
    return std::nullopt;
}

Complaint BalanceRunMismatch(const CLI::App& cli, const CommandLine& options) {
    if (options.IsBalanceRun()) {
        if (options.autoplay.empty()) return "a balance run needs --autoplay: the bot plays its matches";
        if (!options.headless) return "a balance run plays headless; add --headless";
        if (options.frames > 0)
            return "--frames does not apply to a balance run; --matches counts per combination";
        return std::nullopt;
    }
    const char* needsBalance = options.report ? "--report" : cli.count("--jobs") > 0 ? "--jobs" : nullptr;
    if (needsBalance != nullptr)
        return std::string(needsBalance) +
               " needs a balance run (all in a choice, --sweep or several strategies)";
    return std::nullopt;
}

Complaint ChoiceWithoutBot(const CommandLine& options) {
    for (const auto& [flag, choice] : kChoiceFlags) {
        if (!(options.*choice).empty() && options.autoplay.empty())
            return std::string(flag) + " needs --autoplay: the bot makes the choice on the setting screen";
    }
    return std::nullopt;
}

Complaint ReplayMismatch(const CLI::App& cli, const CommandLine& options) {
    if (!options.replay) {
        if (options.replayAnyway) return "--replay-anyway needs --replay";
        return std::nullopt;
    }
    // The recording decides all of these; a flag that would change it has no place.
    for (const char* flag :
         {"--record", "--autoplay", "--seed", "--frames", "--matches", "--level", "--lead", "--bottle",
          "--water", "--sweep", "--start-scene", "--app-events", "--window", "--notch", "--fullscreen",
          "--key-screens", "--exit-when-interactive", "--watch-assets"}) {
        if (cli.count(flag) > 0)
            return std::string(flag) + " does not go with --replay: the recording decides";
    }
    return std::nullopt;
}

Complaint RecordMismatch(const CommandLine& options) {
    if (!options.record) return std::nullopt;
    if (options.IsBalanceRun()) return "--record records one run, not a balance run";
    if (options.startScene != "Boot") return "--record records a run from the Boot scene, as replays start";
    return std::nullopt;
}

// The trace is one run's lines; a balance run's workers would interleave theirs.
Complaint TraceMismatch(const CommandLine& options) {
    if (options.hashEvery > 0 && options.IsBalanceRun())
        return "--hash-every traces one run, not a balance run";
    return std::nullopt;
}

// The first complaint, in the order the checks are listed.
Complaint FirstComplaint(const CLI::App& cli, const CommandLine& options) {
    if (Complaint complaint = WindowFlagWhenHeadless(cli, options)) return complaint;
    if (Complaint complaint = BalanceRunMismatch(cli, options)) return complaint;
    if (Complaint complaint = ChoiceWithoutBot(options)) return complaint;
    if (Complaint complaint = ReplayMismatch(cli, options)) return complaint;
    if (Complaint complaint = RecordMismatch(options)) return complaint;
    return TraceMismatch(options);
}

// What the flags left as text, and the choices --sweep leaves to the balance run.
void CompleteOptions(Parser& parser) {
    CommandLine& options = parser.options;
    if (options.sweep) {
        for (const auto& [flag, choice] : kChoiceFlags) {
            if ((options.*choice).empty()) options.*choice = "all";
        }
    }
    if (const auto size = ParseWindowSize(parser.windowSize))
        std::tie(options.windowWidth, options.windowHeight) = *size;
    for (const std::string& value : parser.timedScreenshots)
        options.screenshotsAt.push_back(*ParseTimedScreenshot(value));
}

}  // namespace

bool CommandLine::IsBalanceRun() const {
    return sweep || strategies.size() > 1 || IsAll(level) || IsAll(lead) || IsAll(bottle) || IsAll(water);
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Parser parser;
    DeclareOptions(parser);
    if (std::optional<ParseResult> exit = ParseFlags(parser.cli, args)) return *exit;
    CommandLine& options = parser.options;
    // The balance-run checks count the strategies.
    if (!options.autoplay.empty()) options.strategies = SplitStrategies(options.autoplay);
    if (const Complaint complaint = FirstComplaint(parser.cli, options))
        return {std::nullopt, 2, "flipduel: " + *complaint};
    CompleteOptions(parser);
    return {std::move(options), 0, {}};
}

}  // namespace app
