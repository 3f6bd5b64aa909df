#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace game {

// The file calls that loading and saving the progress make, behind one seam so that a test can
// make any of them fail. Each answers as its POSIX call does: -1 (or a negative size) with errno
// set on failure.
class FileSystem {
public:
    // The one the save data uses: the real one, unless a test has put another in its place.
    [[nodiscard]] static FileSystem& Current();

    // Puts a file system in place of the current one for the guard's life.
    class [[nodiscard]] Override {
    public:
        explicit Override(FileSystem& replacement);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        FileSystem* m_Previous;
    };

    virtual ~FileSystem() = default;

    virtual int Open(const std::filesystem::path& path, int flags) = 0;
    // mkostemp: fills in the pattern's trailing "XXXXXX" and opens the new file.
    virtual int CreateTemp(std::string& pattern, int flags) = 0;
    virtual int Stat(const std::filesystem::path& path, struct stat& status) = 0;
    // lstat: a link is looked at itself, not what it leads to.
    virtual int LinkStat(const std::filesystem::path& path, struct stat& status) = 0;
    virtual int FileStat(int fd, struct stat& status) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    // flock
    virtual int Lock(int fd, int operation) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Unlink(const std::filesystem::path& path) = 0;
    // Creates the folder and any missing parents; an existing folder is no failure.
    virtual int MakeFolders(const std::filesystem::path& path) = 0;
    // Replaces `names` with the names of the folder's entries, "." and ".." left out.
    virtual int ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) = 0;
};

}  // namespace game
