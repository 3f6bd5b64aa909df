#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

#include "BottleScene.h"

namespace {

using battle_test::Access;
using battle_test::BottleScene;
using battle_test::LandingType;
using battle_test::State;
using engine::Vector3;

constexpr float kFrame = testing_support::TestWorld::kFrame;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Where the carried bottle's origin belongs: its grip at the hand, offset as the motion data says.
Vector3 CarriedPosition(const BottleScene& scene) {
    return scene.hand->position() + scene.motion().BottleOffsetPosition() -
           scene.bottleTransform().GetChild(1)->localPosition();
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(BottleControllerTest, PickupTakesTheBottleHomeThenIntoTheMovingHand) {
    BottleScene scene;
    engine::Transform& bottle = scene.bottleTransform();
    EXPECT_TRUE(scene.bottle->IsIdle());
    EXPECT_EQ(scene.world.log().Count("Bottle.Idle"), 1);
    // Its base on the table top, the origin (the centre of mass) low in the bottle.
    const Vector3 home = BottleScene::kHome +
                         Vector3(0.0f, content::BottleCentreOfMassHeight(content::kSmallBottleHeight), 0.0f);
    ExpectNear(bottle.position(), home, 1e-3f, "the model starts standing on the table at home");

    // Put down away from home, turned, first.
    bottle.SetPositionAndRotation({0.2f, BottleScene::kTableTop + content::kSmallBottleHeight * 0.5f, 0.1f},
                                  engine::AngleAxis(90.0f, {0, 1, 0}));
    scene.world.Step(30);
    const Vector3 lying = bottle.position();
    auto* collider = bottle.gameObject().GetComponent<engine::Collider>();

    scene.bottle->PickupBottle();
    for (int frame = 0; frame <= 90; ++frame) {
        // The hand sways along the table while the bottle is carried.
        scene.hand->SetPosition(BottleScene::kHand + Vector3(0.002f * float(frame), 0.0f, 0.0f));
        scene.world.Step();
        const float t = float(frame) * kFrame;
        const std::string at = "at " + std::to_string(t) + " s";
        ASSERT_TRUE(scene.bottle->IsPickup()) << at;
        if (t < 0.14f) {
            EXPECT_FALSE(scene.body->isKinematic()) << at;
            ExpectNear(bottle.position(), lying, 1e-3f, "untouched " + at);
        } else if (t > 0.26f && t < 0.69f) {
            EXPECT_TRUE(scene.body->isKinematic()) << at;
            EXPECT_FALSE(collider->enabled()) << at;
            ExpectNear(bottle.position(), home, 1e-5f, "home " + at);
            ExpectNear(bottle.eulerAngles(), {0, 0, 0}, 1e-2f, "home " + at);
        } else if (frame == 57) {  // halfway from home into the hand
            ExpectNear(bottle.position(), (home + CarriedPosition(scene)) * 0.5f, 1e-5f, at);
            ExpectNear(bottle.eulerAngles(), {90, 0, 0}, 1e-2f, at);
        } else if (t > 1.21f) {
            ExpectNear(bottle.position(), CarriedPosition(scene), 1e-5f, "in the hand " + at);
            ExpectNear(bottle.eulerAngles(), {180, 0, 0}, 1e-2f, "cap down " + at);
        }
    }
    EXPECT_EQ(scene.world.log().Count("Bottle.Pickup"), 1);
}

TEST(BottleControllerTest, ThrowRequestedEarlyLeavesFromWhereTheBottleLiesWithoutGoingKinematic) {
    BottleScene scene;
    scene.bottle->SetThrowPower({0.0f, 100.0f});
    scene.bottle->PickupBottle();
    scene.world.Step(6);  // 0.1 s into the pickup
    EXPECT_FALSE(scene.body->isKinematic());
    scene.bottle->ThrowBottle();
    scene.world.Step();

    EXPECT_EQ(Access::CurrState(*scene.bottle), State::Throw);
    EXPECT_FALSE(scene.body->isKinematic());
    EXPECT_NEAR(scene.bottleTransform().position().y, BottleScene::kHand.y, 1e-4f)
        << "put in the hand to leave";
    EXPECT_EQ(scene.world.log().Count("Bottle.Throw"), 1);
}

// One impulse up; then, frame after frame, the horizontal way to the landing point shrinks to 0.9
// of itself and the spin angle falls by the match record's speed for that side, always matching
// how the bottle is turned (0 upright, 180 cap down).
TEST(BottleControllerTest, FlightIsOneImpulseSteeredToTheLandingPointAndSpinningAtTheRecordsSpeed) {
    for (const bool isPlayer : {true, false}) {
        BottleScene scene({.isPlayer = isPlayer});
        // The two sides' bottles hold different water, so they spin at different speeds.
        scene.record().SetPlayerWaterRate(0.2f);
        scene.record().SetEnemyWaterRate(0.8f);
        const float speed = scene.record().GetBottleRotationSpeed(isPlayer);
        const std::string side = isPlayer ? "player" : "opponent";

        scene.Throw(150.0f, true, false, LandingType::None);
        scene.bottle->SetThrowPower({55.0f, 150.0f});  // only the vertical component counts
        scene.world.Step();
        const float impulse = 150.0f * scene.motion().ThrowPower();
        ExpectNear(scene.body->velocity(), {0.0f, impulse / scene.body->mass(), 0.0f}, 1e-4f, side);

        float angle = 180.0f - speed * kFrame;
        float distance = HorizontalDistance(scene.bottleTransform().position(), BottleScene::kLandingPoint);
        for (int frame = 1; frame < 30; ++frame) {
            scene.world.Step();
            ASSERT_EQ(Access::CurrState(*scene.bottle), State::Throw) << side << " frame " << frame;
            angle -= speed * kFrame;
            const float shown = scene.bottleTransform().localEulerAngles().x;
            EXPECT_NEAR(engine::Mathf::WrapAngle(Access::SpinAngle(*scene.bottle) - angle), 0.0f, 1e-3f)
                << side << " frame " << frame;
            EXPECT_NEAR(engine::Mathf::WrapAngle(shown - angle), 0.0f, 1e-2f) << side << " frame " << frame;
            EXPECT_NEAR(scene.bottleTransform().up().y, std::cos(angle * engine::Mathf::Deg2Rad), 1e-4f);
            const float next =
                HorizontalDistance(scene.bottleTransform().position(), BottleScene::kLandingPoint);
            EXPECT_NEAR(next, distance * 0.9f, 1e-5f) << side << " frame " << frame;
            distance = next;
        }
        EXPECT_GT(scene.bottleTransform().position().y, BottleScene::kHand.y) << "the physics lifts it";
    }
}

TEST(BottleControllerTest, SpinAngleWrapsBelowZero) {
    BottleScene scene;
    scene.Throw(150.0f, true, false, LandingType::None);
    scene.world.Step(3);
    const float speed = scene.record().GetBottleRotationSpeed(true);
    Access::SetSpinAngle(*scene.bottle, 5.0f);
    scene.world.Step(1, 10.0f / speed);  // a frame whose step turns it by 10 degrees

    EXPECT_NEAR(Access::SpinAngle(*scene.bottle), 355.0f, 1e-3f);
    EXPECT_NEAR(scene.bottleTransform().localEulerAngles().x, 355.0f, 1e-2f);
}

TEST(BottleControllerTest, ContactsWithUntaggedBodiesAreIgnored) {
    BottleScene scene;
    // A wide untagged board on legs above the table, under the landing point, catches the bottle.
    engine::GameObject& board = scene.world.runtime().CreateGameObject("Board");
    board.transform().SetPosition(BottleScene::kLandingPoint + Vector3(0.0f, 0.06f, 0.0f));
    board.AddComponent<engine::BoxCollider>().SetSize({0.9f, 0.08f, 0.8f});

    scene.Throw(100.0f, true, true, LandingType::None);
    scene.world.Step(120);
    EXPECT_EQ(Access::CurrState(*scene.bottle), State::Throw) << "still in flight as far as it knows";
    EXPECT_EQ(scene.groundContacts, 0);
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 0);
    EXPECT_GT(scene.bottleTransform().position().y, BottleScene::kTableTop + 0.1f) << "on the board";

    engine::Destroy(board);
    ASSERT_TRUE(scene.StepUntilContact(120));
    EXPECT_TRUE(scene.StepUntilIdle(120));
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 1);
}

TEST(BottleControllerTest, OnlyTheFirstGroundContactOfAFlightIsJudged) {
    BottleScene scene({.isPlayer = false});
    engine::Collision ground;
    ground.gameObject = scene.table;

    // Before any flight: idle, so a touch of the ground is no landing.
    scene.bottle->OnGroundContact(ground);
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 0);

    // The opponent's forced success at 20 degrees: a wobble that will stand, counted at once.
    scene.Throw(100.0f, true, true, LandingType::None);
    ASSERT_TRUE(scene.StepUntilContactAt(20.0f));
    EXPECT_EQ(scene.contact.judged, LandingType::Warning);
    scene.world.Step();
    ASSERT_EQ(Access::CurrState(*scene.bottle), State::Warning);

    // A bounce during the wobble, at another angle, judges nothing again.
    Access::SetSpinAngle(*scene.bottle, 200.0f);
    scene.bottle->OnGroundContact(ground);
    Access::SetSpinAngle(*scene.bottle, 20.0f);
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 1);
    EXPECT_EQ(scene.record().EnemySuccessCountAfterLanding(), 1);
    EXPECT_EQ(scene.bottle->PrevLandingType(), LandingType::Landing);

    ASSERT_TRUE(scene.StepUntilIdle(120));
    scene.bottle->OnGroundContact(ground);
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 1);
    EXPECT_EQ(scene.record().EnemySuccessCountAfterLanding(), 1);
    EXPECT_EQ(scene.record().EnemySuccessCount(), 1);
}

// A mat on the table under the landing point, flush with its top: the bottle touches both
// grounds in one physics step, and the second contact of that delivery is not judged again.
TEST(BottleControllerTest, SecondGroundContactOfTheSameStepIsNotJudgedAgain) {
    BottleScene scene;
    engine::GameObject& mat = scene.world.runtime().CreateGameObject("Mat");
    mat.SetTag(game::Bottle::kGroundTag);
    mat.transform().SetPosition(BottleScene::kLandingPoint - Vector3(0.0f, 0.01f, 0.0f));
    mat.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.02f, 0.4f});

    scene.Throw(100.0f, true, true, LandingType::Landing);
    const int contactsBefore = scene.groundContacts;
    ASSERT_TRUE(scene.StepUntilContact());
    EXPECT_EQ(scene.groundContacts - contactsBefore, 2) << "the table and the mat, in the same step";
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 1);
    EXPECT_EQ(scene.record().PlayerSuccessCountAfterLanding(), 1);
    ASSERT_TRUE(scene.StepUntilIdle(120));
    EXPECT_EQ(scene.record().PlayerSuccessCount(), 1);
    EXPECT_EQ(scene.bottle->PrevLandingType(), LandingType::Landing);
}

TEST(BottleControllerTest, DisabledControllerHearsNoGroundContacts) {
    BottleScene scene;
    engine::Collision ground;
    ground.gameObject = scene.table;
    scene.Throw(100.0f, false, false, LandingType::Landing);
    scene.world.Step(3);

    scene.bottle->SetEnabled(false);
    scene.world.Step(120);  // falls to the table unsteered
    EXPECT_EQ(scene.groundContacts, 1) << "the bottle did touch down";
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 0);

    scene.bottle->SetEnabled(true);
    EXPECT_EQ(scene.model->OnGroundContactAction.size(), 2u)
        << "the controller's handler, once, and the test's";
    scene.model->OnGroundContactAction.Invoke(ground);
    EXPECT_EQ(scene.world.log().CountContaining("LandingAngle"), 1);
    scene.world.Step();
    EXPECT_TRUE(scene.bottle->IsIdle());
}

// Immediate execution: the landing, the Idle after it and a pickup already asked for all run in
// the frame after the contact.
TEST(BottleControllerTest, PickupAskedForInFlightStartsInTheFrameOfTheLanding) {
    BottleScene scene;
    scene.Throw(100.0f, false, false, LandingType::Landing);
    scene.world.Step(5);
    scene.bottle->PickupBottle();
    ASSERT_TRUE(scene.StepUntilContact());
    EXPECT_TRUE(scene.bottle->IsPickup());

    const auto& lines = scene.world.log().lines();
    std::vector<std::string> states;
    for (const auto& line : lines) {
        if (line.text.starts_with("Bottle.")) states.push_back(line.text);
    }
    const std::vector<std::string> expected{"Bottle.Idle",    "Bottle.Pickup", "Bottle.Throw",
                                            "Bottle.Landing", "Bottle.Idle",   "Bottle.Pickup"};
    EXPECT_EQ(states, expected);
}

TEST(BottleControllerTest, ReleaseHandsTheBodyBackButTheHandStillPosesTheBottle) {
    BottleScene scene;
    scene.bottle->PickupBottle();
    scene.world.Step(30);  // home, kinematic
    ASSERT_TRUE(scene.body->isKinematic());
    scene.bottle->ThrowBottle();
    scene.bottle->ReleaseBottle();  // drops the throw request too
    auto* collider = scene.bottleTransform().gameObject().GetComponent<engine::Collider>();
    EXPECT_FALSE(scene.body->isKinematic());
    EXPECT_TRUE(collider->enabled());

    scene.world.Step(60);
    EXPECT_TRUE(scene.bottle->IsPickup());
    EXPECT_EQ(scene.world.log().Count("Bottle.Throw"), 0);
    ExpectNear(scene.bottleTransform().position(), CarriedPosition(scene), 1e-5f, "posed in the hand");
}

// The same seed and the same throw: the same contact, verdict and resting pose, to the bit.
TEST(BottleControllerTest, SameSeededThrowLandsIdenticallyTwice) {
    struct Run {
        std::int64_t contactFrame;
        float angle;
        LandingType outcome;
        Vector3 position;
        engine::Quaternion rotation;
    };
    const auto run = [] {
        engine::Random::InitState(20240611);
        BottleScene scene;
        // The gauge's wobble: its end is drawn, then the physics has the bottle.
        scene.Throw(140.0f, false, false, LandingType::Warning);
        const std::int64_t thrown = engine::Time::frameCount();
        EXPECT_TRUE(scene.StepUntilContact());
        EXPECT_TRUE(scene.StepUntilIdle());
        scene.world.Step(90);
        return Run{scene.contact.frame - thrown, scene.contact.angle, scene.bottle->PrevLandingType(),
                   scene.bottleTransform().position(), scene.bottleTransform().rotation()};
    };
    const Run first = run();
    const Run second = run();
    EXPECT_EQ(first.contactFrame, second.contactFrame);
    EXPECT_EQ(first.angle, second.angle);
    EXPECT_EQ(first.outcome, second.outcome);
    EXPECT_EQ(first.position, second.position);
    EXPECT_EQ(first.rotation, second.rotation);
}

}  // namespace
