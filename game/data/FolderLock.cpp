/*
 * Opens a folder and takes an exclusive flock on that descriptor, so the lock lasts while the
 * object keeps it open.
 */
#include "game/data/FolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

#include "game/data/FileErrors.h"

namespace game {

FolderLock::FolderLock(FileSystem& files, const std::filesystem::path& folder, Wait wait)
    : m_Folder(files,
               RetryInterrupted([&] { return files.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); })) {
    const int operation = wait == Wait::UntilFree ? LOCK_EX : LOCK_EX | LOCK_NB;
    if (!m_Folder) {
        m_Error = DescribeErrno("cannot open the folder", folder);
    } else if (RetryInterrupted([&] { return files.Lock(m_Folder.get(), operation); }) != 0) {
        // Read before DescribeErrno, whose string work could change errno. Only the LOCK_NB
        // attempt gives EWOULDBLOCK.
        m_Busy = errno == EWOULDBLOCK;
        m_Error = DescribeErrno("cannot lock the folder", folder);
    }
}

}  // namespace game
