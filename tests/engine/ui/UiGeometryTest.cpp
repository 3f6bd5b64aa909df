/*
 * Checks the triangles made for images and the rectangle chosen for text. Image tests append
 * vertices to a plain list, three for each triangle, and judge the list by its total area, by the
 * points it covers and by its texture coordinates, so they do not depend on how a shape is split
 * up. A second image test follows the matrix and colour into the vertices. The text test needs no
 * world, as PlaceText works from a rectangle, a size and an alignment alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "support/TestWorld.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Text;
using engine::UiGeometry;
using engine::UiVertex;
using engine::Vector2;
using testing_support::TestWorld;

// The z part of a 3D cross product: its sign tells on which side of a the vector b lies, and its
// size is twice the area of the triangle they span.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Takes absolute values, so the winding of a triangle does not matter. Overlapping triangles are
// counted twice, which makes an overlap show up as too much area.
float Area(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        area += std::abs(
            Cross(Vector2(v[i + 1].position - v[i].position), Vector2(v[i + 2].position - v[i].position)));
    }
    return area * 0.5f;
}

// A point is inside a triangle when it is on the same side of all three edges. Mixed signs mean
// outside; accepting either sign allows both windings. A zero counts for neither side, so points
// on an edge are covered, and the uncovered points of a test have to keep clear of edges.
bool Covers(const std::vector<UiVertex>& v, Vector2 p) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a(v[i].position), b(v[i + 1].position), c(v[i + 2].position);
        const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
        const bool hasNegative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool hasPositive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(hasNegative && hasPositive)) return true;
    }
    return false;
}

class UiGeometryTest : public ::testing::Test {
protected:
    UiGeometryTest() {
        auto& object = world.runtime().CreateGameObject<RectTransform>("image");
        // With the pivot in the middle the rectangle is centred on the origin, which At and the
        // texture coordinate checks rely on.
        static_cast<RectTransform&>(object.transform()).SetSizeDelta({200, 100});  // (-100, -50) to (100, 50)
        image = &object.AddComponent<Image>();
    }

    // A point given as fractions of the rectangle.
    static Vector2 At(float fx, float fy) { return {-100.0f + 200.0f * fx, -50.0f + 100.0f * fy}; }

    TestWorld world;
    Image* image = nullptr;
};

TEST_F(UiGeometryTest, FilledImagesCoverTheirPartAndCutTheSpriteWithoutSquashingIt) {
    using Method = Image::FillMethod;
    const struct {
        const char* name;
        Image::Type type;
        Method method;
        // Horizontal fills count 0 left and 1 right, vertical ones 0 bottom and 1 top, radial ones
        // 0 bottom, 1 right, 2 top and 3 left. Other values wrap around: a horizontal 5 acts as 1
        // and a radial -1 as 3.
        int origin;
        // Matters for the radial cases: starting at the bottom, clockwise fills the lower left
        // quarter first and anticlockwise the lower right one.
        bool clockwise;
        float fill;
        // Radial sweeps are even in fractions of the rectangle, not in true degrees. An eighth
        // from the right ends exactly at the upper right corner, a triangle of 100 * 50 / 2 = 2500
        // out of 20000, which is 0.125.
        float area;  // fraction of the rectangle
        std::vector<Vector2> covered;
        std::vector<Vector2> uncovered;
    } cases[] = {
        {"simple ignores the fill",
         Image::Type::Simple,
         Method::Horizontal,
         0,
         true,
         0.3f,
         1.0f,
         {{0.9f, 0.9f}},
         {}},
        {"from the left",
         Image::Type::Filled,
         Method::Horizontal,
         0,
         true,
         0.25f,
         0.25f,
         {{0.1f, 0.5f}},
         {{0.3f, 0.5f}}},
        {"from the right",
         Image::Type::Filled,
         Method::Horizontal,
         1,
         true,
         0.25f,
         0.25f,
         {{0.9f, 0.5f}},
         {{0.7f, 0.5f}}},
        {"origin wraps",
         Image::Type::Filled,
         Method::Horizontal,
         5,
         true,
         0.25f,
         0.25f,
         {{0.9f, 0.5f}},
         {{0.7f, 0.5f}}},
        {"from the bottom",
         Image::Type::Filled,
         Method::Vertical,
         0,
         true,
         0.5f,
         0.5f,
         {{0.5f, 0.25f}},
         {{0.5f, 0.75f}}},
        {"from the top",
         Image::Type::Filled,
         Method::Vertical,
         1,
         true,
         0.5f,
         0.5f,
         {{0.5f, 0.75f}},
         {{0.5f, 0.25f}}},
        {"radial, bottom, clockwise",
         Image::Type::Filled,
         Method::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        {"radial, bottom, anticlockwise",
         Image::Type::Filled,
         Method::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}, {0.75f, 0.75f}}},
        {"radial, right, an eighth",
         Image::Type::Filled,
         Method::Radial360,
         1,
         false,
         0.125f,
         0.125f,
         {{0.9f, 0.6f}},
         {{0.6f, 0.9f}, {0.9f, 0.4f}}},
        {"radial, top, half",
         Image::Type::Filled,
         Method::Radial360,
         2,
         true,
         0.5f,
         0.5f,
         {{0.75f, 0.5f}},
         {{0.25f, 0.5f}}},
        {"radial, left wrapped, three quarters",
         Image::Type::Filled,
         Method::Radial360,
         -1,
         true,
         0.75f,
         0.75f,
         {{0.25f, 0.75f}, {0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"radial, full", Image::Type::Filled, Method::Radial360, 0, true, 1.0f, 1.0f, {{0.01f, 0.99f}}, {}},
        {"empty", Image::Type::Filled, Method::Radial360, 0, true, 0.0f, 0.0f, {}, {{0.5f, 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same image serves all cases, so each one sets all five properties; one left out
        // would keep its value from the case before.
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.fill);
        std::vector<UiVertex> out;
        UiGeometry::AppendImage(*image, engine::Matrix4x4(1.0f), engine::Color{}, out);
        ASSERT_EQ(out.size() % 3, 0u);
        EXPECT_NEAR(Area(out), c.area * 200.0f * 100.0f, 1e-2f);
        for (Vector2 p : c.covered) EXPECT_TRUE(Covers(out, At(p.x, p.y))) << p.x << ", " << p.y;
        for (Vector2 p : c.uncovered) EXPECT_FALSE(Covers(out, At(p.x, p.y))) << p.x << ", " << p.y;
        for (const UiVertex& v : out) {
            // Each vertex takes the texture coordinate of its own place in the full rectangle. A
            // quarter fill from the left thus ends at u = 0.25 and shows a quarter of the sprite,
            // not the whole sprite squeezed.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100.0f) / 200.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50.0f) / 100.0f, 1e-5f);
        }
    }
}

TEST_F(UiGeometryTest, TheTransformPlacesTheTrianglesAndTheColourIsPassedOn) {
    image->SetSprite(engine::Sprite("square", 10, 10));
    image->SetPreserveAspect(true);  // a 100 x 100 square in the middle
    // The scale is applied to a point first and the translation after it, so the offset itself is
    // not doubled.
    const engine::Matrix4x4 toWorld =
        glm::scale(glm::translate(engine::Matrix4x4(1.0f), {500.0f, 300.0f, 2.0f}), {2.0f, 2.0f, 1.0f});
    const engine::Color color{0.2f, 0.4f, 0.6f, 0.5f};
    std::vector<UiVertex> out;
    UiGeometry::AppendImage(*image, toWorld, color, out);
    ASSERT_EQ(out.size(), 6u);
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : out) {
        lo = glm::min(lo, Vector2(v.position));
        hi = glm::max(hi, Vector2(v.position));
        EXPECT_EQ(v.position.z, 2.0f);
        EXPECT_EQ(v.color, color);
    }
    // The square runs from -50 to 50 on both axes: -50 * 2 + 500 = 400 and -50 * 2 + 300 = 200 for
    // the low corner, 600 and 400 for the high one.
    EXPECT_EQ(lo, Vector2(400.0f, 200.0f));
    EXPECT_EQ(hi, Vector2(600.0f, 400.0f));
}

TEST(UiGeometryTextTest, TextLandsWhereItsAlignmentPutsIt) {
    const Rect area{0.0f, 0.0f, 100.0f, 50.0f};
    const struct {
        Text::Alignment alignment;
        Vector2 size;
        // The lower left corner of the placed text, with y pointing up. Upper text 20 high in an
        // area 50 high starts at 50 - 20 = 30, middle text at 30 / 2 = 15.
        Vector2 at;
    } cases[] = {
        {Text::Alignment::UpperLeft, {40, 20}, {0, 30}},
        {Text::Alignment::UpperCenter, {40, 20}, {30, 30}},
        {Text::Alignment::UpperRight, {40, 20}, {60, 30}},
        {Text::Alignment::MiddleLeft, {40, 20}, {0, 15}},
        {Text::Alignment::MiddleCenter, {40, 20}, {30, 15}},
        {Text::Alignment::MiddleRight, {40, 20}, {60, 15}},
        {Text::Alignment::LowerLeft, {40, 20}, {0, 0}},
        {Text::Alignment::LowerCenter, {40, 20}, {30, 0}},
        {Text::Alignment::LowerRight, {40, 20}, {60, 0}},
        // Too wide: spills evenly from the middle, or away from the aligned edge.
        {Text::Alignment::MiddleCenter, {140, 20}, {-20, 15}},
        {Text::Alignment::UpperRight, {140, 70}, {-40, -20}},
    };
    for (const auto& c : cases) {
        // The same sums hold for text larger than the area and simply go negative: centred, (100 -
        // 140) / 2 = -20; at the upper right, 100 - 140 = -40 and 50 - 70 = -20.
        const Rect r = UiGeometry::PlaceText(area, c.size, c.alignment);
        EXPECT_EQ(r, (Rect{c.at.x, c.at.y, c.size.x, c.size.y})) << static_cast<int>(c.alignment);
    }
}

}  // namespace
