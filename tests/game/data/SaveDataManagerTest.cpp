/*
 * Checks how the save manager loads, saves, deletes and lock-tests its file, using real files in a
 * test world's data folder. The usual path is to put something in the save file's place, create a
 * manager (which loads at once), change its record, save, and then compare the bytes on disk, the
 * folder listing and the logged warnings. Whatever a load is meant to find, the data path
 * included, must therefore be set up before the manager is created. The current manager and the
 * persistent data path are shared through static calls, so a manager that is still alive turns a
 * newcomer into a rejected copy. A watchdog thread and a counting file layer cover the inputs that
 * could block a load or make it read without end.
 */
#include "game/data/SaveDataManager.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "game/data/FaultyFileSystem.h"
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

// Doubles as input and as expected output, so its spacing and key order must stay exactly what the
// game writes. The total agrees with the levels: 2 clears of level 0 plus 1 of level 2 make 3.
constexpr const char* kExample =
    R"({"stage_clear_count":3,"stage_data":[{"level":0,"clear_count":2},{"level":2,"clear_count":1}]})";

// Keeps only lines at warn level, in log order; errors and plain messages are left out, so a count
// of 1 says nothing about those.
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
        // Both calls are needed before another CreateManager in the same test: while the old
        // manager lives, the new one is thrown out as a copy and would not stand for a fresh
        // start.
        world.runtime().Destroy(manager.gameObject());
        world.runtime().FlushEndOfFrame();
    }
    [[nodiscard]] fs::path SaveFile() const { return world.dataDir() / "savedata.json"; }
    [[nodiscard]] fs::path BadFile() const { return world.dataDir() / "savedata.json.bad"; }

    // GoogleTest builds a new fixture for each test, so no test sees the files or log lines of
    // another.
    TestWorld world;
};

TEST_F(SaveDataManagerTest, MissingFileGivesANewRecordSilently) {
    const SaveDataManager& manager = CreateManager();

    EXPECT_TRUE(manager.IsSaveDataLoadComplate());
    EXPECT_EQ(manager.SaveData(), game::SaveData());
    EXPECT_EQ(manager.SaveData().GetClearCount(1), 0);
    // With no file there is nothing to lock, and the check answers true; DeleteSaveData's test
    // relies on the same rule.
    EXPECT_TRUE(manager.IsSaveFileLocked());
    EXPECT_TRUE(Warnings(world.log()).empty());
    // Loading must not create the file: an empty listing shows that only a save does.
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
    // Comparing the bytes, not the parsed record, also catches a load that rewrites the file with
    // equal content.
    EXPECT_EQ(ReadFile(SaveFile()), kExample);
    EXPECT_EQ(FolderEntries(world.dataDir()), std::vector<std::string>{"savedata.json"});
}

TEST_F(SaveDataManagerTest, SaveWritesTheExactFileAndNothingElse) {
    SaveDataManager& manager = CreateManager();
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    // A record without clears is written without the stage_data key, not with an empty list.
    EXPECT_EQ(ReadFile(SaveFile()), R"({"stage_clear_count":0})");

    manager.SaveData().CountupClearStage(1);
    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.error().empty());
    EXPECT_EQ(ReadFile(SaveFile()), R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");
    // The listing would also show a temporary file that the save had failed to rename or remove.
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
    // Clears of levels 0, 2 and 0 give a total of 3, with level 0 at 2 and level 2 at 1, which is
    // kExample byte for byte. The file is read after the second load, so that load is shown to
    // leave it unchanged too.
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
    // The descriptor was opened before the save and stays tied to the old file even after a rename
    // puts a new one under that name. Rewriting in place would show the new text here. The buffer
    // is larger than either text, so extra bytes would be seen, and the resize below drops the
    // unused rest before comparing.
    const ssize_t n = ::pread(oldFile, oldText.data(), oldText.size(), 0);
    ::close(oldFile);
    ASSERT_GE(n, 0);
    oldText.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(oldText, kExample);
    // One clear of level 5 takes the total from 3 to 4 and adds an entry after the loaded ones,
    // which keep their counts.
    EXPECT_EQ(
        ReadFile(SaveFile()),
        R"({"stage_clear_count":4,"stage_data":[{"level":0,"clear_count":2},{"level":2,"clear_count":1},)"
        R"({"level":5,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, SaveCreatesAMissingDataFolder) {
    const fs::path folder = world.dataDir() / "a" / "b";
    // The path must change before the manager exists, since it loads on creation. Two levels are
    // absent, so creating just the last folder would not be enough.
    engine::Application::SetPersistentDataPath(folder);
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(0);

    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(ReadFile(folder / "savedata.json"),
              R"({"stage_clear_count":1,"stage_data":[{"level":0,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, EmptyFileGivesANewRecordAndNeedsNoKeeping) {
    // Zero bytes count as no record at all: no warning now, and no .bad file after the save. A
    // file holding only white space is treated differently, as the next test shows.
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
    // Each row is non-empty text that cannot become a record. The out-of-range count is 2 to the
    // power 32, which does not fit in 32 bits and must be refused rather than wrapped to 0.
    const std::vector<std::string> contents = {
        R"({"stage_clear_count":12,"stage_data":[{"level":0,"clear)",  // cut short
        R"({"stage_clear_count":"12"})",                               // wrong type
        R"([{"level":0,"clear_count":12}])",                           // not an object
        R"({"stage_clear_count":4294967296})",                         // out of range
        "  \n",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // The row before left its own .bad file, which would make the check that the load creates
        // none fail. The log is cleared for the same reason, so that exactly one warning belongs
        // to this row.
        fs::remove(BadFile());
        WriteFile(SaveFile(), content);
        world.log().Clear();

        SaveDataManager& manager = CreateManager();
        EXPECT_TRUE(manager.IsSaveDataLoadComplate());
        EXPECT_EQ(manager.SaveData(), game::SaveData());
        const std::vector<std::string> warnings = Warnings(world.log());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(SaveFile().string()), std::string::npos) << warnings[0];
        // The warning already names the .bad path although the move happens only at the first
        // save, as the checks below confirm.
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
        // By now the save file is a good one. Moving it aside again would overwrite the only copy
        // of the player's damaged file, so .bad must still hold the original content.
        ASSERT_TRUE(manager.SaveCurrentProgress().ok());
        EXPECT_EQ(ReadFile(BadFile()), content);
        EXPECT_EQ(FolderEntries(world.dataDir()),
                  (std::vector<std::string>{"savedata.json", "savedata.json.bad"}));
        // Still the load's single warning: neither of the saves adds another.
        EXPECT_EQ(Warnings(world.log()).size(), 1u);
        DestroyManager(manager);
    }
}

// Aborts the test program when a row takes far longer than it may: a load that waits on a pipe
// would otherwise hang the suite until its time-out, without naming the row.
class HangGuard {
public:
    // The watcher starts inside the member initialiser and takes its own copy of the text, so it
    // does not depend on the caller's string.
    HangGuard(std::string what, std::chrono::seconds limit)
        : m_Thread([this, what = std::move(what), limit] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              // With a predicate, wait_for returns false only if the limit has passed and
              // m_Finished is still false; a spurious wake-up just resumes the wait.
              if (!m_Done.wait_for(lock, limit, [this] { return m_Finished; })) {
                  std::fprintf(stderr, "%s: still running after %lld s\n", what.c_str(),
                               static_cast<long long>(limit.count()));
                  // The guarded thread may be stuck in a system call and cannot be unwound from
                  // here, so ending the whole process is the way out; the line on stderr names the
                  // row first.
                  std::abort();
              }
          }) {}
    ~HangGuard() {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            // Set under the mutex, so the change cannot slip in between the watcher's test of the
            // flag and its going to sleep, which would lose the wake-up and make the destructor
            // wait out the limit.
            m_Finished = true;
        }
        m_Done.notify_one();
        // The watcher uses the mutex, the condition variable and the flag, so it must have ended
        // before they are destroyed; destroying a joinable std::thread would also terminate the
        // program.
        m_Thread.join();
    }
    // The thread holds this object's address, so the guard must stay where it was built.
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Finished = false;
    // Must stay the last member: members are initialised in declaration order, and the thread uses
    // the three above as soon as it runs.
    std::thread m_Thread;
};

// Binding a Unix socket creates its entry in the folder, and closing the descriptor does not
// remove it, so the path is left holding a socket that nobody listens on.
void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; the strict comparison leaves room for the terminating NUL
    // that strcpy writes.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// The place of the save file holds something that is no save file, or is far too large to be
// one: it is neither waited on nor read beyond the limit, and is kept aside whole by the first save.
TEST_F(SaveDataManagerTest, NonFilesAndOversizedFilesAreKeptAsideUnread) {
    // One row: make puts the object in the save file's place, reason is the text the warning must
    // contain, and checkKept inspects the .bad path after the first save to show that the object
    // was moved whole. The input text labels the trace and the hang guard.
    struct Case {
        const char* input;
        std::function<void(const fs::path&)> make;
        const char* reason;
        std::function<void(const fs::path&)> checkKept;
        bool read;  // a regular file of the right size is read (up to the limit)
    };
    // 2 shifted left by 20 is 2097152; the row that uses it appends the two characters of "{}",
    // hence the 2097154 bytes in its expected reason.
    constexpr std::size_t kTwoMiB = std::size_t{2} << 20;
    const std::string nulOnly(1000, '\0');
    // clang-format off
    const std::vector<Case> cases = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a named pipe, not a file",
         [](const fs::path& kept) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(kept))); }, false},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a file",
         [](const fs::path& kept) {
             // symlink_status looks at the link itself; status would follow it and report the
             // device.
             ASSERT_TRUE(fs::is_symlink(fs::symlink_status(kept))) << "the link is moved, not the device";
             EXPECT_EQ(fs::read_symlink(kept), "/dev/zero");
             EXPECT_TRUE(fs::is_character_file("/dev/zero"));
         }, false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); WriteFile(p / "inside.txt", "keep me"); },
         "it is a folder, not a file",
         [](const fs::path& kept) { EXPECT_EQ(ReadFile(kept / "inside.txt"), "keep me"); }, false},
        {"a socket", [](const fs::path& p) { MakeSocket(p); },
         "it is a socket, not a file",
         [](const fs::path& kept) { EXPECT_TRUE(fs::is_socket(fs::symlink_status(kept))); }, false},
        {"a 2 MiB file", [&](const fs::path& p) { WriteFile(p, std::string(kTwoMiB, ' ').append("{}")); },
         "it is 2097154 bytes, more than the 1048576 a save file may hold",
         [&](const fs::path& kept) { EXPECT_EQ(fs::file_size(kept), kTwoMiB + 2); }, false},
        {"NUL bytes only", [&](const fs::path& p) { WriteFile(p, nulOnly); },
         "it contains NUL bytes",
         [&](const fs::path& kept) { EXPECT_EQ(ReadFile(kept), nulOnly); }, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A kept folder has a file in it, which plain remove would refuse. For the link row,
        // remove_all deletes the link and does not follow it to the device.
        fs::remove_all(SaveFile());
        fs::remove_all(BadFile());
        c.make(SaveFile());
        world.log().Clear();
        // Built anew for each row so its counts start at zero, and put in place before the manager
        // loads. No failure is armed, so it only counts.
        testing_support::FaultyFileSystem files;
        const game::FileSystem::Override countReads(files);

        const auto start = std::chrono::steady_clock::now();
        SaveDataManager* created = nullptr;
        {
            // The inner scope ends the guard as soon as the load returns, which is why the manager
            // is passed out through a pointer. A load that is merely slow fails the one-second
            // check below; one that never returns is aborted after 20 seconds.
            const HangGuard guard(c.input, std::chrono::seconds(20));
            created = &CreateManager();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        SaveDataManager& manager = *created;
        EXPECT_TRUE(manager.IsSaveDataLoadComplate());
        EXPECT_EQ(manager.SaveData(), game::SaveData());
        EXPECT_LE(files.BytesRead(SaveFile()), SaveDataManager::kMaxFileSize);
        if (!c.read) {
            // Opening is itself the danger: a read-only open of a pipe waits for a writer. The
            // type and size must therefore be found from the path alone.
            EXPECT_EQ(files.Opens(SaveFile()), 0) << "looked at, never opened";
        }
        std::vector<std::string> warnings = Warnings(world.log());
        ASSERT_EQ(warnings.size(), 1u);
        // The quotes matter: the save file's path is also the beginning of the .bad path, so
        // without the closing quote a warning naming only the latter would match.
        EXPECT_NE(warnings[0].find("\"" + SaveFile().string() + "\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("kept as \"" + BadFile().string() + "\""), std::string::npos)
            << warnings[0];

        manager.SaveData().CountupClearStage(1);
        const SaveDataManager::Result saved = manager.SaveCurrentProgress();
        ASSERT_TRUE(saved.ok()) << saved.error();
        // The save may look at the file again before moving it aside, so the bound is one full
        // limit for each of the two steps.
        EXPECT_LE(files.BytesRead(SaveFile()), 2 * SaveDataManager::kMaxFileSize) << "the load and the save";
        c.checkKept(BadFile());
        EXPECT_EQ(ReadFile(SaveFile()),
                  R"({"stage_clear_count":1,"stage_data":[{"level":1,"clear_count":1}]})");
        EXPECT_EQ(Warnings(world.log()).size(), 1u);
        DestroyManager(manager);
    }
}

TEST_F(SaveDataManagerTest, FailedSaveIsReportedAndTheCountsStayInMemory) {
    // The data folder cannot be created: its parent is a regular file (this holds even for root).
    const fs::path blocker = world.dataDir() / "blocker";
    // A path that goes through a regular file fails with ENOTDIR for any user, whereas removed
    // permissions would not stop root.
    WriteFile(blocker, "not a folder");
    engine::Application::SetPersistentDataPath(blocker / "data");
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(3);

    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_NE(result.error().find((blocker / "data").string()), std::string::npos) << result.error();
    // A failed save must neither roll back nor clear the record, or the retry below would have
    // nothing to write.
    EXPECT_EQ(manager.SaveData().stage_clear_count, 1);
    EXPECT_EQ(manager.SaveData().GetClearCount(3), 1);

    world.Step(2);  // the game carries on
    // With the blocker gone, the same manager can create the folder and write the count it kept,
    // without a new load.
    fs::remove(blocker);
    ASSERT_TRUE(manager.SaveCurrentProgress().ok());
    EXPECT_EQ(ReadFile(blocker / "data" / "savedata.json"),
              R"({"stage_clear_count":1,"stage_data":[{"level":3,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, DamageThatAppearsAfterTheLoadIsKeptAsideByTheSave) {
    WriteFile(SaveFile(), kExample);
    SaveDataManager& manager = CreateManager();
    manager.SaveData().CountupClearStage(0);
    // A folder in the save file's place cannot be replaced by a file.
    fs::remove(SaveFile());
    // The subfolder makes the folder non-empty and serves as the mark by which its contents are
    // recognised under the .bad name later.
    fs::create_directories(SaveFile() / "inside");

    const SaveDataManager::Result result = manager.SaveCurrentProgress();
    ASSERT_TRUE(result.ok()) << result.error();
    const std::vector<std::string> warnings = Warnings(world.log());
    // The load found a good file and had nothing to warn about, so this one warning comes from the
    // save, which has to examine the path again instead of trusting what the load saw.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("it is a folder, not a file"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept as \"" + BadFile().string() + "\""), std::string::npos) << warnings[0];
    EXPECT_TRUE(fs::is_directory(BadFile() / "inside"));
    // The record in memory is all there is: what the folder held is kept, not counted.
    EXPECT_EQ(
        ReadFile(SaveFile()),
        R"({"stage_clear_count":4,"stage_data":[{"level":0,"clear_count":3},{"level":2,"clear_count":1}]})");
}

TEST_F(SaveDataManagerTest, LockedWhileAnotherHolderHasALock) {
    WriteFile(SaveFile(), kExample);
    const SaveDataManager& manager = CreateManager();
    // flock locks belong to the open file description, so this separate open conflicts with the
    // manager's check even though both are in the same process.
    const int other = ::open(SaveFile().c_str(), O_RDWR);
    ASSERT_GE(other, 0);

    // The shared lock is the telling case: a check that asked only for a shared lock would succeed
    // beside it and report the file as free.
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
    // Deleting affects the disk only; the loaded record keeps its count, so a later save would
    // write it again.
    EXPECT_EQ(manager.SaveData().stage_clear_count, 1);
    EXPECT_TRUE(SaveDataManager::DeleteSaveData().ok()) << "nothing to delete is no error";

    // A non-empty folder cannot be removed like a file, so the call has to report failure, unlike
    // the missing file just above.
    fs::create_directories(SaveFile() / "inside");
    EXPECT_FALSE(SaveDataManager::DeleteSaveData().ok());
}

// Uses no fixture, since a TestWorld would supply the running game that this test must do without.
// The process id in the folder name keeps test programs running side by side apart.
TEST(SaveDataManagerStaticTest, DeleteSaveDataNeedsNoRunningGame) {
    const fs::path folder = fs::temp_directory_path() / ("flipduel-delete-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteFile(folder / "savedata.json", kExample);
    WriteFile(folder / "other.txt", "x");
    engine::Application::SetPersistentDataPath(folder);
    ASSERT_FALSE(engine::Runtime::HasCurrent());

    const SaveDataManager::Result result = SaveDataManager::DeleteSaveData();
    // Reset before the checks, because the path is static state that would otherwise carry over
    // into later tests in this process.
    engine::Application::ResetPersistentDataPath();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"other.txt"});
    fs::remove_all(folder);
}

TEST_F(SaveDataManagerTest, StartupTemplateKeepsTheManagerAcrossScenes) {
    WriteFile(SaveFile(), kExample);
    content::RegisterContent();
    content::ParameterAssets::Load();
    // The save file is already written and the content registered and loaded at this point, since
    // setting up the template creates the manager and so triggers its load.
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
        // The long-lived manager is still alive here, so this component is the one that must give
        // way.
        world.runtime().CreateGameObject("SceneSaveData").AddComponent<SaveDataManager>();
    });
    world.Step();
    EXPECT_EQ(world.log().Count("dest SceneSaveData"), 1);
    EXPECT_EQ(SaveDataManager::Instance(), manager);
    // The file still says 3; the 4 exists only in memory. Had the scene's copy loaded over the
    // record or taken its place, the unsaved clear of level 2 would be lost and its count would be
    // 1, not 2.
    EXPECT_EQ(manager->SaveData().stage_clear_count, 4);
    EXPECT_EQ(manager->SaveData().GetClearCount(2), 2);
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0);
}

TEST_F(SaveDataManagerTest, RejectedCopyDoesNotRepeatTheWarning) {
    WriteFile(SaveFile(), "{broken");
    SaveDataManager& manager = CreateManager();
    // The first manager has already warned about the broken file and is still current when this
    // one awakes.
    CreateManager("Copy");

    EXPECT_EQ(world.log().Count("dest Copy"), 1);
    EXPECT_EQ(SaveDataManager::Instance(), &manager);
    // A copy that read the file before giving way would have logged the same damage a second time.
    EXPECT_EQ(Warnings(world.log()).size(), 1u);
}

}  // namespace
