/*
 * Checks how an animation clip turns a time into a pose. Evaluate clamps or wraps the time, blends
 * the keys on either side of it and writes each track into a pose channel, either by track order
 * or through a mapping passed in. Bad lengths and key times are refused when the clip is built,
 * before anything is evaluated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace {

using engine::AnimationClip;
using engine::AnimationPose;
using engine::AnimationTrack;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;

// Turning about one axis keeps the expected blends simple: halfway between 0° and 90° is 45°.
Quaternion AboutZ(float degrees) {
    return engine::AngleAxis(degrees, {0, 0, 1});
}

// The angle about Z of a rotation that has no other component.
float AngleAboutZ(const Quaternion& q) {
    // Turns the X axis and measures where it ends up, so the result lies between -180° and 180°.
    const Vector3 x = q * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * engine::Mathf::Rad2Deg;
}

// The later key is listed first on purpose: the clip has to order keys by time itself.
AnimationClip QuarterTurn(float length, bool loop) {
    return AnimationClip({.name = "turn",
                          .length = length,
                          .loop = loop,
                          .tracks = {{.target = HumanBodyBones::RightUpperArm,
                                      .rotationKeys = {{1.0f, AboutZ(90)}, {0.0f, AboutZ(0)}}}}});
}

TEST(AnimationClipTest, RotationKeysAreSlerpedAndTimeIsClampedOrWrapped) {
    struct Case {
        float length;
        bool loop;
        float time;
        float degrees;
    };
    // Keys at 0 s (0°) and 1 s (90°), authored out of order.
    const Case cases[] = {
        {2.0f, false, -1.0f, 0.0f},  {2.0f, false, 0.25f, 22.5f}, {2.0f, false, 0.5f, 45.0f},
        {2.0f, false, 1.0f, 90.0f},  {2.0f, false, 1.5f, 90.0f},  {2.0f, false, 7.0f, 90.0f},
        {1.0f, true, 0.25f, 22.5f},  {1.0f, true, 1.25f, 22.5f},  {1.0f, true, 3.75f, 67.5f},
        {1.0f, true, -0.75f, 22.5f}, {1.0f, true, 2.0f, 0.0f},
    };
    // Without looping, 1.5 s is past the last key and holds 90°, as does 7 s after clamping to 2
    // s. With looping over 1 s, 3.75 wraps to 0.75 and gives 67.5°, -0.75 wraps to 0.25 and gives
    // 22.5°, and 2.0 wraps to 0 and gives 0°.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " loop " << c.loop << " t " << c.time);
        const AnimationClip clip = QuarterTurn(c.length, c.loop);
        AnimationPose pose(1);
        clip.Evaluate(c.time, pose);
        EXPECT_NEAR(AngleAboutZ(pose.rotation(0)), c.degrees, 1e-3f);
    }
}

TEST(AnimationClipTest, PositionKeysLerpAndUnkeyedPartsAndUnmappedTracksAreLeftAlone) {
    const AnimationClip clip(
        {.name = "slide",
         .length = 1.0f,
         .tracks = {{.target = "Arm/Hand", .positionKeys = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, -4}}}},
                    {.target = HumanBodyBones::Head, .rotationKeys = {{0.0f, AboutZ(30)}}}}});
    AnimationPose pose(3);
    const Quaternion untouched = AboutZ(-10);
    // Values set beforehand show whether Evaluate leaves alone what it has no keys for.
    pose.SetRotation(0, untouched);
    pose.SetPosition(2, {5, 5, 5});

    // Track 0 into channel 0, track 1 nowhere.
    const std::vector<int> channels = {0, -1};
    // A quarter of the way to (2, 0, -4) is (0.5, 0, -1).
    clip.Evaluate(0.25f, pose, channels);
    EXPECT_NEAR(pose.position(0).x, 0.5f, 1e-5f);
    EXPECT_NEAR(pose.position(0).z, -1.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_FLOAT_EQ(glm::dot(pose.rotation(0), untouched), 1.0f);  // no rotation keys there
    EXPECT_EQ(pose.position(2), Vector3(5, 5, 5));

    // A mapping past the end of the pose is skipped rather than written out of bounds.
    const std::vector<int> outOfRange = {7, 1};
    // The pose has three channels, so 7 is out of range, yet track 1 must still reach channel 1.
    clip.Evaluate(0.0f, pose, outOfRange);
    EXPECT_NEAR(AngleAboutZ(pose.rotation(1)), 30.0f, 1e-3f);
}

TEST(AnimationClipTest, RejectsBadLengthsAndKeyTimes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a plain test for a negative length would let it
    // through. The infinite position key comes second, which shows that checking the first key is
    // not enough.
    const AnimationClip::Definition bad[] = {
        {.name = "negative", .length = -0.1f},
        {.name = "nan", .length = nan},
        {.name = "infinite", .length = inf},
        {.name = "key", .length = 1.0f, .tracks = {{.rotationKeys = {{nan, {}}}}}},
        {.name = "position key", .length = 1.0f, .tracks = {{.positionKeys = {{0.0f, {}}, {inf, {}}}}}},
    };
    for (const auto& definition : bad) {
        SCOPED_TRACE(definition.name);
        EXPECT_THROW(AnimationClip{definition}, std::invalid_argument);
    }
    // A clip without tracks is valid.
    EXPECT_NO_THROW(AnimationClip({.name = "empty"}));
}

}  // namespace
