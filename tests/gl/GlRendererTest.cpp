/*
 * Renders small scenes into a real OpenGL window and compares single pixels, or counts of them,
 * with values worked out by hand. A test builds cameras, boxes, particles or canvases through the
 * fixture's helpers, calls Draw to step one frame, and then reads the frame back. Every test
 * starts with a fresh world and renderer, shares the one window, and fails at its end if an OpenGL
 * error was logged. Pixel positions count from the bottom left, as OpenGL and the canvases do, so
 * a larger y is higher on the screen.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "AllocationCount.h"
#include "GlTestWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::GlRenderer;
using engine::Image;
using engine::MeshRenderer;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using gl_testing::Pixel;
using testing_support::TestWorld;

// The size of the frame in pixels; the positions and sizes worked out in the tests below depend on
// it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Color kClear{0.0f, 0.0f, 0.0f, 1.0f};

// Compares red, green and blue, each on its own, and leaves alpha out. The tolerance takes up
// rounding; tests that sample a texture pass a wider one.
void ExpectPixel(int x, int y, std::array<int, 3> rgb, int tolerance = 2) {
    const std::array<int, 4> p = Pixel(x, y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[static_cast<std::size_t>(i)], rgb[static_cast<std::size_t>(i)], tolerance)
            << "channel " << i << " of the pixel at " << x << ", " << y << ": " << p[0] << " " << p[1] << " "
            << p[2];
    }
}

// Owns a world with the renderer as one of its subsystems. The log capture is declared after the
// world and so is destroyed before it.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (gl_testing::Window() == nullptr) GTEST_SKIP() << "no display";
        world = std::make_unique<TestWorld>();
        renderer = &world->runtime().AddSubsystem<GlRenderer>();
        // Opaque black is what the tests take for "nothing drawn here"; InkAround counts every
        // pixel that differs from it.
        renderer->SetClearColor(kClear);
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and then there is no log to
        // look at.
        if (log) {
            EXPECT_EQ(log->CountContaining("OpenGL error"), 0);
        }
    }

    engine::Runtime& runtime() { return world->runtime(); }

    // At the origin looking along +Z: 60 degrees high, 540 x 960.
    engine::Camera& MakeCamera() {
        return runtime().CreateGameObject("camera").AddComponent<engine::Camera>();
    }

    // The position is the centre of the box, so its face toward the camera lies half its depth
    // nearer: at z = 5 with size 2, that face is at z = 4.
    MeshRenderer& MakeBox(Vector3 position, Vector3 size, Color color, bool unlit = true) {
        GameObject& o = runtime().CreateGameObject("box");
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(engine::Mesh::Box(size));
        r.material().color = color;
        r.material().unlit = unlit;
        return r;
    }

    // A canvas one screen pixel per unit.
    GameObject& MakeCanvas(int sortingOrder) {
        GameObject& root = runtime().CreateGameObject<RectTransform>("canvas");
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        canvas.SetSortingOrder(sortingOrder);
        return root;
    }
    // Covers the anchors' part of the parent.
    template <class T>
    T& MakeStretched(GameObject& parent, Vector2 anchorMin, Vector2 anchorMax) {
        GameObject& o = runtime().CreateGameObject<RectTransform>("element", &parent.transform());
        auto& rt = static_cast<RectTransform&>(o.transform());
        rt.SetAnchors(anchorMin, anchorMax);
        // With no size of its own beyond the anchors, the element is exactly the part of the
        // parent that they span.
        rt.SetSizeDelta({0, 0});
        return o.AddComponent<T>();
    }

    void Draw() { world->Step(); }

    std::unique_ptr<TestWorld> world;
    // Owned by the runtime, so it is valid only as long as the world is.
    GlRenderer* renderer = nullptr;
    std::unique_ptr<engine::LogCapture> log;
};

TEST_F(GlRendererTest, TheNearerSurfaceHidesTheFartherWhateverTheDrawOrder) {
    MakeCamera();
    // With 60 degrees over 960 pixels, one unit at distance 1 covers 480 / tan(30) = 831 pixels.
    // This box's near face, at 4.5, reaches 0.5 * 831 / 4.5 = 92 pixels from the centre, so the
    // sample at x = 40 misses it.
    MakeBox({0, 0, 5}, Vector3(1.0f), {1, 0, 0, 1});
    // The near face is at 30 - 10 = 20 and reaches 10 * 831 / 20 = 416 pixels from the centre:
    // past the sides, which are 270 away, but short of the top at 480.
    MakeBox({0, 0, 30}, Vector3(20.0f), {0, 0, 1, 1});  // made later, so drawn later
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshes, 2);
    ExpectPixel(kWidth / 2, kHeight / 2, {255, 0, 0});
    ExpectPixel(40, kHeight / 2, {0, 0, 255});
    // At that distance the far box is not as tall as the view.
    ExpectPixel(kWidth / 2, kHeight - 3, {0, 0, 0});
}

TEST_F(GlRendererTest, SurfacesAreLitByTheAngleToTheLightPlusAmbient) {
    MakeCamera();
    MeshRenderer& box = MakeBox({0, 0, 5}, Vector3(2.0f), {0.5f, 0.5f, 0.5f, 1}, false);
    auto& light = runtime().CreateGameObject("sun").AddComponent<engine::Light>();
    light.SetAmbient({0.2f, 0.2f, 0.2f, 1});
    // The expected values are the formulas beside them times 255, rounded: 0.5 * 1.2 gives 153,
    // 0.5 * 0.7 gives 89 and 0.5 * 0.2 gives 26. The 0.5 for 60 degrees is its cosine. Unlit shows
    // the bare 0.5, which is 128.
    const struct {
        const char* name;
        Vector3 lightEuler;
        bool unlit;
        int expected;  // of 255
    } cases[] = {
        {"head on", {0, 0, 0}, false, 153},                     // 0.5 * (0.2 + 1)
        {"from 60 degrees", {0, 60, 0}, false, 89},             // 0.5 * (0.2 + 0.5)
        {"from behind: ambient only", {0, 180, 0}, false, 26},  // 0.5 * 0.2
        {"unlit ignores the light", {0, 180, 0}, true, 128},
    };
    // The same box and light serve all the cases, so each one sets both the angle and the unlit
    // flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        light.transform().SetEulerAngles(c.lightEuler);
        box.material().unlit = c.unlit;
        Draw();
        ExpectPixel(kWidth / 2, kHeight / 2, {c.expected, c.expected, c.expected});
    }
}

TEST_F(GlRendererTest, ASpritesPixelsTextureAMeshUprightAndUnmirrored) {
    MakeCamera();
    // Top row red, green; bottom row blue, white.
    const engine::Sprite quarters("quarters", 2, 2,
                                  {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    MeshRenderer& box = MakeBox({0, 0, 5}, Vector3(2.0f), {1, 1, 1, 1});
    box.material().texture = quarters;
    Draw();
    // The face toward the camera spans 208 pixels each way from the centre: sample the middle
    // of each quarter, where one texel shows unblended.
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    // 104 is half of 208, the middle of a quarter. The picture's first row must come out at the
    // larger y, and its first column on the left.
    ExpectPixel(cx - 104, cy + 104, {255, 0, 0}, 4);
    ExpectPixel(cx + 104, cy + 104, {0, 255, 0}, 4);
    ExpectPixel(cx - 104, cy - 104, {0, 0, 255}, 4);
    ExpectPixel(cx + 104, cy - 104, {255, 255, 255}, 4);
}

TEST_F(GlRendererTest, CanvasesStackBySortingOrderAndBlendByTheirAlpha) {
    // The canvas with the higher sorting order is made first, so that drawing in order of creation
    // would show blue on the left and fail.
    GameObject& top = MakeCanvas(5);  // made first, drawn last
    Image& left = MakeStretched<Image>(top, {0, 0}, {0.5f, 1});
    left.SetColor({1, 0, 0, 1});
    GameObject& bottom = MakeCanvas(0);
    MakeStretched<Image>(bottom, {0, 0}, {1, 1}).SetColor({0, 0, 1, 1});
    Draw();
    ExpectPixel(100, 300, {255, 0, 0});
    ExpectPixel(400, 300, {0, 0, 255});

    top.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    Draw();
    // Half of red over blue leaves half of each, 0.5 * 255 = 128, which also shows that the
    // group's alpha reaches the image below it.
    ExpectPixel(100, 300, {128, 0, 128});
    // Two rectangles of two triangles each.
    EXPECT_EQ(renderer->lastFrameStats().uiTriangles, 4);
}

TEST_F(GlRendererTest, FilledImagesShowOnlyTheirFill) {
    GameObject& canvas = MakeCanvas(0);
    Image& image = MakeStretched<Image>(canvas, {0, 0}, {1, 1});
    image.SetColor({0, 1, 0, 1});
    image.SetType(Image::Type::Filled);
    // Each case names one point that the fill must cover and one that it must leave black. A
    // quarter from the right starts at x = 405, so 500 is in and 300 is out. Half from the top
    // starts at y = 480. A quarter turn clockwise from the bottom covers the lower left part, so x
    // = 100 is in and x = 440 is out.
    const struct {
        const char* name;
        Image::FillMethod method;
        int origin;
        float fill;
        Vector2 shown;
        Vector2 hidden;
    } cases[] = {
        {"a quarter from the right", Image::FillMethod::Horizontal, 1, 0.25f, {500, 480}, {300, 480}},
        {"half from the top", Image::FillMethod::Vertical, 1, 0.5f, {270, 700}, {270, 200}},
        {"a quarter round from the bottom, clockwise",
         Image::FillMethod::Radial360,
         0,
         0.25f,
         {100, 200},
         {440, 200}},
    };
    // One image is reused, so every case sets method, origin and amount, leaving nothing over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.fill);
        Draw();
        ExpectPixel(static_cast<int>(c.shown.x), static_cast<int>(c.shown.y), {0, 255, 0});
        ExpectPixel(static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y), {0, 0, 0});
    }
}

// Pixels inside and outside the rectangle that are not the clear colour.
struct Ink {
    int inside = 0;
    int outside = 0;
    bool onlyRed = true;
};

// Scans the whole frame, with x1 and y1 just outside the rectangle. It relies on a black clear
// colour: a pixel counts as soon as any of its three channels is not 0.
Ink InkAround(int x0, int y0, int x1, int y1) {
    // At four bytes a pixel every row is a multiple of four bytes long, so OpenGL's default
    // packing adds no padding and the index below holds.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
    engine::glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Ink ink;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            ((x >= x0 && x < x1 && y >= y0 && y < y1) ? ink.inside : ink.outside)++;
            // Stays false after the first pixel with green or blue in it, inside the rectangle or
            // out.
            ink.onlyRed = ink.onlyRed && p[1] == 0 && p[2] == 0;
        }
    }
    return ink;
}

TEST_F(GlRendererTest, TextIsDrawnInItsRectInItsColourFromOneCachedTexture) {
    GameObject& canvas = MakeCanvas(0);
    GameObject& label = runtime().CreateGameObject<RectTransform>("label", &canvas.transform());
    static_cast<RectTransform&>(label.transform())
        .SetSizeDelta({400, 100});  // centred: (70, 430) to (470, 530)
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Flip the bottle");
    text.SetFontSize(40);
    text.SetAlignment(engine::Text::Alignment::MiddleCenter);
    text.SetColor({1, 0, 0, 1});
    Draw();
    // The bounds are those of the label, so ink outside means that the text spilled over or sits
    // in the wrong place. The count is kept for the comparison with bold.
    const Ink regular = InkAround(70, 430, 470, 530);
    EXPECT_GT(regular.inside, 1000);
    EXPECT_EQ(regular.outside, 0);
    EXPECT_TRUE(regular.onlyRed);

    // A fade or a new colour reuses the texture; new words make another.
    text.SetColor({1, 0, 0, 0.5f});
    Draw();
    Draw();
    // Three frames and two colours so far, and still one texture: the colour is not part of what
    // tells cached texts apart.
    EXPECT_EQ(renderer->cachedTextCount(), 1u);
    text.SetFontStyle(engine::Text::FontStyle::Bold);
    text.SetColor({1, 0, 0, 1});
    Draw();
    // The style does tell them apart, and the regular texture is still in the cache beside the
    // bold one.
    EXPECT_EQ(renderer->cachedTextCount(), 2u);
    EXPECT_GT(InkAround(70, 430, 470, 530).inside, regular.inside);  // bold strokes cover more

    text.SetText("");
    Draw();
    // The rectangle is the full frame, so this count takes in every pixel that is not black.
    EXPECT_EQ(InkAround(0, 0, kWidth, kHeight).inside, 0);
}

TEST_F(GlRendererTest, ParticlesFaceTheCameraAndHideBehindNearerSurfaces) {
    MakeCamera();
    GameObject& emitter = runtime().CreateGameObject("sparks");
    emitter.transform().SetPosition({0, 0, 5});
    auto& sparks = emitter.AddComponent<engine::ParticleSystem>();
    // No speed, no shape and no steady emission: the single burst leaves one particle resting at
    // the emitter, and its long lifetime keeps it there for the whole test.
    sparks.main.startSpeed = 0.0f;
    sparks.main.startLifetime = 100.0f;
    sparks.main.startSize = 0.5f;
    sparks.main.startColor = {1, 1, 0, 1};
    sparks.shape.enabled = false;
    sparks.emission.rateOverTime = 0.0f;
    sparks.emission.bursts = {{0.0f, 1}};
    Draw();
    Draw();
    // Still one after two frames, so the burst was not repeated.
    EXPECT_EQ(renderer->lastFrameStats().particles, 1);
    ExpectPixel(kWidth / 2, kHeight / 2, {255, 255, 0});

    // The box's near face at 2.75 lies in front of the particle at 5 and covers 0.25 * 831 / 2.75
    // = 75 pixels each way, more than the particle's 42.
    MakeBox({0, 0, 3}, Vector3(0.5f), {0, 0, 1, 1});
    Draw();
    ExpectPixel(kWidth / 2, kHeight / 2, {0, 0, 255});
}

TEST_F(GlRendererTest, ParticlesAndImagesShowTheirSpriteUprightAndTinted) {
    MakeCamera();
    // Top row red, green; bottom row blue, white.
    const engine::Sprite quarters("quarters", 2, 2,
                                  {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    GameObject& emitter = runtime().CreateGameObject("face");
    emitter.transform().SetPosition({0, 0, 5});
    auto& face = emitter.AddComponent<engine::ParticleSystem>();
    face.main.startSpeed = 0.0f;
    face.main.startLifetime = 100.0f;
    face.main.startSize = 2.0f;  // about 332 pixels across at that distance
    face.main.startColor = {1, 1, 1, 1};
    face.shape.enabled = false;
    face.emission.rateOverTime = 0.0f;
    face.emission.bursts = {{0.0f, 1}};
    face.sprite = quarters;
    Draw();
    Draw();
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    // The particle reaches 166 pixels each way from the centre, and 83 is the middle of a quarter.
    ExpectPixel(cx - 83, cy + 83, {255, 0, 0}, 4);
    ExpectPixel(cx + 83, cy + 83, {0, 255, 0}, 4);
    ExpectPixel(cx - 83, cy - 83, {0, 0, 255}, 4);
    ExpectPixel(cx + 83, cy - 83, {255, 255, 255}, 4);

    // On a canvas, over the particle: the colour tints the picture.
    emitter.SetActive(false);
    GameObject& canvas = MakeCanvas(0);
    Image& image = MakeStretched<Image>(canvas, {0, 0}, {1, 1});
    image.SetSprite(quarters);
    image.SetColor({1, 1, 1, 1});
    Draw();
    // The image fills the screen, so its upper left quarter has its middle at x = 135, y = 720.
    ExpectPixel(kWidth / 4, kHeight * 3 / 4, {255, 0, 0}, 4);
    ExpectPixel(kWidth * 3 / 4, kHeight / 4, {255, 255, 255}, 4);
    image.SetColor({0.5f, 1, 1, 1});
    Draw();
    // Sampled on the white texel, where the product with the tint is the tint itself: 0.5 * 255 =
    // 128.
    ExpectPixel(kWidth * 3 / 4, kHeight / 4, {128, 255, 255}, 4);
}

TEST_F(GlRendererTest, AScreenshotIsThePngOfTheFrameTopRowFirst) {
    GameObject& canvas = MakeCanvas(0);
    // Only one half is coloured, so a picture saved upside down would swap the two values checked
    // below.
    MakeStretched<Image>(canvas, {0, 0.5f}, {1, 1}).SetColor({1, 0, 0, 1});  // the top half
    Draw();
    const auto file = world->dataDir() / "shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, and the offsets below
    // count on three bytes a pixel.
    unsigned char* raw = stbi_load(file.c_str(), &width, &height, &channels, 3);
    // Takes ownership before the first assertion, so the picture is freed even when the test
    // returns early; a failed load gives null, which is not passed to the deleter.
    const std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels(raw, &stbi_image_free);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(pixels.get()[0], 255);  // the first row is the top: red
    // The offset skips 959 rows of 540 pixels at three bytes each, to the red of the first pixel
    // in the bottom row, where nothing was drawn.
    EXPECT_EQ(pixels.get()[static_cast<std::size_t>((kHeight - 1) * kWidth * 3)], 0);

    // A missing folder is reported through the return value, and the call does not throw.
    EXPECT_FALSE(renderer->SaveScreenshot(world->dataDir() / "no such folder" / "shot.png"));
}

// The scene mixes what the renderer handles: solid and translucent boxes, a light, particles,
// plain and filled images, and text. That way an allocation in any of these paths shows up in the
// count.
TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    if (!gl_testing::IsCountingAllocations())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    MakeCamera();
    MakeBox({0, -1, 6}, {3, 0.2f, 2}, {0.6f, 0.4f, 0.2f, 1}, false);
    MakeBox({0, 0, 6}, {0.3f, 0.6f, 0.3f}, {0.5f, 0.7f, 1, 0.5f}, false);  // translucent
    runtime().CreateGameObject("sun").AddComponent<engine::Light>();
    GameObject& emitter = runtime().CreateGameObject("spray");
    emitter.transform().SetPosition({0, 0, 6});
    emitter.AddComponent<engine::ParticleSystem>().main.startLifetime = 2.0f;
    GameObject& canvas = MakeCanvas(0);
    MakeStretched<Image>(canvas, {0, 0}, {1, 0.1f}).SetColor({0, 0, 0, 0.5f});
    auto& gauge = MakeStretched<Image>(canvas, {0.1f, 0.9f}, {0.9f, 0.95f});
    gauge.SetType(Image::Type::Filled);
    gauge.SetFillMethod(Image::FillMethod::Radial360);
    auto& label = MakeStretched<engine::Text>(canvas, {0, 0.8f}, {1, 0.9f});
    label.SetText("Your turn");
    label.SetFontSize(48);

    long during = 0;
    // The first round warms up: buffers, textures, the particle pool, the driver's shader variants.
    for (int round = 0; round < 2; ++round) {
        // Starting again from 0 drops what the warm-up allocated, so only the second round of 60
        // frames is judged.
        during = 0;
        for (int i = 0; i < 60; ++i) {
            // The fill runs through 0 to 0.9 every ten frames, so the gauge's shape keeps changing
            // and the frames are not all alike.
            gauge.SetFillAmount(static_cast<float>(i % 10) / 10.0f);
            world->Step();
            // The step above may allocate in the rest of the engine and is left out. The frame is
            // rendered once more by a direct call, and only that call is measured.
            const long before = gl_testing::AllocationCount();
            renderer->Render();
            during += gl_testing::AllocationCount() - before;
        }
    }
    // Guards the result below: without live particles in the last frame, a count of 0 would say
    // nothing about drawing them.
    EXPECT_GT(renderer->lastFrameStats().particles, 0);
    EXPECT_EQ(during, 0);
}

}  // namespace
