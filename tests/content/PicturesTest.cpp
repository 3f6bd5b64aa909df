// The shipped pictures, judged from their pixels: readable text, a lit marker that stands out,
// pictures that tell their moments apart, water that stays inside its bottle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/HudSprites.h"
#include "content/SpriteLibrary.h"
#include "support/Contrast.h"

namespace {

using content::SpriteLibrary;
using Rgb = std::array<int, 3>;

// Loads the folder on every call so that each test can run alone. Repeated loads are harmless to
// held sprites, because a folder already loaded keeps them.
engine::Sprite Picture(const char* name) {
    content::LoadPictures(FLIPDUEL_ASSET_DIR);
    return SpriteLibrary::Find(name);
}

// Channels run from 0 to 255 and are scaled to 0 to 1 before the luminance is taken. The order of
// the two colours should not matter to callers, who pass them by frequency and not by brightness.
double Contrast(const Rgb& a, const Rgb& b) {
    const auto luminance = [](const Rgb& c) {
        return testing_support::RelativeLuminance(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
    };
    return testing_support::ContrastRatio(luminance(a), luminance(b));
}

// A picture as opaque RGB after it is laid over a background picture (centred on it), or over
// nothing; pixels that stay see-through are left out.
struct Flat {
    std::vector<Rgb> opaque;
};

// The picture below must be at least as large as the top one in both directions, because its
// pixels are looked up without a bounds check.
Flat Composite(const engine::Sprite& top, const engine::Sprite* under = nullptr) {
    Flat flat;
    const auto px = [](const engine::Sprite& s, int x, int y) {
        // Pixels are stored row by row, four bytes each with alpha last. In a picture 10 wide,
        // pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
        return s.pixels().subspan(static_cast<std::size_t>((y * s.width() + x) * 4), 4);
    };
    for (int y = 0; y < top.height(); ++y) {
        for (int x = 0; x < top.width(); ++x) {
            const auto t = px(top, x, y);
            std::array<double, 4> c{t[0] / 255.0, t[1] / 255.0, t[2] / 255.0, t[3] / 255.0};
            if (under != nullptr) {
                // Centring: a picture 100 wide over one 300 wide is shifted by (300 - 100) / 2 =
                // 100, so its column 0 lies over column 100.
                const int ux = x + (under->width() - top.width()) / 2;
                const int uy = y + (under->height() - top.height()) / 2;
                const auto u = px(*under, ux, uy);
                const double ua = u[3] / 255.0;
                // The lower picture shows only through what the top leaves open: alpha 0.5 over
                // alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                const double a = c[3] + ua * (1.0 - c[3]);
                for (int i = 0; i < 3; ++i) {
                    // Colours are not premultiplied, so each is weighted by its alpha and the sum
                    // divided by the combined alpha. White at alpha 0.5 over opaque black gives (1
                    // * 0.5 + 0) / 1 = 0.5. Two fully clear pixels would divide by zero, hence the
                    // test on a.
                    const double value = a > 0.0 ? (c[i] * c[3] + u[i] / 255.0 * ua * (1.0 - c[3])) / a : 0.0;
                    c[static_cast<std::size_t>(i)] = value;
                }
                // Stored only after the loop, since the colour formula still needs the top
                // picture's own alpha.
                c[3] = a;
            }
            // The margin absorbs floating-point rounding and nothing more: an alpha byte of 254 is
            // about 0.996 and is still left out.
            if (c[3] < 0.999) continue;
            flat.opaque.push_back({static_cast<int>(std::lround(c[0] * 255)),
                                   static_cast<int>(std::lround(c[1] * 255)),
                                   static_cast<int>(std::lround(c[2] * 255))});
        }
    }
    return flat;
}

// The most frequent opaque colours, most frequent first, with their share of the opaque pixels.
std::vector<std::pair<Rgb, double>> Dominant(const Flat& flat) {
    // Counts exact colours, so two shades one step apart are separate entries. A picture without
    // opaque pixels gives an empty list, which is why callers check the size before they index it.
    std::map<Rgb, int> counts;
    for (const Rgb& c : flat.opaque) ++counts[c];
    std::vector<std::pair<Rgb, double>> ranked;
    for (const auto& [colour, count] : counts)
        ranked.emplace_back(colour, static_cast<double>(count) / static_cast<double>(flat.opaque.size()));
    // Colours with equal shares come out in no particular order.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return ranked;
}

TEST(PicturesTest, EveryPictureIsDrawnAtItsSizeWithinOneMegabyte) {
    std::uintmax_t bytes = 0;
    for (const content::PictureSize& p : content::kPictures) {
        SCOPED_TRACE(p.name);
        const engine::Sprite sprite = Picture(p.name);
        ASSERT_TRUE(sprite.hasPixels());
        EXPECT_EQ(sprite.width(), p.width);
        EXPECT_EQ(sprite.height(), p.height);
        // A plain block has one colour; a drawn picture has shapes, edges and shading.
        std::map<std::array<std::uint8_t, 4>, int> colours;
        const auto pixels = sprite.pixels();
        // Alpha is part of the key, so the same colour at two opacities counts twice.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            ++colours[{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}];
        EXPECT_GE(colours.size(), 16u);
        // Adds up the compressed files on disk, not the decoded pixels; the limit below is for all
        // pictures together.
        bytes += std::filesystem::file_size(std::filesystem::path(FLIPDUEL_ASSET_DIR) /
                                            content::kPictureFolder / (std::string(p.name) + ".png"));
    }
    EXPECT_LE(bytes, 1024u * 1024u);
}

TEST(PicturesTest, TheLitMarkerStandsOutFromTheDarkOne) {
    // The most frequent opaque colour stands for each marker's look; see-through pixels have no
    // say in it.
    const auto lit = Dominant(Composite(Picture(content::kMarkerOnSprite)));
    const auto dark = Dominant(Composite(Picture(content::kMarkerOffSprite)));
    ASSERT_FALSE(lit.empty());
    ASSERT_FALSE(dark.empty());
    EXPECT_GE(Contrast(lit[0].first, dark[0].first), 3.0);
}

TEST(PicturesTest, TheWordsOnEachPictureAreReadableOnItsOwnBackground) {
    // Kept in a variable of its own because the table below stores a pointer to it, which must
    // stay valid through the loop.
    const engine::Sprite strip = Picture(content::kFinishStripSprite);
    const struct {
        const char* picture;
        const engine::Sprite* under;  // what the picture is drawn over, when it has no plate of its own
    } cases[] = {
        {content::kCountdown3Sprite, nullptr},       {content::kCountdown2Sprite, nullptr},
        {content::kCountdown1Sprite, nullptr},       {content::kCountdownStartSprite, nullptr},
        {content::kResultWinSprite, nullptr},        {content::kResultLoseSprite, nullptr},
        {content::kResultNextButtonSprite, nullptr}, {content::kFinishCaptionSprite, &strip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto ranked = Dominant(Composite(Picture(c.picture), c.under));
        ASSERT_GE(ranked.size(), 2u);
        // The plate and the letters: together most of the picture, so that they are what is read.
        EXPECT_GE(ranked[0].second + ranked[1].second, 0.5);
        // The two leading colours are taken as plate and letters in either order.
        EXPECT_GE(Contrast(ranked[0].first, ranked[1].first), 4.5);
    }
}

// The share of pixels in which two pictures of one size differ visibly.
double DifferingShare(const engine::Sprite& a, const engine::Sprite& b) {
    // Besides counting as wholly different, pictures of unequal size must leave here because the
    // loop uses one index for both.
    if (a.width() != b.width() || a.height() != b.height()) return 1.0;
    const auto pa = a.pixels();
    const auto pb = b.pixels();
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
        int largest = 0;
        // The bytes are promoted to int before subtraction, so a negative difference is possible
        // and abs is needed. A pixel with green 100 against 140 and the rest equal has a largest
        // difference of 40 and counts; one with 100 against 130 does not.
        for (std::size_t c = 0; c < 4; ++c) largest = std::max(largest, std::abs(pa[i + c] - pb[i + c]));
        if (largest > 32) ++differing;
    }
    return static_cast<double>(differing) / static_cast<double>(pa.size() / 4);
}

TEST(PicturesTest, PicturesOfDifferentMomentsDifferPairwise) {
    const std::vector<std::vector<const char*>> groups = {
        {content::kCountdownSprites.begin(), content::kCountdownSprites.end()},
        {content::kResultWinSprite, content::kResultLoseSprite},
        {content::kMarkerOnSprite, content::kMarkerOffSprite},
        {content::kEmojiSadSprite, content::kEmojiCrySprite, content::kEmojiSickSprite,
         content::kEmojiSillySprite, content::kEmojiHappySprite, content::kEmojiSmileSprite},
    };
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Starting at i + 1 compares each pair once and no picture with itself: six faces make
            // 15 pairs.
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                // A share of 0.03 means at least 300 differing pixels in a picture of 100 by 100.
                EXPECT_GE(DifferingShare(Picture(group[i]), Picture(group[j])), 0.03)
                    << group[i] << " vs " << group[j];
            }
        }
    }
}

TEST(PicturesTest, WaterStaysInsideItsBottle) {
    const std::pair<const char*, const char*> pairs[] = {
        {content::kMeterBottle150Sprite, content::kMeterWater150Sprite},
        {content::kMeterBottle2000Sprite, content::kMeterWater2000Sprite}};
    for (const auto& [bottleName, waterName] : pairs) {
        SCOPED_TRACE(waterName);
        const engine::Sprite bottle = Picture(bottleName);
        const engine::Sprite water = Picture(waterName);
        ASSERT_EQ(bottle.width(), water.width());
        ASSERT_EQ(bottle.height(), water.height());
        std::size_t wet = 0;
        std::size_t outside = 0;
        // Starts at the first alpha byte and steps by whole pixels. The same index finds the
        // matching bottle pixel only because the sizes were asserted equal.
        for (std::size_t i = 3; i < water.pixels().size(); i += 4) {
            if (water.pixels()[i] == 0) continue;
            ++wet;
            // Any water, however faint, over a fully clear bottle pixel counts as spilt.
            if (bottle.pixels()[i] == 0) ++outside;
        }
        // Bytes divided by 4 are pixels, and a third of those is the bar: 12000 bytes are 3000
        // pixels, so more than 1000 must be wet.
        EXPECT_GT(wet, water.pixels().size() / 4 / 3) << "the water fills most of the bottle";
        EXPECT_EQ(outside, 0u);
    }
}

TEST(PicturesTest, LoadingTheSameFolderAgainKeepsTheSprites) {
    const engine::Sprite before = Picture(content::kMarkerOnSprite);
    // Neither registering the sprites again nor reloading the folder may replace a sprite that has
    // its picture.
    content::RegisterHudSprites();
    content::LoadPictures(FLIPDUEL_ASSET_DIR);
    EXPECT_EQ(SpriteLibrary::Find(content::kMarkerOnSprite), before);
}

}  // namespace

// The windowed start decodes on a worker and registers afterwards: the same pixels as loading
// here, and a folder already loaded keeps its sprites.
TEST(PicturesTest, PicturesDecodedAheadMatchTheLoadedOnes) {
    // This also loads the folder, so the library has pixels to compare the decoded ones with.
    const engine::Sprite before = Picture(content::kMarkerOnSprite);
    std::vector<content::DecodedPicture> decoded = content::DecodePictures(FLIPDUEL_ASSET_DIR);
    // DecodePictures only returns data; the library changes no earlier than RegisterPictures
    // below.
    ASSERT_EQ(decoded.size(), std::size(content::kPictures));
    for (const content::DecodedPicture& picture : decoded) {
        const engine::Sprite loaded = SpriteLibrary::Find(picture.name);
        EXPECT_EQ(picture.width, loaded.width()) << picture.name;
        EXPECT_EQ(picture.height, loaded.height()) << picture.name;
        EXPECT_TRUE(std::ranges::equal(picture.pixels, loaded.pixels())) << picture.name;
    }
    // The pixels are handed over by move, so the decoded list must not be read after this line.
    content::RegisterPictures(std::move(decoded));
    EXPECT_EQ(SpriteLibrary::Find(content::kMarkerOnSprite), before);
}
