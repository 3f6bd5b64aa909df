// The browser's word that the save file changed: once for each save and for the deletion, never
// for the save's temporary files or a call that failed.
#include "app/ObservedFileSystem.h"

#include <gtest/gtest.h>

#include "game/data/FileSystem.h"
#include "game/data/SaveDataManager.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

using game::SaveDataManager;

TEST(ObservedFileSystemTest, TellsOfEachSaveAndTheDeletionOfTheSaveFile) {
    testing_support::TestWorld world;
    int changes = 0;
    app::ObservedFileSystem files(game::FileSystem::Current(), SaveDataManager::SaveFilePath(),
                                  [&] { ++changes; });
    const game::FileSystem::Override useObserved(files);
    SaveDataManager& manager =
        world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
    EXPECT_EQ(changes, 0);

    manager.SaveData().CountupClearStage(1);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(changes, 1);
    // An unreadable file kept aside first: still one change.
    testing_support::WriteFile(SaveDataManager::SaveFilePath(), "{cut short");
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(testing_support::ReadFile(SaveDataManager::BadFilePath()), "{cut short");

    ASSERT_TRUE(SaveDataManager::DeleteSaveData().ok());
    EXPECT_EQ(changes, 3);
    // Nothing to delete: nothing changed.
    ASSERT_TRUE(SaveDataManager::DeleteSaveData().ok());
    EXPECT_EQ(files.Rename(SaveDataManager::BadFilePath(), world.dataDir() / "other"), 0);
    EXPECT_EQ(changes, 3);
}

}  // namespace
