#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Screenshot.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::IsOnPath;
using testing_support::Screenshot;
using testing_support::WindowRun;

// The real program, in a real X server with Mesa's software GL: it opens its window, runs the
// content's start-up and first scenes, and writes what it drew last.
TEST(WindowSmokeTest, TheGameDrawsItsWindowAndWritesAScreenshot) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char* name;
        const char* environment;
    } cases[] = {
        {"OpenGL 3.3 core", ""},
        {"OpenGL ES 3.0", "FLIPDUEL_GLES=1 "},
    };
    int display = WindowRun::FirstDisplay(2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRun run("flipduel-window-", display++);
        const fs::path png = run.folder() / "out.png";
        const WindowRun::Outcome outcome =
            run.Run("--frames 30 --screenshot " + WindowRun::Quoted(png) + " --data-dir " +
                        WindowRun::Quoted(run.folder()) + " --log-level info",
                    c.environment);
        const std::string& output = outcome.output;
        ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << output;
        EXPECT_EQ(output.find("OpenGL error"), std::string::npos) << output;
        EXPECT_NE(output.find(c.environment[0] != '\0' ? "OpenGL ES" : "Core Profile"), std::string::npos)
            << output;

        const Screenshot shot(png);
        ASSERT_TRUE(shot.loaded()) << "no readable PNG at " << png;
        EXPECT_EQ(shot.width(), 540);
        EXPECT_EQ(shot.height(), 960);
        // A blank or single-colour frame would mean nothing of the scene was drawn.
        EXPECT_GT(shot.DistinctColours(0, shot.height()), 8u);
        fs::remove_all(run.folder());
    }
}

// With --exit-when-interactive the window closes right after its first frame that takes input,
// which is the first one it draws: the start-up ticks before it run undrawn. That frame is the
// whole setting screen, its option rows included (the middle of the screen is more than the
// plain background a half-built screen shows there).
TEST(WindowSmokeTest, TheFirstFrameDrawnIsTheInteractiveSettingScreen) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRun run("flipduel-interactive-", WindowRun::FirstDisplay(2000) + 1);
    const fs::path png = run.folder() / "first.png";
    const WindowRun::Outcome outcome =
        run.Run("--exit-when-interactive --screenshot " + WindowRun::Quoted(png) + " --data-dir " +
                WindowRun::Quoted(run.folder()));
    const std::string& output = outcome.output;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << output;
    // As many ticks as headless: both start in the boot scene at the first tick.
    EXPECT_NE(output.find("interactive after 2 ticks"), std::string::npos) << output;
    EXPECT_NE(output.find("ran 2 ticks, drew 1 frames"), std::string::npos) << output;

    const Screenshot shot(png);
    ASSERT_TRUE(shot.loaded()) << "no readable PNG at " << png;
    EXPECT_GT(shot.DistinctColours(shot.height() / 3, 2 * shot.height() / 3), 8u)
        << "no option rows in the middle of the screen";
    if (!HasFailure()) fs::remove_all(run.folder());
}

}  // namespace
