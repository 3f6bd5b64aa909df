#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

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

// The real program, in a real X server with Mesa's software GL: it opens its window, runs the
// content's start-up and first scenes, and writes what it drew last.
TEST(WindowSmokeTest, TheGameDrawsItsWindowAndWritesAScreenshot) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char* name;
        const char* environment;
    } cases[] = {
        {"OpenGL 3.3 core", ""},
        {"OpenGL ES 3.0", "FLIPDUEL_GLES=1 "},
    };
    // Its own range of X display numbers, so that parallel test runs do not race for one.
    int display = 2000 + static_cast<int>(::getpid() % 20000) * 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() / ("flipduel-window-" + std::to_string(display));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path png = dir / "out.png";
        const fs::path log = dir / "log.txt";
        const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + c.environment +
                                    "LSAN_OPTIONS=suppressions=" + FLIPDUEL_LSAN_SUPPRESSIONS +
                                    " xvfb-run -a -n " + std::to_string(display++) +
                                    " -s '-screen 0 720x1280x24' '" + FLIPDUEL_EXECUTABLE +
                                    "' --frames 30 --screenshot '" + png.string() + "' --data-dir '" +
                                    dir.string() + "' --log-level info > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = ReadFile(log);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_EQ(output.find("OpenGL error"), std::string::npos) << output;
        EXPECT_NE(output.find(c.environment[0] != '\0' ? "OpenGL ES" : "Core Profile"), std::string::npos)
            << output;

        int width = 0;
        int height = 0;
        int channels = 0;
        const std::unique_ptr<unsigned char, ImageFree> pixels(
            stbi_load(png.c_str(), &width, &height, &channels, 3));
        ASSERT_TRUE(pixels) << "no readable PNG at " << png;
        EXPECT_EQ(width, 540);
        EXPECT_EQ(height, 960);
        std::set<std::uint32_t> colours;
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* p = pixels.get() + static_cast<std::ptrdiff_t>(i) * 3;
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                           p[2]);
        }
        // A blank or single-colour frame would mean nothing of the scene was drawn.
        EXPECT_GT(colours.size(), 8u);
        fs::remove_all(dir);
    }
}

// With --exit-when-interactive the window closes right after its first frame that takes input,
// which is the first one it draws: the start-up ticks before it run undrawn. That frame is the
// whole setting screen, its option rows included (the middle of the screen is more than the
// plain background a half-built screen shows there).
TEST(WindowSmokeTest, TheFirstFrameDrawnIsTheInteractiveSettingScreen) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const int display = 2000 + static_cast<int>(::getpid() % 20000) * 2 + 1;
    const fs::path dir = fs::temp_directory_path() / ("flipduel-interactive-" + std::to_string(display));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "first.png";
    const fs::path log = dir / "log.txt";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=") +
                                FLIPDUEL_LSAN_SUPPRESSIONS + " xvfb-run -a -n " + std::to_string(display) +
                                " -s '-screen 0 720x1280x24' '" + FLIPDUEL_EXECUTABLE +
                                "' --exit-when-interactive --screenshot '" + png.string() + "' --data-dir '" +
                                dir.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("interactive after 3 ticks"), std::string::npos) << output;
    EXPECT_NE(output.find("ran 3 ticks, drew 1 frames"), std::string::npos) << output;

    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, ImageFree> pixels(
        stbi_load(png.c_str(), &width, &height, &channels, 3));
    ASSERT_TRUE(pixels) << "no readable PNG at " << png;
    std::set<std::uint32_t> middle;
    for (int y = height / 3; y < 2 * height / 3; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels.get() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3;
            middle.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                          p[2]);
        }
    }
    EXPECT_GT(middle.size(), 8u) << "no option rows in the middle of the screen";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
