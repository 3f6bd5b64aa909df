/*
 * Checks how a rectangle's size and position follow from its anchors, pivot, anchored position and
 * size delta, and how they react when the parent is resized, moved or exchanged. The tests hang
 * elements under one panel, set layout fields or plain positions, and compare local rectangles and
 * world corners with worked values. Results are read directly after the change, with no frame
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A 400 x 300 panel centred on the origin; its rectangle runs from (-200, -150) to (200, 150).
class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() : panel(Make("panel", nullptr)) { panel.SetSizeDelta({400, 300}); }

    RectTransform& Make(const char* name, RectTransform* parent) {
        return static_cast<RectTransform&>(
            world.runtime().CreateGameObject<RectTransform>(name, parent).transform());
    }

    // Has to stay above the panel, whose initialiser creates its object in this world.
    TestWorld world;
    RectTransform& panel;
};

TEST_F(RectTransformTest, RectAndPlacementFollowAnchorsPivotPositionAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;
        Vector2 localPosition;  // the pivot in the panel's space
    };
    // Size is the anchor span times the panel's size plus the size delta, and the rectangle starts
    // at minus pivot times size. For the top bar that is 400 + 0 by 0 + 60, starting at (-200,
    // -60); its pivot lies 10 below the panel's top edge, at 150 - 10 = 140. With insets the width
    // is 400 - 20 = 380, starting at -190.
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20}},
        {"bottom-left point", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-195, -145}},
        {"top-right point, top-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {80, 40},
         {-80, -40, 80, 40},
         {190, 140}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -150, 400, 300}, {0, 0}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -130, 380, 260},
         {0, 0}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {-200, -60, 400, 60}, {0, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Make(c.name, &panel);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.rect(), c.rect);
        ExpectNear(rt.localPosition(), {c.localPosition, 0});
    }
}

TEST_F(RectTransformTest, ResizingAParentRelaysOutStretchedDescendants) {
    RectTransform& fill = Make("fill", &panel);
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    RectTransform& corner = Make("corner", &fill);
    corner.SetAnchors({1, 0}, {1, 0});
    corner.SetPivot({1, 0});
    corner.SetSizeDelta({20, 20});

    // Only the panel is touched, and the change has to pass through the fill to the corner. The
    // fill's bottom-right becomes (300, -50), and the 20 x 20 corner piece ends there because of
    // its pivot.
    panel.SetSizeDelta({600, 100});
    ExpectRect(fill.rect(), {-300, -50, 600, 100});
    const auto corners = corner.GetWorldCorners();
    ExpectNear(corners[0], {280, -50, 0});  // bottom-left
    ExpectNear(corners[2], {300, -30, 0});  // top-right
}

// As a safe area laid out every frame does: the same fields again and again, then one change.
TEST_F(RectTransformTest, ReassigningTheSameLayoutMovesNothingAndTheNextChangeStillRelaysOut) {
    RectTransform& area = Make("area", &panel);
    // Writes every layout field, then writes both offsets back as they were read. That round trip
    // must give exactly the same layout, or each call would count as a move.
    const auto assign = [&](float top) {
        area.SetSizeDelta({0, 0});
        area.SetAnchors({0, 0.05f}, {1, top});
        area.SetPivot({0.5f, 0.5f});
        area.SetAnchoredPosition({0, 0});
        area.SetOffsetMin(area.offsetMin());
        area.SetOffsetMax(area.offsetMax());
    };
    assign(0.95f);
    RectTransform& corner = Make("corner", &area);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({20, 20});
    // The version is read from a child, so it also shows whether a parent's reassignment
    // needlessly reached its descendants.
    const std::uint32_t settled = corner.poseVersion();
    for (int frame = 0; frame < 3; ++frame) assign(0.95f);
    EXPECT_EQ(corner.poseVersion(), settled) << "nothing moved";
    // The area's top edge is at -150 + 0.95 * 300 = 135.
    ExpectNear(corner.GetWorldCorners()[2], {200, 135, 0});

    assign(0.9f);  // only the upper anchor differs
    // Now -150 + 0.9 * 300 = 120. The repeated assignments before must not have kept this change
    // from reaching the child.
    ExpectNear(corner.GetWorldCorners()[2], {200, 120, 0});
    EXPECT_NE(corner.poseVersion(), settled);
}

TEST_F(RectTransformTest, WorldCornersIncludeTheChainsPositionAndScale) {
    // The child's pivot lands at (1050, 500). Its scaled half size is 5 * 2 = 10 by 10 * 3 = 30,
    // which gives x 1040..1060 and y 470..530.
    panel.SetLocalPosition({1000, 500, 0});
    RectTransform& child = Make("child", &panel);
    child.SetSizeDelta({10, 20});
    child.SetAnchoredPosition({50, 0});
    child.SetLocalScale({2, 3, 1});
    const auto c = child.GetWorldCorners();
    ExpectNear(c[0], {1040, 470, 0});
    ExpectNear(c[1], {1040, 530, 0});
    ExpectNear(c[2], {1060, 530, 0});
    ExpectNear(c[3], {1060, 470, 0});
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesRelativeToTheAnchors) {
    RectTransform& rt = Make("inset", &panel);
    rt.SetAnchors({0, 0}, {1, 1});
    // An uneven pivot, to show that offsets describe the edges whatever the pivot is.
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    const auto c = rt.GetWorldCorners();
    // Left is -200 + 10 and bottom -150 + 20; the top-right corner is at (200 - 30, 150 - 40).
    ExpectNear(c[0], {-190, -130, 0});
    ExpectNear(c[2], {170, 110, 0});
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsAnchorsAndPivot) {
    RectTransform& bar = Make("bar", &panel);
    bar.SetAnchors({0, 0.5f}, {1, 0.5f});
    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    ExpectRect(bar.rect(), {-50, -15, 100, 30});
    // The size delta makes up the difference to the anchor span: 100 - 400 = -300 across. The
    // vertical anchors coincide, so there it is simply the height, 30.
    EXPECT_EQ(bar.sizeDelta(), Vector2(-300, 30));
    EXPECT_EQ(bar.anchorMin(), Vector2(0, 0.5f));
    ExpectNear(bar.localPosition(), {0, 0, 0});
}

TEST_F(RectTransformTest, AssigningAPositionMovesTheAnchoredPosition) {
    RectTransform& rt = Make("moved", &panel);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetLocalPosition({-150, -100, 7});
    // The anchor is the panel's bottom-left, (-200, -150), so a local (-150, -100) is 50 away from
    // it on both axes. Depth has no part in the anchored position and is kept as assigned.
    EXPECT_EQ(rt.anchoredPosition(), Vector2(50, 50));
    EXPECT_EQ(rt.localPosition().z, 7.0f);

    panel.SetLocalPosition({10, 0, 0});
    rt.SetPosition({0, 0, 7});
    // World (0, 0) is (-10, 0) inside the moved panel, which is (190, 150) from the anchor.
    EXPECT_EQ(rt.anchoredPosition(), Vector2(190, 150));
    // The layout still owns the element: a later resize of the parent moves it with its anchor.
    panel.SetSizeDelta({200, 100});
    // The smaller panel's corner is at (-100, -50); adding the kept (190, 150) gives (90, 100).
    ExpectNear(rt.localPosition(), {90, 100, 7});
}

TEST_F(RectTransformTest, ReparentingKeepsTheLayoutOrTheWorldPoseAsAsked) {
    RectTransform& other = Make("other", nullptr);
    other.SetSizeDelta({100, 100});
    other.SetLocalPosition({500, 0, 0});
    RectTransform& rt = Make("item", &panel);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({10, 10});

    // With false the layout fields stay and the place is worked out anew: the new parent's corner
    // (-50, -50) plus 10 gives -40.
    rt.SetParent(&other, false);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(10, 10));
    ExpectNear(rt.localPosition(), {-40, -40, 0});

    // Read before the move back, as this is the pose that has to survive it.
    const Vector3 world = rt.position();
    rt.SetParent(&panel, true);
    ExpectNear(rt.position(), world);
    // The world position (460, -40) measured from the panel's corner (-200, -150) is (660, 110).
    EXPECT_EQ(rt.anchoredPosition(), Vector2(660, 110));
}

}  // namespace
