// The browser's FolderWatcher: the page's assets are packed into it and never change under it,
// and the browser has no inotify. The desktop's is engine/core/FolderWatcher.cpp.
#include "engine/core/FolderWatcher.h"

#include <cerrno>
#include <system_error>

namespace engine {

FolderWatcher::FolderWatcher(const std::filesystem::path& folder) : m_Folder(folder) {
    throw std::system_error(ENOSYS, std::generic_category(), "the browser cannot watch " + folder.string());
}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::Poll(std::vector<std::string>& changed) {
    changed.clear();
}

}  // namespace engine
