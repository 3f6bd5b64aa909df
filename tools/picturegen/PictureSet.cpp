/*
 * Draws a HUD sprite, chosen by name, onto a canvas the caller supplies and saves. Draw picks one
 * drawing method, which paints its layers back to front, so reordering fills changes what is
 * visible. Text goes through Fit, which chooses a size from the fonts that Bold opens and keeps in
 * m_Fonts. Some drawings follow the canvas size, while the faces, markers, bottles and hand use
 * fixed coordinates and need a canvas of the size they were laid out for.
 */
#include "tools/picturegen/PictureSet.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/HudSprites.h"
#include "tools/picturegen/Shapes.h"

namespace picturegen {
namespace {

using namespace shapes;  // NOLINT: the drawings below read as a list of shapes

// The font has to be installed at this path; no fallback is tried.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// DejaVu Sans Bold's capital letters stand this part of the font's pixel size.
constexpr float kCapHeightPerPixelSize = 0.73f;

const Paint kWhite = Hex(0xffffff);
const Paint kShadow = Hex(0x000000, 0.35f);
const Paint kInk = Hex(0x4e342e);  // the faces' features

// The bottle of the water meter, standing on the picture's bottom edge.
Distance BottleShape(bool large) {
    // MeterBottle and MeterWater both start from this shape, so glass and water stay aligned when
    // it changes. The neck overlaps the body (y 120 to 130 here, 92 to 100 in the small bottle),
    // which lets the smooth union round the shoulders.
    if (large) {
        return SmoothUnion(RoundRect({12, 120}, {168, 392}, 34), RoundRect({66, 40}, {114, 130}, 10), 40.0f);
    }
    return SmoothUnion(RoundRect({14, 92}, {106, 272}, 22), RoundRect({44, 34}, {76, 100}, 8), 28.0f);
}

// A four-pointed sparkle.
Distance Sparkle(vec2 c, float r) {
    // The inner corners lie 0.28 r from the centre on each axis, 9.52 for r = 34. A straight line
    // between two tips would pass at 0.5 r, so the smaller factor is what pulls the sides in.
    const float w = r * 0.28f;
    return Polygon({{c.x, c.y - r},
                    {c.x + w, c.y - w},
                    {c.x + r, c.y},
                    {c.x + w, c.y + w},
                    {c.x, c.y + r},
                    {c.x - w, c.y + w},
                    {c.x - r, c.y},
                    {c.x - w, c.y - w}});
}

// The point c is the centre of the round part, not of the whole drop: the tip is 2.4 r above it,
// 33.6 for r = 14. The triangle's lower corners are about 0.86 r from c, inside the circle, so
// they do not show.
Distance Raindrop(vec2 c, float r) {
    return SmoothUnion(
        Circle(c, r),
        Polygon({{c.x, c.y - r * 2.4f}, {c.x - r * 0.7f, c.y - r * 0.5f}, {c.x + r * 0.7f, c.y - r * 0.5f}}),
        r * 0.6f);
}

// A face's disc, lighter towards its top left.
void Face(PictureCanvas& canvas, unsigned light, unsigned dark, unsigned edge) {
    const vec2 centre(64, 64);
    const Paint a = Hex(light);
    const Paint b = Hex(dark);
    canvas.Fill(Circle(centre, 58), [&](vec2 p) {
        // The blend is measured from (44, 40), up and left of the centre. At the disc's centre t
        // is about 0.31 and at its far edge about 0.89, so the full dark colour is not reached.
        const float t = std::clamp(glm::length(p - vec2(44, 40)) / 100.0f, 0.0f, 1.0f);
        return Paint{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
    });
    canvas.Fill(Outline(Circle(centre, 57), 5), Hex(edge));
}

}  // namespace

// Starts SDL2_ttf only if nothing has started it yet, then opens one size, so that a font that
// cannot be opened is reported here and not at the first text drawn.
PictureSet::PictureSet() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL2_ttf does not start: ") + TTF_GetError());
    (void)Bold(32);
}

// Opens each size once and keeps it in m_Fonts, so the caller must not close the returned font.
// Since the font is shared, a setting changed on it, such as the outline, stays for later users. A
// failed open leaves an empty slot, and the next call tries again.
TTF_Font& PictureSet::Bold(int pixelSize) {
    auto& font = m_Fonts[pixelSize];
    if (!font) {
        font.reset(TTF_OpenFont(kBoldFont, pixelSize));
        if (!font) throw std::runtime_error(std::string("cannot open ") + kBoldFont + ": " + TTF_GetError());
    }
    return *font;
}

// Finds the largest size, at most the one that gives the wanted capital height, whose line is no
// wider than maxWidth. A height of 118 starts at 118 / 0.73, rounded to 162, and goes down by one.
// Size 9 is the last one tried; after that it throws. The width is measured without an outline, so
// a caller that adds one must leave room for it.
TTF_Font& PictureSet::Fit(std::string_view text, float capHeight, float maxWidth) {
    const std::string line(text);
    for (int size = static_cast<int>(std::lround(capHeight / kCapHeightPerPixelSize)); size > 8; --size) {
        TTF_Font& font = Bold(size);
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(&font, line.c_str(), &width, &height) == 0 && static_cast<float>(width) <= maxWidth)
            return font;
    }
    throw std::runtime_error("\"" + line + "\" does not fit");
}

// Returns false for a name it does not know and leaves the canvas untouched. An unknown mood after
// the emoji prefix throws instead.
bool PictureSet::Draw(std::string_view name, PictureCanvas& canvas) {
    using namespace content;  // NOLINT: the sprite names
    if (name == kCountdown3Sprite) {
        Countdown(canvas, "3", 0xc62828);
    } else if (name == kCountdown2Sprite) {
        Countdown(canvas, "2", 0x1565c0);
    } else if (name == kCountdown1Sprite) {
        Countdown(canvas, "1", 0x2e7d32);
    } else if (name == kCountdownStartSprite) {
        Countdown(canvas, "START!", 0x6a1b9a);
    } else if (name == kFinishStripSprite) {
        FinishStrip(canvas);
    } else if (name == kFinishCaptionSprite) {
        FinishCaption(canvas);
    } else if (name == kResultWinSprite) {
        ResultWin(canvas);
    } else if (name == kResultLoseSprite) {
        ResultLose(canvas);
    } else if (name == kResultNextButtonSprite) {
        NextButton(canvas);
    } else if (name == kMarkerOffSprite || name == kMarkerOnSprite) {
        // The paired sprites share one drawing, and the comparison passes on which of the two is
        // wanted.
        Marker(canvas, name == kMarkerOnSprite);
    } else if (name == kThrowGaugeFrameSprite) {
        GaugeFrame(canvas);
    } else if (name == kThrowGaugeBarSprite) {
        GaugeBar(canvas);
    } else if (name == kMeterBottle150Sprite || name == kMeterBottle2000Sprite) {
        MeterBottle(canvas, name == kMeterBottle2000Sprite);
    } else if (name == kMeterWater150Sprite || name == kMeterWater2000Sprite) {
        MeterWater(canvas, name == kMeterWater2000Sprite);
    } else if (name == kPowerGaugeFrameSprite) {
        PowerGaugeFrame(canvas);
    } else if (name == kPowerGaugeCursorSprite) {
        PowerGaugeCursor(canvas);
    } else if (name == kSwipeFingerSprite) {
        SwipeFinger(canvas);
    } else if (name.starts_with("emoji_")) {
        // Drops the six characters of the prefix: "emoji_sad" becomes "sad".
        Emoji(canvas, name.substr(6));
    } else {
        return false;
    }
    return true;
}

// A number on a coloured disc, or the start word on a coloured plate: white on a dark colour,
// readable over any part of the scene.
void PictureSet::Countdown(PictureCanvas& canvas, std::string_view text, unsigned colour) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    // The plate runs from y 8 to h - 16, so its middle is h / 2 - 4; the 4 keeps the text centred
    // on the plate and not on the picture, whose lower part is left for the shadow.
    const vec2 centre(w * 0.5f, h * 0.5f - 4.0f);
    // A square canvas gets the disc and any other the plate, whatever the text is. The radius is
    // fixed: with the shadow 8 lower, the disc needs a canvas at least 224 high.
    if (canvas.width() == canvas.height()) {
        canvas.Fill(Circle(centre + vec2(0, 8), 108), kShadow);
        canvas.Fill(Circle(centre, 108), Hex(colour));
        canvas.Fill(Outline(Circle(centre, 96), 8), kWhite);
        canvas.DrawText(Fit(text, 118, w * 0.6f), std::string(text), centre, kWhite);
    } else {
        canvas.Fill(RoundRect({10, 16}, {w - 10, h - 8}, 60), kShadow);
        canvas.Fill(RoundRect({10, 8}, {w - 10, h - 16}, 60), Hex(colour));
        canvas.Fill(Outline(RoundRect({26, 24}, {w - 26, h - 32}, 46), 8), kWhite);
        canvas.DrawText(Fit(text, 110, w - 120), std::string(text), centre, kWhite);
    }
}

void PictureSet::FinishStrip(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    // A soft shadow above and below lifts the band off the scene.
    canvas.Fill(RoundRect({-10, 0}, {w + 10, h}, 0), [h](vec2 p) {
        // The shade grows from nothing at the picture's edge to 0.45 at 18 pixels, where the navy
        // band begins; 9 pixels in, it is 0.225. The rectangles run 10 pixels past both sides, so
        // no antialiased end shows at the left or right.
        const float fromEdge = std::min(p.y, h - p.y);
        return Paint{0, 0, 0, 0.45f * std::clamp(fromEdge / 18.0f, 0.0f, 1.0f)};
    });
    // Flat navy where the caption passes, so that its letters read the same all the way across.
    canvas.Fill(RoundRect({-10, 18}, {w + 10, h - 18}, 0), Hex(0x14204a));
    const Paint gold = Hex(0xffc107);
    canvas.Fill(RoundRect({-10, 18}, {w + 10, 34}, 0), gold);
    canvas.Fill(RoundRect({-10, h - 34}, {w + 10, h - 18}, 0), gold);
    // The pale lines lie within the gold bars, so they have to be painted after them.
    canvas.Fill(RoundRect({-10, 22}, {w + 10, 25}, 0), Hex(0xffe082));
    canvas.Fill(RoundRect({-10, h - 30}, {w + 10, h - 27}, 0), Hex(0xffe082));
}

// Gold letters with a dark rim: it slides over the strip, whose navy is its background.
void PictureSet::FinishCaption(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    const Paint gold = Hex(0xffd54f);
    // The limit leaves at least 190 pixels on each side, 184 with the rim of 6. The inner sparkles
    // reach 130 + 18 = 148, so the letters stay clear of them.
    canvas.DrawText(Fit("FINISH!", 140, w - 380), "FINISH!", {w * 0.5f, h * 0.5f}, gold, 6, Hex(0x3e2723));
    canvas.Fill(Union(Sparkle({70, h * 0.5f - 30}, 34), Sparkle({w - 70, h * 0.5f + 30}, 34)), gold);
    canvas.Fill(Union(Sparkle({130, h * 0.5f + 44}, 18), Sparkle({w - 130, h * 0.5f - 44}, 18)), kWhite);
}

void PictureSet::ResultWin(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    canvas.Fill(RoundRect({16, 28}, {w - 16, h - 8}, 56), kShadow);
    canvas.Fill(RoundRect({16, 12}, {w - 16, h - 24}, 56), Hex(0xffc107));
    canvas.Fill(Outline(RoundRect({32, 28}, {w - 32, h - 40}, 42), 6), kWhite);
    // The sparkles reach x = 84 + 26 = 110, just where text of the greatest allowed width, w -
    // 220, would begin. Their heights, 76 and h - 88, lie evenly about the plate's middle at h / 2
    // - 6.
    for (const vec2 at : {vec2{84, 76}, vec2{w - 84, 76}, vec2{84, h - 88}, vec2{w - 84, h - 88}})
        canvas.Fill(Sparkle(at, 26), kWhite);
    canvas.DrawText(Fit("YOU WIN!", 120, w - 220), "YOU WIN!", {w * 0.5f, h * 0.5f - 8}, Hex(0x3e2723));
}

// Shadow, plate and rim use the same rectangles as ResultWin, so both results cover the same area;
// change them together.
void PictureSet::ResultLose(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    canvas.Fill(RoundRect({16, 28}, {w - 16, h - 8}, 56), kShadow);
    canvas.Fill(RoundRect({16, 12}, {w - 16, h - 24}, 56), Hex(0x37474f));
    canvas.Fill(Outline(RoundRect({32, 28}, {w - 32, h - 40}, 42), 6), Hex(0x90a4ae));
    const Paint rain = Hex(0x64b5f6);
    for (const vec2 at : {vec2{80, 96}, vec2{w - 80, 96}, vec2{110, h - 92}, vec2{w - 110, h - 92}})
        canvas.Fill(Raindrop(at, 14), rain);
    canvas.DrawText(Fit("YOU LOSE", 120, w - 220), "YOU LOSE", {w * 0.5f, h * 0.5f - 8}, Hex(0xeceff1));
}

// A raised green key: its darker bottom edge shows under the face.
void PictureSet::NextButton(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    // This lies 12 pixels lower than the face painted next, so a strip of 12 stays visible below
    // it.
    canvas.Fill(RoundRect({8, 16}, {w - 8, h - 4}, 48), Hex(0x1b5e20));
    canvas.Fill(RoundRect({8, 4}, {w - 8, h - 16}, 48), Hex(0x2e7d32));
    // The middle of the face, not of the picture: for h = 120 the face runs from 4 to 104 and this
    // gives 54.
    const float middle = (h - 20) * 0.5f + 4;
    canvas.DrawText(Fit("NEXT", 60, w - 220), "NEXT", {w * 0.5f - 36, middle}, kWhite);
    // The word is shifted 36 to the left to make room for the arrow, which spans w / 2 + 106 to w
    // / 2 + 146.
    const float x = w * 0.5f + 124;
    canvas.Fill(Polygon({{x - 18, middle - 26}, {x + 22, middle}, {x - 18, middle + 26}}), kWhite);
}

// The dark marker is a slate disc; the lit one glows yellow with a white rim.
void PictureSet::Marker(PictureCanvas& canvas, bool lit) {
    const vec2 c(48, 48);
    if (!lit) {
        canvas.Fill(Circle(c, 38), Hex(0x3a4250));
        canvas.Fill(Outline(Circle(c, 37), 4), Hex(0x5c6678));
        return;
    }
    const Paint glow = Hex(0xffd600);
    canvas.Fill(Circle(c, 47), [&](vec2 p) {
        // The glow fades from 0.6 at radius 36 to nothing at 47, with 0.3 at 41.5. It starts
        // beneath the disc of radius 38 painted next, so no gap opens between them.
        const float t = std::clamp((glm::length(p - c) - 36.0f) / 11.0f, 0.0f, 1.0f);
        return Paint{glow.r, glow.g, glow.b, 0.6f * (1.0f - t)};
    });
    canvas.Fill(Circle(c, 38), glow);
    canvas.Fill(Outline(Circle(c, 37), 5), kWhite);
    canvas.Fill(Ellipse({36, 34}, {11, 7}), Hex(0xffffff, 0.75f));
}

void PictureSet::GaugeFrame(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    // A corner radius of half the rectangle's height, (h - 4) / 2, makes the ends full half
    // circles. GaugeBar uses the same rule with an inset of 9, which leaves a margin of track
    // around the bar on a canvas of equal size.
    canvas.Fill(RoundRect({2, 2}, {w - 2, h - 2}, h * 0.5f - 2), Hex(0x1e2633, 0.85f));
    canvas.Fill(Outline(RoundRect({3, 3}, {w - 3, h - 3}, h * 0.5f - 3), 4), Hex(0xcfd8dc));
}

// Near white, so that the gauge's colour tint shows as it is; a lighter top gives it some shine.
void PictureSet::GaugeBar(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    const Paint top = kWhite;
    const Paint bottom = Hex(0xc8d0d8);
    canvas.Fill(RoundRect({9, 9}, {w - 9, h - 9}, h * 0.5f - 9),
                [&](vec2 p) { return p.y < h * 0.45f ? top : bottom; });
}

// The power gauge's track; its coloured bands are drawn over it.
void PictureSet::PowerGaugeFrame(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    canvas.Fill(RoundRect({0, 0}, {w, h}, 18), Hex(0x262b38, 0.9f));
    canvas.Fill(Outline(RoundRect({2, 2}, {w - 2, h - 2}, 16), 4), Hex(0xcfd8dc));
    // Ticks every tenth of the way up, so that the cursor's height reads at a glance.
    for (int i = 1; i < 10; ++i) {
        // Counting from 1 to 9 leaves out the two ends, where a tick would run into the rim.
        const float y = h * static_cast<float>(i) / 10.0f;
        canvas.Fill(Capsule({10, y}, {22, y}, 3), Hex(0xcfd8dc, 0.6f));
        canvas.Fill(Capsule({w - 22, y}, {w - 10, y}, 3), Hex(0xcfd8dc, 0.6f));
    }
}

// A white bar with a dark rim, readable over every band colour.
void PictureSet::PowerGaugeCursor(PictureCanvas& canvas) {
    const auto w = static_cast<float>(canvas.width());
    const auto h = static_cast<float>(canvas.height());
    // Starting and ending the capsule's axis half a height from the sides makes its round ends
    // just touch the canvas. The white one is 5 thinner, which leaves a dark rim of 2.5 all round.
    const float r = h * 0.5f;
    canvas.Fill(Capsule({r, r}, {w - r, r}, h), Hex(0x1e2633));
    canvas.Fill(Capsule({r, r}, {w - r, r}, h - 5), kWhite);
    // Notches pointing in at the gauge's edges, where the cursor leaves the track.
    const float edge = (w - static_cast<float>(content::kPowerGaugeWidth)) * 0.5f;
    const Paint notch = Hex(0x1e2633);
    // On a canvas 40 wider than the gauge, edge is 20: the notch's base is at 18 and its tip at
    // 28, over the track. The second notch mirrors it from w.
    canvas.Fill(Polygon({{edge - 2, 3}, {edge + 8, r}, {edge - 2, h - 3}}), notch);
    canvas.Fill(Polygon({{w - edge + 2, 3}, {w - edge - 8, r}, {w - edge + 2, h - 3}}), notch);
}

// The glass is a faint fill, so what lies behind the picture shows through. The details sit at
// fixed positions that match the numbers in BottleShape and must move with them. The white rim
// comes last, over the ends of the marks and the lower part of the cap.
void PictureSet::MeterBottle(PictureCanvas& canvas, bool large) {
    const Distance bottle = BottleShape(large);
    canvas.Fill(Outline(Grow(bottle, 4), 3), Hex(0x263238, 0.7f));
    canvas.Fill(bottle, Hex(0xffffff, 0.22f));
    if (large) {
        // The marks are cut to the bottle's shape, so their ends cannot stick out past the glass.
        for (const float y : {200.0f, 260.0f, 320.0f})
            canvas.Fill(Intersect(Capsule({12, y}, {168, y}, 4), bottle), Hex(0xffffff, 0.45f));
        canvas.Fill(Capsule({36, 150}, {36, 360}, 8), Hex(0xffffff, 0.35f));
        canvas.Fill(RoundRect({60, 6}, {120, 46}, 8), Hex(0x1e88e5));
        // Five ridges, at x 68 to 108, on a cap that spans 60 to 120; the small bottle gets four,
        // at 47 to 71.
        for (float x = 68; x < 116; x += 10) canvas.Fill(Capsule({x, 12}, {x, 40}, 3), Hex(0x1565c0));
    } else {
        canvas.Fill(Capsule({32, 120}, {32, 244}, 6), Hex(0xffffff, 0.35f));
        canvas.Fill(RoundRect({40, 8}, {80, 38}, 6), Hex(0x1e88e5));
        for (float x = 47; x < 76; x += 8) canvas.Fill(Capsule({x, 13}, {x, 33}, 3), Hex(0x1565c0));
    }
    canvas.Fill(Outline(bottle, 6), Hex(0xffffff, 0.95f));
}

// The bottle's inside, so that a fill of 1 shows it full to the neck.
void PictureSet::MeterWater(PictureCanvas& canvas, bool large) {
    const Paint left = Hex(0x4fc3f7, 0.9f);
    const Paint right = Hex(0x0277bd, 0.9f);
    const auto w = static_cast<float>(canvas.width());
    // A negative growth pulls the edge in by 7 pixels, so the water stays off the glass's outline.
    // The colour runs from left to right: at half the width t is 0.5, midway between the two
    // blues, with the same alpha throughout.
    canvas.Fill(Grow(BottleShape(large), -7), [&](vec2 p) {
        const float t = std::clamp(p.x / w, 0.0f, 1.0f);
        return Paint{left.r + (right.r - left.r) * t, left.g + (right.g - left.g) * t,
                     left.b + (right.b - left.b) * t, left.a};
    });
}

// A hand pointing up, with an arrow and trail lines that say "move up".
void PictureSet::SwipeFinger(PictureCanvas& canvas) {
    // Finger, palm and thumb become one shape before it is grown, so the dark rim follows the
    // whole hand and does not cross its joints. The arrow below is built in the same way.
    const Distance hand = Union(Union(Capsule({92, 30}, {92, 112}, 30), RoundRect({52, 92}, {134, 170}, 26)),
                                Capsule({60, 142}, {42, 112}, 22));
    const Paint dark = Hex(0x3e2723);
    canvas.Fill(Grow(hand, 4), dark);
    canvas.Fill(hand, Hex(0xffcc80));
    canvas.Fill(RoundRect({84, 22}, {100, 42}, 6), Hex(0xfff3e0));
    const Paint crease = Hex(0xc68a4e);
    for (const float y : {116.0f, 136.0f, 156.0f}) canvas.Fill(Capsule({108, y}, {128, y}, 3), crease);

    const Distance arrow = Union(Capsule({24, 156}, {24, 52}, 8), Polygon({{24, 14}, {6, 50}, {42, 50}}));
    canvas.Fill(Grow(arrow, 3), dark);
    canvas.Fill(arrow, kWhite);
    // Each trail line has its own rim, painted just before it, because the lines do not touch.
    for (const float x : {76.0f, 94.0f, 112.0f}) {
        const Distance trail = Capsule({x, 180}, {x, 196}, 6);
        canvas.Fill(Grow(trail, 2), Hex(0x3e2723, 0.6f));
        canvas.Fill(trail, Hex(0xffffff, 0.85f));
    }
}

void PictureSet::Emoji(PictureCanvas& canvas, std::string_view mood) {
    const Paint red = Hex(0xef5350);
    const Paint blush = Hex(0xff8a80, 0.55f);
    const Paint tear = Hex(0x42a5f5, 0.95f);
    // Angles are in degrees, and as y points down, 270 is the top of the circle: 200 to 340 passes
    // over it and arches up. The mouths use the same rule, with 90 as the lowest point.
    const auto closedUp = [&](vec2 c) { canvas.Fill(Arc(c, 10, 200, 340, 6), kInk); };  // ^ shaped
    const auto openEye = [&](vec2 c) { canvas.Fill(Ellipse(c, {6.5f, 9.5f}), kInk); };
    // The disc is painted before the mood is checked, so an unknown mood throws with the plain
    // face already on the canvas.
    if (mood == "sick") {
        Face(canvas, 0xc5e1a5, 0x7cb342, 0x558b2f);
    } else {
        Face(canvas, 0xffe082, 0xffb300, 0xe09b00);
    }

    if (mood == "happy") {
        closedUp({44, 54});
        closedUp({84, 54});
        // Cutting the circle at its own centre leaves the lower half, a grin with a flat top from
        // y 72 to 102. The tongue is cut to the same shape, so it shows from 88 down and stays
        // within the mouth.
        const Distance mouth = Intersect(Circle({64, 72}, 30), Below(72));
        canvas.Fill(mouth, Hex(0x5d2a1a));
        canvas.Fill(Intersect(Circle({64, 104}, 16), mouth), red);
        canvas.Fill(Union(Circle({28, 76}, 9), Circle({100, 76}, 9)), blush);
    } else if (mood == "smile") {
        openEye({44, 50});
        openEye({84, 50});
        // The arc passes through the bottom of its circle: its ends are at y 79 and its middle at
        // 94, which curves the mouth up.
        canvas.Fill(Arc({64, 64}, 30, 30, 150, 7), kInk);
        canvas.Fill(Union(Circle({28, 78}, 9), Circle({100, 78}, 9)), blush);
    } else if (mood == "sad") {
        openEye({44, 60});
        openEye({84, 60});
        // The inner ends of the brows are higher than the outer ones, 36 against 44, which gives
        // the worried look.
        canvas.Fill(Union(Capsule({30, 44}, {52, 36}, 5), Capsule({76, 36}, {98, 44}, 5)), kInk);
        // The centre lies below the mouth and the arc crosses the top of the circle, at y 88, so
        // the corners turn down.
        canvas.Fill(Arc({64, 112}, 24, 220, 320, 7), kInk);
    } else if (mood == "cry") {
        canvas.Fill(Arc({44, 48}, 10, 20, 160, 6), kInk);
        canvas.Fill(Arc({84, 48}, 10, 20, 160, 6), kInk);
        canvas.Fill(Union(Capsule({40, 62}, {36, 112}, 11), Capsule({88, 62}, {92, 112}, 11)), tear);
        canvas.Fill(Ellipse({64, 94}, {14, 11}), Hex(0x5d2a1a));
        canvas.Fill(Union(Capsule({28, 40}, {48, 32}, 5), Capsule({80, 32}, {100, 40}, 5)), kInk);
    } else if (mood == "sick") {
        // Half-shut eyes under flat lids, a queasy wave of a mouth and a bead of sweat.
        for (const float x : {44.0f, 84.0f}) {
            canvas.Fill(Intersect(Circle({x, 56}, 9), Below(56)), kInk);
            canvas.Fill(Capsule({x - 12, 56}, {x + 12, 56}, 5), kInk);
        }
        Distance wave = Capsule({38, 94}, {40, 94}, 6);
        // Eighteen short pieces follow a sine of height 5 around y 94, for about two full waves.
        // The end of each piece uses the same formula as the start of the next, so they join
        // without a step. The capsule above only gives the union something to begin with.
        for (float x = 38; x < 90; x += 3) {
            const float y0 = 94 + 5 * std::sin((x - 38) * 0.24f);
            const float y1 = 94 + 5 * std::sin((x + 3 - 38) * 0.24f);
            wave = Union(wave, Capsule({x, y0}, {x + 3, y1}, 6));
        }
        canvas.Fill(wave, kInk);
        canvas.Fill(Raindrop({104, 40}, 7), Hex(0x81d4fa));
    } else if (mood == "silly") {
        closedUp({44, 54});
        openEye({84, 52});
        // The flat cut at y 84 is hidden by the mouth's line, which has to be painted after the
        // tongue: at x 76 that line passes at about y 85 and is 7 thick.
        const Distance tongue = Intersect(Capsule({76, 86}, {76, 106}, 24), Below(84));
        canvas.Fill(Grow(tongue, 2), kInk);
        canvas.Fill(tongue, red);
        canvas.Fill(Capsule({76, 92}, {76, 104}, 3), Hex(0xc62828));
        canvas.Fill(Arc({64, 60}, 28, 25, 155, 7), kInk);
    } else {
        throw std::runtime_error("no face is drawn for the emoji " + std::string(mood));
    }
}

}  // namespace picturegen
