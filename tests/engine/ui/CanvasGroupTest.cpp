/*
 * Checks how the alpha of nested groups reaches an image below them, and how one group stores its
 * own alpha. The fixture builds the tree once per test, the tests change the two groups, and the
 * image's effective alpha shows the combined result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::CanvasGroup;
using engine::Image;
using engine::RectTransform;
using testing_support::TestWorld;

// screen > panel > icon, with a group on the screen and on the panel.
class CanvasGroupTest : public ::testing::Test {
protected:
    CanvasGroupTest() {
        auto& screen = world.runtime().CreateGameObject<RectTransform>("screen");
        auto& panel = world.runtime().CreateGameObject<RectTransform>("panel", &screen.transform());
        auto& icon = world.runtime().CreateGameObject<RectTransform>("icon", &panel.transform());
        outer = &screen.AddComponent<CanvasGroup>();
        inner = &panel.AddComponent<CanvasGroup>();
        image = &icon.AddComponent<Image>();
        image->SetColor({1, 1, 1, 0.8f});
    }

    TestWorld world;
    CanvasGroup* outer = nullptr;
    CanvasGroup* inner = nullptr;
    Image* image = nullptr;
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTree) {
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // The image's own 0.8 is part of the product: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);

    // A disabled group drops out of the product, leaving 0.8 * 0.5.
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    inner->SetEnabled(true);
    // Ignoring parents cuts off the outer group's factor.
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
}

TEST_F(CanvasGroupTest, AlphaIsKeptWithinZeroAndOne) {
    outer->SetAlpha(1.5f);
    EXPECT_EQ(outer->alpha(), 1.0f);
    outer->SetAlpha(-1.0f);
    EXPECT_EQ(outer->alpha(), 0.0f);
    // A zero above wins over the inner group's default and the image's 0.8.
    EXPECT_EQ(image->EffectiveAlpha(), 0.0f);
}

}  // namespace
