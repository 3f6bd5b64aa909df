/*
 * Builds the sound table from JSON: SEParam::Read walks the document and hands each record to
 * SEData::Read, which takes the sound type and looks up its clip in the given names.
 */
#include "game/framework/SEParam.h"

#include <array>

#include "engine/core/AssetReader.h"

namespace game {

std::span<const std::string_view> EnumNames(SEParam::SEType) noexcept {
    // A name's position matches its enumerator's value, as Countdown = 4 sits at index 4; keep new
    // entries in step.
    static constexpr std::array<std::string_view, 7> kNames = {
        "None", "ResultWin", "LandingFailure", "LandingSuccess", "Countdown", "ResultLose", "ButtonClick",
    };
    return kNames;
}

SEParam::SEData SEParam::SEData::Read(engine::AssetReader& reader, const AssetNames& names) {
    SEData data;
    reader.ReadEnum("m_SEType", "SEParam.SEType", data.m_SEType);
    names.ReadClip(reader, data.m_Clip);
    return data;
}

SEParam SEParam::Read(const nlohmann::json& document, const std::string& file, const AssetNames& names) {
    engine::AssetReader reader(document, file);
    SEParam param;
    reader.ReadRecords("m_SoundEffects", param.m_SoundEffects,
                       [&names](engine::AssetReader& entry) { return SEData::Read(entry, names); });
    reader.RejectUnknownKeys();
    return param;
}

}  // namespace game
