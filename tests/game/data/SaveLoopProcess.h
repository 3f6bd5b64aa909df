#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <sys/types.h>

#include "engine/core/Runtime.h"
#include "game/data/SaveData.h"

namespace testing_support {

// A child process that loads the save file with a real SaveDataManager and then saves record
// after record, telling the parent through a pipe which record it is about to save and which
// save has completed, until the parent kills it.
class SaveLoopProcess {
public:
    // What the child said before it died.
    struct Report {
        // The number of the record its load found; -1 when the file held none of ours.
        std::optional<std::int32_t> loaded;
        // The last record it started to save, and the last one whose save returned success.
        std::optional<std::int32_t> begun;
        std::optional<std::int32_t> done;
        // A save returned a failure (the child printed it to stderr and stopped).
        bool failed = false;
        // Ended by the parent's SIGKILL, not on its own.
        bool killed = false;

        [[nodiscard]] bool InSave() const { return begun && (!done || *done < *begun); }
    };

    // Record number n (n >= 1): distinct for each n, of a size that varies with it. Record 0 is
    // the new record.
    [[nodiscard]] static game::SaveData Record(std::int32_t n);

    // Forks the child; it uses a copy of the runtime, which must hold no SaveDataManager yet.
    explicit SaveLoopProcess(engine::Runtime& runtime);
    // Kills and reaps a child that is still running.
    ~SaveLoopProcess();
    SaveLoopProcess(const SaveLoopProcess&) = delete;
    SaveLoopProcess& operator=(const SaveLoopProcess&) = delete;

    // False once the child has ended on its own (a failed save, a broken pipe).
    [[nodiscard]] bool IsRunning();
    // Waits, sends SIGKILL, reaps the child and reads everything it said.
    Report KillAfter(std::chrono::microseconds delay);

private:
    [[noreturn]] static void RunChild(engine::Runtime& runtime, int out);
    void Reap();

    pid_t m_Pid = -1;
    int m_Status = 0;     // as waitpid gave it
    int m_Messages = -1;  // the pipe's read end
};

}  // namespace testing_support
