/*
 * Checks an image's fill amount, its native size and the rectangle it draws into. The fixture
 * places the image under a 400 x 300 panel; tests change its rectangle or sprite and read the
 * result straight away.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Sprite;
using engine::Vector2;
using testing_support::TestWorld;

class ImageTest : public ::testing::Test {
protected:
    ImageTest() {
        auto& root = world.runtime().CreateGameObject<RectTransform>("panel");
        static_cast<RectTransform&>(root.transform()).SetSizeDelta({400, 300});
        auto& object = world.runtime().CreateGameObject<RectTransform>("image", &root.transform());
        rect = &static_cast<RectTransform&>(object.transform());
        image = &object.AddComponent<Image>();
    }

    TestWorld world;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
    // Infinity clamps to 1 like any large value. NaN compares false with every bound, so it needs
    // its own outcome, which is 0.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0.0f},
        {0.0f, 0.0f},
        {0.3f, 0.3f},
        {1.0f, 1.0f},
        {1.7f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << in;
    }
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSizeOnAPointAnchor) {
    // The anchors span 0.8 of 400 and 0.6 of 300, hence 320 x 180.
    rect->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    rect->SetSizeDelta({0, 0});
    image->SetNativeSize();  // no sprite: nothing changes
    EXPECT_NEAR(rect->rect().width, 320.0f, 1e-3f);
    EXPECT_NEAR(rect->rect().height, 180.0f, 1e-3f);

    image->SetSprite(Sprite("bottle", 64, 32));
    image->SetNativeSize();
    // The upper anchor has collapsed onto the lower one, so the size no longer depends on the
    // panel.
    EXPECT_EQ(rect->anchorMax(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(rect->rect().size(), Vector2(64, 32));
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectByThePivot) {
    rect->SetSizeDelta({200, 100});
    image->SetSprite(Sprite("round", 50, 50));
    EXPECT_EQ(image->GetDrawRect(), (Rect{-100, -50, 200, 100}));
    image->SetPreserveAspect(true);
    // The height limits a square sprite to 100 x 100, centred on the pivot.
    EXPECT_EQ(image->GetDrawRect(), (Rect{-50, -50, 100, 100}));
    rect->SetPivot({0, 0});
    EXPECT_EQ(image->GetDrawRect(), (Rect{0, 0, 100, 100}));
    rect->SetSizeDelta({100, 300});
    rect->SetPivot({1, 1});
    // Now the width limits it, and the top-right pivot keeps it in that corner.
    EXPECT_EQ(image->GetDrawRect(), (Rect{-100, -100, 100, 100}));
}

}  // namespace
