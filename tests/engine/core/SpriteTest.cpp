/*
 * Checks sprites with and without pixel data: which sizes are accepted, and how copies relate to
 * their source.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Sprite.h"

namespace {

using engine::Sprite;

TEST(SpriteTest, MayCarryItsPictureAsRgbaRows) {
    // Four bytes per pixel, so 3 x 2 takes 24; bytes 0 and 3 are the first pixel's red and alpha.
    std::vector<std::uint8_t> pixels(3 * 2 * 4, 0);
    pixels[0] = 255;  // the top-left pixel is red
    pixels[3] = 255;
    const Sprite picture("flag", 3, 2, pixels);
    EXPECT_TRUE(picture.hasPixels());
    ASSERT_EQ(picture.pixels().size(), pixels.size());
    EXPECT_EQ(picture.pixels()[0], 255);
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);

    const Sprite named("named only", 3, 2);
    EXPECT_FALSE(named.hasPixels());
    EXPECT_TRUE(named.pixels().empty());
    EXPECT_FALSE(Sprite().hasPixels());
}

TEST(SpriteTest, PixelsMustFillTheSize) {
    const struct {
        int width, height;
        std::size_t bytes;
    } cases[] = {{3, 2, 23}, {3, 2, 25}, {0, 2, 0}, {-1, 2, 8}, {2, 2, 12}};
    // A 3 x 2 picture needs exactly 24 bytes, so 23 and 25 both fail. The 0 x 2 case has a
    // matching byte count and is refused for its width.
    for (const auto& c : cases) {
        EXPECT_THROW(Sprite("bad", c.width, c.height, std::vector<std::uint8_t>(c.bytes)),
                     std::invalid_argument)
            << c.width << " x " << c.height << ", " << c.bytes << " bytes";
    }
}

TEST(SpriteTest, CopiesShareOnePictureAndEachPictureHasItsOwnId) {
    const Sprite a("a", 1, 1, {1, 2, 3, 4});
    const Sprite copy = a;
    const Sprite same("a", 1, 1, {1, 2, 3, 4});
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.id(), a.id());
    EXPECT_EQ(copy.pixels().data(), a.pixels().data());
    // Equality goes by picture, not by content: the same name and bytes built separately are a
    // different sprite.
    EXPECT_FALSE(same == a);
    EXPECT_NE(same.id(), a.id());
    EXPECT_EQ(Sprite().id(), 0u);
}

}  // namespace
