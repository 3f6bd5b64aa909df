/*
 * Passes file operations straight to the POSIX calls and hands back their results, with -1 for
 * failure and the reason in errno. Nothing is retried here, so interrupted calls and short
 * transfers are the caller's to handle. Creating folders and listing one take several steps, and
 * they report in the same way.
 */
#include "game/data/PosixFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace game {

int PosixFileSystem::Open(const std::filesystem::path& path, int flags) {
    // No mode is passed, so the flags must not ask for the file to be created.
    return ::open(path.c_str(), flags);
}

int PosixFileSystem::CreateTemp(std::string& pattern, int flags) {
    // mkostemp replaces the six X characters that must end the pattern, in place, so the string
    // afterwards holds the real name.
    return ::mkostemp(pattern.data(), flags);
}

int PosixFileSystem::Stat(const std::filesystem::path& path, struct stat& status) {
    return ::stat(path.c_str(), &status);
}

int PosixFileSystem::LinkStat(const std::filesystem::path& path, struct stat& status) {
    return ::lstat(path.c_str(), &status);
}

int PosixFileSystem::FileStat(int fd, struct stat& status) {
    return ::fstat(fd, &status);
}

ssize_t PosixFileSystem::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t PosixFileSystem::Write(int fd, const void* data, std::size_t size) {
    // May write fewer bytes than asked; the return value says how many.
    return ::write(fd, data, size);
}

int PosixFileSystem::Sync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystem::Close(int fd) {
    return ::close(fd);
}

int PosixFileSystem::Lock(int fd, int operation) {
    // An flock lock belongs to the open file description and goes when its last descriptor is
    // closed.
    return ::flock(fd, operation);
}

int PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // An existing target file is replaced in one step; both paths must be on the same file system.
    return ::rename(from.c_str(), to.c_str());
}

int PosixFileSystem::Unlink(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}

int PosixFileSystem::MakeFolders(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Judged by the error alone, because create_directories returns false without an error when
    // the folder already exists.
    if (!error) return 0;
    errno = error.value();
    return -1;
}

int PosixFileSystem::ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) {
    names.clear();
    // Closes the folder on every way out; the deleter does not run for a null pointer.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
    if (!folder) return -1;
    for (;;) {
        // readdir tells the end from a failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        // On a failure partway, names keeps the entries read so far.
        if (entry == nullptr) return errno == 0 ? 0 : -1;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
}

}  // namespace game
