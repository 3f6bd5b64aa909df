#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One run of a program, spawned and waited for, as the process benchmarks time it: when a
// marker line showed up on its output, when it exited, and its peak resident memory.
struct ProcessRun {
    std::string failure;  // why it did not run to a clean exit; empty when it did
    std::optional<double>
        secondsToMarker;  // from the spawn to the first output line starting with the marker
    double secondsToExit = 0.0;
    // The child's resident high-water mark (VmHWM), read while it runs: wait4's ru_maxrss would
    // count this process's own peak too, which a spawned child inherits until it execs.
    long peakRssKiB = 0;
    std::string output;  // standard output and standard error, interleaved
};

// Spawns argv[0] with the rest as arguments and this process's environment, collects its output
// and waits for it. A run without the marker line, or with a non-zero exit, has a failure.
[[nodiscard]] ProcessRun RunProcess(const std::vector<std::string>& argv, std::string_view marker);
