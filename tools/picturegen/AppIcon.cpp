#include "tools/picturegen/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/picturegen/Shapes.h"

namespace picturegen {
namespace {

using namespace shapes;  // NOLINT: the drawing below reads as a list of shapes

// The drawing is laid out on a 512-unit square; Place maps its units onto the canvas, shrunk
// about the middle where the frame asks for a margin.
constexpr float kDesignSize = 512.0f;

struct Place {
    float scale;
    vec2 centre;

    [[nodiscard]] vec2 operator()(float x, float y) const {
        return centre + (vec2(x, y) - vec2(kDesignSize * 0.5f)) * scale;
    }
    [[nodiscard]] float operator()(float length) const { return length * scale; }
};

Paint Mix(const Paint& a, const Paint& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colours of the game's own models: the table's top and legs, the bottle's cap and water.
const Paint kTableTop = Hex(0x9e6638);
const Paint kTableEdge = Hex(0x734726);
const Paint kCap = Hex(0x2659d9);
const Paint kCapRidge = Hex(0x1b3f9e);
const Paint kWaterLight = Hex(0x4fc3f7);
const Paint kWaterDeep = Hex(0x338cf2);
// The start button's orange.
const Paint kFlip = Hex(0xf28c26);
const Paint kOutlineDark = Hex(0x0d1424, 0.8f);

void DrawTable(PictureCanvas& canvas, const Place& at) {
    // A round top seen from a little above, its thickness showing in front, on one pedestal.
    const Distance top = Ellipse(at(256, 368), {at(178), at(54)});
    const Distance side =
        Union(Ellipse(at(256, 392), {at(178), at(54)}), RoundRect(at(78, 368), at(434, 392), 0));
    const Distance leg =
        Union(RoundRect(at(232, 400), at(280, 452), at(6)), Ellipse(at(256, 452), {at(74), at(16)}));
    canvas.Fill(Grow(Union(Union(top, side), leg), at(5)), kOutlineDark);
    canvas.Fill(leg, kTableEdge);
    canvas.Fill(side, kTableEdge);
    // Lighter towards the back edge, where the light falls.
    const vec2 back = at(256, 320);
    canvas.Fill(top, [&](vec2 p) { return Mix(Hex(0xb87c4c), kTableTop, (p.y - back.y) / at(90)); });
    canvas.Fill(Outline(Grow(top, -at(16)), at(4)), Hex(0x8a5830, 0.8f));
    // The bottle's shadow.
    canvas.Fill(Ellipse(at(262, 372), {at(66), at(15)}), Hex(0x000000, 0.3f));
}

void DrawBottle(PictureCanvas& canvas, const Place& at) {
    const Distance body = SmoothUnion(RoundRect(at(204, 196), at(308, 374), at(30)),
                                      RoundRect(at(234, 146), at(278, 206), at(10)), at(30));
    canvas.Fill(Grow(body, at(7)), kOutlineDark);
    canvas.Fill(body, Hex(0xb3e0ff, 0.35f));
    const float left = at(204, 0).x;
    const float right = at(308, 0).x;
    const float surface = at(0, 268).y;
    const Distance water = Intersect(Grow(body, -at(8)), Below(surface));
    canvas.Fill(water, [&](vec2 p) { return Mix(kWaterLight, kWaterDeep, (p.x - left) / (right - left)); });
    // The water's surface, a little lighter, and the shine down the bottle's left side.
    canvas.Fill(Subtract(water, Below(surface + at(8))), Hex(0xb3e5fc, 0.9f));
    canvas.Fill(Capsule(at(226, 222), at(226, 348), at(12)), Hex(0xffffff, 0.45f));
    canvas.Fill(Outline(body, at(8)), Hex(0xffffff, 0.95f));
    const Distance cap = RoundRect(at(226, 118), at(286, 158), at(8));
    canvas.Fill(Grow(cap, at(5)), kOutlineDark);
    canvas.Fill(cap, kCap);
    for (float x = 238; x < 280; x += 12) canvas.Fill(Capsule(at(x, 126), at(x, 150), at(4)), kCapRidge);
}

// A swing over the bottle's head, left to right, ending in an arrowhead: the flip.
void DrawFlip(PictureCanvas& canvas, const Place& at) {
    constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;
    const vec2 centre = at(256, 268);
    const float radius = at(168);
    const float end = 312.0f * kToRadians;
    // The head sits on the arc's end, pointing along it (clockwise on screen).
    const vec2 outward(std::cos(end), std::sin(end));
    const vec2 along(-outward.y, outward.x);
    const vec2 base = centre + radius * outward;
    const Distance head = Polygon({base + along * at(50), base + outward * at(38), base - outward * at(38)});
    const Distance flip = Union(Arc(centre, radius, 196.0f, 312.0f, at(28)), head);
    canvas.Fill(Grow(flip, at(6)), kOutlineDark);
    canvas.Fill(flip, kFlip);
}

}  // namespace

void DrawAppIcon(IconFrame frame, PictureCanvas& canvas) {
    const auto size = static_cast<float>(canvas.width());
    const vec2 middle(size * 0.5f);
    // The drawing reaches some 230 to 260 units from the middle; the maskable icon's safe
    // circle (40 % of the size) is 205, so there it is shrunk to fit with a little to spare.
    const float fit = frame == IconFrame::Maskable ? 0.78f : 1.0f;
    const Place at{size / kDesignSize * fit, middle};

    const Paint navy = Hex(kIconBackground);
    if (frame == IconFrame::Rounded) {
        canvas.Fill(RoundRect(vec2(size * 0.03f), vec2(size * 0.97f), size * 0.2f), navy);
    } else {
        canvas.Fill(RoundRect(vec2(-1.0f), vec2(size + 1.0f), 0.0f), navy);
    }
    // A soft light behind the bottle, gone before the safe circle's edge.
    const float glow = at(200);
    canvas.Fill(Circle(middle, glow), [&](vec2 p) {
        const float t = glm::length(p - middle) / glow;
        return Hex(0x3b5f99, 0.55f * (1.0f - t) * (1.0f - t));
    });
    DrawTable(canvas, at);
    DrawBottle(canvas, at);
    DrawFlip(canvas, at);
}

}  // namespace picturegen
