#include <gtest/gtest.h>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/TestFiles.h"

// The browser build's manifest and the icons it and the page name, as committed: a launcher
// shows what these files hold, whatever drew them.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kWebFolder = fs::path(FLIPDUEL_SOURCE_DIR) / "app" / "web";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(y * width + x) * 4];
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
};

Picture Load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        ADD_FAILURE() << file << ": " << stbi_failure_reason();
        return {};
    }
    picture.rgba.assign(pixels.get(),
                        pixels.get() + static_cast<std::ptrdiff_t>(picture.width) * picture.height * 4);
    return picture;
}

json Manifest() {
    return json::parse(testing_support::ReadFile(kWebFolder / "manifest.webmanifest"));
}

// "#1a2942" as the RGBA the icons hold.
std::uint32_t Opaque(const std::string& cssColour) {
    return static_cast<std::uint32_t>(std::stoul(cssColour.substr(1), nullptr, 16)) << 8 | 0xff;
}

TEST(WebIconsTest, TheManifestIsRelativeAndItsIconsAreThereAtTheirSizes) {
    const json manifest = Manifest();
    // Relative, so the site plays from any folder of any host.
    for (const char* field : {"start_url", "scope"}) {
        const std::string url = manifest.at(field);
        EXPECT_FALSE(url.starts_with('/') || url.find(':') != std::string::npos) << field << ": " << url;
    }
    bool any192 = false;
    bool any512 = false;
    bool maskable = false;
    for (const json& icon : manifest.at("icons")) {
        const std::string src = icon.at("src");
        SCOPED_TRACE(src);
        const Picture picture = Load(kWebFolder / src);
        EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height), icon.at("sizes"));
        const std::string purpose = icon.value("purpose", "any");
        any192 |= purpose == "any" && picture.width == 192;
        any512 |= purpose == "any" && picture.width == 512;
        maskable |= purpose == "maskable" && picture.width >= 512;
    }
    EXPECT_TRUE(any192 && any512 && maskable) << "launchers ask for a 192, a 512 and a maskable icon";
}

// What each kind of icon must hold at its edges for the launchers that show it.
TEST(WebIconsTest, EachIconMeetsItsEdgesAsItsLaunchersAsk) {
    const json manifest = Manifest();
    const std::uint32_t navy = Opaque(manifest.at("background_color"));
    EXPECT_EQ(manifest.at("theme_color"), manifest.at("background_color"));

    std::vector<std::string> maskable;
    std::vector<std::string> plain;
    for (const json& icon : manifest.at("icons"))
        (icon.value("purpose", "any") == "maskable" ? maskable : plain).push_back(icon.at("src"));
    // The page names the iOS icon itself.
    const std::string page = testing_support::ReadFile(kWebFolder / "index.html");
    std::smatch link;
    ASSERT_TRUE(std::regex_search(page, link, std::regex(R"(rel="apple-touch-icon" href="([^"]+)\")")));
    const std::string appleTouch = link[1];

    for (const std::string& src : plain) {
        SCOPED_TRACE(src);
        const Picture icon = Load(kWebFolder / src);
        ASSERT_GT(icon.width, 0);
        const int last = icon.width - 1;
        // A tile with rounded corners over whatever the launcher shows beneath.
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(icon.At(x, y) & 0xff, 0u) << "corner " << x << "," << y;
        EXPECT_EQ(icon.At(icon.width / 20, icon.width / 2), navy);
    }
    for (const std::string& src : maskable) {
        SCOPED_TRACE(src);
        const Picture icon = Load(kWebFolder / src);
        ASSERT_GT(icon.width, 0);
        // Launchers cut any shape they like out of it; the circle of 40 % of the size in
        // radius stays whole, so outside it there is only background, to every edge.
        const float centre = static_cast<float>(icon.width) * 0.5f;
        const float safe = static_cast<float>(icon.width) * 0.4f;
        int drawnOutside = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - centre;
                const float dy = static_cast<float>(y) + 0.5f - centre;
                if (std::hypot(dx, dy) > safe && icon.At(x, y) != navy) ++drawnOutside;
            }
        }
        EXPECT_EQ(drawnOutside, 0) << "pixels other than the background outside the safe circle";
        EXPECT_NE(icon.At(icon.width / 2, icon.width / 2), navy) << "nothing drawn in the middle";
    }
    {
        SCOPED_TRACE(appleTouch);
        const Picture icon = Load(kWebFolder / appleTouch);
        EXPECT_EQ(icon.width, 180);
        EXPECT_EQ(icon.height, 180);
        int transparent = 0;
        for (std::size_t i = 3; i < icon.rgba.size(); i += 4) transparent += icon.rgba[i] != 0xff;
        EXPECT_EQ(transparent, 0) << "iOS shows transparency as black";
        EXPECT_EQ(icon.At(0, 0), navy);
    }
}

}  // namespace
