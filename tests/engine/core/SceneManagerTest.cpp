/*
 * Checks that a scene change waits for the end of the frame, destroys the old scene's objects and
 * spares those marked to survive. Scenes are given as a name and a function that builds their
 * objects. Requests that cannot be met are reported in the log, which the tests read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

class Marker : public engine::Behaviour {};

TEST(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrameAndKeepsObjectsMarkedToSurvive) {
    TestWorld world;
    engine::SceneManager& scenes = world.runtime().sceneManager();
    scenes.Register("B", [] { engine::Runtime::Current().CreateGameObject("fromB").AddComponent<Marker>(); });
    world.LoadScene("A", [] { engine::Runtime::Current().CreateGameObject("fromA").AddComponent<Marker>(); });
    engine::GameObject& keeper = world.runtime().CreateGameObject("keeper");
    engine::DontDestroyOnLoad(keeper);
    engine::Ref<engine::GameObject> keeperRef = keeper;
    // B is registered but not yet built, so the only marker to find is A's.
    engine::Ref<Marker> fromA = engine::FindObjectOfType<Marker>();
    // Without this check a null reference would let the later EXPECT_FALSE pass for the wrong
    // reason.
    ASSERT_TRUE(fromA);

    scenes.LoadScene("B");
    EXPECT_TRUE(fromA) << "the switch waits for the end of the frame";
    EXPECT_EQ(scenes.GetActiveScene().name(), "A");
    world.Step();
    EXPECT_FALSE(fromA);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(scenes.GetActiveScene().name(), "B");
    EXPECT_EQ(engine::FindObjectOfType<Marker>()->gameObject().name(), "fromB");
    EXPECT_TRUE(world.log().Contains("Scene loaded: B"));
}

TEST(SceneManagerTest, UnknownSceneIsAnErrorAndChangesNothing) {
    TestWorld world;
    world.LoadScene("A", [] { engine::Runtime::Current().CreateGameObject("fromA"); });
    world.runtime().sceneManager().LoadScene("Nowhere");
    // Gives a wrongly accepted request the frame it needs to take effect, so that the check of the
    // name means something.
    world.Step();
    EXPECT_EQ(world.runtime().sceneManager().GetActiveScene().name(), "A");
    EXPECT_EQ(world.log().Count(spdlog::level::err, "Scene 'Nowhere' is not registered; the load is ignored"),
              1);
}

TEST(SceneManagerTest, DontDestroyOnLoadOfAChildIsRefusedWithAWarning) {
    TestWorld world;
    engine::GameObject& parent = world.runtime().CreateGameObject("parent");
    engine::GameObject& child = world.runtime().CreateGameObject("child", &parent.transform());
    engine::DontDestroyOnLoad(child);
    // Refusal throws nothing; the log entry is the sign of it.
    EXPECT_EQ(world.log().CountContaining("only works for root objects"), 1);
}

}  // namespace
