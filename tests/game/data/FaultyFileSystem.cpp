/*
 * Forwards file calls to a real POSIX file system and makes one chosen call return -1 with a
 * chosen errno. The overrides ask Fails before the real call, except Close, which asks afterwards.
 * Open and CreateTemp record each descriptor's path through Opened, so that later calls carrying
 * just a descriptor can be matched and counted by file.
 */
#include "game/data/FaultyFileSystem.h"

#include <cerrno>

namespace testing_support {

// Arming again before the fault has fired replaces it. m_Armed stays set after firing, which lets
// Failed() tell a spent fault from one never set.
void FaultyFileSystem::FailNext(FileCall call, Target target, int error) {
    m_Fault = Fault{call, std::move(target), error};
    m_Armed = true;
}

bool FaultyFileSystem::Fails(FileCall call, const std::filesystem::path& file) {
    // The kind is compared first, so calls of another kind neither run the target nor use up the
    // fault.
    if (!m_Fault || m_Fault->call != call || !m_Fault->target(file)) return false;
    errno = m_Fault->error;
    m_Fault.reset();
    return true;
}

std::filesystem::path FaultyFileSystem::FileOf(int fd) const {
    const auto it = m_Descriptors.find(fd);
    // An unrecorded descriptor gives an empty path, which the target still gets to see.
    return it == m_Descriptors.end() ? std::filesystem::path() : it->second;
}

int FaultyFileSystem::Opened(int fd, const std::filesystem::path& file) {
    // Failed opens are not counted, and a reused descriptor number takes the new file's path.
    if (fd >= 0) {
        m_Descriptors[fd] = file;
        ++m_Opens[file];
    }
    return fd;
}

int FaultyFileSystem::Opens(const std::filesystem::path& file) const {
    const auto it = m_Opens.find(file);
    return it == m_Opens.end() ? 0 : it->second;
}

std::size_t FaultyFileSystem::BytesRead(const std::filesystem::path& file) const {
    const auto it = m_BytesRead.find(file);
    return it == m_BytesRead.end() ? 0 : it->second;
}

int FaultyFileSystem::Open(const std::filesystem::path& path, int flags) {
    if (Fails(FileCall::Open, path)) return -1;
    return Opened(m_Real.Open(path, flags), path);
}

int FaultyFileSystem::CreateTemp(std::string& pattern, int flags) {
    if (Fails(FileCall::CreateTemp, pattern)) return -1;
    // A separate statement, so that the path recorded next is what pattern holds after the call;
    // the fault above was matched against the pattern as passed in.
    const int fd = m_Real.CreateTemp(pattern, flags);
    return Opened(fd, pattern);
}

int FaultyFileSystem::Stat(const std::filesystem::path& path, struct stat& status) {
    if (Fails(FileCall::Stat, path)) return -1;
    return m_Real.Stat(path, status);
}

int FaultyFileSystem::LinkStat(const std::filesystem::path& path, struct stat& status) {
    if (Fails(FileCall::LinkStat, path)) return -1;
    return m_Real.LinkStat(path, status);
}

int FaultyFileSystem::FileStat(int fd, struct stat& status) {
    if (Fails(FileCall::FileStat, FileOf(fd))) return -1;
    return m_Real.FileStat(fd, status);
}

ssize_t FaultyFileSystem::Read(int fd, void* buffer, std::size_t size) {
    if (Fails(FileCall::Read, FileOf(fd))) return -1;
    const ssize_t n = m_Real.Read(fd, buffer, size);
    // End of file (0) and errors (-1) add nothing: reads of 100, 20 and 0 bytes total 120.
    if (n > 0) m_BytesRead[FileOf(fd)] += static_cast<std::size_t>(n);
    return n;
}

ssize_t FaultyFileSystem::Write(int fd, const void* data, std::size_t size) {
    if (Fails(FileCall::Write, FileOf(fd))) return -1;
    return m_Real.Write(fd, data, size);
}

int FaultyFileSystem::Sync(int fd) {
    if (Fails(FileCall::Sync, FileOf(fd))) return -1;
    return m_Real.Sync(fd);
}

int FaultyFileSystem::Close(int fd) {
    // Copied before the erase, after which FileOf would give an empty path.
    const std::filesystem::path file = FileOf(fd);
    m_Descriptors.erase(fd);
    // The descriptor is gone either way, as Linux has it.
    const int result = m_Real.Close(fd);
    // Asked after the real close, whose own errno could otherwise overwrite the injected one.
    if (Fails(FileCall::Close, file)) return -1;
    return result;
}

int FaultyFileSystem::Lock(int fd, int operation) {
    if (Fails(FileCall::Lock, FileOf(fd))) return -1;
    return m_Real.Lock(fd, operation);
}

int FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Fails(FileCall::Rename, from)) return -1;
    return m_Real.Rename(from, to);
}

int FaultyFileSystem::Unlink(const std::filesystem::path& path) {
    if (Fails(FileCall::Unlink, path)) return -1;
    return m_Real.Unlink(path);
}

int FaultyFileSystem::MakeFolders(const std::filesystem::path& path) {
    if (Fails(FileCall::MakeFolders, path)) return -1;
    return m_Real.MakeFolders(path);
}

int FaultyFileSystem::ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) {
    if (Fails(FileCall::ListFolder, path)) return -1;
    return m_Real.ListFolder(path, names);
}

}  // namespace testing_support
