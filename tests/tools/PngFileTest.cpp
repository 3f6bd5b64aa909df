#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "tools/picturegen/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Byte 25 of a PNG is its colour type (IHDR's, right after the signature and the chunk's head).
int ColourType(const fs::path& file) {
    const std::string bytes = testing_support::ReadFile(file);
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

struct Fixture {
    const char* name;
    int colours;  // distinct RGBA values in the picture
    int colourType;  // 3 palette, 6 RGBA
};

// Pictures the way the generator leaves them: alpha ramps at the edges, and transparent
// pixels that keep a colour of their own (the renderer's filtering reads it), so a palette
// must hold each RGBA value exactly.
std::vector<std::uint8_t> Pixels(int width, int height, int colours) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        const int c = (i * 7 + i / width) % colours;
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c % 256), static_cast<std::uint8_t>(c / 256 * 40),
                                 static_cast<std::uint8_t>(c % 3 == 0 ? 9 : 200), static_cast<std::uint8_t>(c % 5 * 60)});
    }
    return rgba;
}

TEST(PngFileTest, DecodesToTheSamePixelsInTheSmallerColourType) {
    const fs::path dir = testing_support::FreshTempFolder("flipduel-png");
    for (const Fixture& fixture : {Fixture{"two colours", 2, 3}, Fixture{"a full palette", 256, 3},
                                   Fixture{"one colour too many", 257, 6}, Fixture{"many colours", 3000, 6}}) {
        SCOPED_TRACE(fixture.name);
        const int width = 61;
        const int height = 53;
        const std::vector<std::uint8_t> rgba = Pixels(width, height, fixture.colours);
        const fs::path file = dir / "picture.png";
        picturegen::WritePng(file, width, height, rgba);
        EXPECT_EQ(ColourType(file), fixture.colourType);
        int w = 0;
        int h = 0;
        int channels = 0;
        const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
            stbi_load(file.c_str(), &w, &h, &channels, 4), &stbi_image_free);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), decoded.get())) << "the pixels changed";
    }
}

TEST(PngFileTest, PixelsThatDoNotFillTheSizeAreRefusedNamingTheFile) {
    const fs::path dir = testing_support::FreshTempFolder("flipduel-png");
    const fs::path file = dir / "short.png";
    try {
        picturegen::WritePng(file, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("short.png"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
