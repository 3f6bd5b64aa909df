/*
 * Pins the default motion values and shows what the default offset rotation does to an object. The
 * first test reads a table of float getters through member pointers, then the offset and the four
 * curves, which start without keys. The second assigns the rotation to a transform in a test world
 * and checks where its axes end up.
 */
#include <gtest/gtest.h>

#include "game/data/MotionParam.h"
#include "support/TestWorld.h"

namespace {

using game::MotionParam;

TEST(MotionParamTest, ConstructionGivesTheDefaultsAndNoCurves) {
    // A float getter is checked only if it has a row here; the name serves the failure message.
    const struct {
        const char* name;
        float (MotionParam::*get)() const noexcept;
        float value;
    } fields[] = {
        {"WaterMeterChangeDuration", &MotionParam::WaterMeterChangeDuration, 0.25f},
        {"WaterMeterUpDownDuration", &MotionParam::WaterMeterUpDownDuration, 1.0f},
        {"ThrowGaugeDuration", &MotionParam::ThrowGaugeDuration, 1.0f},
        {"CountdownInterval", &MotionParam::CountdownInterval, 1.0f},
        {"CountdownStartDuration", &MotionParam::CountdownStartDuration, 1.0f},
        {"CountdownMinScale", &MotionParam::CountdownMinScale, 1.0f},
        {"CountdownMaxScale", &MotionParam::CountdownMaxScale, 1.2f},
        {"SwipeTouchDownDuration", &MotionParam::SwipeTouchDownDuration, 0.5f},
        {"SwipeTouchDownScale", &MotionParam::SwipeTouchDownScale, 1.2f},
        {"SwipeSlideDuration", &MotionParam::SwipeSlideDuration, 1.0f},
        {"SwipeFinishInterval", &MotionParam::SwipeFinishInterval, 0.5f},
        {"FinishBgOpenCloseDuration", &MotionParam::FinishBgOpenCloseDuration, 0.25f},
        {"FinishInOutDuration", &MotionParam::FinishInOutDuration, 0.25f},
        {"FinishIdleDuration", &MotionParam::FinishIdleDuration, 0.5f},
        {"ResultFadeDuration", &MotionParam::ResultFadeDuration, 0.25f},
        {"ResultIdleDuration", &MotionParam::ResultIdleDuration, 0.25f},
        {"BottleResetStartTime", &MotionParam::BottleResetStartTime, 0.15f},
        {"BottleResetTime", &MotionParam::BottleResetTime, 0.5f},
        {"ThrowTime", &MotionParam::ThrowTime, 0.5f},
        {"BottleShotTime", &MotionParam::BottleShotTime, 0.5f},
        {"ThrowPower", &MotionParam::ThrowPower, 0.5f},
        {"LandingReactionDuration", &MotionParam::LandingReactionDuration, 1.0f},
        {"WarningDuration", &MotionParam::WarningDuration, 0.25f},
        {"ReversWarningDuration", &MotionParam::ReversWarningDuration, 0.25f},
    };
    const MotionParam motion;
    // The outer parentheses are needed because a call binds tighter than the member-pointer
    // operator. Comparing exactly works since the defaults are plain literals.
    for (const auto& f : fields) EXPECT_EQ((motion.*f.get)(), f.value) << f.name;
    EXPECT_EQ(motion.BottleOffsetPosition(), engine::Vector3(-0.013f, 0.0f, -0.073f));
    // The four components are stored as given, not as a unit quaternion: the length is 90, not 1.
    const engine::Quaternion raw = motion.BottleOffsetRotation();
    EXPECT_EQ(raw.x, 90.0f);
    EXPECT_EQ(raw.y, 0.0f);
    EXPECT_EQ(raw.z, 0.0f);
    EXPECT_EQ(raw.w, 0.0f);
    EXPECT_EQ(motion.WarningSuccessCurve().length(), 0);
    EXPECT_EQ(motion.WarningFailureCurve().length(), 0);
    EXPECT_EQ(motion.ReversWarningSuccessCurve().length(), 0);
    EXPECT_EQ(motion.ReversWarningFailureCurve().length(), 0);
}

TEST(MotionParamTest, DefaultOffsetRotationAssignedToAnObjectIsAHalfTurnAboutX) {
    testing_support::TestWorld world;
    engine::Transform& bottle = world.runtime().CreateGameObject("Bottle").transform();
    // Scaled to unit length, (90, 0, 0, 0) is (1, 0, 0, 0). A w of 0 is the cosine of half the
    // angle, so the turn is 180 degrees about x, not 90: up and forward flip while right stays.
    bottle.SetRotation(MotionParam().BottleOffsetRotation());
    const engine::Vector3 up = bottle.rotation() * engine::Vector3(0, 1, 0);
    const engine::Vector3 forward = bottle.rotation() * engine::Vector3(0, 0, 1);
    const engine::Vector3 right = bottle.rotation() * engine::Vector3(1, 0, 0);
    EXPECT_NEAR(glm::distance(up, engine::Vector3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(forward, engine::Vector3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(right, engine::Vector3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(bottle.eulerAngles().x, 180.0f, 1e-3f);
}

}  // namespace
