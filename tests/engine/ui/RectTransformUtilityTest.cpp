/*
 * Checks the conversions between screen pixels and points on UI rectangles, both through a camera
 * and for an overlay canvas, where the camera argument is null. The fixture owns a fresh world
 * with one canvas, and the tests hang rectangles under it with MakeRect before asking the utility
 * about them. The camera test goes out and back, from world to screen and then from screen to the
 * rectangle's plane, and the two have to agree. The last test covers rays that find no point.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RectTransformUtilityTest : public ::testing::Test {
protected:
    // The screen is static state shared by all tests, so it is put back before and after each one;
    // the expected pixels below count on 540 x 960.
    RectTransformUtilityTest() { engine::Screen::Reset(); }
    ~RectTransformUtilityTest() override { engine::Screen::Reset(); }

    RectTransform& MakeRect(const char* name, engine::Transform* parent) {
        return static_cast<RectTransform&>(
            world.runtime().CreateGameObject<RectTransform>(name, parent).transform());
    }

    TestWorld world;
    // Has to stay below world: members are built in declaration order, and this initializer
    // already calls MakeRect, which uses world.
    Canvas& canvas = MakeRect("canvas", nullptr).gameObject().AddComponent<Canvas>();
};

TEST_F(RectTransformUtilityTest, FindsTheWorldPointOnARectanglesPlaneThroughTheCanvasCamera) {
    engine::GameObject& eye = world.runtime().CreateGameObject("camera");
    Camera& camera = eye.AddComponent<Camera>();
    eye.transform().SetPosition({1, 2, -10});
    eye.transform().SetEulerAngles({5, 10, 0});
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(12);

    RectTransform& marker = MakeRect("marker", &canvas.transform());
    marker.SetAnchors({0.8f, 0.3f}, {0.8f, 0.3f});
    // Anchors that meet in one point put the marker at that fraction of the canvas, and the canvas
    // fills the camera's view. The pixel is therefore 540 * 0.8 = 432 by 960 * 0.3 = 288, however
    // the camera is turned.
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(&camera, marker.position());
    EXPECT_NEAR(screen.x, 540 * 0.8f, 0.05f);
    EXPECT_NEAR(screen.y, 960 * 0.3f, 0.05f);
    const auto under = RectTransformUtility::ScreenPointToWorldPointInRectangle(marker, screen, &camera);
    ASSERT_TRUE(under);
    ExpectNear(*under, marker.position());

    // A tilted rectangle: the point lies on its plane and is seen at the screen point asked for.
    marker.SetLocalEulerAngles({0, 40, 0});
    const Vector2 centre(270, 480);
    const auto onTilted = RectTransformUtility::ScreenPointToWorldPointInRectangle(marker, centre, &camera);
    ASSERT_TRUE(onTilted);
    EXPECT_NEAR(glm::dot(*onTilted - marker.position(), marker.forward()), 0.0f, 1e-3f);
    const Vector3 seen = camera.WorldToScreenPoint(*onTilted);
    EXPECT_NEAR(seen.x, centre.x, 0.05f);
    EXPECT_NEAR(seen.y, centre.y, 0.05f);
}

TEST_F(RectTransformUtilityTest, OverlayLocalPointsAndContainment) {
    RectTransform& button = MakeRect("button", &canvas.transform());
    button.SetAnchors({0, 0}, {0, 0});
    button.SetPivot({0, 0});
    button.SetAnchoredPosition({400, 800});  // canvas units at scale 0.5: pixels (200, 400)
    button.SetSizeDelta({280, 160});         // pixels 140 x 80

    // The point is 70 x 40 pixels from the button's lower left corner, which is 140 x 80 canvas
    // units at scale 0.5. The pivot sits in that corner, so local coordinates start there.
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {270, 440}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 140.0f, 1e-3f);
    EXPECT_NEAR(local->y, 80.0f, 1e-3f);

    // The left and bottom edges belong to the rectangle, the right and top ones do not: x = 200 is
    // inside, x = 340 is outside.
    const std::pair<Vector2, bool> cases[] = {
        {{270, 440}, true},  {{200, 400}, true},     {{339.9f, 479.9f}, true},
        {{340, 440}, false}, {{199.9f, 440}, false}, {{270, 480}, false},
    };
    for (auto [point, inside] : cases) {
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(button, point, nullptr), inside)
            << point.x << "," << point.y;
    }
    // Without a camera, world units are already pixels: x and y pass through and z is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));
}

TEST_F(RectTransformUtilityTest, NoPointWhenThePlaneIsEdgeOnOrBehindTheCamera) {
    RectTransform& card = MakeRect("card", &canvas.transform());
    // A quarter turn about y leaves the plane parallel to the overlay's viewing ray, so the two
    // have no single crossing point.
    card.SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(card, {270, 480}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(card, {270, 480}, nullptr));

    Camera& camera = world.runtime().CreateGameObject("camera").AddComponent<Camera>();
    RectTransform& behind = MakeRect("behind", nullptr);
    behind.SetPosition({0, 0, -5});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(behind, {270, 480}, &camera));
}

}  // namespace
