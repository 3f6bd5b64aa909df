#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/data/FileSystem.h"

namespace app {

// Another file system's calls, passed on as they are, with word after each one that changed one
// file: a rename onto it (which is how a save replaces it) or its removal. The browser stores the
// save file elsewhere once the game has written it (BrowserSaveStore).
class ObservedFileSystem final : public game::FileSystem {
public:
    // Both outlive this file system.
    ObservedFileSystem(game::FileSystem& files, std::filesystem::path watched,
                       std::function<void()> onChanged);

    int Open(const std::filesystem::path& path, int flags) override;
    int CreateTemp(std::string& pattern, int flags) override;
    int Stat(const std::filesystem::path& path, struct stat& status) override;
    int LinkStat(const std::filesystem::path& path, struct stat& status) override;
    int FileStat(int fd, struct stat& status) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Lock(int fd, int operation) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Unlink(const std::filesystem::path& path) override;
    int MakeFolders(const std::filesystem::path& path) override;
    int ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) override;

private:
    game::FileSystem& m_Files;
    std::filesystem::path m_Watched;
    std::function<void()> m_OnChanged;
};

}  // namespace app
