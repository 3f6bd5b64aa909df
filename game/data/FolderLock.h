#pragma once

#include <filesystem>
#include <string>

#include "game/data/FileDescriptor.h"
#include "game/data/FileSystem.h"

namespace game {

// The data folder, locked by this process alone while it saves, so that two copies of the game
// take turns and each sees the other's saves. A crash drops the lock with the process.
class FolderLock {
public:
    enum class Wait { UntilFree, No };

    FolderLock(FileSystem& files, const std::filesystem::path& folder, Wait wait);

    // Empty once the lock is held.
    [[nodiscard]] const std::string& error() const noexcept { return m_Error; }
    // Another process holds it: the lock was not waited for.
    [[nodiscard]] bool busy() const noexcept { return m_Busy; }
    [[nodiscard]] const FileDescriptor& folder() const noexcept { return m_Folder; }

private:
    FileDescriptor m_Folder;
    std::string m_Error;
    bool m_Busy = false;
};

}  // namespace game
