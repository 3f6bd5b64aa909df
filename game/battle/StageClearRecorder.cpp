/*
 * Counts a won level in memory, saves the progress and then reports the win, in that order.
 */
#include "game/battle/StageClearRecorder.h"

#include "engine/core/Debug.h"
#include "game/analytics/FacebookSdkSendLog.h"
#include "game/data/SaveDataManager.h"

namespace game {

void StageClearRecorder::RecordClear(int level) {
    SaveDataManager* save = SaveDataManager::Instance();
    // Without a save manager there is nothing to count in, so the win is only reported.
    if (save == nullptr) {
        FacebookSdkSendLog::LogStageClear(level);
        return;
    }
    // Counted before the save so that the written progress includes this win.
    save->SaveData().CountupClearStage(level);
    const SaveDataManager::Result saved = save->SaveCurrentProgress();
    if (!saved) {
        engine::Debug::LogError("The win could not be saved ({}); the clear counts are kept in memory",
                                saved.error());
        return;
    }
    FacebookSdkSendLog::LogStageClear(level);
}

}  // namespace game
