/*
 * Checks the sprite library, which maps names to sprites through static calls and so keeps its
 * state between tests in one process. Registering a name directly replaces the sprite held there,
 * whereas registering the HUD set again leaves its existing sprites in place. The first test uses
 * names of its own to keep clear of the real ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "content/HudSprites.h"
#include "content/SpriteLibrary.h"

namespace {

using content::SpriteLibrary;

TEST(SpriteLibraryTest, FindsWhatWasRegisteredAndNothingElse) {
    const engine::Sprite first = SpriteLibrary::Register("test_sprite_a", 40, 30);
    EXPECT_EQ(first.name(), "test_sprite_a");
    EXPECT_EQ(first.width(), 40);
    EXPECT_EQ(first.height(), 30);
    EXPECT_EQ(SpriteLibrary::Find("test_sprite_a"), first);
    EXPECT_TRUE(SpriteLibrary::Contains("test_sprite_a"));

    // A missing name gives an empty sprite that tests false, not an exception.
    EXPECT_FALSE(SpriteLibrary::Find("test_sprite_missing"));
    EXPECT_FALSE(SpriteLibrary::Contains("test_sprite_missing"));

    const engine::Sprite second = SpriteLibrary::Register("test_sprite_a", 8, 8);
    EXPECT_EQ(SpriteLibrary::Find("test_sprite_a"), second) << "a new registration replaces the old";
    // Sprites compare by more than their name: both are called test_sprite_a.
    EXPECT_NE(second, first);

    // Zero and negative sizes are refused in either direction, and the name must stay unregistered
    // afterwards.
    for (const auto& size : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {-1, 5}}) {
        EXPECT_THROW((void)SpriteLibrary::Register("test_sprite_bad", size.first, size.second),
                     std::invalid_argument);
    }
    EXPECT_FALSE(SpriteLibrary::Contains("test_sprite_bad"));
}

TEST(SpriteLibraryTest, HudSpritesAreRegisteredOnceUnderTheirNames) {
    content::RegisterHudSprites();
    const char* names[] = {
        content::kFinishStripSprite,    content::kFinishCaptionSprite,    content::kResultWinSprite,
        content::kResultLoseSprite,     content::kResultNextButtonSprite, content::kMarkerOffSprite,
        content::kMarkerOnSprite,       content::kThrowGaugeFrameSprite,  content::kThrowGaugeBarSprite,
        content::kMeterBottle150Sprite, content::kMeterWater150Sprite,    content::kMeterBottle2000Sprite,
        content::kMeterWater2000Sprite};
    // Holds the sprites from the first registration, to be compared with what the library returns
    // after the second.
    std::vector<engine::Sprite> before;
    for (const char* name : content::kCountdownSprites) before.push_back(SpriteLibrary::Find(name));
    for (const char* name : names) before.push_back(SpriteLibrary::Find(name));
    for (const engine::Sprite& sprite : before) {
        ASSERT_TRUE(sprite);
        EXPECT_GT(sprite.width(), 0) << sprite.name();
        EXPECT_GT(sprite.height(), 0) << sprite.name();
    }

    content::RegisterHudSprites();
    for (const engine::Sprite& sprite : before) {
        // Were a new sprite made under the same name, a template would go on holding the old one
        // while lookups gave the new.
        EXPECT_EQ(SpriteLibrary::Find(sprite.name()), sprite)
            << "a second registration keeps the sprites that templates already hold";
    }

    // A fill of 1 fills the bottle only when both pictures have the same size.
    const auto sameSize = [](const char* bottle, const char* water) {
        // Two missing sprites could match in size too, but the loop above has already stopped the
        // test if either name is unknown.
        const engine::Sprite b = SpriteLibrary::Find(bottle);
        const engine::Sprite w = SpriteLibrary::Find(water);
        return b.width() == w.width() && b.height() == w.height();
    };
    EXPECT_TRUE(sameSize(content::kMeterBottle150Sprite, content::kMeterWater150Sprite));
    EXPECT_TRUE(sameSize(content::kMeterBottle2000Sprite, content::kMeterWater2000Sprite));
}

}  // namespace
