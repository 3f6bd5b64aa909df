/*
 * Fingerprints the .json files of a folder and compares two such lists, stopping at the first
 * difference.
 */
#include "app/AssetHashes.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Fnv1a.h"

namespace app {

std::vector<ReplayFile::Asset> HashParameterAssets(const std::filesystem::path& folder) {
    std::vector<ReplayFile::Asset> assets;
    std::error_code ignored;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (!entry.is_regular_file(ignored) || entry.path().extension() != ".json") continue;
        // Binary mode hashes the bytes as stored, with no line-end translation.
        std::ifstream in(entry.path(), std::ios::binary);
        engine::Fnv1a hash;
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
            hash.AddByte(static_cast<std::uint8_t>(*it));
        // The line stays 0, since this entry comes from the folder and not from a replay file.
        assets.push_back({entry.path().filename().string(), hash.value(), 0});
    }
    // Directory order is unspecified; sorting makes the list, and which new asset is named first,
    // repeatable.
    std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return assets;
}

std::string CompareAssets(const std::string& replayName, const std::vector<ReplayFile::Asset>& recorded,
                          const std::vector<ReplayFile::Asset>& now, int assetsLine) {
    for (const ReplayFile::Asset& asset : recorded) {
        const auto found =
            std::find_if(now.begin(), now.end(), [&](const auto& a) { return a.name == asset.name; });
        if (found == now.end())
            return fmt::format("{}:{}: the asset {} was recorded but is not there now", replayName,
                               asset.line, asset.name);
        if (found->hash != asset.hash)
            return fmt::format(
                "{}:{}: the asset {} differs from the recording's (hash {:016x}, recorded {:016x})",
                replayName, asset.line, asset.name, found->hash, asset.hash);
    }
    // Missing and changed assets have returned by now, so this pass looks for additions only.
    // These have no recorded line, hence assetsLine.
    for (const ReplayFile::Asset& asset : now) {
        const auto found = std::find_if(recorded.begin(), recorded.end(),
                                        [&](const auto& a) { return a.name == asset.name; });
        if (found == recorded.end())
            return fmt::format("{}:{}: the asset {} is new since the recording", replayName, assetsLine,
                               asset.name);
    }
    return {};
}

}  // namespace app
