#include "game/data/SaveDataManager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "game/framework/Startup.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::SaveDataManager;
using testing_support::FolderEntries;
using testing_support::ReadFile;
using testing_support::TestWorld;
using testing_support::WriteFile;

constexpr const char* kExample =
    R"({"stage_clear_count":3,"stage_data":[{"level":0,"clear_count":2},{"level":2,"clear_count":1}]})";

std::vector<std::string> Warnings(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.level == spdlog::level::warn) lines.push_back(line.text);
    }
    return lines;
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    // Created outside a scene recipe, so it is awoken (and has loaded) before this returns.
    SaveDataManager& CreateManager(const std::string& name = "SaveDataManager") {
        return world.runtime().CreateGameObject(name).AddComponent<SaveDataManager>();
    }
    // Destroys the manager's object, as quitting the game would, so that a new one loads afresh.
    void DestroyManager(SaveDataManager& manager) {
        world.runtime().Destroy(manager.gameObject());
        world.runtime().FlushEndOfFrame();
    }
    [[nodiscard]] fs::path SaveFile() const { return world.dataDir() / "savedata.json"; }
    [[nodiscard]] fs::path BadFile() const { return world.dataDir() / "savedata.json.bad"; }

    TestWorld world;
};

TEST_F(SaveDataManagerTest, MissingFileGivesANewRecordSilently) {
    const SaveDataManager& manager = CreateManager();

    EXPECT_TRUE(manager.IsSaveDataLoadComplate());
    EXPECT_EQ(manager.SaveData(), game::SaveData());
    EXPECT_EQ(manager.SaveData().GetClearCount(1), 0);
    EXPECT_TRUE(manager.IsSaveFileLocked());
    EXPECT_TRUE(Warnings(world.log()).empty());
    EXPECT_TRUE(FolderEntries(world.dataDir()).empty());
}

TEST_F(SaveDataManagerTest, LoadsTheSaveFileWithoutTouchingIt) {
    WriteFile(SaveFile(), kExample);
    const SaveDataManager& manager = CreateManager();

    EXPECT_TRUE(manager.IsSaveDataLoadComplate());
    EXPECT_EQ(manager.SaveData().stage_clear_count, 3);
    EXPECT_EQ(manager.SaveData().GetClearCount(0), 2);
    EXPECT_EQ(manager.SaveData().GetClearCount(2), 1);
    EXPECT_FALSE(manager.IsSaveFileLocked());
    EXPECT_EQ(ReadFile(SaveFile()), kExample);
    EXPECT_EQ(FolderEntries(world.dataDir()), std::vector<std::string>{"savedata.json"});
}

TEST_F(SaveDataManagerTest, SaveWritesTheExactFileAndNothingElse) {
    SaveDataManager& manager = CreateManager();
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(ReadFile(SaveFile()), R"({"stage_clear_count":0})");

    manager.SaveData().CountupClearStage(1);
    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.error().empty());
    EXPECT_EQ(ReadFile(SaveFile()), R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");
    EXPECT_EQ(FolderEntries(world.dataDir()), std::vector<std::string>{"savedata.json"});
}

TEST_F(SaveDataManagerTest, ProgressSurvivesARestart) {
    SaveDataManager& first = CreateManager();
    first.SaveData().CountupClearStage(0);
    first.SaveData().CountupClearStage(2);
    first.SaveData().CountupClearStage(0);
    ASSERT_TRUE(first.SaveCurrentProgress().ok());
    DestroyManager(first);

    const SaveDataManager& second = CreateManager();
    EXPECT_EQ(ReadFile(SaveFile()), kExample);
    EXPECT_EQ(second.SaveData().ToJson(), kExample);
}

TEST_F(SaveDataManagerTest, SaveReplacesTheFileInsteadOfRewritingIt) {
    WriteFile(SaveFile(), kExample);
    SaveDataManager& manager = CreateManager();
    // A reader of the old file (or a crash during the save) must still see the old file whole.
    const int oldFile = ::open(SaveFile().c_str(), O_RDONLY);
    ASSERT_GE(oldFile, 0);

    manager.SaveData().CountupClearStage(5);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());

    std::string oldText(256, '\0');
    const ssize_t n = ::pread(oldFile, oldText.data(), oldText.size(), 0);
    ::close(oldFile);
    ASSERT_GE(n, 0);
    oldText.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(oldText, kExample);
    EXPECT_EQ(
        ReadFile(SaveFile()),
        R"({"stage_clear_count":4,"stage_data":[{"level":0,"clear_count":2},{"level":2,"clear_count":1},)"
        R"({"level":5,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, SaveCreatesAMissingDataFolder) {
    const fs::path folder = world.dataDir() / "a" / "b";
    engine::Application::SetPersistentDataPath(folder);
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(0);

    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(ReadFile(folder / "savedata.json"),
              R"({"stage_clear_count":1,"stage_data":[{"level":0,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, EmptyFileGivesANewRecordAndNeedsNoKeeping) {
    WriteFile(SaveFile(), "");
    SaveDataManager& manager = CreateManager();

    EXPECT_TRUE(manager.IsSaveDataLoadComplate());
    EXPECT_EQ(manager.SaveData(), game::SaveData());
    EXPECT_TRUE(Warnings(world.log()).empty());
    manager.SaveData().CountupClearStage(2);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(FolderEntries(world.dataDir()), std::vector<std::string>{"savedata.json"});
}

TEST_F(SaveDataManagerTest, UnreadableFileIsKeptAsideBeforeTheFirstSave) {
    const std::vector<std::string> contents = {
        R"({"stage_clear_count":12,"stage_data":[{"level":0,"clear)",  // cut short
        R"({"stage_clear_count":"12"})",                               // wrong type
        R"([{"level":0,"clear_count":12}])",                           // not an object
        R"({"stage_clear_count":4294967296})",                         // out of range
        "  \n",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        fs::remove(BadFile());
        WriteFile(SaveFile(), content);
        world.log().Clear();

        SaveDataManager& manager = CreateManager();
        EXPECT_TRUE(manager.IsSaveDataLoadComplate());
        EXPECT_EQ(manager.SaveData(), game::SaveData());
        const std::vector<std::string> warnings = Warnings(world.log());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(SaveFile().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(BadFile().string()), std::string::npos) << warnings[0];
        // The load itself leaves the file alone.
        EXPECT_EQ(ReadFile(SaveFile()), content);
        EXPECT_FALSE(fs::exists(BadFile()));

        manager.SaveData().CountupClearStage(1);
        ASSERT_TRUE(manager.SaveCurrentProgress().ok());
        EXPECT_EQ(ReadFile(BadFile()), content);
        EXPECT_EQ(ReadFile(SaveFile()),
                  R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");

        // Later saves replace only the new file.
        manager.SaveData().CountupClearStage(1);
        ASSERT_TRUE(manager.SaveCurrentProgress().ok());
        EXPECT_EQ(ReadFile(BadFile()), content);
        EXPECT_EQ(FolderEntries(world.dataDir()),
                  (std::vector<std::string>{"savedata.json", "savedata.json.bad"}));
        EXPECT_EQ(Warnings(world.log()).size(), 1u);
        DestroyManager(manager);
    }
}

TEST_F(SaveDataManagerTest, FailedSaveIsReportedAndTheCountsStayInMemory) {
    // The data folder cannot be created: its parent is a regular file (this holds even for root).
    const fs::path blocker = world.dataDir() / "blocker";
    WriteFile(blocker, "not a folder");
    engine::Application::SetPersistentDataPath(blocker / "data");
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(3);

    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_NE(result.error().find((blocker / "data").string()), std::string::npos) << result.error();
    EXPECT_EQ(manager.SaveData().stage_clear_count, 1);
    EXPECT_EQ(manager.SaveData().GetClearCount(3), 1);

    world.Step(2);  // the game carries on
    fs::remove(blocker);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(ReadFile(blocker / "data" / "savedata.json"),
              R"({"stage_clear_count":1,"stage_data":[{"level":3,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, FailedReplaceLeavesNoTemporaryFile) {
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(0);
    // Appears after the load: a folder in the save file's place cannot be replaced by a file.
    fs::create_directories(SaveFile() / "inside");

    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_EQ(FolderEntries(world.dataDir()), std::vector<std::string>{"savedata.json"});
    EXPECT_TRUE(fs::is_directory(SaveFile() / "inside"));
}

TEST_F(SaveDataManagerTest, LockedWhileAnotherHolderHasALock) {
    WriteFile(SaveFile(), kExample);
    const SaveDataManager& manager = CreateManager();
    const int other = ::open(SaveFile().c_str(), O_RDWR);
    ASSERT_GE(other, 0);

    for (const int lock : {LOCK_EX, LOCK_SH}) {
        ASSERT_EQ(::flock(other, lock | LOCK_NB), 0);
        EXPECT_TRUE(manager.IsSaveFileLocked()) << lock;
        ASSERT_EQ(::flock(other, LOCK_UN), 0);
        EXPECT_FALSE(manager.IsSaveFileLocked()) << lock;
    }
    // The test took no lock of its own with it.
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(SaveDataManagerTest, DeleteSaveDataRemovesTheRealSaveFile) {
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(0);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    ASSERT_TRUE(fs::exists(SaveFile()));

    ASSERT_TRUE(manager.DeleteSaveData().ok());
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_TRUE(manager.IsSaveFileLocked());
    EXPECT_EQ(manager.SaveData().stage_clear_count, 1);
    EXPECT_TRUE(SaveDataManager::DeleteSaveData().ok()) << "nothing to delete is no error";

    fs::create_directories(SaveFile() / "inside");
    EXPECT_FALSE(SaveDataManager::DeleteSaveData().ok());
}

TEST(SaveDataManagerStaticTest, DeleteSaveDataNeedsNoRunningGame) {
    const fs::path folder = fs::temp_directory_path() / ("flipduel-delete-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteFile(folder / "savedata.json", kExample);
    WriteFile(folder / "other.txt", "x");
    engine::Application::SetPersistentDataPath(folder);
    ASSERT_FALSE(engine::Runtime::HasCurrent());

    const SaveDataManager::Result result = SaveDataManager::DeleteSaveData();
    engine::Application::ResetPersistentDataPath();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"other.txt"});
    fs::remove_all(folder);
}

TEST_F(SaveDataManagerTest, StartupTemplateKeepsTheManagerAcrossScenes) {
    WriteFile(SaveFile(), kExample);
    content::RegisterContent();
    content::ParameterAssets::Load();
    game::StartupAccess::Initialize();

    // Loaded by the time the template is in place, as the boot scene expects.
    SaveDataManager* manager = SaveDataManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsSaveDataLoadComplate());
    EXPECT_TRUE(manager->m_IsDontDestory);
    EXPECT_EQ(manager->SaveData().stage_clear_count, 3);
    manager->SaveData().CountupClearStage(2);

    // A scene that brings its own copy: the copy goes, the long-lived one stays in use.
    world.LoadScene("Other", [this] {
        world.runtime().CreateGameObject("SceneSaveData").AddComponent<SaveDataManager>();
    });
    world.Step();
    EXPECT_EQ(world.log().Count("dest SceneSaveData"), 1);
    EXPECT_EQ(SaveDataManager::Instance(), manager);
    EXPECT_EQ(manager->SaveData().stage_clear_count, 4);
    EXPECT_EQ(manager->SaveData().GetClearCount(2), 2);
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0);
}

TEST_F(SaveDataManagerTest, RejectedCopyDoesNotRepeatTheWarning) {
    WriteFile(SaveFile(), "{broken");
    SaveDataManager& manager = CreateManager();
    CreateManager("Copy");

    EXPECT_EQ(world.log().Count("dest Copy"), 1);
    EXPECT_EQ(SaveDataManager::Instance(), &manager);
    EXPECT_EQ(Warnings(world.log()).size(), 1u);
}

}  // namespace
