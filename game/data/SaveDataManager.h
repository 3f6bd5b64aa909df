#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "game/data/SaveData.h"
#include "game/framework/SingletonComponent.h"

namespace game {

// Loads the player's progress from "savedata.json" in the persistent data folder when it is
// created, hands the record out and writes it back on request.
class SaveDataManager final : public SingletonComponent<SaveDataManager> {
public:
    // The outcome of a file operation; a failure carries its reason. The caller must look at it.
    class [[nodiscard]] Result {
    public:
        [[nodiscard]] static Result Success() { return Result(); }
        [[nodiscard]] static Result Failure(std::string reason) { return Result(std::move(reason)); }

        [[nodiscard]] bool ok() const noexcept { return m_Ok; }
        explicit operator bool() const noexcept { return m_Ok; }
        // Empty on success.
        [[nodiscard]] const std::string& error() const noexcept { return m_Error; }

    private:
        Result() = default;
        explicit Result(std::string reason) : m_Ok(false), m_Error(std::move(reason)) {}

        bool m_Ok = true;
        std::string m_Error;
    };

    static constexpr const char* kFileName = "savedata.json";
    // Where an unreadable save file is kept before a save replaces it; when an earlier one is kept
    // there already, the first free of "savedata.json.bad.2", ".3" and so on.
    static constexpr const char* kBadFileName = "savedata.json.bad";

    // A save file is a few hundred bytes; anything larger than this is not read but kept aside.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

    [[nodiscard]] static std::filesystem::path SaveFilePath();
    [[nodiscard]] static std::filesystem::path BadFilePath();

    [[nodiscard]] game::SaveData& SaveData() noexcept { return m_SaveData; }
    [[nodiscard]] const game::SaveData& SaveData() const noexcept { return m_SaveData; }
    [[nodiscard]] bool IsSaveDataLoadComplate() const noexcept { return m_IsSaveDataLoadComplate; }

    // Replaces the save file with the current record, atomically: the old file stays whole until
    // the new one is complete on disk. On failure the record in memory keeps its counts. A save
    // killed midway can leave a temporary file next to the save file; the next load or save removes it.
    // Another copy of the game may share the data folder: under a lock on the folder, the wins it
    // saved since this one last read the file are kept, and the record in memory becomes the sum.
    Result SaveCurrentProgress();
    // True when the save file cannot be locked exclusively right now, or does not exist.
    [[nodiscard]] bool IsSaveFileLocked() const;
    // Removes the save file; needs no running game, so the app can offer it on its command line.
    // The record of a running manager is left as it is. A missing file is not an error.
    static Result DeleteSaveData();
    // Reads a save file's text as the load does: an empty text holds a new record; text that is no
    // save file leaves a new record and fails with the reason. Bad text never throws.
    static Result ParseSaveText(std::string_view text, game::SaveData& record);

protected:
    void Awake() override;

private:
    void Load();

    game::SaveData m_SaveData;
    // The record as the file held it at the last load or save: what the record in memory has
    // beyond it are this copy's wins not saved yet.
    game::SaveData m_FileData;
    bool m_IsSaveDataLoadComplate = false;
    // The load failed on a file that exists: move it here before the first save writes over it
    // (empty when there is nothing to keep).
    std::filesystem::path m_UnreadableFileKeptAs;
    // The load found a file it could not read (kept aside by the first save, named or not).
    bool m_UnreadableAtLoad = false;
};

}  // namespace game
