#include <gtest/gtest.h>

#include <vector>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/FadeManager.h"
#include "game/framework/Startup.h"
#include "game/framework/UIScreenFade.h"
#include "support/TestWorld.h"

namespace {

using game::FadeManager;
using testing_support::TestWorld;

// A sixteenth of a second is exact in binary, so a full fade is exactly four frames.
constexpr float kFrame = 1.0f / 16.0f;

class FadeManagerTest : public ::testing::Test {
protected:
    FadeManagerTest() {
        fade = &world.runtime().CreateGameObject("Fade").AddComponent<FadeManager>();
        world.Step(1, kFrame);
    }

    // Requests the fade and records the progress after each frame until it reports done; the
    // last entry is the frame on which IsFading turned false.
    std::vector<float> Run(float target) {
        fade->StartFade(target);
        std::vector<float> progress;
        while (fade->IsFading() && progress.size() < 100) {
            world.Step(1, kFrame);
            progress.push_back(fade->Progress());
        }
        return progress;
    }

    TestWorld world;
    FadeManager* fade = nullptr;
};

TEST_F(FadeManagerTest, MovesFourProgressUnitsPerSecondAndStopsOneUpdateAfterArriving) {
    EXPECT_EQ(fade->Progress(), 0.0f) << "created clear";
    EXPECT_FALSE(fade->IsFading());

    EXPECT_EQ(Run(1.0f), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f})) << "fade out";
    EXPECT_EQ(Run(0.0f), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f})) << "fade in";

    // Turned back halfway out: from where it is, taking only the remaining distance's time.
    fade->StartFade(1.0f);
    world.Step(2, kFrame);
    ASSERT_EQ(fade->Progress(), 0.5f);
    EXPECT_EQ(Run(0.0f), (std::vector<float>{0.25f, 0.0f, 0.0f}));
}

TEST_F(FadeManagerTest, AskingForTheCurrentProgressEndsAtOnce) {
    fade->StartFade(0.0f);
    EXPECT_FALSE(fade->IsFading()) << "a fade-in on a clear screen passes straight through";
    EXPECT_EQ(fade->Progress(), 0.0f);

    fade->StartFade(1.0f);
    world.Step(2, kFrame);
    fade->StartFade(fade->Progress());
    EXPECT_FALSE(fade->IsFading()) << "a running fade stops where it is";
    world.Step(3, kFrame);
    EXPECT_EQ(fade->Progress(), 0.5f);
}

TEST_F(FadeManagerTest, StandsStillWhileTimeIsStopped) {
    fade->StartFade(1.0f);
    world.Step(1, kFrame);
    engine::Time::SetTimeScale(0.0f);
    world.Step(10, kFrame);
    EXPECT_EQ(fade->Progress(), 0.25f);
    EXPECT_TRUE(fade->IsFading());
    engine::Time::SetTimeScale(1.0f);
    world.Step(1, kFrame);
    EXPECT_EQ(fade->Progress(), 0.5f) << "resumes where it stopped";
}

// A scene built in the same frame as the start-up object may ask before the fade's first update.
TEST(FadeManagerEarlyTest, FadeRequestedBeforeTheFirstFrameStillRuns) {
    TestWorld world;
    auto& fade = world.runtime().CreateGameObject("Fade").AddComponent<FadeManager>();
    fade.StartFade(1.0f);
    world.Step(5, kFrame);
    EXPECT_EQ(fade.Progress(), 1.0f);
    EXPECT_FALSE(fade.IsFading());
}

// The shipped start-up object: the fade and its overlay outlive every scene.
TEST(FadeManagerStartupTest, ProgressAndOverlayCarryOverASceneSwitch) {
    TestWorld world;
    content::RegisterContent();
    content::ParameterAssets::Load();
    game::StartupAccess::Initialize();
    world.LoadScene("Setting", [] {});

    FadeManager* fade = FadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    fade->StartFade(1.0f);
    ASSERT_TRUE(world.StepUntil([&] { return !fade->IsFading(); }, 60, kFrame));
    world.LoadScene("Battle", [] {});

    EXPECT_EQ(FadeManager::Instance(), fade);
    EXPECT_EQ(fade->Progress(), 1.0f) << "the next scene starts covered";
    world.Step(1, kFrame);
    auto* overlay = world.runtime().FindObjectOfType<game::UIScreenFade>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->m_AlphaGroup->alpha(), 1.0f);

    fade->StartFade(0.0f);
    world.Step(1, kFrame);
    EXPECT_EQ(fade->Progress(), 0.75f) << "and fades in from there";
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0);
}

}  // namespace
