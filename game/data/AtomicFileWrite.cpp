/*
 * Replaces a file's content through a temporary sibling. WriteFileAtomically runs the steps in a
 * fixed order: create, write and sync, rename, then sync the folder. The data must reach the disk
 * before the rename, or a crash could leave the target's name on incomplete content. Errors travel
 * as strings, and an empty one lets the next step run.
 */
#include "game/data/AtomicFileWrite.h"

#include <cerrno>

#include <fcntl.h>

#include "game/data/FileErrors.h"

namespace game {

std::string CreateTempFileBeside(FileSystem& files, const std::filesystem::path& target,
                                 std::filesystem::path& tempPath, FileDescriptor& fd) {
    std::string name;
    fd = FileDescriptor(files, RetryInterrupted([&] {
                            // Rebuilt on each attempt, because CreateTemp fills in the X's and a
                            // used name is no longer a valid pattern.
                            name = target.string() + ".XXXXXX";
                            return files.CreateTemp(name, O_CLOEXEC);
                        }));
    if (!fd) return DescribeErrno("cannot create a file in", target.parent_path());
    tempPath = name;
    return {};
}

std::string WriteAndSync(FileSystem& files, FileDescriptor& fd, std::string_view text,
                         const std::filesystem::path& path) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = RetryInterrupted(
            [&] { return files.Write(fd.get(), text.data() + written, text.size() - written); });
        if (n < 0) return DescribeErrno("cannot write", path);
        // A write may be short: if 4 of 10 bytes go out, the next call sends the remaining 6 from
        // offset 4.
        written += static_cast<std::size_t>(n);
    }
    if (RetryInterrupted([&] { return files.Sync(fd.get()); }) != 0) return DescribeErrno("cannot sync", path);
    // Interrupted after a complete sync, the data is on disk already and the descriptor is gone.
    if (fd.Close() != 0 && errno != EINTR) return DescribeErrno("cannot close", path);
    return {};
}

std::string SyncFolder(FileSystem& files, int folderFd, const std::filesystem::path& folder) {
    if (RetryInterrupted([&] { return files.Sync(folderFd); }) != 0 && errno != EINVAL)
        return DescribeErrno("cannot sync the folder", folder);
    return {};
}

std::string WriteFileAtomically(FileSystem& files, const std::filesystem::path& target, std::string_view text) {
    std::filesystem::path tempPath;
    FileDescriptor temp(files, -1);
    std::string error = CreateTempFileBeside(files, target, tempPath, temp);
    if (!error.empty()) return error;
    error = WriteAndSync(files, temp, text, tempPath);
    if (error.empty() && RetryInterrupted([&] { return files.Rename(tempPath, target); }) != 0)
        error = DescribeErrno("cannot replace", target);
    if (!error.empty()) {
        // The message is already built, so an errno changed by this call cannot alter it.
        files.Unlink(tempPath);
        return error;
    }
    std::filesystem::path folder = target.parent_path();
    // A bare name such as "save.json" has no parent path, and opening an empty path would fail.
    if (folder.empty()) folder = ".";
    const FileDescriptor folderFd(
        files, RetryInterrupted([&] { return files.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!folderFd) return DescribeErrno("cannot open the folder", folder);
    return SyncFolder(files, folderFd.get(), folder);
}

}  // namespace game
