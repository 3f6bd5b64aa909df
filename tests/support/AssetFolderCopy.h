#pragma once

#include <filesystem>
#include <string>

#include "content/ParameterAssets.h"
#include "support/ShippedAssets.h"
#include "support/TestFiles.h"

namespace testing_support {

// The shipped parameter assets (and their schemas) copied into a fresh folder that a test may rewrite; when it goes,
// the shared set gets the shipped values back, whatever the test made of them.
class AssetFolderCopy {
public:
    AssetFolderCopy(const std::string& name, content::ParameterAssets& live)
        : m_Folder(FreshTempFolder(name)), m_Live(live) {
        const std::filesystem::path from = content::ParameterAssets::DefaultDirectory();
        for (const char* file : shipped::kFiles) std::filesystem::copy_file(from / file, m_Folder / file);
        std::filesystem::copy(from / "schema", m_Folder / "schema");
    }
    ~AssetFolderCopy() {
        const content::ParameterAssets original(content::ParameterAssets::DefaultDirectory());
        m_Live.Replace(original.gameLevelDesignParam());
        m_Live.Replace(original.motionParam());
        m_Live.Replace(original.seParam());
        m_Live.Replace(original.effectParam());
        m_Live.Replace(original.touchParam());
        m_Live.Replace(original.bootOptionParam());
        m_Live.Replace(original.powerGaugeParam());
        std::filesystem::remove_all(m_Folder);
    }
    AssetFolderCopy(const AssetFolderCopy&) = delete;
    AssetFolderCopy& operator=(const AssetFolderCopy&) = delete;

    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return m_Folder; }
    [[nodiscard]] std::filesystem::path operator/(const char* file) const { return m_Folder / file; }

private:
    std::filesystem::path m_Folder;
    content::ParameterAssets& m_Live;
};

}  // namespace testing_support
