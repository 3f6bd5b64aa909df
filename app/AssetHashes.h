#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ReplayFile.h"

namespace app {

// The content hash of every parameter asset (each *.json file in the folder), by file name.
[[nodiscard]] std::vector<ReplayFile::Asset> HashParameterAssets(const std::filesystem::path& folder);

// Empty when the recorded assets are the same as `now`; else one line naming the first that
// differs, with its line in the replay file.
[[nodiscard]] std::string CompareAssets(const std::string& replayName,
                                        const std::vector<ReplayFile::Asset>& recorded,
                                        const std::vector<ReplayFile::Asset>& now, int assetsLine);

}  // namespace app
