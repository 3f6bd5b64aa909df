/*
 * Checks frame time under scaling and capping, and how the persistent data path is chosen. Both
 * work on static or process-wide state, so the path test puts back the environment variables it
 * changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

TEST(TimeTest, ScaledAndUnscaledFrameTimeAndTheCap) {
    TestWorld world;
    world.Step(1, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    engine::Time::SetTimeScale(0.0f);
    world.Step(1, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);
    engine::Time::SetTimeScale(2.0f);
    world.Step(1, 10.0f);  // a long stall
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
    // The cap applies before the scale, so a scaled frame may be longer than the maximum.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 2.0f * engine::Time::maximumDeltaTime());
    // Sums the three frames: 0.02, then 0 while the scale was 0, then twice the cap.
    EXPECT_FLOAT_EQ(engine::Time::time(), 0.02f + 2.0f * engine::Time::maximumDeltaTime());
    EXPECT_EQ(engine::Time::frameCount(), 3);
}

TEST(ApplicationTest, PersistentDataPathFollowsXdgThenHomeUnlessOverridden) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because changing the environment may invalidate the pointer from getenv. The pointer
    // itself is later tested only for null.
    const std::string savedXdg = xdg ? xdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    // The variable is set after this reset, so the path must be worked out when asked for, not
    // during the reset.
    engine::Application::ResetPersistentDataPath();
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(engine::Application::persistentDataPath(), std::filesystem::path("/tmp/xdg-data/flipduel"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/tmp/home-dir", 1);
    engine::Application::ResetPersistentDataPath();
    EXPECT_EQ(engine::Application::persistentDataPath(),
              std::filesystem::path("/tmp/home-dir/.local/share/flipduel"));
    engine::Application::SetPersistentDataPath("/tmp/chosen");
    EXPECT_EQ(engine::Application::persistentDataPath(), std::filesystem::path("/tmp/chosen"));

    // Drops the chosen path so that it does not carry over into later tests.
    engine::Application::ResetPersistentDataPath();
    ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
