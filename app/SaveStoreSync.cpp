#include "app/SaveStoreSync.h"

#include <filesystem>
#include <utility>

#include "game/data/AtomicFileWrite.h"
#include "game/data/FileErrors.h"
#include "game/data/FileSystem.h"
#include "game/data/SaveData.h"
#include "game/data/SaveFileContent.h"

namespace app {

namespace {

using Result = game::SaveDataManager::Result;

// The unreadable save files kept aside: "savedata.json.bad", ".bad.2" and so on.
bool IsKeptAside(const std::string& name) {
    return name.starts_with(game::SaveDataManager::kBadFileName);
}

}  // namespace

SaveStoreSync::SaveStoreSync(std::string stored) : m_Stored(std::move(stored)) {}

Result SaveStoreSync::Merge(std::string_view stored) {
    struct Merging {
        explicit Merging(bool& flag) : flag(flag) { flag = true; }
        ~Merging() { flag = false; }
        Merging(const Merging&) = delete;
        Merging& operator=(const Merging&) = delete;
        bool& flag;
    } const merging(m_Merging);

    game::FileSystem& files = game::FileSystem::Current();
    const std::filesystem::path path = game::SaveDataManager::SaveFilePath();
    // Without a running game (a page that only deletes the save) the folder is stored as it is.
    game::SaveDataManager* save = game::SaveDataManager::Instance();
    if (save != nullptr && save->IsSaveDataLoadComplate()) {
        if (stored != m_Stored) {
            if (Result rebased = Rebase(stored); !rebased) return rebased;
        }
        if (Result saved = save->SaveCurrentProgress(); !saved) return saved;
    }

    const game::SaveFileContent now = game::SaveFileContent::Read(files, path);
    if (now.state == game::SaveFileContent::State::Failed ||
        now.state == game::SaveFileContent::State::Unusable)
        return Result::Failure(now.reason);
    std::vector<std::string> names;
    if (game::RetryInterrupted([&] { return files.ListFolder(path.parent_path(), names); }) != 0)
        return Result::Failure(game::DescribeErrno("cannot list the folder", path.parent_path()));
    m_Files.assign(1, game::SaveDataManager::kFileName);
    for (std::string& name : names) {
        if (IsKeptAside(name)) m_Files.push_back(std::move(name));
    }
    m_Merged = now.text;
    return Result::Success();
}

Result SaveStoreSync::Rebase(std::string_view stored) {
    // Another copy has stored since this one last did: the folder's file becomes the store's text
    // plus what this copy saved beyond the store's text it knew.
    game::FileSystem& files = game::FileSystem::Current();
    const std::filesystem::path path = game::SaveDataManager::SaveFilePath();
    std::string text(stored);
    game::SaveData theirs;
    if (game::SaveDataManager::ParseSaveText(stored, theirs)) {
        const game::SaveFileContent mine = game::SaveFileContent::Read(files, path);
        if (mine.state == game::SaveFileContent::State::Failed) return Result::Failure(mine.reason);
        game::SaveData base;
        game::SaveData own;
        // What cannot be read counts as no wins, as the load counted it.
        (void)game::SaveDataManager::ParseSaveText(m_Stored, base);
        if (mine.state == game::SaveFileContent::State::Text)
            (void)game::SaveDataManager::ParseSaveText(mine.text, own);
        theirs.AddWins(base, own);
        text = theirs.ToJson();
    }
    // Text that is no save file goes in as it is: the save keeps it aside, as the desktop keeps
    // a file it cannot read.
    if (const std::string error = game::WriteFileAtomically(files, path, text); !error.empty())
        return Result::Failure(error);
    m_Stored = std::string(stored);
    return Result::Success();
}

void SaveStoreSync::Stored() {
    m_Stored = m_Merged;
}

}  // namespace app
