// The save file, read as the save data manager's load reads it.
#include "fuzz/FuzzSupport.h"
#include "game/data/SaveDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_support::Require;
    game::SaveData record;
    const auto result = game::SaveDataManager::ParseSaveText(fuzz_support::AsText(data, size), record);
    if (!result) {
        // The reason goes into the log's warning.
        fuzz_support::CheckPrintableLine(result.error());
        Require(record == game::SaveData(), "a refused save file leaves progress behind");
        return 0;
    }
    // What was read is what the next save writes, and reads back the same.
    game::SaveData again;
    const auto reread = game::SaveDataManager::ParseSaveText(record.ToJson(), again);
    if (!reread) fuzz_support::Fail("a loaded record does not read back", reread.error());
    Require(again == record, "a loaded record reads back different");
    // A win is counted on top of whatever was loaded (the counters stop at their limit).
    const int level = record.stage_data && !record.stage_data->empty() ? record.stage_data->front().level : 0;
    const std::int32_t before = record.GetClearCount(level);
    record.CountupClearStage(level);
    Require(record.GetClearCount(level) >= before, "a win lowered a count");
    return 0;
}
