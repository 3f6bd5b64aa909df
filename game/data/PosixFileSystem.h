/*
 * Declares the implementation of the file interface that goes directly to the operating system; it
 * adds no state of its own, so descriptors belong to the caller, who must close them.
 */
#pragma once

#include "game/data/FileSystem.h"

namespace game {

// The file calls as the operating system makes them.
class PosixFileSystem final : public FileSystem {
public:
    int Open(const std::filesystem::path& path, int flags) override;
    // The pattern is both input and output: it returns holding the created file's name.
    int CreateTemp(std::string& pattern, int flags) override;
    int Stat(const std::filesystem::path& path, struct stat& status) override;
    // Describes a symbolic link itself, where Stat follows it.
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
    // Replaces the contents of names; the order is whatever the system delivers.
    int ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) override;
};

}  // namespace game
