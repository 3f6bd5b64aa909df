/*
 * Checks the hook that starts the app-events service, using a local service that writes its events
 * to a file. Each test picks that service first and then creates the hook, which acts during its
 * creation, without a frame being stepped. The results are read from the written lines, the log
 * and the time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/analytics/AppEventLines.h"
#include "game/analytics/FacebookSdkInitialize.h"
#include "game/framework/FadeManager.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ReadAppEventLines;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

constexpr const char* kActivation = R"({"type":"activate_app"})";

// Uses the current runtime, so the tests make their TestWorld before calling it.
engine::GameObject& MakeHook() {
    engine::GameObject& object = engine::Runtime::Current().CreateGameObject("Facebook");
    object.AddComponent<game::FacebookSdkInitialize>();
    return object;
}

TEST(FacebookSdkInitializeTest, InitialisesThenActivatesOnEveryCreation) {
    TestWorld world;
    engine::LocalAppEventsSdk& sdk = engine::Analytics::UseLocalAppEvents();
    MakeHook();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(ReadAppEventLines(), Lines{kActivation});

    MakeHook();  // the boot scene opened again: the service is only activated again
    EXPECT_EQ(ReadAppEventLines(), (Lines{kActivation, kActivation}));
    EXPECT_EQ(world.log().Count("Failed to Initialize the Facebook SDK"), 0);
}

TEST(FacebookSdkInitializeTest, FailedInitialisationIsLoggedAndNotActivated) {
    TestWorld world;
    engine::LocalAppEventsSdk& sdk = engine::Analytics::UseLocalAppEvents({.failInitialization = true});
    MakeHook();
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(world.log().Count(spdlog::level::warn, "Failed to Initialize the Facebook SDK"), 1);
    EXPECT_TRUE(ReadAppEventLines().empty());
}

TEST(FacebookSdkInitializeTest, HidingTheGameStopsTimeAndAFadeUntilItIsShown) {
    // A power of two, so the progress values are exact and can be compared with ASSERT_EQ.
    constexpr float kFrame = 1.0f / 16.0f;
    TestWorld world;
    engine::LocalAppEventsSdk& sdk = engine::Analytics::UseLocalAppEvents();
    // The hook's scene is long gone when the service covers the game.
    engine::Destroy(MakeHook());
    auto& fade = world.runtime().CreateGameObject("Fade").AddComponent<game::FadeManager>();
    fade.StartFade(1.0f);
    world.Step(1, kFrame);
    ASSERT_EQ(fade.Progress(), 0.25f);

    sdk.SetGameShown(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // A running frame adds 0.25, so eight of them would have finished the fade; at time scale 0 it
    // stays put and still counts as fading.
    world.Step(8, kFrame);
    EXPECT_EQ(fade.Progress(), 0.25f);
    EXPECT_TRUE(fade.IsFading());

    sdk.SetGameShown(true);
    // The time scale is global, which is how the service can stop a fade that knows nothing of it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    world.Step(1, kFrame);
    EXPECT_EQ(fade.Progress(), 0.5f) << "resumes where it stopped";
}

}  // namespace
