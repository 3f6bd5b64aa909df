#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ParameterAssets.h"
#include "engine/core/FolderWatcher.h"
#include "engine/core/Subsystem.h"

namespace content {

// Changes to the parameter assets while the game runs: from the tuning panel (an edited JSON
// document) or from a file written in the assets folder (hot reload). A new version goes through
// the asset's own loader with every rule of a start-up load; a valid one replaces the live values
// in place (the scenes keep pointing at the same objects) at the start of the next tick, an
// invalid one changes nothing and keeps the loader's message.
//
// When the new values take effect:
//   - the rule book (GameLevelDesignParam: levels, bottles, water volumes, powers, windows) only
//     between matches: a running match holds on to its level, bottle and water entries. It waits
//     while the battle scene runs; on the setting screen that screen is rebuilt to list the new
//     entries, and the record's choices are kept within them;
//   - the power gauge table waits with a rule book that is waiting; otherwise it applies at the
//     next tick, and the gauge lays out its windows from it at the next aim;
//   - motion, touch, sound and effect tables at the next tick, mid-match;
//   - the boot options at the next tick too, but only the boot scene reads them: they take
//     effect at the next start.
class ParameterTuning final : public engine::Subsystem {
public:
    enum class Id { Rules, Motion, SE, Effect, Touch, Boot, Gauge };
    enum class Timing { NextTick, BetweenMatches };
    static constexpr std::size_t kAssetCount = 7;

    // One parameter asset as the tuning sees it.
    struct Asset {
        Id id;
        const char* file;                   // "PowerGaugeParam.json"
        Timing timing;
        nlohmann::ordered_json document;    // what the panel edits, in the file's key order
        std::string liveText;               // the latest valid version, applied or waiting
        std::string savedText;              // what the file holds, as far as this run knows
        std::string message;                // the loader's message for the latest version; "" when valid
        bool refusedOnDisk = false;         // the message is of a file written on disk
        bool pending = false;               // a valid version waits to be applied
    };

    // Reads every asset's file of `folder` (the live set's own folder when empty) as the
    // documents to edit; those files must hold the live values' versions.
    explicit ParameterTuning(ParameterAssets& live, std::filesystem::path folder = {});
    ~ParameterTuning() override;

    // Watches the folder: a file written there is read and validated at the start of the next
    // tick. Throws std::system_error when the folder cannot be watched.
    void WatchFolder();

    [[nodiscard]] std::array<Asset, kAssetCount>& assets() noexcept { return m_Assets; }
    [[nodiscard]] Asset& asset(Id id) noexcept { return m_Assets[static_cast<std::size_t>(id)]; }
    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return m_Folder; }

    // Validates the asset's edited document; true when valid (it then applies when due).
    bool StageDocument(Id id);
    // Validates a new text of the asset (as a file on disk holds it): a valid one becomes the
    // document too. `fromDisk` logs a refusal as one line.
    bool StageText(Id id, const std::string& text, bool fromDisk = false);
    // Writes the edited document to the asset's file atomically (a temporary file, synced, then
    // renamed over it). Refused when the document is invalid. "" on success, else why not.
    [[nodiscard]] std::string Save(Id id);

    // Hears each new version as it replaces the live values (a replay recorder), with the asset
    // holding its text in liveText.
    using AppliedListener = std::function<void(const Asset&)>;
    void SetAppliedListener(AppliedListener listener) { m_OnApplied = std::move(listener); }

    // The newest message of a file that was refused on reload, "" once every file is valid.
    [[nodiscard]] const std::string& reloadMessage() const noexcept { return m_ReloadMessage; }

    // Start of the tick: reads the files written since the last tick, then applies what is due.
    void PreUpdate() override;
    // Applies every waiting version that is due now.
    void ApplyDue();

private:
    struct Pending;

    [[nodiscard]] std::string FilePath(const Asset& asset) const;
    // Runs the asset's loader on the text; throws engine::AssetError with its message.
    void Validate(Asset& asset, const std::string& text);
    void ReloadChangedFiles();
    void UpdateReloadMessage();
    [[nodiscard]] static bool IsBetweenMatches();

    ParameterAssets& m_Live;
    std::filesystem::path m_Folder;
    std::array<Asset, kAssetCount> m_Assets;
    std::unique_ptr<Pending> m_Pending;
    std::optional<engine::FolderWatcher> m_Watcher;
    std::vector<std::string> m_Changed;
    std::string m_ReloadMessage;
    AppliedListener m_OnApplied;
};

}  // namespace content
