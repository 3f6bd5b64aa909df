/*
 * Checks how singleton components settle duplicates, survive scene switches and answer when there
 * is none, and how the startup object is created from its template. A component registers itself
 * or destroys its object in its creation step, which a construction scope holds back, so the tests
 * set fields inside a scope and look at the result after it has closed. Each test builds its own
 * world, because the instance and the log are shared by everything that runs in it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/framework/SingletonComponent.h"
#include "game/framework/Startup.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The class passes itself as the template argument, which gives it an instance of its own and lets
// Instance() return a Service pointer without a cast.
class Service final : public game::SingletonComponent<Service> {};
class Extra final : public engine::Behaviour {};

// Builds an object carrying a Service, with the keep-alive flag set before the creation step.
engine::GameObject& MakeService(const std::string& name, bool keepAlive = false) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& object = runtime.CreateGameObject(name);
    // Declared after the object is created and closed on return, so both components are in place
    // before the creation step runs and the caller already sees its outcome.
    engine::Runtime::ConstructionScope scope(runtime);
    object.AddComponent<Service>().m_IsDontDestory = keepAlive;
    object.AddComponent<Extra>();
    return object;
}

TEST(SingletonComponentTest, SecondInstanceDestroysItsWholeObject) {
    TestWorld world;
    engine::GameObject& first = MakeService("First");
    // Held through a Ref, not a plain reference as for the first: the object is gone when
    // MakeService returns, and a Ref can still be asked whether its target lives.
    engine::Ref<engine::GameObject> second = MakeService("Second");
    // Created at the root after the duplicate was destroyed and not parented to it, so it must
    // outlive the step below. The next test covers a child that does hang under the duplicate.
    engine::GameObject& child = world.runtime().CreateGameObject("Child");
    engine::Ref<engine::GameObject> childRef = child;
    EXPECT_FALSE(second) << "the duplicate's object is destroyed in its creation step";
    EXPECT_EQ(world.log().Count(spdlog::level::info, "dest Second"), 1);
    EXPECT_EQ(Service::Instance(), first.GetComponent<Service>());
    world.Step();
    EXPECT_TRUE(childRef);
    std::vector<Extra*> extras;
    world.runtime().FindObjectsOfType(extras);
    // Each MakeService call adds one Extra, so a count of 2 would mean that only the duplicate's
    // Service had been removed.
    EXPECT_EQ(extras.size(), 1u) << "the duplicate's other components went with it";
}

TEST(SingletonComponentTest, DuplicateDestroysItsChildrenToo) {
    TestWorld world;
    MakeService("First");
    engine::GameObject& holder = world.runtime().CreateGameObject("Holder");
    // Parented before the Service is added: the child is already under the holder when the
    // duplicate is found, and goes with it although it has no Service itself.
    engine::Ref<engine::GameObject> child = world.runtime().CreateGameObject("Child", &holder.transform());
    {
        engine::Runtime::ConstructionScope scope(world.runtime());
        holder.AddComponent<Service>();
    }
    EXPECT_FALSE(child);
}

TEST(SingletonComponentTest, InstanceWithoutAnyLogsAndReturnsNone) {
    TestWorld world;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(world.log().Count(spdlog::level::warn, "Instance Access Failed"), 1);
}

TEST(SingletonComponentTest, InstanceFindsAnActiveOneBeforeItsCreationStep) {
    TestWorld world;
    engine::GameObject& object = world.runtime().CreateGameObject("Early");
    engine::Runtime::ConstructionScope scope(world.runtime());  // Awake waits for the scope
    Service& service = object.AddComponent<Service>();
    // The scope is still open here, so the component cannot have registered itself yet; Instance()
    // has to find it by searching.
    EXPECT_EQ(Service::Instance(), &service);
}

TEST(SingletonComponentTest, SceneSwitchKeepsOnlyInstancesFlaggedToSurvive) {
    struct Case {
        bool keepAlive;
        bool nextSceneHasOne;
        const char* expected;  // name of the instance after the switch, or "" for none
    };
    // The flag decides who wins when both scenes bring one. With keepAlive the old instance is
    // still there when SceneCopy is created, so SceneCopy is the duplicate; without it the old one
    // leaves with its scene and SceneCopy takes its place.
    const Case cases[] = {
        {true, false, "Kept"},
        {true, true, "Kept"},  // the new scene's copy is the duplicate
        {false, true, "SceneCopy"},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "keepAlive=" << c.keepAlive << " nextSceneHasOne=" << c.nextSceneHasOne);
        TestWorld world;
        world.LoadScene("First", [&] { MakeService("Kept", c.keepAlive); });
        ASSERT_NE(Service::Instance(), nullptr);
        // The builder reads the case by reference when the scene is loaded, which happens within
        // the same pass of the loop, while the case is still valid.
        world.runtime().sceneManager().Register("Second", [&] {
            if (c.nextSceneHasOne) MakeService("SceneCopy");
        });
        world.runtime().sceneManager().LoadScene("Second");
        world.Step();
        Service* instance = Service::Instance();
        EXPECT_EQ(instance ? instance->gameObject().name() : std::string(), c.expected);
        // Instance() is called twice per case, and the first call must succeed. Only the second
        // can log, and it does so in the one case where no instance is left.
        EXPECT_EQ(world.log().Count("Instance Access Failed"), *c.expected ? 0 : 1);
    }
}

TEST(StartupTest, InitializeInstantiatesTheStartupTemplate) {
    TestWorld world;
    int built = 0;
    engine::Resources::Register(
        "Startup", engine::ObjectTemplate("Startup", [&](engine::Transform* parent) -> engine::GameObject& {
            // Counts the runs of the template's builder: registering it must not build anything,
            // and Initialize() must build exactly one object.
            ++built;
            engine::GameObject& root = engine::Runtime::Current().CreateGameObject("Startup", parent);
            root.AddComponent<game::Startup>().m_IsDontDestory = true;
            return root;
        }));
    game::StartupAccess::Initialize();
    EXPECT_EQ(built, 1);
    ASSERT_NE(game::Startup::Instance(), nullptr);
    EXPECT_EQ(game::Startup::Instance()->transform().parent(), nullptr) << "at the root of the scene graph";
    // The empty scene brings no Startup of its own, so an instance found afterwards can only be
    // the one built before the switch.
    world.LoadScene("Any", [] {});
    EXPECT_NE(game::Startup::Instance(), nullptr) << "kept across scene switches";
}

TEST(StartupTest, MissingTemplateIsAnError) {
    TestWorld world;
    // No template was registered in this test; Initialize() has to report that in the log and
    // return rather than stop the program.
    game::StartupAccess::Initialize();
    EXPECT_EQ(world.log().CountContaining("Startup template"), 1);
}

}  // namespace
