#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/FileDescriptor.h"
#include "game/data/FileSystem.h"

namespace game {

// The pieces of replacing a file so that a crash leaves either the old content or the new: the
// new text goes to a temporary file of its own beside the target, is synced, and only then
// renamed over it. Each answers "" on success, else the one line saying what failed.

// Creates "<target>.XXXXXX" (mkostemp) in the target's folder; `tempPath` receives its name.
[[nodiscard]] std::string CreateTempFileBeside(FileSystem& files, const std::filesystem::path& target,
                                               std::filesystem::path& tempPath, FileDescriptor& fd);
// Writes all of the text, syncs it and closes the descriptor.
[[nodiscard]] std::string WriteAndSync(FileSystem& files, FileDescriptor& fd, std::string_view text,
                                       const std::filesystem::path& path);
// Makes a rename in the folder (open as `folderFd`) survive a power cut. Some file systems cannot
// sync a folder (EINVAL); there is nothing more to do on those.
[[nodiscard]] std::string SyncFolder(FileSystem& files, int folderFd, const std::filesystem::path& folder);

// All of it for a file nobody else writes: temporary file, sync, rename, folder sync. On failure
// the temporary file is removed and the target is as it was.
[[nodiscard]] std::string WriteFileAtomically(FileSystem& files, const std::filesystem::path& target,
                                              std::string_view text);

}  // namespace game
