#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveLoopProcess.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::SaveDataManager;
using testing_support::FolderEntries;
using testing_support::ReadFile;
using testing_support::SaveLoopProcess;
using testing_support::TestWorld;
using testing_support::WriteFile;

// What a killed save left in the data folder.
struct Leftovers {
    std::optional<game::SaveData> record;  // the save file, read by the game's own parser
    std::vector<std::string> tempFiles;    // "savedata.json." and six characters, as mkostemp names them
    std::vector<std::string> others;
};

Leftovers Inspect(const fs::path& folder) {
    Leftovers found;
    const std::string tempPrefix = std::string(SaveDataManager::kFileName) + ".";
    for (const std::string& name : FolderEntries(folder)) {
        if (name == SaveDataManager::kFileName) {
            const std::string text = ReadFile(folder / name);
            try {
                found.record = game::SaveData::FromJson(text);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the save file does not parse (" << e.what() << "): " << text;
            }
        } else if (name.size() == tempPrefix.size() + 6 && name.rfind(tempPrefix, 0) == 0) {
            found.tempFiles.push_back(name);
        } else {
            found.others.push_back(name);
        }
    }
    return found;
}

// Where the kills landed.
struct KillCounts {
    int beforeFirstSave = 0;  // during the child's start-up and load
    int betweenSaves = 0;
    int inSave = 0;
    int inWriteWindow = 0;  // of those: the temporary file existed (created, not yet renamed)
    int afterRename = 0;    // of those: the file already held the new record

    [[nodiscard]] int total() const { return beforeFirstSave + betweenSaves + inSave; }
};

// Short delays land in the child's start-up, long ones after a few saves; a log-uniform spread
// covers both on a fast machine and on a slow one (fsync of a real disk, a sanitizer build).
constexpr int kKills = 1000;
constexpr double kShortestDelayUs = 200.0;
constexpr double kLongestDelayUs = 20000.0;

TEST(SaveCrashTest, KilledSaveLeavesTheLastCompletedRecordOrTheOneBeingSaved) {
    TestWorld world;
    const fs::path folder = world.dataDir();
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<double> logDelay(std::log(kShortestDelayUs), std::log(kLongestDelayUs));

    std::int32_t committed = 0;  // the record the save file holds; 0 while there is none
    bool fileExpected = false;   // once a save has completed, the file must always be there
    KillCounts counts;
    const auto start = std::chrono::steady_clock::now();

    for (int kill = 0; kill < kKills; ++kill) {
        const auto delay = std::chrono::microseconds(std::lround(std::exp(logDelay(random))));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
        SaveLoopProcess child(world.runtime());
        const SaveLoopProcess::Report report = child.KillAfter(delay);
        ASSERT_TRUE(report.killed) << "the child stopped on its own";
        ASSERT_FALSE(report.failed);
        // The real load found exactly what the last check saw in the file.
        if (report.loaded) {
            ASSERT_EQ(*report.loaded, committed);
        }

        const Leftovers left = Inspect(folder);
        ASSERT_TRUE(left.others.empty()) << left.others.front();
        ASSERT_LE(left.tempFiles.size(), 1u) << "temporary files pile up";
        // Only the save being written has a temporary file once the load has cleaned up.
        if (report.loaded && !report.InSave()) {
            ASSERT_TRUE(left.tempFiles.empty()) << left.tempFiles.front() << " outlived its save";
        }

        if (report.done) fileExpected = true;
        const std::int32_t last = report.done.value_or(committed);
        if (!left.record) {
            ASSERT_FALSE(fileExpected) << "the save file is gone";
        } else {
            const bool isLast = *left.record == SaveLoopProcess::Record(last);
            const bool isNext = report.InSave() && *left.record == SaveLoopProcess::Record(*report.begun);
            ASSERT_TRUE(isLast || isNext)
                << "the file holds " << left.record->ToJson() << ", not record " << last
                << (report.InSave() ? " or " + std::to_string(*report.begun) : "");
            committed = left.record->stage_clear_count;
            fileExpected = true;
        }

        if (!report.begun) {
            ++counts.beforeFirstSave;
        } else if (!report.InSave()) {
            ++counts.betweenSaves;
        } else {
            ++counts.inSave;
            if (!left.tempFiles.empty()) ++counts.inWriteWindow;
            if (left.record && left.record->stage_clear_count == *report.begun) ++counts.afterRename;
        }
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ figures  ] " << counts.total() << " kills in " << seconds
              << " s: " << counts.beforeFirstSave << " before the first save, " << counts.betweenSaves
              << " between saves, " << counts.inSave << " in a save (" << counts.inWriteWindow
              << " with the temporary file open, " << counts.afterRename << " after the rename); last record "
              << committed << "\n";

    // The delays must reach every phase, the write/fsync/rename window above all.
    constexpr int kEnough = kKills / 100;
    EXPECT_GE(counts.beforeFirstSave, kEnough);
    EXPECT_GE(counts.betweenSaves, kEnough);
    EXPECT_GE(counts.inSave, kEnough);
    EXPECT_GE(counts.inWriteWindow, kEnough);
    EXPECT_GE(counts.afterRename, 1);

    // A clean start after the last kill finds the record and leaves nothing else behind.
    SaveDataManager& manager =
        world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
    EXPECT_EQ(manager.SaveData(), SaveLoopProcess::Record(committed));
    manager.SaveData() = SaveLoopProcess::Record(committed + 1);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{SaveDataManager::kFileName});
}

TEST(SaveCrashTest, AnotherGameStartingMeanwhileNeitherBreaksASaveNorSeesHalfAFile) {
    TestWorld world;
    // Forked before this process creates managers of its own.
    SaveLoopProcess child(world.runtime());
    // A second game on the same folder starts again and again, each start a load and a clean-up,
    // until it has seen the first game's 50th save (or that game has stopped).
    constexpr std::int32_t kSaves = 50;
    std::int32_t seen = 0;
    while (seen < kSaves && child.IsRunning()) {
        SaveDataManager& other = world.runtime().CreateGameObject("Other").AddComponent<SaveDataManager>();
        const game::SaveData& record = other.SaveData();
        ASSERT_EQ(record, SaveLoopProcess::Record(record.stage_clear_count)) << record.ToJson();
        seen = record.stage_clear_count;
        world.runtime().Destroy(other.gameObject());
        world.runtime().FlushEndOfFrame();
    }
    const SaveLoopProcess::Report report = child.KillAfter(std::chrono::microseconds(0));
    EXPECT_FALSE(report.failed) << "a save failed while the other game cleaned up";
    EXPECT_TRUE(report.killed) << "the child stopped on its own";
    EXPECT_GE(seen, kSaves);
}

TEST(SaveCrashTest, LoadAndSaveRemoveOnlyStaleTemporaryFiles) {
    constexpr const char* kStale = "savedata.json.a1B2c3";
    // Not names that a save creates, so never removed.
    const std::vector<std::string> foreign = {
        "savedata.json.bad",     "savedata.json.tmp", "savedata.json.abc-12",
        "savedata.json.abcdefg", "other.json.a1B2c3",
    };
    const std::vector<std::pair<const char*, std::function<void(SaveDataManager&)>>> actions = {
        {"load", [](SaveDataManager&) {}},
        {"save", [](SaveDataManager& manager) { ASSERT_TRUE(manager.SaveCurrentProgress().ok()); }},
    };
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        TestWorld world;
        const fs::path folder = world.dataDir();
        WriteFile(folder / SaveDataManager::kFileName, R"({"stage_clear_count":7})");
        for (const std::string& name : foreign) WriteFile(folder / name, "keep");
        WriteFile(folder / kStale, R"({"stage_clear)");

        SaveDataManager& manager =
            world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
        EXPECT_EQ(manager.SaveData().stage_clear_count, 7);
        action(manager);

        std::vector<std::string> expected = foreign;
        expected.push_back(SaveDataManager::kFileName);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(folder), expected);
    }
}

TEST(SaveCrashTest, LoadLeavesTheTemporaryFileOfASaveInProgress) {
    constexpr const char* kInProgress = "savedata.json.Zz9Yy8";
    TestWorld world;
    const fs::path folder = world.dataDir();
    WriteFile(folder / SaveDataManager::kFileName, R"({"stage_clear_count":7})");
    WriteFile(folder / kInProgress, R"({"stage_clear_count":8)");
    // Another game saving holds the data folder locked until its rename.
    const int saving = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(saving, 0);
    ASSERT_EQ(::flock(saving, LOCK_EX), 0);

    SaveDataManager& manager =
        world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
    EXPECT_EQ(manager.SaveData().stage_clear_count, 7);
    EXPECT_EQ(ReadFile(folder / kInProgress), R"({"stage_clear_count":8)");
    EXPECT_EQ(world.log().CountContaining("Stale temporary"), 0) << "a save in progress is no fault";

    // Once that save is dead, the next save clears its file away.
    ::close(saving);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{SaveDataManager::kFileName});
}

}  // namespace
