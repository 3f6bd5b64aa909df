#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The file's bytes as they are on disk; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Replaces the file's content with exactly these bytes; a failed write fails the running test.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// The names of a folder's entries, sorted, so that a listing compares as a whole.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// An empty folder under the temporary directory, named for this process so that copies of the
// suite running side by side do not share it.
std::filesystem::path FreshTempFolder(const std::string& name);

// Whether an executable of this name is in one of the folders of PATH.
bool IsOnPath(const char* program);

}  // namespace testing_support
