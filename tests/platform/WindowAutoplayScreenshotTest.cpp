#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ImageFree {
    void operator()(unsigned char* pixels) const noexcept { stbi_image_free(pixels); }
};

// Mean RGB of the top, middle and bottom thirds of a screenshot.
using Bands = std::array<std::array<double, 3>, 3>;

struct Shot {
    Bands bands{};
    std::size_t colours = 0;
};

Shot Load(const fs::path& png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, ImageFree> pixels(
        stbi_load(png.c_str(), &width, &height, &channels, 3));
    Shot shot;
    if (!pixels) {
        ADD_FAILURE() << "no readable PNG at " << png;
        return shot;
    }
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    std::set<std::uint32_t> colours;
    std::array<double, 3> count{};
    for (int y = 0; y < height; ++y) {
        const int band = y * 3 / height;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels.get() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) shot.bands[band][c] += p[c];
            count[band] += 1.0;
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                           p[2]);
        }
    }
    for (int b = 0; b < 3; ++b) {
        for (int c = 0; c < 3; ++c) shot.bands[b][c] /= count[b];
    }
    shot.colours = colours.size();
    return shot;
}

// The largest difference of one channel's mean in one band, in 0..255.
double LargestBandDifference(const Shot& a, const Shot& b) {
    double largest = 0.0;
    for (int band = 0; band < 3; ++band) {
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(a.bands[band][c] - b.bands[band][c]));
    }
    return largest;
}

// The bot plays the seeded first match in the real window: the ticks below land, for seed 1, in
// the battle's first throw, on the result screen, and back on the setting screen after it. Ticks
// are fixed steps, so the moments do not depend on how fast the machine draws.
TEST(WindowAutoplayScreenshotTest, TheBotPlaysAMatchThroughTheWindowsScreens) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const int display = 3000 + static_cast<int>(::getpid() % 20000) * 2 + 1;
    const fs::path dir = fs::temp_directory_path() / ("flipduel-autoplay-" + std::to_string(display));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        const char* name;
        int frame;
    } moments[] = {{"battle", 400}, {"result", 2175}, {"setting", 2275}};
    std::string shots;
    for (const auto& m : moments) {
        shots += " --screenshot-at " + std::to_string(m.frame) + ":'" + (dir / m.name).string() + ".png'";
    }
    const fs::path log = dir / "log.txt";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=") +
                                FLIPDUEL_LSAN_SUPPRESSIONS + " xvfb-run -a -n " + std::to_string(display) +
                                " -s '-screen 0 720x1280x24' '" + FLIPDUEL_EXECUTABLE +
                                "' --autoplay=perfect --seed 1 --frames 2280" + shots + " --data-dir '" +
                                dir.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("OpenGL error"), std::string::npos) << output;

    const Shot battle = Load(dir / "battle.png");
    const Shot result = Load(dir / "result.png");
    const Shot setting = Load(dir / "setting.png");
    // Each is a drawn scene, not a cleared or single-colour frame.
    for (const Shot* shot : {&battle, &result, &setting}) EXPECT_GT(shot->colours, 64u);
    // The three screens look different where their layouts differ.
    constexpr double kDifferent = 20.0;
    EXPECT_GT(LargestBandDifference(battle, result), kDifferent) << "the result overlay does not show";
    EXPECT_GT(LargestBandDifference(battle, setting), kDifferent) << "the battle is still shown";
    EXPECT_GT(LargestBandDifference(result, setting), kDifferent) << "the result screen did not close";
    // The battle shows the room and the table in colour, not the setting screen's dark blue.
    EXPECT_GT(battle.bands[1][0], setting.bands[1][0] + kDifferent) << "no table in the middle of the battle";
    if (!HasFailure()) fs::remove_all(dir);
}

// A timed screenshot past the run's end is an error rather than a silently missing file.
TEST(WindowAutoplayScreenshotTest, AScreenshotThatTheRunNeverReachesFails) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const int display = 3000 + static_cast<int>(::getpid() % 20000) * 2;
    const fs::path dir = fs::temp_directory_path() / ("flipduel-late-shot-" + std::to_string(display));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "log.txt";
    const std::string command =
        std::string("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=") + FLIPDUEL_LSAN_SUPPRESSIONS +
        " xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 720x1280x24' '" + FLIPDUEL_EXECUTABLE +
        "' --frames 5 --screenshot-at 3:'" + (dir / "early.png").string() + "' --screenshot-at 50:'" +
        (dir / "late.png").string() + "' --data-dir '" + dir.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_TRUE(fs::exists(dir / "early.png")) << output;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
    EXPECT_NE(output.find("before tick 50"), std::string::npos) << output;
    fs::remove_all(dir);
}

}  // namespace
