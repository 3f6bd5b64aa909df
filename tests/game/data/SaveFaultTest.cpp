// Each file call that loading and saving make, failed in turn with each of the usual errors.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/FaultyFileSystem.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "support/TestFiles.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::SaveDataManager;
using testing_support::FaultyFileSystem;
using testing_support::FileCall;
using testing_support::FolderEntries;
using testing_support::ReadFile;
using testing_support::TestWorld;
using testing_support::WriteFile;

// One more win on level 0 turns this into a total of 4 and a level count of 4, which the undamaged
// steps expect in the file at the end.
constexpr const char* kOld = R"({"stage_clear_count":3,"stage_data":[{"level":0,"clear_count":3}]})";
constexpr const char* kDamaged = R"({"stage_clear_count":3,"stage_da)";
// Six characters follow "savedata.json.", which makes 20 in all. TempFiles and the TempFile target
// compare name lengths with this one, so another length here would stop them from recognising
// temporary files.
constexpr const char* kStale = "savedata.json.abc123";

// The path that the failing call must be about. For a rename this is the file being moved, not its
// new name: keeping the damaged file aside matches SaveFile, and the rename into place matches
// TempFile.
enum class Target { SaveFile, TempFile, Folder, StaleFile, BadFile };
enum class When { Load, Save };
// What the failure comes to (an interrupted call is made again instead, and comes to nothing).
enum class Outcome {
    SaveFails,              // the save reports the step; the old file stays
    SaveFailsAfterReplace,  // the new file is in place, but its rename may not survive a power cut
    SaveWarns,              // the save succeeds; a warning names what is left for later
    LoadWarns,              // the load warns and goes on with what it has
};

// One row of the fault table. Call and target together pick the step, since the same call is made
// on several paths: a failed Sync on the temporary file leaves the old save in place, while one on
// the folder comes after the replacement.
struct Step {
    const char* name;
    When when;
    FileCall call;
    Target target;
    Outcome outcome;
    const char* says;      // in the one line
    bool damaged = false;  // the save file cannot be read, so the save keeps it aside
};

// Takes errors along with warnings, so a check that the result is empty rules out both.
std::vector<std::string> Warnings(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.level >= spdlog::level::warn) lines.push_back(line.text);
    }
    return lines;
}

std::vector<std::string> TempFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const std::string& name : FolderEntries(folder)) {
        // With position 0, rfind can match only at the start, which makes this a prefix test. The
        // length check keeps out names that share the prefix but are longer or shorter.
        if (name.rfind("savedata.json.", 0) == 0 && name.size() == std::strlen(kStale)) found.push_back(name);
    }
    return found;
}

// Each row runs once per error: write the old file, load it, count one win and save, with the
// fault set for either the load or the save. After the outcome is checked, a second save without
// the fault has to put everything right.
TEST(SaveFaultTest, EachFailedCallIsOneLineNamingItsStepAndLosesNothing) {
    // clang-format off
    const std::vector<Step> steps = {
        {"create the data folder", When::Save, FileCall::MakeFolders, Target::Folder, Outcome::SaveFails,
         "cannot create the folder"},
        {"open the data folder", When::Save, FileCall::Open, Target::Folder, Outcome::SaveFails,
         "cannot open the folder"},
        {"lock the data folder", When::Save, FileCall::Lock, Target::Folder, Outcome::SaveFails,
         "cannot lock the folder"},
        {"look at the save file", When::Save, FileCall::Stat, Target::SaveFile, Outcome::SaveFails,
         "cannot look at"},
        {"open the save file", When::Save, FileCall::Open, Target::SaveFile, Outcome::SaveFails, "cannot open"},
        {"read the save file", When::Save, FileCall::Read, Target::SaveFile, Outcome::SaveFails, "cannot read"},
        {"create the temporary file", When::Save, FileCall::CreateTemp, Target::TempFile, Outcome::SaveFails,
         "cannot create a file in"},
        {"write", When::Save, FileCall::Write, Target::TempFile, Outcome::SaveFails, "cannot write"},
        {"fsync", When::Save, FileCall::Sync, Target::TempFile, Outcome::SaveFails, "cannot sync"},
        {"close", When::Save, FileCall::Close, Target::TempFile, Outcome::SaveFails, "cannot close"},
        {"look for a free name to keep the damaged file", When::Save, FileCall::LinkStat, Target::BadFile,
         Outcome::SaveFails, "cannot look for a free name to keep the unreadable save file at", true},
        {"keep the damaged file aside", When::Save, FileCall::Rename, Target::SaveFile, Outcome::SaveFails,
         "cannot keep the unreadable save file", true},
        {"rename into place", When::Save, FileCall::Rename, Target::TempFile, Outcome::SaveFails,
         "cannot replace"},
        {"fsync the folder", When::Save, FileCall::Sync, Target::Folder, Outcome::SaveFailsAfterReplace,
         "cannot sync the folder"},
        {"stale-temp clean-up after a save", When::Save, FileCall::Unlink, Target::StaleFile, Outcome::SaveWarns,
         "cannot remove the stale temporary file"},
        {"list the folder to clean up after a save", When::Save, FileCall::ListFolder, Target::Folder,
         Outcome::SaveWarns, "Stale temporary save files are left for the next save: cannot list the folder"},
        {"list the folder to clean up at the load", When::Load, FileCall::ListFolder, Target::Folder,
         Outcome::LoadWarns, "Stale temporary save files are left for the next save: cannot list the folder"},
        {"look for a free name for the damaged file at the load", When::Load, FileCall::LinkStat,
         Target::BadFile, Outcome::LoadWarns,
         "the first save keeps it aside (cannot look for a free name to keep the unreadable save file at", true},
        {"lock the data folder to clean up", When::Load, FileCall::Lock, Target::Folder, Outcome::LoadWarns,
         "Stale temporary save files are left for the next save: cannot lock the folder"},
        {"stale-temp clean-up at the load", When::Load, FileCall::Unlink, Target::StaleFile, Outcome::LoadWarns,
         "cannot remove the stale temporary file"},
        {"look at the save file to load it", When::Load, FileCall::Stat, Target::SaveFile, Outcome::LoadWarns,
         "could not be loaded (cannot look at"},
        {"open the save file to load it", When::Load, FileCall::Open, Target::SaveFile, Outcome::LoadWarns,
         "could not be loaded (cannot open"},
        {"read the save file to load it", When::Load, FileCall::Read, Target::SaveFile, Outcome::LoadWarns,
         "could not be loaded (cannot read"},
    };
    // clang-format on

    for (const Step& step : steps) {
        // EINTR stands apart from the other three: an interrupted call is made again and the step
        // succeeds, whereas the others have to show up in the result or the log.
        for (const int error : {ENOSPC, EIO, EINTR, EACCES}) {
            SCOPED_TRACE(std::string(step.name) + ", " + std::strerror(error));
            TestWorld world;
            const fs::path folder = world.dataDir();
            const fs::path saveFile = folder / SaveDataManager::kFileName;
            const fs::path stale = folder / kStale;
            const std::string old = step.damaged ? kDamaged : kOld;
            WriteFile(saveFile, old);
            // Planted only for the steps about a stale file, and the moment matters. A load cleans
            // up too, so for a save step the file is written after the manager has loaded;
            // otherwise nothing would be left for the save to remove.
            const auto leaveStaleFile = [&] {
                if (step.target == Target::StaleFile) WriteFile(stale, "left by a killed save");
            };
            if (step.when == When::Load) leaveStaleFile();

            FaultyFileSystem files;
            // Declared after files and so destroyed before it: the override ends while the object
            // it was given still exists.
            const game::FileSystem::Override useFaultyFiles(files);
            const auto target = [&](const fs::path& file) {
                switch (step.target) {
                    case Target::SaveFile:
                        return file == saveFile;
                    case Target::TempFile:
                        // The name of a new temporary file is not known beforehand, so it is
                        // recognised by folder, prefix and length. The stale file has the same
                        // shape and has to be ruled out by name.
                        return file.parent_path() == folder && file != stale &&
                               file.filename().string().size() == std::strlen(kStale) &&
                               file.filename().string().rfind("savedata.json.", 0) == 0;
                    case Target::Folder:
                        return file == folder;
                    case Target::StaleFile:
                        return file == stale;
                    case Target::BadFile:
                        return file == folder / SaveDataManager::kBadFileName;
                }
                return false;
            };
            // Set before the component is added, because the load must already meet the fault.
            if (step.when == When::Load) files.FailNext(step.call, target, error);
            SaveDataManager& manager =
                world.runtime().CreateGameObject("SaveDataManager").AddComponent<SaveDataManager>();
            manager.SaveData().CountupClearStage(0);
            // A copy taken before the save, so that a failed save can be shown to leave the record
            // in memory unchanged.
            const game::SaveData counted = manager.SaveData();
            // The file the save is to write: the old record and the win, or the win alone when the
            // old file is damaged (and kept aside).
            game::SaveData withTheWin;
            // With kOld the expected record is 3 + 1 = 4, in total and for level 0. With a damaged
            // file it starts from an empty record and comes to 1 and 1.
            if (!step.damaged) {
                ASSERT_TRUE(SaveDataManager::ParseSaveText(kOld, withTheWin).ok());
            }
            withTheWin.CountupClearStage(0);
            // Clearing the log drops the warning that loading a damaged file gives, which would
            // otherwise be counted against the save. The fault is set last, so the load runs
            // without it.
            if (step.when == When::Save) {
                leaveStaleFile();
                world.log().Clear();
                files.FailNext(step.call, target, error);
            }

            const SaveDataManager::Result saved = manager.SaveCurrentProgress();
            // Without this check, a row whose call and target match nothing would pass the EINTR
            // branch with no failure tested.
            EXPECT_TRUE(files.Failed()) << "the call to fail was never made";
            const std::vector<std::string> warnings = Warnings(world.log());
            const std::string reason = std::strerror(error);

            if (error == EINTR) {
                // Made again, as if nothing had happened.
                EXPECT_TRUE(saved.ok()) << saved.error();
                // A damaged file is named in a warning at the load whatever happens.
                const std::size_t usual = step.damaged && step.when == When::Load ? 1 : 0;
                EXPECT_EQ(warnings.size(), usual) << warnings.front();
                EXPECT_EQ(ReadFile(saveFile), withTheWin.ToJson());
            } else if (step.outcome == Outcome::SaveFails || step.outcome == Outcome::SaveFailsAfterReplace) {
                EXPECT_FALSE(saved.ok());
                EXPECT_NE(saved.error().find(step.says), std::string::npos) << saved.error();
                EXPECT_NE(saved.error().find(reason), std::string::npos) << saved.error();
                EXPECT_EQ(saved.error().find('\n'), std::string::npos) << saved.error();
                // A failed save is reported through its Result and not logged as well. front() is
                // evaluated only if the check fails, and then there is a line to show.
                EXPECT_TRUE(warnings.empty()) << warnings.front();
                if (step.outcome == Outcome::SaveFails) {
                    EXPECT_EQ(ReadFile(saveFile), old) << "the old file stays whole";
                    // An exact listing: no temporary file is left, and a damaged file has not been
                    // moved to its other name.
                    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{SaveDataManager::kFileName});
                } else {
                    // The rename has already happened when the folder sync fails, so the file
                    // holds the new record even though the save reports a failure.
                    EXPECT_EQ(ReadFile(saveFile), withTheWin.ToJson());
                }
                EXPECT_EQ(manager.SaveData(), counted) << "the win stays counted in memory";
            } else {
                EXPECT_TRUE(saved.ok()) << saved.error();
                // ASSERT rather than EXPECT, because the lines below index the first entry.
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find(step.says), std::string::npos) << warnings[0];
                EXPECT_NE(warnings[0].find(reason), std::string::npos) << warnings[0];
                // A load that failed went on with a new record; the save read the file again and
                // added the win to what it holds.
                EXPECT_EQ(ReadFile(saveFile), withTheWin.ToJson());
            }

            // The fault is gone: the next save succeeds and leaves nothing behind.
            world.log().Clear();
            // Saving again must not count the win twice. With kOld, a failed folder sync has
            // already left 4 in the file, and this save has to keep 4, not make it 5; after
            // SaveFails it takes the file from 3 to 4.
            const SaveDataManager::Result next = manager.SaveCurrentProgress();
            ASSERT_TRUE(next.ok()) << next.error();
            EXPECT_TRUE(Warnings(world.log()).empty());
            // The planted stale file has this shape as well, so a clean-up that failed earlier
            // must have been made good by now.
            EXPECT_TRUE(TempFiles(folder).empty());
            if (step.damaged) {
                EXPECT_EQ(ReadFile(folder / SaveDataManager::kBadFileName), kDamaged);
            }
            EXPECT_EQ(ReadFile(saveFile), withTheWin.ToJson());
            // With a damaged file the folder also holds the copy kept aside, so the exact listing
            // is checked for the other steps only.
            if (!step.damaged) {
                EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{SaveDataManager::kFileName});
            }
        }
    }
}

TEST(SaveFaultTest, AFailedDeleteSaysSoAndLeavesTheFileWhole) {
    for (const int error : {ENOSPC, EIO, EINTR, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        TestWorld world;
        const fs::path saveFile = world.dataDir() / SaveDataManager::kFileName;
        WriteFile(saveFile, kOld);
        FaultyFileSystem files;
        const game::FileSystem::Override useFaultyFiles(files);
        // The fault hits one matching call, which is why the second DeleteSaveData below goes
        // through.
        files.FailNext(FileCall::Unlink, [&](const fs::path& file) { return file == saveFile; }, error);

        const SaveDataManager::Result deleted = SaveDataManager::DeleteSaveData();
        EXPECT_TRUE(files.Failed()) << "the call to fail was never made";
        // The interrupted removal is repeated within the same DeleteSaveData call, so the caller
        // sees a plain success.
        if (error == EINTR) {
            EXPECT_TRUE(deleted.ok()) << deleted.error();
        } else {
            EXPECT_FALSE(deleted.ok());
            EXPECT_NE(deleted.error().find("cannot delete \"" + saveFile.string() + "\""), std::string::npos)
                << deleted.error();
            EXPECT_NE(deleted.error().find(std::strerror(error)), std::string::npos) << deleted.error();
            EXPECT_EQ(ReadFile(saveFile), kOld);
            const SaveDataManager::Result again = SaveDataManager::DeleteSaveData();
            EXPECT_TRUE(again.ok()) << again.error();
        }
        // Both branches arrive here with the file gone: after EINTR through the first call, after
        // the other errors through the second.
        EXPECT_TRUE(FolderEntries(world.dataDir()).empty());
    }
}

}  // namespace
