/*
 * Builds the effect table from a JSON document: each record under "m_Effects" becomes one entry
 * that pairs an effect type with its object template. The type is read by name and the template
 * goes through AssetNames, so a bad entry is caught while the asset is read and not when the
 * effect is played.
 */
#include "game/framework/EffectParam.h"

#include <array>

#include "engine/core/AssetReader.h"

namespace game {

std::span<const std::string_view> EnumNames(EffectParam::EffectType) noexcept {
    // Static, because the returned span only points at the array. The size is spelled out: a
    // sixteenth name would not compile, but a removed one would leave an empty name at the end.
    static constexpr std::array<std::string_view, 15> kNames = {
        "None",
        "BattleWinLeftRight",
        "BottleLandingSuccess",
        "BottleLandingSuccess2",
        "BottleLandingSuccessChara",
        "BattleWinFireworks",
        "BattleWinFireworks2",
        "BottleLandingFailureEmojiSad",
        "BottleLandingFailureEmojiCry",
        "BottleLandingFailureEmojiSick",
        "BottleLandingFailureEmojiSilly",
        "BottleLandingFailureEmojiHappy",
        "BottleLandingFailureEmojiSmile",
        "Win2D",
        "Lose2D",
    };
    return kNames;
}

EffectParam::EffectData EffectParam::EffectData::Read(engine::AssetReader& reader, const AssetNames& names) {
    EffectData data;
    reader.ReadEnum("m_EffectType", "EffectParam.EffectType", data.m_EffectType);
    names.ReadTemplate(reader, data.m_Template);
    return data;
}

EffectParam EffectParam::Read(const nlohmann::json& document, const std::string& file,
                              const AssetNames& names) {
    engine::AssetReader reader(document, file);
    EffectParam param;
    reader.ReadRecords("m_Effects", param.m_Effects,
                       [&names](engine::AssetReader& entry) { return EffectData::Read(entry, names); });
    reader.RejectUnknownKeys();
    return param;
}

}  // namespace game
