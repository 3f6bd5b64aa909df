/*
 * Judges colliders by their effect on a simulation: bodies fall or rest on a table, and their
 * height or the recorded contacts tell which shape took part. With the table's top at y = 0, a
 * resting body's height is the distance from its origin down to the bottom of its shape. Some
 * tests change a collider's size, enabled state, place or rigidbody in a running world and expect
 * the simulation to follow. The frame counts leave bodies time to settle before heights are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include "ContactRecorder.h"
#include "PhysicsTestObjects.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::CylinderCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeTable;
using testing_support::TestWorld;

TEST(ColliderTest, DisabledColliderTakesNoPartInTheSimulation) {
    struct Case {
        const char* name;
        bool tableCollider;  // which collider is switched off; the box's otherwise
        int atFrame;         // 0: before the fall, else once the box rests
    };
    const Case cases[] = {
        {"table collider off before the fall", true, 0},
        {"box collider off before the fall", false, 0},
        {"table collider off under the resting box", true, 120},
        {"box collider off while it rests", false, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        GameObject& table = MakeTable(world.runtime());
        GameObject& box = MakeBox(world.runtime(), {0, 1, 0});
        auto& onTable = table.AddComponent<ContactRecorder>();
        auto& onBox = box.AddComponent<ContactRecorder>();
        auto& off = *(c.tableCollider ? table : box).GetComponent<BoxCollider>();
        // By frame 120 the box has landed, so both sides already hold one entry; switching a
        // collider off must not add another.
        const std::size_t contactsBefore = c.atFrame == 0 ? 0 : 1;

        world.Step(c.atFrame);
        off.SetEnabled(false);
        world.Step(90);
        EXPECT_EQ(onBox.entries.size(), contactsBefore);
        EXPECT_EQ(onTable.entries.size(), contactsBefore);
        // The table reaches down to y = -1, so a box whose origin is below -2 has passed right
        // through it.
        EXPECT_LT(box.transform().position().y, -2.0f);
    }
}

TEST(ColliderTest, ShapesRestAtTheirScaledDimensions) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vector3 scale;
        float restingY;  // of the object's origin, on a table whose top is at 0
    };
    const Case cases[] = {
        {"unit box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, {1, 1, 1}, 0.5f},
        {"scaled box",
         [](GameObject& o) {
             // Size and scale multiply per axis: the height is 2 * 0.5 = 1, which puts the origin
             // at 0.5.
             o.AddComponent<BoxCollider>().SetSize({1, 2, 1});
         },
         {2, 0.5f, 2},
         0.5f},
        {"box above its origin",
         [](GameObject& o) {
             // The centre is scaled along with the size. It lies 0.5 * 2 = 1 above the origin and
             // the box is 1 * 2 = 2 high, so the bottom is level with the origin and the resting
             // height is 0.
             o.AddComponent<BoxCollider>().SetCenter({0, 0.5f, 0});
         },
         {1, 2, 1},
         0.0f},
        {"bottle-sized cylinder",
         [](GameObject& o) {
             auto& c = o.AddComponent<CylinderCollider>();
             c.SetRadius(0.035f);
             c.SetHeight(0.22f);
         },
         {1, 1, 1},
         0.11f},
        {"stretched cylinder", [](GameObject& o) { o.AddComponent<CylinderCollider>(); }, {1, 3, 1}, 1.5f},
        {"capsule",
         [](GameObject& o) {
             // The capsule's height includes its round ends: 1.0 / 2 = 0.5. If the ends came on
             // top of it, the origin would rest at 0.75.
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetRadius(0.25f);
             c.SetHeight(1.0f);
         },
         {1, 1, 1},
         0.5f},
        {"capsule shorter than wide is a sphere",
         [](GameObject& o) {
             // The height of 0.2 is less than two radii, 0.5, so the radius alone decides the
             // resting height: 0.25, not 0.1.
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetRadius(0.25f);
             c.SetHeight(0.2f);
         },
         {1, 1, 1},
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        MakeTable(world.runtime());
        GameObject& object = world.runtime().CreateGameObject(c.name);
        // Starts 0.2 above the expected height, so that the shape has to fall and be stopped there
        // instead of merely staying where it was put.
        object.transform().SetPosition({0, c.restingY + 0.2f, 0});
        object.transform().SetLocalScale(c.scale);
        c.add(object);
        // Upright throughout: the heights are what is measured here.
        object.AddComponent<Rigidbody>().SetFreezeRotation(true);
        world.Step(180);
        EXPECT_NEAR(object.transform().position().y, c.restingY, 0.005f);
    }
}

TEST(ColliderTest, ResizingALiveColliderRebuildsItsShape) {
    TestWorld world;
    MakeTable(world.runtime());
    GameObject& box = MakeBox(world.runtime(), {0, 0.5f, 0});
    world.Step(60);
    // The box rests at 0.5, so its new half height of 1 reaches 0.5 into the table. The contact
    // has to push it up until the origin is at 1.0.
    box.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    world.Step(120);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.005f);
}

TEST(ColliderTest, StaticColliderFollowsItsTransform) {
    TestWorld world;
    // At x = 10 the table spans 8 to 12, well clear of the box that falls at x = 0.
    GameObject& table = MakeTable(world.runtime(), {10, 0, 0});
    GameObject& box = MakeBox(world.runtime(), {0, 2, 0});
    auto& onBox = box.AddComponent<ContactRecorder>();
    world.Step(20);
    EXPECT_TRUE(onBox.entries.empty());
    // This sets the table's centre, whereas MakeTable takes its top: -0.5 plus half the thickness
    // of 1 brings the top to y = 0. The collider has no rigidbody, so writing the transform is all
    // that moves it.
    table.transform().SetPosition({0, -0.5f, 0});  // slid under the falling box
    world.Step(120);
    ASSERT_EQ(onBox.entries.size(), 1u);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.005f);
}

TEST(ColliderTest, CollidersOfOneBodyActAsOneCompound) {
    TestWorld world;
    GameObject& table = MakeTable(world.runtime());
    auto& onTable = table.AddComponent<ContactRecorder>();
    GameObject& body = world.runtime().CreateGameObject("body");
    body.transform().SetPosition({0, 2, 0});
    body.AddComponent<BoxCollider>();
    auto& foot = body.AddComponent<BoxCollider>();
    foot.SetSize({0.5f, 0.5f, 0.5f});
    // The foot spans 0.25 either side of -0.75, so it ends 1.0 below the origin, while the main
    // box ends 0.5 below. That gives a resting height of 1.0 with the foot and 0.5 without it.
    foot.SetCenter({0, -0.75f, 0});
    auto& rigidbody = body.AddComponent<Rigidbody>();
    rigidbody.SetFreezeRotation(true);
    EXPECT_EQ(foot.attachedRigidbody(), &rigidbody);

    world.Step(180);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.005f);  // standing on its foot
    ASSERT_EQ(onTable.entries.size(), 1u);
    // The compound touches the table as one body and is reported once, but the contact still names
    // the collider that made it.
    EXPECT_EQ(onTable.entries[0].collision.collider.Get(), &foot);

    // The body may have gone to sleep by now, so losing a part must also set it moving again.
    foot.SetEnabled(false);
    world.Step(180);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.005f);
}

// Adds the two components in both orders, each with and without a construction scope, and expects
// the same link and the same resting height every time.
TEST(ColliderTest, CollidersJoinTheirObjectsRigidbodyWhicheverComesFirst) {
    for (bool colliderFirst : {true, false}) {
        for (bool inRecipe : {true, false}) {
            SCOPED_TRACE(testing::Message() << (colliderFirst ? "collider first" : "rigidbody first")
                                            << (inRecipe ? ", in a recipe" : ""));
            TestWorld world;
            GameObject& object = world.runtime().CreateGameObject("object");
            object.transform().SetPosition({0, 0.6f, 0});
            BoxCollider* collider = nullptr;
            Rigidbody* body = nullptr;
            {
                // Held in an optional so that half the cases can do without it. The enclosing
                // block ends the scope before the table is made and the world is stepped.
                std::optional<engine::Runtime::ConstructionScope> scope;
                if (inRecipe) scope.emplace(world.runtime());
                if (colliderFirst) collider = &object.AddComponent<BoxCollider>();
                body = &object.AddComponent<Rigidbody>();
                if (!colliderFirst) collider = &object.AddComponent<BoxCollider>();
            }
            MakeTable(world.runtime());
            EXPECT_EQ(collider->attachedRigidbody(), body);
            world.Step(60);
            EXPECT_NEAR(object.transform().position().y, 0.5f, 0.005f);
        }
    }
}

TEST(ColliderTest, DestroyedRigidbodyLeavesItsColliderStatic) {
    TestWorld world;
    MakeTable(world.runtime());
    GameObject& base = MakeBox(world.runtime(), {0, 0.5f, 0}, "base");
    world.Step(30);
    engine::Destroy(*base.GetComponent<Rigidbody>());
    world.Step();
    EXPECT_EQ(base.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    GameObject& top = MakeBox(world.runtime(), {0, 2, 0}, "top");
    auto& onTop = top.AddComponent<ContactRecorder>();
    world.Step(120);
    // The base kept its shape, with its top at 1.0, so the second box rests at 1.0 + 0.5 = 1.5.
    // Without that shape it would sink to 0.5, onto the table.
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.005f);
    ASSERT_EQ(onTop.entries.size(), 1u);
    EXPECT_EQ(onTop.entries[0].otherName, "base");
    // A contact with a static collider carries no rigidbody.
    EXPECT_EQ(onTop.entries[0].collision.rigidbody.Get(), nullptr);
}

TEST(ColliderTest, BodyWhoseColliderIsDestroyedFallsThrough) {
    TestWorld world;
    MakeTable(world.runtime());
    GameObject& box = MakeBox(world.runtime(), {0, 0.5f, 0});
    world.Step(30);
    // The rigidbody stays and gravity still acts on it, but it has no shape left for the table to
    // stop.
    engine::Destroy(*box.GetComponent<BoxCollider>());
    world.Step(60);
    EXPECT_EQ(box.GetComponent<BoxCollider>(), nullptr);
    EXPECT_LT(box.transform().position().y, -2.0f);
}

TEST(ColliderTest, ColliderUnderAnotherObjectsRigidbodyStaysStaticWithAWarning) {
    TestWorld world;
    GameObject& body = MakeBox(world.runtime(), {0, 5, 0});
    GameObject& child = world.runtime().CreateGameObject("child", &body.transform());
    auto& collider = child.AddComponent<BoxCollider>();
    // The child's collider is not merged into the parent's body. Both the missing link and the
    // warning are there as soon as the component is added, with no step in between.
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(world.log().CountContaining("colliders join a Rigidbody on their own object only"), 1);
}

// A refused value must leave the old one in place and log one message, whether it is negative,
// infinite or NaN.
TEST(ColliderTest, InvalidDimensionsAreRejected) {
    TestWorld world;
    GameObject& object = world.runtime().CreateGameObject("object");
    auto& box = object.AddComponent<BoxCollider>();
    auto& cylinder = object.AddComponent<CylinderCollider>();
    auto& capsule = object.AddComponent<CapsuleCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void()> set;
        // Compares with the defaults. The cases share three components, but as each bad value is
        // refused, the defaults still stand when the next case looks at them.
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"negative box size",
         [&] {
             box.SetSize({1, -1, 1});
         },
         [&] { return box.size() == Vector3(1.0f); }},
        {"infinite centre",
         [&] {
             box.SetCenter({0, inf, 0});
         },
         [&] { return box.center() == Vector3(0.0f); }},
        {"NaN cylinder radius", [&] { cylinder.SetRadius(nan); }, [&] { return cylinder.radius() == 0.5f; }},
        {"negative cylinder height", [&] { cylinder.SetHeight(-2); },
         [&] { return cylinder.height() == 1.0f; }},
        {"negative capsule radius", [&] { capsule.SetRadius(-0.1f); },
         [&] { return capsule.radius() == 0.5f; }},
        {"infinite capsule height", [&] { capsule.SetHeight(inf); },
         [&] { return capsule.height() == 2.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases also share one log; without clearing it, the second case would count two
        // messages instead of one.
        world.log().Clear();
        c.set();
        EXPECT_TRUE(c.unchanged());
        EXPECT_EQ(world.log().CountContaining("is ignored"), 1);
    }
}

}  // namespace
