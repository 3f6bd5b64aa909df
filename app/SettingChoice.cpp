/*
 * Builds the four option rows from a rule book and reads the text of a choice flag against one of
 * them. SettingRowsOf fixes the order of the texts, and SettingChoice::Parse answers with
 * zero-based indices into that same order, so a choice is only good for the row it was parsed
 * against. Both sides of a name comparison go through Folded, which leaves the row's own texts as
 * they are.
 */
#include "app/SettingChoice.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/data/GameLevelDesignParam.h"

namespace app {

namespace {

// Lower case, spaces dropped: "2000ml" and "2000 ML" both name "2000 ml".
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text) {
        if (c == ' ') continue;
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// "#N" with N from 1 to count; nullopt for anything else.
std::optional<int> Position(std::string_view text, std::size_t count) {
    // With three choices "#3" gives index 2, while "#0", "#4", "#2x" and a lone "#" give nullopt.
    // The test for less than 1 comes before the cast to size_t, where a negative number would turn
    // into a huge one.
    if (text.size() < 2 || text.front() != '#') return std::nullopt;
    int position = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + 1, end, position);
    if (error != std::errc() || stop != end || position < 1 || static_cast<std::size_t>(position) > count)
        return std::nullopt;
    return position - 1;
}

}  // namespace

SettingRows SettingRowsOf(const game::GameLevelDesignParam& rules) {
    SettingRows rows = {SettingRow{"--level", "Level", {}}, SettingRow{"--lead", "Count", {}},
                        SettingRow{"--bottle", "PetBottle", {}}, SettingRow{"--water", "Water", {}}};
    for (const auto& level : rules.EnemyLevels()) rows[0].texts.push_back(level.LevelName());
    // Both ends count: a minimum of 2 and a maximum of 4 give "2", "3" and "4", so index 0 stands
    // for 2.
    for (int need = rules.NeedWinSuccessMin(); need <= rules.NeedWinSuccessMax(); ++need)
        rows[1].texts.push_back(std::to_string(need));
    for (const auto& bottle : rules.BottleParams()) rows[2].texts.push_back(bottle.BottleName());
    for (const auto& water : rules.WaterParams()) rows[3].texts.push_back(water.WaterName());
    return rows;
}

std::optional<SettingChoice> SettingChoice::Parse(const SettingRow& row, std::string_view text,
                                                  std::string& error) {
    SettingChoice choice;
    const std::string folded = Folded(text);
    // The first match wins, so of two texts that fold alike the later one is reached only by its
    // "#N".
    const auto named = std::find_if(row.texts.begin(), row.texts.end(),
                                    [&](const std::string& t) { return Folded(t) == folded; });
    if (named != row.texts.end()) {
        choice.m_Kind = Kind::One;
        choice.m_Indices = {static_cast<int>(named - row.texts.begin())};
    } else if (const std::optional<int> position = Position(text, row.texts.size())) {
        choice.m_Kind = Kind::One;
        choice.m_Indices = {*position};
    } else if (folded == "random") {
        choice.m_Kind = Kind::Random;
    } else if (folded == "all") {
        choice.m_Kind = Kind::All;
        // On a row without texts, "all" still succeeds, with no indices.
        for (std::size_t i = 0; i < row.texts.size(); ++i) choice.m_Indices.push_back(static_cast<int>(i));
    } else {
        error = fmt::format(
            "flipduel: {}: no choice is called \"{}\"; the choices are {}, #1 to #{}, random or all",
            row.flag, text, fmt::join(row.texts, ", "), row.texts.size());
        return std::nullopt;
    }
    return choice;
}

}  // namespace app
