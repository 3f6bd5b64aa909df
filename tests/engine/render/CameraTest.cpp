/*
 * Checks how a camera maps points between world, screen and viewport, how it follows its transform
 * and the screen size, and which camera counts as the main one. A screen point holds pixels in x
 * and y, with y growing upwards, and the depth along the view direction in z. Expected values are
 * worked out from the default view and screen, or a point is sent through one mapping and back
 * through its inverse. The fixture supplies the world the cameras live in and resets the shared
 * screen state around each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen is global state. Resetting before each test gives the 540 x 960 the numbers rely
    // on, and resetting after it keeps a changed resolution out of later tests.
    void SetUp() override { engine::Screen::Reset(); }
    void TearDown() override { engine::Screen::Reset(); }

    Camera& MakeCamera(const char* name = "camera") {
        return world.runtime().CreateGameObject(name).AddComponent<Camera>();
    }

    TestWorld world;
};

TEST_F(CameraTest, ProjectsTheViewEdgesOntoTheScreenEdges) {
    Camera& camera = MakeCamera();  // at the origin looking along +Z, 60 degrees, 540 x 960
    // Half of the 60 degree vertical view at depth 10: 10 * tan(30) is about 5.77. The half width
    // is that times 540 / 960, about 3.25.
    const float halfHeight = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    ExpectNear(camera.WorldToScreenPoint({0, halfHeight, 10}), {270, 960, 10}, 1e-2f);
    ExpectNear(camera.WorldToScreenPoint({halfHeight * 540.0f / 960.0f, 0, 10}), {540, 480, 10}, 1e-2f);

    camera.SetOrthographic(true);
    // The orthographic view reaches 5 up and down whatever the depth, and 5 * 540 / 960 = 2.8125
    // to each side.
    ExpectNear(camera.WorldToScreenPoint({0, 5, 3}), {270, 960, 3}, 1e-3f);
    ExpectNear(camera.WorldToScreenPoint({-5 * 540.0f / 960.0f, -5, 3}), {0, 0, 3}, 1e-3f);
}

// Four corners at once give, bit for bit, what each gives alone, in either projection and under
// a parent's move.
TEST_F(CameraTest, CornersAtOnceProjectAsEachAlone) {
    engine::GameObject& rig = world.runtime().CreateGameObject("rig");
    rig.transform().SetPosition({1, -2, 4});
    rig.transform().SetEulerAngles({0, 30, 0});
    Camera& camera = MakeCamera();
    camera.transform().SetParent(&rig.transform());
    camera.transform().SetLocalPosition({0.5f, 3, -8});
    camera.transform().SetLocalEulerAngles({15, -20, 5});
    // The last corner lies behind the camera, so a point with negative depth is compared too.
    const std::array<Vector3, 4> corners{Vector3(0, 0, 10), Vector3(-3.25f, 1.5f, 7), Vector3(4, -2, 0.1f),
                                         Vector3(0, 0, -5)};
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.SetOrthographic(orthographic);
        const std::array<Vector3, 4> together = camera.WorldToScreenPoints(corners);
        for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(together[i], camera.WorldToScreenPoint(corners[i])) << i;
    }
}

TEST_F(CameraTest, FollowsItsTransformWithXRightAndYUp) {
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({0, 0, -10});
    camera.transform().SetEulerAngles({0, 90, 0});  // looking along +X; its right is -Z
    ExpectNear(camera.WorldToScreenPoint({5, 0, -10}), {270, 480, 5}, 1e-3f);
    // One unit further along -Z is one unit to the camera's right, so x passes the middle of the
    // screen at 270.
    EXPECT_GT(camera.WorldToScreenPoint({5, 0, -11}).x, 270.0f);
    EXPECT_GT(camera.WorldToScreenPoint({5, 1, -10}).y, 480.0f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripAndRaysPassThroughTheirPoint) {
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({3, 7, -12});
    camera.transform().SetEulerAngles({25, 320, 10});
    // Two opposite corners, the centre and a point off both axes.
    const Vector2 points[] = {{0, 0}, {270, 480}, {540, 960}, {100, 800}};
    for (const bool ortho : {false, true}) {
        camera.SetOrthographic(ortho);
        for (const Vector2 p : points) {
            for (const float depth : {0.5f, 10.0f, 250.0f}) {
                SCOPED_TRACE(testing::Message()
                             << (ortho ? "ortho " : "perspective ") << p.x << "," << p.y << " at " << depth);
                const Vector3 world = camera.ScreenToWorldPoint({p, depth});
                // The allowed error grows with depth: 0.01 up to a depth of 10, then in
                // proportion, so 0.25 at 250.
                ExpectNear(camera.WorldToScreenPoint(world), {p, depth},
                           1e-2f * std::max(1.0f, depth / 10.0f));
            }
            const Camera::Ray ray = camera.ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // A ray starts on the near plane, not at the camera's position.
            EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane(), 1e-4f);
            for (const float t : {1.0f, 50.0f}) {
                // Wherever it is sampled, the ray must project back to the pixel it was made from.
                const Vector3 s = camera.WorldToScreenPoint(ray.GetPoint(t));
                EXPECT_NEAR(s.x, p.x, 0.05f);
                EXPECT_NEAR(s.y, p.y, 0.05f);
            }
        }
    }
}

TEST_F(CameraTest, ViewportIsTheScreenInFractions) {
    Camera& camera = MakeCamera();
    // 0.25 * 540 = 135 and 0.5 * 960 = 480; the depth passes through unchanged.
    ExpectNear(camera.ViewportToScreenPoint({0.25f, 0.5f, 3}), {135, 480, 3}, 1e-4f);
    ExpectNear(camera.ScreenToViewportPoint({135, 480, 3}), {0.25f, 0.5f, 3}, 1e-6f);
    ExpectNear(camera.WorldToViewportPoint({0, 0, 4}), {0.5f, 0.5f, 4}, 1e-5f);
    ExpectNear(camera.WorldToViewportPoint(camera.ViewportToWorldPoint({0.1f, 0.9f, 6})), {0.1f, 0.9f, 6},
               1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera& camera = MakeCamera();
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
    engine::Screen::SetResolution(1920, 1080);
    EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
    // A set aspect overrides the screen's until ResetAspect, which goes back to following the
    // current resolution, not the one at creation.
    camera.SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, MainIsTheFirstTaggedEnabledCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = MakeCamera("tagged");
    tagged.gameObject().SetTag("MainCamera");
    // The tag wins over creation order, although this camera was made last.
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    // A disabled camera is passed over even with the tag, so the choice falls back to creation
    // order.
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
    // The first camera's object is still inactive, which leaves the second and the tagged one.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
