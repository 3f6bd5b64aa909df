#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Tells which files of one folder were written since it last asked (Linux inotify): a file
// closed after writing, or moved into the folder (how editors and atomic saves replace a file).
// Poll never blocks; with nothing new it costs one read call and allocates nothing.
class FolderWatcher {
public:
    // Throws std::system_error when the folder cannot be watched.
    explicit FolderWatcher(const std::filesystem::path& folder);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Replaces `changed` with the names (no folder) of the files written since the last call,
    // each once, in the order they were first written.
    void Poll(std::vector<std::string>& changed);

    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return m_Folder; }

private:
    std::filesystem::path m_Folder;
    [[maybe_unused]] int m_Fd = -1;  // inotify's; the browser's watcher has none
};

}  // namespace engine
