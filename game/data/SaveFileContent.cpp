/*
 * Sorts whatever sits at the save path into missing, text, unusable or failed, and hands back the
 * whole text only for a regular file within the size limit. Read looks at the path by name, opens
 * it, looks again through the descriptor and then reads to the end. The state steers the caller: a
 * save moves unusable content aside, but gives up on a failed read unless the load had found the
 * file unreadable too.
 */
#include "game/data/SaveFileContent.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "game/data/FileDescriptor.h"
#include "game/data/FileErrors.h"
#include "game/data/SaveDataManager.h"

namespace game {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string NotAFile(mode_t mode) {
    return "it is " + KindOf(mode) + ", not a file";
}

std::string TooLarge(long long size) {
    return "it is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(SaveDataManager::kMaxFileSize) + " a save file may hold";
}

}  // namespace

SaveFileContent SaveFileContent::Read(FileSystem& files, const std::filesystem::path& path) {
    const auto failed = [](std::string reason) {
        return SaveFileContent{State::Failed, {}, std::move(reason)};
    };
    const auto unusable = [](std::string reason) {
        return SaveFileContent{State::Unusable, {}, std::move(reason)};
    };
    // Looked at before it is opened: opening a device can already do something.
    struct stat named {};
    if (RetryInterrupted([&] { return files.Stat(path, named); }) != 0) {
        // ENOTDIR means that something above the file in the path is not a folder, so no save file
        // can exist there either.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return failed(DescribeErrno("cannot look at", path));
    }
    if (!S_ISREG(named.st_mode)) return unusable(NotAFile(named.st_mode));
    // A file of exactly 1048576 bytes passes; one of 1048577 is turned away before it is opened.
    if (named.st_size > static_cast<off_t>(SaveDataManager::kMaxFileSize))
        return unusable(TooLarge(named.st_size));

    // Non-blocking, and checked again once open: something else may have taken the name meanwhile.
    FileDescriptor fd(files, RetryInterrupted([&] {
                          return files.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
                      }));
    if (!fd) {
        // The name was there a moment ago; a file deleted since then is missing, not a failure.
        if (errno == ENOENT) return {};
        return failed(DescribeErrno("cannot open", path));
    }
    struct stat opened {};
    if (files.FileStat(fd.get(), opened) != 0) return failed(DescribeErrno("cannot look at", path));
    if (!S_ISREG(opened.st_mode)) return unusable(NotAFile(opened.st_mode));

    SaveFileContent content{State::Text, {}, {}};
    // A negative size would turn into a huge count in the cast, hence the floor of zero.
    content.text.reserve(static_cast<std::size_t>(std::max<off_t>(opened.st_size, 0)));
    char buffer[4096];
    for (;;) {
        // One byte beyond the limit tells a file that grew past it.
        const std::size_t room = SaveDataManager::kMaxFileSize + 1 - content.text.size();
        // `room` is at least 1, because a longer text has returned already; a request for zero
        // bytes would look like the end of the file. With 1048576 bytes held, `room` is 1: one
        // more byte makes the file unusable, none completes it.
        const ssize_t n =
            RetryInterrupted([&] { return files.Read(fd.get(), buffer, std::min(sizeof buffer, room)); });
        if (n < 0) return failed(DescribeErrno("cannot read", path));
        if (n == 0) return content;
        content.text.append(buffer, static_cast<std::size_t>(n));
        if (content.text.size() > SaveDataManager::kMaxFileSize) {
            return unusable("it is more than the " + std::to_string(SaveDataManager::kMaxFileSize) +
                            " bytes a save file may hold");
        }
    }
}

}  // namespace game
