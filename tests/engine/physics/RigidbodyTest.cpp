/*
 * Drives rigid bodies through a physics world in fixed steps and checks their poses, velocities
 * and recorded contacts. Each test builds its own TestWorld, and the table-driven physics cases
 * build one per case, so nothing carries over between them. Expected values come from kDt and kG
 * under one rule: a step first adds gravity to the velocity, then moves the body by the new
 * velocity. Settings are made between steps, and many checks read a value straight after the
 * setter, because some effects must show before the next step runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include "ContactRecorder.h"
#include "PhysicsTestObjects.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeTable;
using testing_support::TestWorld;

// Taken from the world, so expected speeds and distances follow the step length if it changes. The
// step counts in the tests do not.
constexpr float kDt = engine::PhysicsWorld::kFixedStep;
// The magnitude only; expectations subtract it along y. It has to match the world's gravity, as
// some checks allow no more than 1e-5.
constexpr float kG = 9.81f;

// The tolerance applies to each axis on its own, not to the distance, so a failure names the
// component that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The pusher goes from x = -3 to -3 + 90 * 0.05 = 1.5, through the place at x = 0 where the other
// box rests, so that box has to be driven ahead of it.
TEST(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    TestWorld world;
    engine::Runtime& runtime = world.runtime();
    MakeTable(runtime);
    GameObject& resting = MakeBox(runtime, {0, 0.5f, 0}, "resting");
    GameObject& pusher = MakeBox(runtime, {-3, 0.6f, 0}, "pusher");
    auto& body = *pusher.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // The recorder sits on the resting box, so its entries describe the pusher as the other party.
    auto& recorder = resting.AddComponent<ContactRecorder>();

    for (int frame = 1; frame <= 90; ++frame) {
        const Vector3 target(-3.0f + frame * 0.05f, 0.6f, 0.0f);
        pusher.transform().SetPosition(target);
        world.Step();
        // Neither gravity nor the table nor the pushed box moves it.
        ASSERT_EQ(pusher.transform().position(), target);
    }
    // The box started at x = 0 and has no speed of its own, so passing 1 can only come from the
    // push.
    EXPECT_GT(resting.transform().position().x, 1.0f);
    const auto hit = std::find_if(recorder.entries.begin(), recorder.entries.end(),
                                  [](const auto& e) { return e.otherName == "pusher"; });
    // Fatal on failure, because the next line dereferences the iterator.
    ASSERT_NE(hit, recorder.entries.end());
    EXPECT_EQ(hit->collision.rigidbody.Get(), &body);
}

TEST(RigidbodyTest, SwitchingKinematicMidFlightKeepsThePoseAndZeroesVelocity) {
    TestWorld world;
    GameObject& box = MakeBox(world.runtime(), {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity({2, 3, 0});
    body.SetAngularVelocity({0, 0, 4});
    // Ten steps of flight give a turned pose and a falling speed, so holding the pose and clearing
    // the velocity are both real changes.
    world.Step(10);

    const Vector3 position = box.transform().position();
    const Quaternion rotation = box.transform().rotation();
    body.SetIsKinematic(true);
    // Read before any step: the switch itself clears the velocities.
    EXPECT_EQ(body.velocity(), Vector3(0.0f));
    EXPECT_EQ(body.angularVelocity(), Vector3(0.0f));
    world.Step(20);
    EXPECT_EQ(box.transform().position(), position);
    EXPECT_EQ(box.transform().rotation(), rotation);

    body.SetIsKinematic(false);
    // The speed from before the hold must not come back with the switch.
    EXPECT_EQ(body.velocity(), Vector3(0.0f));
    world.Step();
    // From rest where it was held: one step of gravity, nothing sideways.
    EXPECT_EQ(box.transform().position().x, position.x);
    // The step's velocity is -kG * kDt, and moving by it for kDt gives a drop of kG * kDt * kDt,
    // without the factor 1/2 of the exact formula.
    EXPECT_NEAR(box.transform().position().y, position.y - kG * kDt * kDt, 1e-5f);
    EXPECT_NEAR(body.velocity().y, -kG * kDt, 1e-5f);

    // And back while it falls: it stops where it is.
    world.Step(5);
    const Vector3 caught = box.transform().position();
    body.SetIsKinematic(true);
    world.Step(5);
    EXPECT_EQ(box.transform().position(), caught);
}

// The pickup and throw of a bottle: held kinematic with its collider off, then let go where it
// lies or from above. The body stays in the world throughout, so its contacts have to be found
// again without the broadphase seeing it move.
TEST(RigidbodyTest, BodyHeldWithoutColliderAndLetGoCollidesAgain) {
    struct Case {
        const char* name;
        Vector3 letGoAt;
    };
    const Case cases[] = {
        {"let go where it rests", {0, 0.5f, 0}},
        {"let go from above", {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        MakeTable(world.runtime());
        GameObject& box = MakeBox(world.runtime(), {0, 0.5f, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        auto& collider = *box.GetComponent<engine::BoxCollider>();
        auto& recorder = box.AddComponent<ContactRecorder>();
        // Time to settle, so that exactly one contact, the one with the table, is on record before
        // the first pickup.
        world.Step(30);
        ASSERT_EQ(recorder.entries.size(), 1u);

        // The second round starts from the state the first one left behind, so leftovers of a
        // pickup would show here.
        for (int pickup = 1; pickup <= 2; ++pickup) {
            SCOPED_TRACE(pickup);
            body.SetIsKinematic(true);
            collider.SetEnabled(false);
            // While held, a box dropped through it meets nothing but the table.
            GameObject& dropped = MakeBox(world.runtime(), {0, 3, 0}, "dropped");
            auto& droppedRecorder = dropped.AddComponent<ContactRecorder>();
            // Moved while kinematic and without a collider, so the new place causes no contact
            // until the box is let go.
            box.transform().SetPosition(c.letGoAt);
            world.Step(60);
            for (const auto& entry : droppedRecorder.entries) EXPECT_EQ(entry.otherName, "table");
            // The dropped box has come down where the held one may be let go. It is removed, and a
            // step run, before the collider returns; otherwise the two could touch and add an
            // entry.
            engine::Destroy(dropped);
            world.Step();

            collider.SetEnabled(true);
            body.SetIsKinematic(false);
            // The table holds it from the first step: it never sinks in.
            float lowest = box.transform().position().y;
            for (int frame = 0; frame < 60; ++frame) {
                world.Step();
                lowest = std::min(lowest, box.transform().position().y);
            }
            // At rest the centre is at 0.5, so this allows a sink of less than 0.03 at any step,
            // not just at the end.
            EXPECT_GT(lowest, 0.47f);
            EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
            // One entry from the first landing and one more per pickup: 2 after the first round, 3
            // after the second. A missed contact or a doubled one both break the count.
            ASSERT_EQ(recorder.entries.size(), static_cast<std::size_t>(1 + pickup));
            EXPECT_EQ(recorder.entries.back().otherName, "table");
        }
    }
}

// A body that joins the world kinematic and turns dynamic there falls and lands like any other.
TEST(RigidbodyTest, BodyEnabledKinematicFallsOnceMadeDynamic) {
    TestWorld world;
    MakeTable(world.runtime());
    GameObject& box = world.runtime().CreateGameObject("box");
    box.transform().SetPosition({0, 3, 0});
    box.AddComponent<engine::BoxCollider>();
    auto& body = box.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // Going inactive and active again makes the body enter the world anew, this time with the
    // kinematic flag already set.
    box.SetActive(false);
    box.SetActive(true);
    world.Step(10);
    // An exact comparison: ten steps of gravity must not have touched the height.
    EXPECT_EQ(box.transform().position().y, 3.0f);

    body.SetIsKinematic(false);
    world.Step(120);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST(RigidbodyTest, SleepingBodyWakesForAPush) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*push)(Rigidbody&);
    };
    const Case cases[] = {
        {"impulse",
         [](Rigidbody& b) {
             // An impulse is divided by the mass, a velocity change is not. Both share the
             // expected speed of 6 below, which holds for a box of mass 1.
             b.AddForce({0, 6, 0}, ForceMode::Impulse);
         }},
        {"velocity change",
         [](Rigidbody& b) {
             b.AddForce({0, 6, 0}, ForceMode::VelocityChange);
         }},
        {"assigned velocity",
         [](Rigidbody& b) {
             b.SetVelocity({0, 6, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        MakeTable(world.runtime());
        GameObject& box = MakeBox(world.runtime(), {0, 0.6f, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        // Gives the box up to 900 steps to fall asleep. The check is fatal because pushing a body
        // that is still awake would prove nothing about waking.
        ASSERT_TRUE(world.StepUntil([&] { return body.IsSleeping(); }, 900));
        const float rest = box.transform().position().y;

        c.push(body);
        // The push wakes the body at once, not in the step that follows.
        EXPECT_FALSE(body.IsSleeping());
        world.Step();
        // The first step already applies gravity to the 6 it was given.
        EXPECT_NEAR(body.velocity().y, 6.0f - kG * kDt, 0.05f);
        world.Step(10);
        EXPECT_GT(box.transform().position().y, rest + 0.5f);
    }
}

// For 3 on 2 kg, Force and Impulse divide by the mass to give 1.5, while Acceleration and
// VelocityChange ignore it and keep 3. Force and Acceleration also scale with the step time; the
// other two act in full at once.
TEST(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, for a push of 3 along x on 2 kg
    };
    const Case cases[] = {
        {ForceMode::Force, 1.5f * kDt},
        {ForceMode::Acceleration, 3.0f * kDt},
        {ForceMode::Impulse, 1.5f},
        {ForceMode::VelocityChange, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestWorld world;
        GameObject& box = MakeBox(world.runtime(), {0, 5, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        body.SetMass(2.0f);
        // Without gravity the vertical speed and the height can be compared exactly at the end.
        body.SetUseGravity(false);
        body.AddForce({3, 0, 0}, c.mode);
        world.Step();
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
        // A force lasts one step; without gravity nothing else acts.
        world.Step(5);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
        EXPECT_EQ(body.velocity().y, 0.0f);
        EXPECT_EQ(box.transform().position().y, 5.0f);
    }
}

// A tilted, spinning box thrown sideways onto the table's edge, so that every axis is pushed.
GameObject& ThrowTumbling(TestWorld& world, RigidbodyConstraints constraints) {
    MakeTable(world.runtime());
    GameObject& box = MakeBox(world.runtime(), {1.5f, 1.5f, 1.2f});
    box.transform().SetEulerAngles({20, 10, 30});
    auto& body = *box.GetComponent<Rigidbody>();
    // Set before the velocities and the impulse, so these reach a body that is already
    // constrained.
    body.SetConstraints(constraints);
    body.SetVelocity({1.5f, 0.5f, -1.0f});
    body.SetAngularVelocity({1, 2, 3});
    body.AddForce({0.5f, 0, 0.5f}, ForceMode::Impulse);
    return box;
}

TEST(RigidbodyTest, FrozenPositionAxesStayExact) {
    const RigidbodyConstraints xz =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    TestWorld world;
    GameObject& box = ThrowTumbling(world, xz);
    const Vector3 start = box.transform().position();
    world.Step(120);
    // Exact, not near: a frozen axis may not drift even by rounding, through flight and impact
    // alike.
    EXPECT_EQ(box.transform().position().x, start.x);
    EXPECT_EQ(box.transform().position().z, start.z);
    // Shows that the free axis did move, so the exact checks above are not met by a body that
    // stands still.
    EXPECT_LT(box.transform().position().y, start.y - 0.5f);
    // The throw asked for 1.5 along x, yet a frozen axis reports no speed.
    EXPECT_EQ(box.GetComponent<Rigidbody>()->velocity().x, 0.0f);
}

TEST(RigidbodyTest, FrozenRotationStaysWhileThePositionMoves) {
    TestWorld world;
    GameObject& box = ThrowTumbling(world, RigidbodyConstraints::None);
    auto& body = *box.GetComponent<Rigidbody>();
    EXPECT_FALSE(body.freezeRotation());
    // The box is already spinning here, so freezing has to stop the spin it has, not just refuse a
    // later one.
    body.SetFreezeRotation(true);
    EXPECT_TRUE(body.freezeRotation());
    EXPECT_EQ(body.angularVelocity(), Vector3(0.0f));
    const Quaternion start = box.transform().rotation();
    const Vector3 startPosition = box.transform().position();
    world.Step(120);
    // For unit quaternions a dot product of 1 or -1 means the same rotation, since q and -q turn
    // alike; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(box.transform().rotation(), start)), 1.0f, 1e-6f);
    EXPECT_GT(glm::length(box.transform().position() - startPosition), 0.5f);
}

TEST(RigidbodyTest, SpinLimitedToOneAxisStaysAboutIt) {
    TestWorld world;
    GameObject& box = MakeBox(world.runtime(), {0, 5, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
    body.SetAngularVelocity({3, 3, 3});
    // The frozen axes are dropped from the assigned value at once, leaving only z.
    EXPECT_EQ(body.angularVelocity(), Vector3(0, 0, 3));
    world.Step(30);
    const Quaternion q = box.transform().rotation();
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    // For a turn about z, q.z is the sine of half the angle, so more than 0.5 means a turn of over
    // 60 degrees.
    EXPECT_GT(std::abs(q.z), 0.5f);
}

TEST(RigidbodyTest, AssigningTheTransformMovesADynamicBody) {
    TestWorld world;
    GameObject& box = MakeBox(world.runtime(), {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    world.Step(30);
    // Kept to show that assigning the transform replaces the pose but leaves the velocity alone.
    const float fallSpeed = body.velocity().y;

    box.transform().SetPosition({5, 20, -2});
    box.transform().SetEulerAngles({0, 90, 0});
    world.Step();
    // Teleported, still falling at the speed it had.
    ExpectNear(box.transform().position(), {5, 20 + (fallSpeed - kG * kDt) * kDt, -2}, 1e-4f);
    // The box had no spin, so the assigned angle is still there after the step.
    EXPECT_NEAR(box.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().y, fallSpeed - kG * kDt, 1e-4f);
}

TEST(RigidbodyTest, InactiveObjectLeavesTheWorldAndReturnsAtRest) {
    TestWorld world;
    GameObject& box = MakeBox(world.runtime(), {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    world.Step(20);
    // Deactivated in mid fall, so there is a speed to lose.
    box.SetActive(false);
    const Vector3 parked = box.transform().position();
    world.Step(20);
    EXPECT_EQ(box.transform().position(), parked);

    // Moved while out of the world; the body must return at this place, not at the one where it
    // left.
    box.transform().SetPosition({0, 30, 0});
    box.SetActive(true);
    EXPECT_EQ(body.velocity(), Vector3(0.0f));
    world.Step();
    // Only the first step of a fall from rest; with the old speed it would have dropped much
    // further.
    EXPECT_NEAR(box.transform().position().y, 30.0f - kG * kDt * kDt, 1e-5f);
}

TEST(RigidbodyTest, InvalidMassIsRejected) {
    TestWorld world;
    auto& body = *MakeBox(world.runtime(), {0, 0, 0}).GetComponent<Rigidbody>();
    // A valid mass set first, so that a rejected value can be seen to leave it in place.
    body.SetMass(3.0f);
    for (float mass :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(mass);
        // Cleared for each value, so that the count of 1 belongs to this call alone.
        world.log().Clear();
        body.SetMass(mass);
        EXPECT_EQ(body.mass(), 3.0f);
        EXPECT_EQ(world.log().CountContaining("the mass must be positive and finite"), 1);
    }
}

}  // namespace
