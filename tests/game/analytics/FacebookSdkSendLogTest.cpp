/*
 * Checks that a stage clear is reported once in the life of a save, and only if the service is
 * ready at that moment. Win counts a clear in the save data and then asks for the report; the
 * tests compare the lines written by the local service with the messages in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/analytics/AppEventLines.h"
#include "game/analytics/FacebookSdkSendLog.h"
#include "game/data/SaveDataManager.h"
#include "support/TestWorld.h"

namespace {

using game::FacebookSdkSendLog;
using testing_support::ReadAppEventLines;
using Lines = std::vector<std::string>;

constexpr const char* kLevelAchieved =
    R"({"type":"app_event","name":"fb_mobile_level_achieved","parameters":{"fb_level":"1"}})";
constexpr const char* kSent = "FB.LogAppEvent(AppEventName.AchievedLevel)";
constexpr const char* kNotInitialised = "FacebookSDKが初期化されていないようです。";

// Wins as the main game scene counts them: into the save data first, then reported.
class FacebookSdkSendLogTest : public ::testing::Test {
protected:
    void Win(int level) {
        save.SaveData().CountupClearStage(level);
        FacebookSdkSendLog::LogStageClear(level);
    }

    testing_support::TestWorld world;
    // Starts out uninitialised, so each test decides whether Init comes before or after the first
    // win.
    engine::LocalAppEventsSdk& sdk = engine::Analytics::UseLocalAppEvents();
    game::SaveDataManager& save =
        world.runtime().CreateGameObject("Save").AddComponent<game::SaveDataManager>();
};

TEST_F(FacebookSdkSendLogTest, OnlyTheFirstWinEverIsReportedAsLevelOne) {
    sdk.Init({}, {});
    Win(2);  // whatever the level, it is reported as "1"
    EXPECT_EQ(ReadAppEventLines(), Lines{kLevelAchieved});
    EXPECT_EQ(world.log().Count(spdlog::level::info, kSent), 1);

    // This is the first clear of level 0 but not of the save, so it sends nothing: clears count
    // across all levels.
    Win(0);
    Win(2);
    EXPECT_EQ(ReadAppEventLines(), Lines{kLevelAchieved}) << "later wins send nothing";
    EXPECT_EQ(world.log().Count(kSent), 1);
}

TEST_F(FacebookSdkSendLogTest, FirstWinBeforeTheServiceIsReadyIsLostForGood) {
    Win(1);
    EXPECT_EQ(world.log().Count(spdlog::level::warn, kNotInitialised), 1);
    EXPECT_TRUE(ReadAppEventLines().empty());

    sdk.Init({}, {});
    Win(1);
    EXPECT_TRUE(ReadAppEventLines().empty());
    EXPECT_EQ(world.log().Count(kSent), 0);
    // Still the one warning from the first win. The second win is turned away for not being the
    // first, so it neither sends nor warns.
    EXPECT_EQ(world.log().Count(kNotInitialised), 1);
}

}  // namespace
