// One tab's save beside a store that other tabs write too (the browser's IndexedDB): the store's
// text here is a map of file names to texts, and another tab's turn is a change to it made as
// that tab's own merge would make it.
#include "app/SaveStoreSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ObservedFileSystem.h"
#include "game/data/FileSystem.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using app::SaveStoreSync;
using game::SaveDataManager;
using testing_support::ReadFile;
using testing_support::TestWorld;
using testing_support::WriteFile;
using Store = std::map<std::string, std::string>;

constexpr const char* kSave = "savedata.json";

class SaveStoreSyncTest : public ::testing::Test {
protected:
    // The page's start: the stored save copied into the folder, the game's manager loading it.
    SaveStoreSync& Start() {
        if (store.contains(kSave)) WriteFile(SaveFile(), store[kSave]);
        sync.emplace(store.contains(kSave) ? store[kSave] : "");
        manager = &world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
        return *sync;
    }
    // A win as the game records it: counted, then saved into the folder.
    void Win(int level) {
        manager->SaveData().CountupClearStage(level);
        ASSERT_TRUE(manager->SaveCurrentProgress().ok());
    }
    // What the page does under the store's lock; `stores` false: the transaction fails at the end.
    void Flush(bool stores = true) {
        const SaveDataManager::Result merged = sync->Merge(store.contains(kSave) ? store[kSave] : "");
        ASSERT_TRUE(merged.ok()) << merged.error();
        if (!stores) return;
        for (const std::string& name : sync->files()) {
            const fs::path file = world.dataDir() / name;
            if (fs::exists(file)) {
                store[name] = ReadFile(file);
            } else {
                store.erase(name);
            }
        }
        sync->Stored();
    }
    // Another tab's turn: the wins it adds to the store's record.
    void OtherTabWins(const std::vector<int>& levels) {
        game::SaveData record;
        ASSERT_TRUE(SaveDataManager::ParseSaveText(store[kSave], record).ok());
        for (const int level : levels) record.CountupClearStage(level);
        store[kSave] = record.ToJson();
    }
    [[nodiscard]] game::SaveData Stored() {
        game::SaveData record;
        EXPECT_TRUE(SaveDataManager::ParseSaveText(store[kSave], record).ok());
        return record;
    }
    [[nodiscard]] fs::path SaveFile() const { return world.dataDir() / kSave; }

    TestWorld world;
    Store store;
    std::optional<SaveStoreSync> sync;
    SaveDataManager* manager = nullptr;
};

TEST_F(SaveStoreSyncTest, WinsOfTabsPlayingAtOnceAddUp) {
    store[kSave] = R"({"stage_clear_count":2,"stage_data":[{"level":0,"clear_count":2}]})";
    Start();
    Win(1);
    Flush();
    EXPECT_EQ(Stored().stage_clear_count, 3);

    // Another tab stores two wins while this one saves one more into its folder.
    OtherTabWins({0, 2});
    Win(1);
    Flush();
    EXPECT_EQ(
        store[kSave],
        R"({"stage_clear_count":6,"stage_data":[{"level":0,"clear_count":3},{"level":1,"clear_count":2},)"
        R"({"level":2,"clear_count":1}]})");
    // The tab's own record and file are the merge too, so its next win counts from there.
    EXPECT_EQ(manager->SaveData(), Stored());
    EXPECT_EQ(ReadFile(SaveFile()), store[kSave]);
    EXPECT_EQ(sync->stored(), store[kSave]);

    Win(3);
    Flush();
    EXPECT_EQ(Stored().stage_clear_count, 7);
    EXPECT_EQ(sync->files(), std::vector<std::string>{kSave});
}

TEST_F(SaveStoreSyncTest, TheMergesOwnSavesAskForNoOtherStore) {
    // What the page counts as saves to store: those made while no merge runs.
    int toStore = 0;
    app::ObservedFileSystem files(game::FileSystem::Current(), SaveFile(), [&] {
        if (!sync->merging()) ++toStore;
    });
    const game::FileSystem::Override useObserved(files);
    Start();
    Win(0);
    EXPECT_EQ(toStore, 1);
    // Onto another tab's text and saved again: two replacements of the file, neither a new save.
    OtherTabWins({0});
    Flush();
    EXPECT_EQ(Stored().stage_clear_count, 2);
    EXPECT_EQ(toStore, 1);
    EXPECT_FALSE(sync->merging());
    Win(0);
    EXPECT_EQ(toStore, 2);
}

TEST_F(SaveStoreSyncTest, AStoreThatFailedCountsNothingTwice) {
    Start();
    Win(0);
    OtherTabWins({1});
    // Merged onto the other tab's win, but the transaction fails: the store keeps the other text.
    Flush(/*stores=*/false);
    EXPECT_EQ(Stored().stage_clear_count, 1);
    OtherTabWins({1, 1});
    Win(0);
    Flush();
    EXPECT_EQ(
        store[kSave],
        R"({"stage_clear_count":5,"stage_data":[{"level":1,"clear_count":3},{"level":0,"clear_count":2}]})");
    EXPECT_EQ(manager->SaveData(), Stored());
}

TEST_F(SaveStoreSyncTest, AWinWhoseSaveFailedIsStoredWithTheNext) {
    Start();
    // Counted in memory only, as when the save into the folder failed.
    manager->SaveData().CountupClearStage(2);
    OtherTabWins({0});
    Flush();
    EXPECT_EQ(
        store[kSave],
        R"({"stage_clear_count":2,"stage_data":[{"level":0,"clear_count":1},{"level":2,"clear_count":1}]})");
}

TEST_F(SaveStoreSyncTest, UnreadableTextFoundAtStartIsKeptAsideAndStored) {
    store[kSave] = "{cut short";
    Start();
    Win(1);
    Flush();
    EXPECT_EQ(store["savedata.json.bad"], "{cut short");
    EXPECT_EQ(store[kSave], R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");
    EXPECT_EQ(sync->files(), (std::vector<std::string>{kSave, "savedata.json.bad"}));
}

TEST_F(SaveStoreSyncTest, UnreadableTextStoredMeanwhileIsKeptAsideAndStored) {
    Start();
    Win(1);
    Flush();
    store[kSave] = "{cut short";
    Win(1);
    Flush();
    // As a copy on the desktop does with a file it cannot read: kept, and this tab's record written.
    EXPECT_EQ(store["savedata.json.bad"], "{cut short");
    EXPECT_EQ(store[kSave], R"({"stage_clear_count":2,"stage_data":[{"level":1,"clear_count":2}]})");
}

TEST_F(SaveStoreSyncTest, WithoutAGameTheFolderIsStoredAsItIs) {
    // A page that only deletes the save: no manager runs, and the stored file goes.
    store[kSave] = R"({"stage_clear_count":4})";
    store["savedata.json.bad"] = "kept";
    WriteFile(SaveFile(), store[kSave]);
    WriteFile(world.dataDir() / "savedata.json.bad", "kept");
    sync.emplace(store[kSave]);
    ASSERT_TRUE(SaveDataManager::DeleteSaveData().ok());
    Flush();
    EXPECT_EQ(store, (Store{{"savedata.json.bad", "kept"}}));
    EXPECT_EQ(sync->stored(), "");
}

}  // namespace
