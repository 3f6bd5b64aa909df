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
    int frames = 0;                // headless frames to run after the self-check
    std::string appEvents = "ok";  // "fail": the local app-events service refuses to initialise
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
