#include "game/data/SaveDataManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/data/AtomicFileWrite.h"
#include "game/data/FileDescriptor.h"
#include "game/data/FileErrors.h"
#include "game/data/FileSystem.h"
#include "game/data/FolderLock.h"
#include "game/data/SaveFileContent.h"

namespace game {

namespace {

using Result = SaveDataManager::Result;

// The shared pieces answer with a message; the save's own steps with a Result.
Result Checked(const std::string& error) {
    return error.empty() ? Result::Success() : Result::Failure(error);
}

// The names mkostemp gives the save's temporary files: the save file's name, a dot, six letters
// or digits. The kept unreadable file ("savedata.json.bad") is not one of them.
bool IsTempFileName(const std::string& name) {
    const std::string prefix = std::string(SaveDataManager::kFileName) + ".";
    constexpr std::size_t kRandomLength = 6;
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A save killed before its rename leaves its temporary file behind. Saves happen under the folder
// lock, which the caller holds: every temporary file there now is stale. Whatever cannot be
// removed is named in a warning and tried again by the next load or save.
void RemoveStaleTempFiles(FileSystem& files, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (RetryInterrupted([&] { return files.ListFolder(folder, names); }) != 0) {
        engine::Debug::LogWarning("Stale temporary save files are left for the next save: {}",
                                  DescribeErrno("cannot list the folder", folder));
        return;
    }
    for (const std::string& name : names) {
        if (!IsTempFileName(name)) continue;
        const std::filesystem::path path = folder / name;
        if (RetryInterrupted([&] { return files.Unlink(path); }) != 0 && errno != ENOENT) {
            engine::Debug::LogWarning("{}; the next save tries again",
                                      DescribeErrno("cannot remove the stale temporary file", path));
        }
    }
}

// The new content's file, next to the save file.
// Finds a kept-aside name that holds nothing yet: an earlier unreadable file is never written
// over. `path` is tried first when set; then "savedata.json.bad", ".bad.2", ".bad.3" and so on.
// When a name cannot be looked at, whether it is free is unknown: that is a failure.
Result FindFreeBadFilePath(FileSystem& files, std::filesystem::path& path) {
    const std::filesystem::path first = SaveDataManager::BadFilePath();
    if (path.empty()) path = first;
    for (int n = 2;; ++n) {
        struct stat status {};
        if (RetryInterrupted([&] { return files.LinkStat(path, status); }) != 0) {
            if (errno == ENOENT) return Result::Success();
            return Result::Failure(DescribeErrno("cannot look for a free name to keep the unreadable save file at", path));
        }
        path = first.string() + "." + std::to_string(n);
    }
}

}  // namespace

std::filesystem::path SaveDataManager::SaveFilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

std::filesystem::path SaveDataManager::BadFilePath() {
    return engine::Application::persistentDataPath() / kBadFileName;
}

void SaveDataManager::Awake() {
    SingletonComponent::Awake();
    Load();
}

void SaveDataManager::Load() {
    m_IsSaveDataLoadComplate = false;
    m_SaveData = game::SaveData();
    m_FileData = game::SaveData();
    m_UnreadableFileKeptAs.clear();
    m_UnreadableAtLoad = false;

    FileSystem& files = FileSystem::Current();
    const std::filesystem::path path = SaveFilePath();
    const std::filesystem::path folder = path.parent_path();
    // A rejected duplicate loads too; the log names the file only once.
    const bool speaks = !IsDestroyed();
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) {
        // Never waits: while another copy saves, its temporary file is not stale, and the next
        // load or save cleans up.
        const FolderLock lock(files, folder, FolderLock::Wait::No);
        if (lock.error().empty()) {
            RemoveStaleTempFiles(files, folder);
        } else if (speaks && !lock.busy()) {
            engine::Debug::LogWarning("Stale temporary save files are left for the next save: {}",
                                      lock.error());
        }
    }

    const SaveFileContent content = SaveFileContent::Read(files, path);
    std::string failure = content.reason;
    if (content.state == SaveFileContent::State::Text) {
        if (const Result read = ParseSaveText(content.text, m_FileData); !read) failure = read.error();
    }
    if (!failure.empty()) {
        m_FileData = game::SaveData();
        m_UnreadableAtLoad = true;
        std::filesystem::path keptAs;
        const Result named = FindFreeBadFilePath(files, keptAs);
        if (named) m_UnreadableFileKeptAs = keptAs;
        if (speaks && named) {
            engine::Debug::LogWarning("Save file \"{}\" could not be loaded ({}); it will be kept as \"{}\"",
                                      path.string(), failure, keptAs.string());
        } else if (speaks) {
            // The first save looks for a name again and says which.
            engine::Debug::LogWarning(
                "Save file \"{}\" could not be loaded ({}); the first save keeps it aside ({})", path.string(),
                failure, named.error());
        }
    }
    m_SaveData = m_FileData;
    m_IsSaveDataLoadComplate = true;
}

SaveDataManager::Result SaveDataManager::SaveCurrentProgress() {
    FileSystem& files = FileSystem::Current();
    const std::filesystem::path path = SaveFilePath();
    const std::filesystem::path folder = path.parent_path();

    if (RetryInterrupted([&] { return files.MakeFolders(folder); }) != 0)
        return Result::Failure(DescribeErrno("cannot create the folder", folder));
    const FolderLock lock(files, folder, FolderLock::Wait::UntilFree);
    if (!lock.error().empty()) return Result::Failure(lock.error());

    // What the file holds now: another copy of the game may have saved since this one read it.
    const SaveFileContent content = SaveFileContent::Read(files, path);
    game::SaveData onFile = m_FileData;
    // Set when what is there now must be kept aside; says why.
    std::string unreadable;
    switch (content.state) {
        case SaveFileContent::State::Missing:
            break;
        case SaveFileContent::State::Text:
            if (const Result read = ParseSaveText(content.text, onFile); !read) unreadable = read.error();
            break;
        case SaveFileContent::State::Unusable:
            unreadable = content.reason;
            break;
        case SaveFileContent::State::Failed:
            // A file that was unreadable at the load already is kept aside as the load said; a
            // good file that fails now may read again later, so the save waits for that.
            if (!m_UnreadableAtLoad) return Result::Failure(content.reason);
            unreadable = content.reason;
            break;
    }
    const bool keepAside = !unreadable.empty();
    game::SaveData merged = m_SaveData;
    if (!keepAside && !(onFile == m_FileData)) {
        merged = onFile;
        merged.AddWins(m_FileData, m_SaveData);
    }
    const std::string text = merged.ToJson();

    // The new content goes to a file of its own in the same folder and replaces the old file by
    // a rename only once complete, so a crash mid-save leaves either the old file or the new one.
    std::filesystem::path tempPath;
    FileDescriptor temp(files, -1);
    Result result = Checked(CreateTempFileBeside(files, folder / kFileName, tempPath, temp));
    if (!result) return result;

    result = Checked(WriteAndSync(files, temp, text, tempPath));
    if (result && keepAside) {
        // What could not be read may still hold progress: keep it, never overwrite it (nor
        // anything kept since the load).
        const bool announced = !m_UnreadableFileKeptAs.empty();
        std::filesystem::path keptAs = m_UnreadableFileKeptAs;
        result = FindFreeBadFilePath(files, keptAs);
        // A link is moved as the link: whatever it leads to stays where it is.
        if (result && RetryInterrupted([&] { return files.Rename(path, keptAs); }) != 0 && errno != ENOENT) {
            result = Result::Failure(DescribeErrno("cannot keep the unreadable save file", path));
        } else if (result && !announced && m_UnreadableAtLoad) {
            // The load warned already, only without the name.
            engine::Debug::Log("Save file \"{}\" is kept as \"{}\"", path.string(), keptAs.string());
        } else if (result && !announced) {
            engine::Debug::LogWarning("Save file \"{}\" could not be read ({}); it is kept as \"{}\"",
                                      path.string(), unreadable, keptAs.string());
        }
    }
    if (result && RetryInterrupted([&] { return files.Rename(tempPath, path); }) != 0) {
        result = Result::Failure(DescribeErrno("cannot replace", path));
    }
    if (!result) {
        files.Unlink(tempPath);
        return result;
    }
    m_UnreadableFileKeptAs.clear();
    m_UnreadableAtLoad = false;
    m_SaveData = merged;
    m_FileData = std::move(merged);
    result = Checked(SyncFolder(files, lock.folder().get(), folder));
    RemoveStaleTempFiles(files, folder);
    return result;
}

bool SaveDataManager::IsSaveFileLocked() const {
    // The file must exist: a missing one counts as locked.
    const int fd = ::open(SaveFilePath().c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Closing the descriptor releases the lock at once.
    ::close(fd);
    return locked;
}

SaveDataManager::Result SaveDataManager::ParseSaveText(std::string_view text, game::SaveData& record) {
    record = game::SaveData();
    // An empty file holds no progress (a new record, and nothing worth keeping).
    if (text.empty()) return Result::Success();
    if (text.find('\0') != std::string_view::npos)
        return Result::Failure("it contains NUL bytes, so it is not a save file's text");
    try {
        record = game::SaveData::FromJson(text);
    } catch (const std::exception& e) {
        return Result::Failure(e.what());
    }
    return Result::Success();
}

SaveDataManager::Result SaveDataManager::DeleteSaveData() {
    FileSystem& files = FileSystem::Current();
    const std::filesystem::path path = SaveFilePath();
    if (RetryInterrupted([&] { return files.Unlink(path); }) != 0 && errno != ENOENT)
        return Result::Failure(DescribeErrno("cannot delete", path));
    return Result::Success();
}

}  // namespace game
