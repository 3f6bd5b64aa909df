/*
 * Spawns a program with both its output streams on one pipe, then polls that pipe and samples the
 * child's memory by turns until the pipe ends, and only then reaps the child. Both times count
 * from just before the spawn on a steady clock. The memory figure comes from /proc, which ties
 * this code to Linux.
 */
#include "ProcessRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often the child's memory is looked at while it runs.
constexpr int kSampleMilliseconds = 5;

// VmHWM of a running process in KiB; 0 once it has gone.
long ResidentHighWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    // A child that has exited but is not yet waited for still has a status file, only without this
    // line, so it ends up here too.
    return 0;
}

bool HasLineStartingWith(const std::string& text, std::string_view marker) {
    // A hit inside a line is passed over: for "ab" in "xab\nab" the hit at 1 follows an 'x' and is
    // refused, the one at 4 follows the newline and counts.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        if (at == 0 || text[at - 1] == '\n') return true;
    }
    return false;
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& argv, std::string_view marker) {
    ProcessRun run;
    int fds[2];
    if (argv.empty() || ::pipe2(fds, O_CLOEXEC) != 0) {
        run.failure = "no pipe for the child's output";
        return run;
    }
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn; the list has to end in a null
    // pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe closes on exec, but the copies made by dup2 do not, so the child keeps it only as
    // its standard output and error.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's own write end goes next: while it is open, the read below would never see the
    // end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        run.failure = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return run;
    }

    char buffer[4096];
    pollfd output{fds[0], POLLIN, 0};
    for (;;) {
        // Sampled after every wake-up, the line that marks a moment included.
        const int ready = ::poll(&output, 1, kSampleMilliseconds);
        // The maximum keeps the last real reading when a later one gives 0.
        run.peakRssKiB = std::max(run.peakRssKiB, ResidentHighWaterKiB(pid));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            if (ready == 0) continue;
            break;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(got));
        // The whole text is searched again after each read, because the marker may arrive split
        // over two of them.
        if (!run.secondsToMarker && HasLineStartingWith(run.output, marker))
            run.secondsToMarker = std::chrono::duration<double>(Clock::now() - start).count();
    }
    ::close(fds[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.secondsToExit = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failure = argv[0] + " did not exit cleanly (status " + std::to_string(status) + ")";
    } else if (!run.secondsToMarker) {
        run.failure = argv[0] + " never printed \"" + std::string(marker) + "\"";
    }
    return run;
}
