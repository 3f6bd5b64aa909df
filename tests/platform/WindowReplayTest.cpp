#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessProgram.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::IsOnPath;
using testing_support::ReplayHashLines;
using testing_support::WindowRun;

// A short random-bot match (Hard ends it soon), in real time when replayed in the window.
constexpr const char* kMatch = "--autoplay=random --level Hard --seed 5 --matches 1";

// A recording's lines for what changed between ticks other than the input: screen and time scale.
std::string OutsideChanges(const std::string& recording) {
    std::string lines;
    for (std::size_t at = 0; at < recording.size(); at = recording.find('\n', at) + 1) {
        const std::string line = recording.substr(at, recording.find('\n', at) - at);
        if (line.find(" screen ") != std::string::npos || line.find(" timescale ") != std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

// The window and a headless run reach the same states from the same input: a headless
// recording replays in the window, and a window recording replays headless, hash for hash.
TEST(WindowReplayTest, RecordingsReplayWithTheSameHashesInTheWindowAndHeadless) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRun run("flipduel-replay-", WindowRun::FirstDisplay(5000) + 1);
    const fs::path& dir = run.folder();
    const std::string data = " --data-dir " + WindowRun::Quoted(dir / "data");
    const fs::path headless = dir / "headless.replay";
    const fs::path windowed = dir / "window.replay";

    const WindowRun::Outcome recordedHeadless = run.Run(std::string("--headless ").append(kMatch) + data +
                                                        " --record " + WindowRun::Quoted(headless));
    ASSERT_EQ(recordedHeadless.exitCode, 0) << recordedHeadless.output;
    const WindowRun::Outcome replayedInWindow = run.Run("--replay " + WindowRun::Quoted(headless) + data);
    ASSERT_EQ(replayedInWindow.exitCode, 0) << replayedInWindow.output;
    EXPECT_THAT(replayedInWindow.output, HasSubstr("replay: the same state as recorded after each of "));
    ASSERT_EQ(ReplayHashLines(recordedHeadless.output).size(), 2u) << recordedHeadless.output;
    EXPECT_EQ(ReplayHashLines(replayedInWindow.output), ReplayHashLines(recordedHeadless.output))
        << replayedInWindow.output;

    const WindowRun::Outcome recordedInWindow =
        run.Run(std::string(kMatch) + data + " --record " + WindowRun::Quoted(windowed));
    ASSERT_EQ(recordedInWindow.exitCode, 0) << recordedInWindow.output;
    const WindowRun::Outcome replayedHeadless =
        run.Run("--headless --replay " + WindowRun::Quoted(windowed) + data);
    ASSERT_EQ(replayedHeadless.exitCode, 0) << replayedHeadless.output;
    EXPECT_EQ(ReplayHashLines(replayedHeadless.output), ReplayHashLines(recordedInWindow.output))
        << replayedHeadless.output;
    // The bot itself plays the same match in either: the frame loop and the drawing change nothing.
    EXPECT_EQ(ReplayHashLines(recordedInWindow.output), ReplayHashLines(recordedHeadless.output))
        << recordedInWindow.output << "what the window changed besides the bot's taps:\n"
        << OutsideChanges(testing_support::ReadFile(windowed));
    fs::remove_all(dir);
}

}  // namespace
