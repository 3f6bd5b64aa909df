#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessRun.h"
#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"

namespace {

std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(HeadlessRunTest, ShippedAssetsLoadAndTheServicesStart) {
    const auto data = TempDir("flipduel-headless-ok");
    engine::Application::SetPersistentDataPath(data);
    app::CommandLine options;
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    options.frames = 3;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::RunHeadless(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("GameLevelDesignParam.json"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("MotionParam.json"), std::string::npos);
    EXPECT_NE(out.str().find("save data: "), std::string::npos);
    EXPECT_NE(out.str().find("ran 3 frames"), std::string::npos);
    engine::Application::ResetPersistentDataPath();
    std::filesystem::remove_all(data);
}

// The run stops on the tick that leaves the setting screen ready for a press, and says which.
TEST(HeadlessRunTest, ExitWhenInteractiveStopsAtTheSettingScreen) {
    const auto data = TempDir("flipduel-headless-interactive");
    engine::Application::SetPersistentDataPath(data);
    app::CommandLine options;
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    options.exitWhenInteractive = true;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::RunHeadless(options, out, err), 0) << err.str();
    EXPECT_NE(
        out.str().find("interactive after 2 ticks\nran 2 frames, 0 matches finished, scene GameSetting"),
        std::string::npos)
        << out.str();
    engine::Application::ResetPersistentDataPath();
    std::filesystem::remove_all(data);
}

}  // namespace
