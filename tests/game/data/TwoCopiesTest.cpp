// Two copies of the game on one data folder, each winning match after match at the same time.
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/analytics/Analytics.h"
#include "game/analytics/AppEventLines.h"
#include "game/battle/StageClearRecorder.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ReadFile;
using testing_support::TestWorld;

constexpr int kWinsEach = 300;
constexpr int kLevels = 3;

// A copy of the game in a child process: it loads the save file, says so on `ready`, waits until
// the parent closes `start`, wins kWinsEach matches as the main game scene records them and exits
// 0 when nothing went wrong.
pid_t StartCopy(engine::Runtime& runtime, const std::array<int, 2>& ready, const std::array<int, 2>& start) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(4);
    // Only the parent may hold the start pipe's write end, or its close would not reach us.
    ::close(start[1]);
    ::close(ready[0]);
    engine::LocalAppEventsSdk& sdk = engine::Analytics::UseLocalAppEvents();
    sdk.Init({}, {});
    runtime.CreateGameObject("SaveDataManager").AddComponent<game::SaveDataManager>();
    // Both copies have loaded the same record before either wins.
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(5);
    while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
    }
    engine::LogCapture log;
    for (int win = 0; win < kWinsEach; ++win) game::StageClearRecorder::RecordClear(win % kLevels);
    for (const engine::LogCapture::Line& line : log.lines()) {
        if (line.level >= spdlog::level::warn) {
            std::fprintf(stderr, "%s\n", line.text.c_str());
            ::_exit(1);
        }
    }
    ::_exit(0);
}

TEST(TwoCopiesTest, BothCopiesWinsAreSavedAndTheFirstWinIsReportedOnce) {
    TestWorld world;
    std::array<int, 2> ready{};
    std::array<int, 2> start{};
    ASSERT_EQ(::pipe2(ready.data(), O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(start.data(), O_CLOEXEC), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < 2; ++i) copies.push_back(StartCopy(world.runtime(), ready, start));
    ::close(ready[1]);
    ::close(start[0]);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "a copy died before its load was done";
    }
    ::close(start[1]);  // both go

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (const pid_t pid : copies) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ::close(ready[0]);

    const game::SaveData saved = game::SaveData::FromJson(ReadFile(game::SaveDataManager::SaveFilePath()));
    EXPECT_EQ(saved.stage_clear_count, 2 * kWinsEach);
    for (int level = 0; level < kLevels; ++level)
        EXPECT_EQ(saved.GetClearCount(level), 2 * kWinsEach / kLevels);
    ASSERT_TRUE(saved.stage_data);
    EXPECT_EQ(saved.stage_data->size(), static_cast<std::size_t>(kLevels));

    int firstWins = 0;
    for (const std::string& line : testing_support::ReadAppEventLines()) {
        if (line.find("fb_mobile_level_achieved") != std::string::npos) ++firstWins;
    }
    EXPECT_EQ(firstWins, 1);
}

}  // namespace
