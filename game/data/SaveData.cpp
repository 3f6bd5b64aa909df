/*
 * Counts wins in total and per level, merges wins from another copy of the record, and converts
 * the record to and from JSON. Counters stop at the 32-bit limits instead of wrapping. A level is
 * looked up by its first entry throughout, so duplicates from a file survive without being
 * counted. Reading checks types and ranges and throws before a record is returned, so a caller
 * never receives a half-read one.
 */
#include "game/data/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/JsonErrorMessage.h"

namespace game {

namespace {

constexpr std::int32_t kCountMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kCountMin = std::numeric_limits<std::int32_t>::min();

void CountUp(std::int32_t& count) {
    if (count != kCountMax) ++count;
}

void Add(std::int32_t& count, std::int64_t more) {
    // Summed in 64 bits and then limited: 2147483640 plus 10 becomes 2147483647. The amount may
    // also be negative and lower the count.
    count = static_cast<std::int32_t>(std::clamp<std::int64_t>(count + more, kCountMin, kCountMax));
}

// A missing key reads as 0; anything but an integer that fits 32 bits is refused. A whole
// number written as a float ("5.0", as some JSON writers put every number) is that integer.
std::int32_t ReadInt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    const nlohmann::json& value = *it;
    bool fits = false;
    // Tested first because is_number_integer is also true for unsigned values, and one beyond the
    // signed 64-bit range would come out wrong if read as signed.
    if (value.is_number_unsigned()) {
        fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kCountMax);
    } else if (value.is_number_integer()) {
        fits = value.get<std::int64_t>() >= kCountMin && value.get<std::int64_t>() <= kCountMax;
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 5.0 passes and 5.5 does not; the range test also ensures that the conversion below is
        // exact.
        fits = std::trunc(d) == d && d >= kCountMin && d <= kCountMax;
    }
    // Strings, booleans and null end here too, since none of the branches sets fits for them. A
    // missing key has already returned 0.
    if (!fits) throw std::runtime_error(std::string("\"") + key + "\" is not a 32-bit integer");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

}  // namespace

void SaveData::CountupClearStage(int level) {
    CountUp(stage_clear_count);
    if (!stage_data) stage_data.emplace();
    auto it = std::find_if(stage_data->begin(), stage_data->end(),
                           [level](const StageData& s) { return s.level == level; });
    // Inserting may move the whole list, so the iterator is taken anew from insert. The entry
    // starts at 0 and the line below makes it 1.
    if (it == stage_data->end()) it = stage_data->insert(stage_data->end(), StageData{level, 0});
    CountUp(it->clear_count);
}

void SaveData::AddWins(const SaveData& base, const SaveData& current) {
    // With 5 wins in base, 7 in current and 6 here, the 2 new ones make 8. The total is merged by
    // itself, not summed from the levels.
    Add(stage_clear_count, std::int64_t{current.stage_clear_count} - base.stage_clear_count);
    if (!current.stage_data) return;
    std::unordered_set<std::int32_t> seen;
    for (const StageData& counted : *current.stage_data) {
        // Only the first entry of a level counts; a later duplicate is carried, never added.
        if (!seen.insert(counted.level).second) continue;
        const std::int64_t more = std::int64_t{counted.clear_count} - base.GetClearCount(counted.level);
        // Without a difference nothing is touched, so no list and no entry with 0 wins comes into
        // being.
        if (more == 0) continue;
        if (!stage_data) stage_data.emplace();
        auto it = std::find_if(stage_data->begin(), stage_data->end(),
                               [&](const StageData& s) { return s.level == counted.level; });
        if (it == stage_data->end()) it = stage_data->insert(stage_data->end(), StageData{counted.level, 0});
        Add(it->clear_count, more);
    }
}

std::int32_t SaveData::GetClearCount(int level) const {
    if (!stage_data) return 0;
    const auto it = std::find_if(stage_data->begin(), stage_data->end(),
                                 [level](const StageData& s) { return s.level == level; });
    // AddWins relies on this 0: for a level that base lacks, the whole count in current is new.
    return it == stage_data->end() ? 0 : it->clear_count;
}

std::string SaveData::ToJson() const {
    // ordered_json keeps insertion order, which is the file's key order.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A record with two wins at level 3 becomes
    // {"stage_clear_count":2,"stage_data":[{"level":3,"clear_count":2}]}.
    out["stage_clear_count"] = stage_clear_count;
    // An existing but empty list is written as [], which FromJson reads back as an empty list, so
    // the two states stay distinct.
    if (stage_data) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const StageData& s : *stage_data) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            entry["level"] = s.level;
            entry["clear_count"] = s.clear_count;
            list.push_back(std::move(entry));
        }
        out["stage_data"] = std::move(list);
    }
    return out.dump();
}

SaveData SaveData::FromJson(std::string_view text) {
    nlohmann::json in;
    try {
        in = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The reason is logged, so it must stay one printable line whatever bytes the file holds.
        throw std::runtime_error(engine::JsonErrorMessage(e));
    }
    if (!in.is_object()) throw std::runtime_error("the save data is not a JSON object");

    SaveData data;
    data.stage_clear_count = ReadInt(in, "stage_clear_count");
    const auto list = in.find("stage_data");
    // null is how a writer spells "no list".
    if (list == in.end() || list->is_null()) return data;
    if (!list->is_array()) throw std::runtime_error("\"stage_data\" is not an array");
    // Created before the loop, so an empty array still yields a list.
    data.stage_data.emplace();
    data.stage_data->reserve(list->size());
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) throw std::runtime_error("an entry of \"stage_data\" is not an object");
        // Entries are kept in file order, duplicates included; a key missing from an entry becomes
        // 0.
        data.stage_data->push_back(StageData{ReadInt(entry, "level"), ReadInt(entry, "clear_count")});
    }
    return data;
}

}  // namespace game
