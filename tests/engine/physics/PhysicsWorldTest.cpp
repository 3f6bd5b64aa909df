/*
 * Builds small scenes, steps them and checks what objects and contact handlers get to see of the
 * physics. ContactRecorder components store each contact-enter and can run an action on it, which
 * lets the tests destroy, disable or deactivate objects in the middle of delivery. Other tests
 * follow the number of steps through scaled frame times, compare whole motions bit by bit, and
 * carry bodies from one scene to the next. The physics world belongs to a runtime, so tests and
 * their cases start from a new TestWorld to keep their results apart.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include "ContactRecorder.h"
#include "PhysicsTestObjects.h"

namespace {

using engine::GameObject;
using engine::PhysicsWorld;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeTable;
using testing_support::TestWorld;

// A box dropped from 1.5 m above the table's top, with recorders on both.
class PhysicsDropTest : public ::testing::Test {
protected:
    // With its origin at 2.0 the box has its underside at 1.5, which is the drop height. It
    // carries two recorders, so that delivery to more than one component of an object can be
    // checked.
    void SetUp() override {
        engine::Runtime& runtime = world.runtime();
        table = &MakeTable(runtime);
        tableRecorder = &table->AddComponent<ContactRecorder>();
        box = &MakeBox(runtime, {0, 2.0f, 0});
        boxRecorder = &box->AddComponent<ContactRecorder>();
        boxSecondRecorder = &box->AddComponent<ContactRecorder>();
    }
    // True as soon as either side has been told. A test therefore stops at the landing itself and
    // can then require that the other side was told by the same moment.
    bool Landed() const { return !boxRecorder->entries.empty() || !tableRecorder->entries.empty(); }

    TestWorld world;
    // These pointers do not own anything: they lead to objects living in the world, and hold only
    // until those are destroyed.
    GameObject* table = nullptr;
    GameObject* box = nullptr;
    ContactRecorder* tableRecorder = nullptr;
    ContactRecorder* boxRecorder = nullptr;
    ContactRecorder* boxSecondRecorder = nullptr;
};

TEST_F(PhysicsDropTest, LandingIsReportedOnceToEveryComponentOfBothObjects) {
    boxSecondRecorder->SetEnabled(false);  // still told, so that a contact can switch it on
    ASSERT_TRUE(world.StepUntil([&] { return Landed(); }, 120));

    ASSERT_EQ(boxRecorder->entries.size(), 1u);
    ASSERT_EQ(boxSecondRecorder->entries.size(), 1u);
    ASSERT_EQ(tableRecorder->entries.size(), 1u);

    const engine::Collision& onBox = boxRecorder->entries[0].collision;
    EXPECT_EQ(boxRecorder->entries[0].otherName, "table");
    EXPECT_TRUE(onBox.gameObject->CompareTag("Ground"));
    EXPECT_EQ(onBox.collider.Get(), table->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(onBox.rigidbody.Get(), nullptr);
    // The normal points from the other object towards the one being told: up for the box, down for
    // the table.
    EXPECT_NEAR(onBox.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onBox.point.y, 0.0f, 0.05f);
    // Seen from the falling box, the table comes up at the impact speed, about sqrt(2 g h).
    EXPECT_NEAR(onBox.relativeVelocity.y, 5.4f, 0.3f);

    // The table gets the same contact from its own side, with the normal and the relative velocity
    // reversed. For h = 1.5 and g = 9.81 the impact speed is sqrt(29.43), about 5.4.
    const engine::Collision& onTable = tableRecorder->entries[0].collision;
    EXPECT_EQ(tableRecorder->entries[0].otherName, "box");
    EXPECT_EQ(onTable.rigidbody.Get(), box->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(onTable.collider.Get(), box->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(onTable.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onTable.relativeVelocity.y, -onBox.relativeVelocity.y, 1e-6f);
}

TEST_F(PhysicsDropTest, RestingContactIsNotReportedAgain) {
    ASSERT_TRUE(world.StepUntil([&] { return Landed(); }, 120));
    auto* body = box->GetComponent<engine::Rigidbody>();
    // Through the settling bounces and into sleep.
    ASSERT_TRUE(world.StepUntil([&] { return body->IsSleeping(); }, 600));
    // Stays asleep for another 60 frames, which would bring out a report repeated after the body
    // has come to rest.
    world.Step(60);
    EXPECT_EQ(boxRecorder->entries.size(), 1u);
    EXPECT_EQ(tableRecorder->entries.size(), 1u);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsDropTest, ChangedGravityWakesRestingBodies) {
    auto* body = box->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(world.StepUntil([&] { return body->IsSleeping(); }, 900));
    // A sleeping body does not react to forces by itself, so the change of gravity has to wake it.
    // Gravity now points up, and the box must rise from 0.5 to above 1.5.
    PhysicsWorld::Of(world.runtime()).SetGravity({0, 9.81f, 0});
    world.Step(30);
    EXPECT_GT(box->transform().position().y, 1.5f);
}

TEST_F(PhysicsDropTest, TimeScaleZeroFreezesTheSimulation) {
    world.Step(10);
    const Vector3 position = box->transform().position();
    const Vector3 velocity = box->GetComponent<engine::Rigidbody>()->velocity();
    // Makes sure that the box is already falling; if it were at rest, standing still under a time
    // scale of zero would prove nothing.
    ASSERT_LT(velocity.y, -1.0f);

    engine::Time::SetTimeScale(0.0f);
    world.Step(30);
    // Compared exactly, without a tolerance: no step may run at all. The velocity is kept too, so
    // the fall can go on from where it stopped.
    EXPECT_EQ(box->transform().position(), position);
    EXPECT_EQ(box->GetComponent<engine::Rigidbody>()->velocity(), velocity);

    engine::Time::SetTimeScale(1.0f);
    world.Step();
    EXPECT_LT(box->transform().position().y, position.y);
}

// The world keeps small pools of contact manifolds and collision algorithms (a match needs a
// few); more touching pairs than they hold take memory from the heap and collide all the same.
TEST(PhysicsWorldTest, MoreTouchingPairsThanThePoolsHoldAllCollide) {
    TestWorld world;
    GameObject& ground = world.runtime().CreateGameObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({30, 1, 30});
    std::vector<GameObject*> boxes;
    for (int x = 0; x < 10; ++x) {
        // The centres run from -9 to 9 in steps of 2, which leaves 1 m between the cubes. Each one
        // touches only the ground, so 100 boxes make 100 pairs at a time.
        for (int z = 0; z < 10; ++z) boxes.push_back(&MakeBox(world.runtime(), {x * 2.0f - 9.0f, 0.6f, z * 2.0f - 9.0f}));
    }
    world.Step(120);
    for (const GameObject* box : boxes) EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f) << box->name();
}

// The steps due are frames * frame time * scale * 60: ten frames of 1/120 s give 5, and a scale of
// 2 gives 20. Half a step left over from one frame counts towards the next. Only the last case
// reaches the cap, with 0.25 * 60 = 15 steps due in a frame.
TEST(PhysicsWorldTest, StepsFollowTheScaledFrameTimeUpToACap) {
    struct Case {
        float timeScale;
        float frameTime;
        int frames;
        std::int64_t steps;
    };
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 10, 10},
        {0.0f, 1.0f / 60.0f, 10, 0},
        {0.5f, 1.0f / 60.0f, 10, 5},
        {2.0f, 1.0f / 60.0f, 10, 20},
        {1.0f, 1.0f / 120.0f, 10, 5},
        {1.0f, 0.25f, 2, 2 * PhysicsWorld::kMaxStepsPerTick},  // 15 due per frame, the rest dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", frame " << c.frameTime);
        TestWorld world;
        // The physics world is created on first use, so it is asked for before the frames whose
        // steps are to be counted.
        PhysicsWorld& physics = PhysicsWorld::Of(world.runtime());
        engine::Time::SetTimeScale(c.timeScale);
        world.Step(c.frames, c.frameTime);
        EXPECT_EQ(physics.stepCount(), c.steps);
    }
}

// A bottle-sized cylinder tossed spinning onto the table; its pose after every frame, as bits.
void BuildToss(engine::Runtime& runtime) {
    MakeTable(runtime);
    GameObject& bottle = runtime.CreateGameObject("bottle");
    bottle.transform().SetPosition({0, 0.5f, 0});
    auto& shape = bottle.AddComponent<engine::CylinderCollider>();
    shape.SetRadius(0.035f);
    shape.SetHeight(0.22f);
    auto& body = bottle.AddComponent<engine::Rigidbody>();
    body.SetMass(0.5f);
    // All start values are constants, so two builds begin alike. The throw upwards and the fast
    // spin about z make the bottle tumble, which gives a small difference the chance to grow into
    // a visible one.
    body.SetVelocity({0.3f, 2.5f, 0.1f});
    body.SetAngularVelocity({0.5f, 0.2f, 9.0f});
}

// Appends seven words per frame, three for position and four for rotation, so 240 frames give
// 1680. Comparing bits is stricter than comparing floats, as it also tells 0.0 from -0.0.
std::vector<std::uint32_t> RecordToss(TestWorld& world) {
    std::vector<std::uint32_t> trace;
    // Looked up anew in each call, because a scene reload replaces the objects. In a scene with
    // several rigidbodies the trace follows the one that this lookup returns.
    const engine::Transform& t = world.runtime().FindObjectOfType<engine::Rigidbody>()->transform();
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
        const Vector3 p = t.position();
        const engine::Quaternion q = t.rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) trace.push_back(std::bit_cast<std::uint32_t>(v));
    }
    return trace;
}

TEST(PhysicsWorldTest, SameSetupInFreshRuntimesGivesBitIdenticalPoses) {
    std::vector<std::uint32_t> runs[2];
    for (auto& run : runs) {
        // Local to the loop, so the first runtime is gone before the second starts, and the second
        // run must not depend on anything the first one did.
        TestWorld world;
        BuildToss(world.runtime());
        run = RecordToss(world);
    }
    // Two motionless runs would match as well, so the first and the last seven words, one pose
    // each, are also required to differ.
    EXPECT_EQ(runs[0], runs[1]);
    // The toss really moved and spun the bottle.
    EXPECT_NE(std::vector(runs[0].begin(), runs[0].begin() + 7),
              std::vector(runs[0].end() - 7, runs[0].end()));
}

TEST(PhysicsWorldTest, ReloadedSceneReplaysBitIdentically) {
    // A pile as well as the toss, so that many pairs touch and settle.
    const auto build = [](engine::Runtime& runtime) {
        BuildToss(runtime);
        for (int i = 0; i < 4; ++i) {
            // For i from 0 to 3 the boxes start at heights 1.0, 2.1, 3.2 and 4.3, each shifted by
            // 0.3 in x and 0.2 in z and tilted 10 degrees further, so that they come down on one
            // another.
            MakeBox(runtime, {0.3f * float(i) - 0.4f, 1.0f + 1.1f * float(i), 0.2f * float(i)}, "pile")
                .transform()
                .SetEulerAngles({10.0f * float(i), 25.0f, 5.0f});
        }
    };
    TestWorld world;
    world.LoadScene("Toss", [&] { build(world.runtime()); });
    const auto first = RecordToss(world);
    // The same runtime is used again here, so nothing that the physics world keeps from the first
    // run may influence the second.
    world.LoadScene("Toss", [&] { build(world.runtime()); });
    EXPECT_EQ(RecordToss(world), first);
}

TEST(PhysicsWorldTest, BodiesKeptAcrossScenesCarryOnInTheNextOne) {
    TestWorld world;
    GameObject* survivor = nullptr;
    world.LoadScene("First", [&] {
        // This table lies 20 m down, too far to be reached in ten frames, so the box is still in
        // the air when the scene changes.
        MakeTable(world.runtime(), {0, -20, 0});
        survivor = &MakeBox(world.runtime(), {0, 3, 0}, "survivor");
        engine::DontDestroyOnLoad(*survivor);
    });
    world.Step(10);
    const float heightAtSwitch = survivor->transform().position().y;
    world.LoadScene("Second", [&] { MakeTable(world.runtime()); });
    // Added after the switch, so whatever it records can only come from the second scene.
    auto& recorder = survivor->AddComponent<ContactRecorder>();
    world.Step();
    EXPECT_LT(survivor->transform().position().y, heightAtSwitch);

    ASSERT_TRUE(world.StepUntil([&] { return !recorder.entries.empty(); }, 120));
    EXPECT_EQ(recorder.entries[0].otherName, "table");
}

// Creates a body from the input phase, before the physics world exists.
class SpawningSubsystem final : public engine::Subsystem {
public:
    GameObject* spawned = nullptr;
    // The pointer doubles as a flag: the box is made in the first frame, and later frames return
    // at once.
    void PreUpdate() override {
        if (spawned != nullptr) return;
        spawned = &MakeBox(engine::Runtime::Current(), {0, 10, 0});
    }
};

TEST(PhysicsWorldTest, WorldCreatedOnFirstUseFromAnotherSubsystemsPhase) {
    TestWorld world;
    auto& spawner = world.runtime().AddSubsystem<SpawningSubsystem>();
    world.Step(30);
    ASSERT_NE(spawner.spawned, nullptr);
    // Falling more than a metre from 10 shows that a world created in the middle of a frame really
    // gets stepped.
    EXPECT_LT(spawner.spawned->transform().position().y, 9.0f);
    // Of hands out the instance registered with the runtime, and does not make a second one beside
    // it.
    EXPECT_EQ(&PhysicsWorld::Of(world.runtime()), world.runtime().GetSubsystem<PhysicsWorld>());
}

TEST(PhysicsWorldTest, HandlersMayChangeTheWorldWhileContactsAreDelivered) {
    struct Case {
        const char* name;
        std::function<void(const engine::Collision&)> action;
    };
    // Each side's handler strikes at the other, so the side served second is already out of reach.
    const Case cases[] = {
        {"destroy the other object", [](const engine::Collision& c) { engine::Destroy(*c.gameObject); }},
        {"disable the other collider", [](const engine::Collision& c) { c.collider->SetEnabled(false); }},
        {"deactivate the other object", [](const engine::Collision& c) { c.gameObject->SetActive(false); }},
    };
    for (const Case& c : cases) {
        for (bool boxCreatedFirst : {false, true}) {  // Bullet orders a pair by insertion
            SCOPED_TRACE(testing::Message() << c.name << (boxCreatedFirst ? ", box first" : ", table first"));
            TestWorld world;
            engine::Runtime& runtime = world.runtime();
            GameObject* box = boxCreatedFirst ? &MakeBox(runtime, {0, 2, 0}) : nullptr;
            GameObject& table = MakeTable(runtime);
            if (box == nullptr) box = &MakeBox(runtime, {0, 2, 0});
            // Counted out here: a handler may destroy the recorders themselves.
            int tableCalls = 0, boxCalls = 0, boxLaterCalls = 0;
            // The count goes up before the action runs, since the action may take away the object
            // that was to be told next.
            table.AddComponent<ContactRecorder>().onEnter = [&](const engine::Collision& hit) {
                ++tableCalls;
                c.action(hit);
            };
            box->AddComponent<ContactRecorder>().onEnter = [&](const engine::Collision& hit) {
                ++boxCalls;
                c.action(hit);
            };
            box->AddComponent<ContactRecorder>().onEnter = [&](const engine::Collision&) { ++boxLaterCalls; };
            // The table's handler may destroy the box, after which a plain pointer would dangle;
            // the Ref can still be tested.
            const engine::Ref<GameObject> boxRef = box;

            ASSERT_TRUE(world.StepUntil([&] { return tableCalls + boxCalls > 0; }, 120));
            // Which side is served first varies with the order of creation, so only the sum is
            // fixed: the first handler strikes and the other side is not told.
            EXPECT_EQ(tableCalls + boxCalls, 1);
            // Striking the other object does not cut short the delivery to one's own: the box's
            // second recorder hears the contact exactly when its first one does.
            EXPECT_EQ(boxLaterCalls, boxCalls);
            world.Step(60);
            EXPECT_EQ(tableCalls + boxCalls, 1);
            // With the table out of the way, the box falls through.
            if (boxCalls == 1) {
                // The box's handler ran, so the table was struck and the box must still exist. In
                // the opposite case the box itself was struck, and there is no fall to measure.
                ASSERT_TRUE(boxRef);
                EXPECT_LT(boxRef->transform().position().y, -1.0f);
            }
        }
    }
}

// A handler that switches its own object off ends the delivery to it at once: its later
// components do not hear this contact, nor the object another one of the same step (the box
// lands across the seam of two tables).
TEST(PhysicsWorldTest, HandlerSwitchingItsOwnObjectOffStopsDeliveryToIt) {
    for (bool boxCreatedFirst : {false, true}) {  // Bullet orders a pair by insertion
        SCOPED_TRACE(boxCreatedFirst ? "box first" : "tables first");
        TestWorld world;
        engine::Runtime& runtime = world.runtime();
        GameObject* box = boxCreatedFirst ? &MakeBox(runtime, {0, 2, 0}) : nullptr;
        // The tables are 4 wide and centred at x = -2 and 2, so they meet at x = 0, under the
        // middle of the box, which spans -0.5 to 0.5.
        MakeTable(runtime, {-2, 0, 0});
        MakeTable(runtime, {2, 0, 0});
        if (box == nullptr) box = &MakeBox(runtime, {0, 2, 0});
        int switchCalls = 0, laterCalls = 0;
        box->AddComponent<ContactRecorder>().onEnter = [&](const engine::Collision&) {
            ++switchCalls;
            box->SetActive(false);
        };
        box->AddComponent<ContactRecorder>().onEnter = [&](const engine::Collision&) { ++laterCalls; };

        ASSERT_TRUE(world.StepUntil([&] { return switchCalls > 0; }, 120));
        EXPECT_EQ(switchCalls, 1);
        EXPECT_EQ(laterCalls, 0);
        world.Step(10);
        // The box is inactive by now, so ten more frames must not bring the contact with the other
        // table either.
        EXPECT_EQ(switchCalls, 1);
    }
}

}  // namespace
