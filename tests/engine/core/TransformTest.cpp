#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;
using testing_support::TestWorld;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerTest, RotationPurelyAboutXReadsBackAsThetaZeroZeroForEveryAngle) {
    for (float theta = 0.0f; theta < 360.0f; theta += 7.5f) {
        SCOPED_TRACE(theta);
        const Vector3 e = engine::QuaternionToEuler(engine::AngleAxis(theta, {1, 0, 0}));
        ExpectNear(e, {theta, 0, 0});
    }
}

TEST(EulerTest, RoundTripOfGeneralTriples) {
    const Vector3 cases[] = {{10, 20, 30}, {80, 350, 5}, {0, 90, 0}, {300, 45, 200}, {45, 0, 170}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const engine::Quaternion q = engine::EulerToQuaternion(e);
        const engine::Quaternion back = engine::EulerToQuaternion(engine::QuaternionToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
        const Vector3 read = engine::QuaternionToEuler(q);
        for (float a : {read.x, read.y, read.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(EulerTest, AppliesZThenXThenY) {
    // +Y: Z 90 takes it to -X, X 90 leaves it, Y 90 takes -X to +Z.
    const engine::Quaternion q = engine::EulerToQuaternion({90, 90, 90});
    ExpectNear(q * Vector3(0, 1, 0), {0, 0, 1});
    ExpectNear(q * Vector3(1, 0, 0), {1, 0, 0});
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    TestWorld world;
    engine::Transform& parent = world.runtime().CreateGameObject("parent").transform();
    engine::Transform& child = world.runtime().CreateGameObject("child", &parent).transform();
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {3, 2, 3});
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
    child.SetPosition({0, 0, 0});
    ExpectNear(child.position(), {0, 0, 0});
}

// The world matrix is kept between reads: each change below it, on the transform, an
// ancestor two levels up or the parent itself, shows in the next read.
TEST(TransformTest, WorldMatrixFollowsEveryChangeAfterARead) {
    TestWorld world;
    engine::Transform& root = world.runtime().CreateGameObject("root").transform();
    engine::Transform& middle = world.runtime().CreateGameObject("middle", &root).transform();
    engine::Transform& leaf = world.runtime().CreateGameObject("leaf", &middle).transform();
    engine::Transform& other = world.runtime().CreateGameObject("other").transform();
    other.SetPosition({0, 100, 0});
    leaf.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {1, 0, 0});
    root.SetPosition({0, 0, 5});
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {1, 0, 5});
    root.SetLocalScale({3, 3, 3});
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {3, 0, 5});
    middle.SetLocalRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {0, 0, 2});
    leaf.SetLocalPosition({0, 1, 0});
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {0, 3, 5});
    leaf.SetParent(&other, false);
    ExpectNear(leaf.TransformPoint({0, 0, 0}), {0, 101, 0});
}

// Rotations about different axes do not commute: the child turns in its parent's frame, so its
// world rotation is the parent's times its own, not the other way round.
TEST(TransformTest, ChildRotatesInItsParentsFrame) {
    TestWorld world;
    engine::Transform& parent = world.runtime().CreateGameObject("parent").transform();
    engine::Transform& child = world.runtime().CreateGameObject("child", &parent).transform();
    parent.SetRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    child.SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));

    // The pitch tips the child's forward down and its up onto the parent's forward, which the yaw
    // has turned onto world +X.
    ExpectNear(child.forward(), {0, -1, 0});
    ExpectNear(child.up(), {1, 0, 0});
    // The rotation agrees with the matrix that places the child's points.
    ExpectNear(child.TransformPoint({0, 0, 1}) - child.position(), child.forward());
    ExpectNear(child.TransformPoint({0, 1, 0}) - child.position(), child.up());

    // A world rotation assigned under the parent reads back as assigned.
    const engine::Quaternion assigned = engine::EulerToQuaternion({30, 200, 70});
    child.SetRotation(assigned);
    EXPECT_NEAR(std::abs(glm::dot(child.rotation(), assigned)), 1.0f, 1e-5f);
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    TestWorld world;
    engine::Transform& a = world.runtime().CreateGameObject("a").transform();
    engine::Transform& b = world.runtime().CreateGameObject("b").transform();
    engine::Transform& moved = world.runtime().CreateGameObject("moved").transform();
    a.SetPosition({10, 0, 0});
    moved.SetPosition({1, 0, 0});
    moved.SetParent(&a, true);
    ExpectNear(moved.position(), {1, 0, 0});
    ExpectNear(moved.localPosition(), {-9, 0, 0});
    moved.SetParent(&b, false);
    ExpectNear(moved.localPosition(), {-9, 0, 0});
    EXPECT_EQ(a.childCount(), 0);
    EXPECT_EQ(b.GetChild(0), &moved);
}

TEST(TransformTest, AssignedQuaternionIsNormalised) {
    TestWorld world;
    engine::Transform& t = world.runtime().CreateGameObject("t").transform();
    t.SetRotation(engine::Quaternion(0.0f, 90.0f, 0.0f, 0.0f));  // w, x, y, z: raw half turn about X
    EXPECT_NEAR(glm::length(t.rotation()), 1.0f, 1e-6f);
    ExpectNear(t.eulerAngles(), {180, 0, 0});
}

TEST(TransformTest, SiblingIndexOrdersChildren) {
    TestWorld world;
    engine::Transform& parent = world.runtime().CreateGameObject("parent").transform();
    engine::Transform& first = world.runtime().CreateGameObject("first", &parent).transform();
    engine::Transform& second = world.runtime().CreateGameObject("second", &parent).transform();
    engine::Transform& third = world.runtime().CreateGameObject("third", &parent).transform();
    EXPECT_EQ(third.GetSiblingIndex(), 2);
    third.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &third);
    EXPECT_EQ(first.GetSiblingIndex(), 1);
    first.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(1), &second);
    EXPECT_EQ(parent.Find("second"), &second);
    EXPECT_EQ(parent.Find("missing"), nullptr);
}

}  // namespace
