#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class GameLevelDesignParam;
}

namespace app {

// One option row of the setting screen as the rule book fills it: its title and its choice
// texts, in the order the screen steps through them.
struct SettingRow {
    const char* flag;  // the command-line flag that picks its choice
    std::string title;
    std::vector<std::string> texts;
};

// The setting screen's four rows ("Level", "Count", "PetBottle", "Water") for a rule book.
using SettingRows = std::array<SettingRow, 4>;
[[nodiscard]] SettingRows SettingRowsOf(const game::GameLevelDesignParam& rules);

// What a choice flag asks of its row: the choice as the screen shows it (any case, spaces
// optional: "hard", "2000ml"), its position counted from 1 ("#2"), "random" (one picked per
// match) or "all" (every choice in turn). A row's own text wins: the water row's "Random" is a
// choice of the game's, not a pick of the bot's.
class SettingChoice {
public:
    enum class Kind {
        Screen,  // not given: the row keeps what the screen shows
        One,
        Random,
        All,
    };

    // The flag's text read against its row; on a text that names no choice, nullopt and `error`
    // holds one line naming the flag and listing the valid forms.
    [[nodiscard]] static std::optional<SettingChoice> Parse(const SettingRow& row, std::string_view text,
                                                            std::string& error);

    [[nodiscard]] Kind kind() const noexcept { return m_Kind; }
    // The index for One, every index for All, nothing otherwise.
    [[nodiscard]] const std::vector<int>& indices() const noexcept { return m_Indices; }

private:
    Kind m_Kind = Kind::Screen;
    std::vector<int> m_Indices;
};

}  // namespace app
