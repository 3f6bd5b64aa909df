/*
 * Checks how a canvas turns the screen's resolution into a scale factor, a root rectangle and a
 * placement in the world. The tests set the resolution through the static Screen, build a small
 * tree of rectangles under a canvas and compare screen rectangles or world corners with computed
 * values. Overlay results are read straight after a change, while a moved camera is followed only
 * after a frame has been stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

// The default tolerance is a hundredth of a pixel; results that pass through a camera's projection
// are given a wider one.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class CanvasTest : public ::testing::Test {
protected:
    // Screen is static and outlives the fixture, so it is reset on both sides of a test. Tests
    // that set no resolution rely on the 540 x 960 this gives.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    RectTransform& MakeRect(const char* name, engine::Transform* parent) {
        return static_cast<RectTransform&>(
            world.runtime().CreateGameObject<RectTransform>(name, parent).transform());
    }
    // With no parent, the canvas is the root of its own tree.
    Canvas& MakeCanvas() { return MakeRect("canvas", nullptr).gameObject().AddComponent<Canvas>(); }
    // Anchors on the parent's corners plus a zero size delta make the child's rectangle equal to
    // the parent's, so checking the fill checks the canvas area.
    RectTransform& MakeFill(engine::Transform& parent) {
        RectTransform& fill = MakeRect("fill", &parent);
        fill.SetAnchors({0, 0}, {1, 1});
        fill.SetSizeDelta({0, 0});
        return fill;
    }

    TestWorld world;
};

TEST_F(CanvasTest, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The ratios are taken against 1080 x 1920. Match 0 uses the width alone and match 1 the
    // height alone; between them the blend is geometric. For 1080 x 2400 the ratios are 1 and
    // 1.25, so match 0.5 gives sqrt(1.25), about 1.118, and not the mean 1.125.
    const Case cases[] = {
        {540, 960, 0.0f, 0.5f},
        {1080, 1920, 0.7f, 1.0f},
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {1920, 1080, 0.0f, 1920.0f / 1080.0f},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetResolution(c.width, c.height);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        // The root's rectangle is in canvas units, pixels divided by the scale: 1080 x 2400 at
        // 1.25 is 864 x 1920.
        const Rect root = static_cast<RectTransform&>(canvas.transform()).rect();
        EXPECT_NEAR(root.width, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(root.height, c.height / c.scale, 1e-2f);
    }
    // In this mode the given factor is used as it is, whatever resolution the last case left
    // behind.
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    canvas.SetConstantScaleFactor(2.0f);
    EXPECT_EQ(canvas.scaleFactor(), 2.0f);
}

TEST_F(CanvasTest, ShortSideScaleKeepsAControlsSizeWhenTheScreenTurns) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the shorter side over 1080, so 540 x 960 and 960 x 540 both give 0.5.
    const Case cases[] = {{540, 960, 0.5f}, {960, 540, 0.5f}, {768, 1024, 768.0f / 1080.0f}, {1920, 1080, 1.0f}};
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithShortSide);
    canvas.SetMatchWidthOrHeight(1.0f);  // no say in this mode
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        const Rect root = static_cast<RectTransform&>(canvas.transform()).rect();
        // Whichever way the screen is turned, its shorter side measures 1080 units, for example
        // 540 / 0.5.
        EXPECT_NEAR(std::min(root.width, root.height), 1080.0f, 1e-2f);
    }
}

TEST_F(CanvasTest, RejectsMeaninglessSettings) {
    Canvas& canvas = MakeCanvas();
    // Sizes and scales that cannot be divided by are refused with an exception, whereas a match
    // outside 0 to 1 is clamped.
    EXPECT_THROW(canvas.SetReferenceResolution({0, 1920}), std::invalid_argument);
    EXPECT_THROW(canvas.SetConstantScaleFactor(0.0f), std::invalid_argument);
    canvas.SetMatchWidthOrHeight(3.0f);
    EXPECT_EQ(canvas.matchWidthOrHeight(), 1.0f);
}

TEST_F(CanvasTest, OverlayCoversTheScreenAndFollowsResolutionChangesAtOnce) {
    Canvas& canvas = MakeCanvas();
    RectTransform& fill = MakeFill(canvas.transform());
    RectTransform& button = MakeRect("button", &fill);
    button.SetSizeDelta({200, 100});  // canvas units: 100 x 50 pixels at scale 0.5

    EXPECT_EQ(canvas.pixelRect(), (Rect{0, 0, 540, 960}));
    ExpectRect(fill.GetScreenRect(), {0, 0, 540, 960});
    // The button sits in the middle: x = (540 - 100) / 2 = 220 and y = (960 - 50) / 2 = 455.
    ExpectRect(button.GetScreenRect(), {220, 455, 100, 50});

    // No frame is stepped before the next checks. The scale becomes 720 / 1080, so 200 units are
    // 133.33 pixels and the left edge is (720 - 133.33) / 2 = 293.33.
    Screen::SetResolution(720, 1280);
    ExpectRect(fill.GetScreenRect(), {0, 0, 720, 1280});
    ExpectRect(button.GetScreenRect(), {293.33f, 606.67f, 133.33f, 66.67f});
}

TEST_F(CanvasTest, ScreenSpaceCameraCanvasFillsTheViewAtThePlaneDistance) {
    world.runtime().AddSubsystem<engine::EventSystem>();
    engine::GameObject& eye = world.runtime().CreateGameObject("camera");
    Camera& camera = eye.AddComponent<Camera>();
    // The camera is both moved and turned, so the canvas has to follow its whole pose to pass.
    eye.transform().SetPosition({0, 1, -10});
    eye.transform().SetEulerAngles({10, 20, 0});

    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(5);
    RectTransform& fill = MakeFill(canvas.transform());
    EXPECT_EQ(canvas.eventCamera(), &camera);

    // Projects the fill's corners back through the camera. They come in the order bottom-left,
    // top-left, top-right, bottom-right, and the projected z is the distance from the camera,
    // which must equal the plane distance.
    auto expectFillsView = [&] {
        const auto corners = fill.GetWorldCorners();
        const Vector2 screen[] = {{0, 0}, {0, 960}, {540, 960}, {540, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 s = camera.WorldToScreenPoint(corners[i]);
            EXPECT_NEAR(s.x, screen[i].x, 0.05f) << "corner " << i;
            EXPECT_NEAR(s.y, screen[i].y, 0.05f) << "corner " << i;
            EXPECT_NEAR(s.z, 5.0f, 1e-3f) << "corner " << i;
        }
    };
    expectFillsView();
    ExpectRect(fill.GetScreenRect(), {0, 0, 540, 960}, 0.05f);

    // The camera moves in some Update; the canvas catches up when the frame's UI pass runs.
    eye.transform().SetPosition({3, 0, 2});
    eye.transform().SetEulerAngles({0, 90, 0});
    world.Step();
    expectFillsView();

    // Without its camera the canvas falls back to the overlay placement.
    eye.SetActive(false);
    // Refresh applies the loss of the camera without stepping a frame.
    canvas.Refresh();
    EXPECT_EQ(canvas.eventCamera(), nullptr);
    ExpectRect(fill.GetScreenRect(), {0, 0, 540, 960});
    // In overlay placement a world unit is a pixel, so the top-right corner lies at the screen's
    // width.
    EXPECT_NEAR(fill.GetWorldCorners()[2].x, 540.0f, 1e-3f);
}

TEST_F(CanvasTest, OnlyTheOutermostEnabledCanvasIsTheRoot) {
    Canvas& outer = MakeCanvas();
    RectTransform& inner = MakeFill(outer.transform());
    Canvas& nested = inner.gameObject().AddComponent<Canvas>();
    EXPECT_TRUE(outer.isRootCanvas());
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), &outer);
    EXPECT_EQ(inner.rootCanvas(), &outer);
    ExpectRect(inner.GetScreenRect(), {0, 0, 540, 960});  // laid out as an ordinary child

    // The nested canvas must not be listed beside the root that contains it.
    std::vector<Canvas*> roots;
    Canvas::GetRootCanvasesTopFirst(roots);
    EXPECT_EQ(roots, std::vector<Canvas*>{&outer});
}

}  // namespace
