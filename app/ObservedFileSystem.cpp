/*
 * Passes file calls through to another file system and runs a callback once one watched path has
 * been replaced or removed. Arguments and results go through unchanged; only Rename and Unlink
 * compare paths, and only after the wrapped call returned 0. Opening or writing the watched file
 * directly raises no callback.
 */
#include "app/ObservedFileSystem.h"

#include <utility>

namespace app {

// The callback is called without a check for a target, and an empty std::function throws when
// called, so it has to hold one.
ObservedFileSystem::ObservedFileSystem(game::FileSystem& files, std::filesystem::path watched,
                                       std::function<void()> onChanged)
    : m_Files(files), m_Watched(std::move(watched)), m_OnChanged(std::move(onChanged)) {}

int ObservedFileSystem::Open(const std::filesystem::path& path, int flags) {
    return m_Files.Open(path, flags);
}

int ObservedFileSystem::CreateTemp(std::string& pattern, int flags) {
    return m_Files.CreateTemp(pattern, flags);
}

int ObservedFileSystem::Stat(const std::filesystem::path& path, struct stat& status) {
    return m_Files.Stat(path, status);
}

int ObservedFileSystem::LinkStat(const std::filesystem::path& path, struct stat& status) {
    return m_Files.LinkStat(path, status);
}

int ObservedFileSystem::FileStat(int fd, struct stat& status) {
    return m_Files.FileStat(fd, status);
}

ssize_t ObservedFileSystem::Read(int fd, void* buffer, std::size_t size) {
    return m_Files.Read(fd, buffer, size);
}

ssize_t ObservedFileSystem::Write(int fd, const void* data, std::size_t size) {
    return m_Files.Write(fd, data, size);
}

int ObservedFileSystem::Sync(int fd) {
    return m_Files.Sync(fd);
}

int ObservedFileSystem::Close(int fd) {
    return m_Files.Close(fd);
}

int ObservedFileSystem::Lock(int fd, int operation) {
    return m_Files.Lock(fd, operation);
}

int ObservedFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int result = m_Files.Rename(from, to);
    // Paths are compared element by element, not resolved: with "/s/a" watched, a rename onto
    // "/s/./a" stays silent. Moving the watched file away doesn't count either, since only the
    // target is compared.
    if (result == 0 && to == m_Watched) m_OnChanged();
    return result;
}

int ObservedFileSystem::Unlink(const std::filesystem::path& path) {
    const int result = m_Files.Unlink(path);
    if (result == 0 && path == m_Watched) m_OnChanged();
    return result;
}

int ObservedFileSystem::MakeFolders(const std::filesystem::path& path) {
    return m_Files.MakeFolders(path);
}

int ObservedFileSystem::ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) {
    return m_Files.ListFolder(path, names);
}

}  // namespace app
