#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's progress: wins in total and per opponent level. The field names are the keys of
// the save file, so they keep its spelling.
class SaveData {
public:
    struct StageData {
        std::int32_t level = 0;
        std::int32_t clear_count = 0;

        friend bool operator==(const StageData&, const StageData&) = default;
    };

    // Counts one win against the level; both counters stop at the largest 32-bit value.
    void CountupClearStage(int level);
    // The count of the first entry for the level; 0 when there is none.
    [[nodiscard]] std::int32_t GetClearCount(int level) const;

    // Adds the wins that `current` counts beyond `base` (per level and in total) to this record,
    // so that wins counted elsewhere since `base` was read are kept. Levels new to this record are
    // appended in `current`'s order; the counters stay within 32 bits.
    void AddWins(const SaveData& base, const SaveData& current);

    // Compact JSON, keys in declaration order; "stage_data" only once a list exists.
    [[nodiscard]] std::string ToJson() const;
    // Accepts any JSON object whose known keys hold values of the right type; a missing key reads
    // as 0 or as no list, unknown keys are ignored. Throws std::exception with the reason otherwise.
    [[nodiscard]] static SaveData FromJson(std::string_view text);

    friend bool operator==(const SaveData&, const SaveData&) = default;

    std::int32_t stage_clear_count = 0;
    // No list until the first win creates one; kept in the order of each level's first win.
    std::optional<std::vector<StageData>> stage_data;
};

}  // namespace game
