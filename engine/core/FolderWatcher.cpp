/*
 * Opens a non-blocking inotify descriptor on one folder, owned by the object until destruction,
 * and drains its queued events at each poll into a list of distinct file names.
 */
#include "engine/core/FolderWatcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

namespace engine {

FolderWatcher::FolderWatcher(const std::filesystem::path& folder) : m_Folder(folder) {
    m_Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_Fd < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
    if (::inotify_add_watch(m_Fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        // The close may overwrite errno, so the cause is saved first. A throwing constructor never
        // reaches the destructor, hence the close here.
        const int error = errno;
        ::close(m_Fd);
        throw std::system_error(error, std::generic_category(), "cannot watch " + folder.string());
    }
}

FolderWatcher::~FolderWatcher() {
    ::close(m_Fd);
}

void FolderWatcher::Poll(std::vector<std::string>& changed) {
    changed.clear();
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_Fd, buffer, sizeof buffer);
        if (n <= 0) return;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.len > 0) {
                const char* name = buffer + at + sizeof(inotify_event);
                if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.emplace_back(name);
            }
            // Records vary in length: event.len counts the name with its padding, so a 16-byte
            // header with len 16 moves on by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

}  // namespace engine
