#include "game/data/SaveLoopProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/data/SaveDataManager.h"

namespace testing_support {

namespace {

enum Kind : std::int32_t { kLoaded = 1, kBegun, kDone, kFailed };

// Two words: the kind and the record number. Far below PIPE_BUF, so a write is all or nothing
// even when the writer is killed.
using Message = std::array<std::int32_t, 2>;

void Send(int out, Kind kind, std::int32_t value) {
    const Message message{kind, value};
    if (::write(out, message.data(), sizeof message) != static_cast<ssize_t>(sizeof message)) ::_exit(3);
}

}  // namespace

game::SaveData SaveLoopProcess::Record(std::int32_t n) {
    game::SaveData data;
    if (n <= 0) return data;
    data.stage_clear_count = n;
    data.stage_data.emplace();
    const std::int32_t entries = 1 + n % 7;
    for (std::int32_t level = 0; level < entries; ++level) data.stage_data->push_back({level, n + level});
    return data;
}

SaveLoopProcess::SaveLoopProcess(engine::Runtime& runtime) {
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t parent = ::getpid();
    m_Pid = ::fork();
    if (m_Pid < 0) {
        const int error = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (m_Pid == 0) {
        ::close(pipe[0]);
        // A child whose parent died without killing it must not save on forever.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(4);
        RunChild(runtime, pipe[1]);
    }
    ::close(pipe[1]);
    m_Messages = pipe[0];
}

SaveLoopProcess::~SaveLoopProcess() {
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGKILL);
        Reap();
    }
    if (m_Messages >= 0) ::close(m_Messages);
}

void SaveLoopProcess::RunChild(engine::Runtime& runtime, int out) {
    game::SaveDataManager& manager =
        runtime.CreateGameObject("SaveDataManager").AddComponent<game::SaveDataManager>();
    const std::int32_t loaded = manager.SaveData().stage_clear_count;
    const bool ours = manager.SaveData() == Record(loaded);
    Send(out, kLoaded, ours ? loaded : -1);
    if (!ours) ::_exit(2);

    using Clock = std::chrono::steady_clock;
    for (std::int32_t n = loaded + 1;; ++n) {
        manager.SaveData() = Record(n);
        Send(out, kBegun, n);
        const Clock::time_point saveStart = Clock::now();
        const game::SaveDataManager::Result result = manager.SaveCurrentProgress();
        if (!result) {
            std::fprintf(stderr, "save %d failed: %s\n", static_cast<int>(n), result.error().c_str());
            Send(out, kFailed, n);
            ::_exit(1);
        }
        Send(out, kDone, n);
        // The game plays on between saves for as long as the save took, so that kills land in and
        // between saves alike on a fast disk and on a slow one. A sleep overshoots by tens of
        // microseconds, more than a save to tmpfs takes: short pauses spin instead.
        const Clock::duration saveTime = Clock::now() - saveStart;
        if (saveTime > std::chrono::microseconds(500)) {
            std::this_thread::sleep_for(saveTime);
        } else {
            const Clock::time_point until = Clock::now() + saveTime;
            while (Clock::now() < until) {
            }
        }
    }
}

void SaveLoopProcess::Reap() {
    while (::waitpid(m_Pid, &m_Status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
}

bool SaveLoopProcess::IsRunning() {
    if (m_Pid > 0 && ::waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) m_Pid = -1;
    return m_Pid > 0;
}

SaveLoopProcess::Report SaveLoopProcess::KillAfter(std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGKILL);
        Reap();
    }
    Report report;
    report.killed = WIFSIGNALED(m_Status) && WTERMSIG(m_Status) == SIGKILL;

    // The child is gone and the parent holds no write end: read to the end of the pipe.
    Message message{};
    for (;;) {
        const ssize_t n = ::read(m_Messages, message.data(), sizeof message);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (n != static_cast<ssize_t>(sizeof message))
            throw std::runtime_error("a torn message from the child");
        switch (message[0]) {
            case kLoaded:
                report.loaded = message[1];
                break;
            case kBegun:
                report.begun = message[1];
                break;
            case kDone:
                report.done = message[1];
                break;
            case kFailed:
                report.failed = true;
                break;
            default:
                throw std::runtime_error("an unknown message from the child");
        }
    }
    ::close(m_Messages);
    m_Messages = -1;
    return report;
}

}  // namespace testing_support
