#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The flipduel program run headless in a process of its own (parameter assets load once per
// process, so a run on other assets needs one), with its save in `folder`/data.
struct HeadlessProgram {
    struct Outcome {
        int exitCode = -1;  // -1 when it did not exit by itself
        std::string out;
        std::string err;
    };

    // `arguments` are already quoted for the shell; the output goes through files in `folder`.
    [[nodiscard]] static Outcome Run(const std::filesystem::path& folder, const std::string& arguments);
};

// The state-hash lines a recording or a replay prints, in order: one per finished match
// ("match 1 hash … at tick N") and the last ("state hash … after N ticks").
[[nodiscard]] std::vector<std::string> ReplayHashLines(const std::string& output);

}  // namespace testing_support
