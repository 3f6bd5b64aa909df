/*
 * Sends one level-achieved event when the saved count of cleared stages stands at exactly 1, and
 * otherwise sends nothing.
 */
#include "game/analytics/FacebookSdkSendLog.h"

#include <optional>

#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "game/data/SaveDataManager.h"

namespace game {

namespace {

constexpr const char* kAchievedLevelEvent = "fb_mobile_level_achieved";
constexpr const char* kLevelParameter = "fb_level";

}  // namespace

void FacebookSdkSendLog::LogStageClear(int /*level*/) {
    engine::AppEventsSdk& sdk = engine::Analytics::appEvents();
    if (!sdk.IsInitialized()) {
        // A first win missed here is never reported later.
        engine::Debug::LogWarning("FacebookSDKが初期化されていないようです。");
        return;
    }
    const SaveDataManager* save = SaveDataManager::Instance();
    // The order of calls decides which win is reported: counted first, the first win reads 1 here
    // and the second 2. Called before the counting, the first would read 0 and the second would be
    // reported instead.
    if (save == nullptr || save->SaveData().stage_clear_count != 1) return;

    const engine::AppEventsSdk::Parameters parameters{{kLevelParameter, std::string("1")}};
    sdk.LogAppEvent(kAchievedLevelEvent, std::nullopt, parameters);
    engine::Debug::Log("FB.LogAppEvent(AppEventName.AchievedLevel)");
}

}  // namespace game
