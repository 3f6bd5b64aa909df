#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectTemplate.h"
#include "game/framework/AssetNames.h"
#include "game/framework/EnumName.h"

namespace game {

// The effect table: which object template shows each kind of effect. Only the asset loader (or
// a test building its own table) fills it; nothing changes it at run time.
class EffectParam {
public:
    enum class EffectType : std::int32_t {
        None = 0,
        BattleWinLeftRight = 1,
        BottleLandingSuccess = 2,
        BottleLandingSuccess2 = 3,
        BottleLandingSuccessChara = 4,
        BattleWinFireworks = 5,
        BattleWinFireworks2 = 6,
        BottleLandingFailureEmojiSad = 7,
        BottleLandingFailureEmojiCry = 8,
        BottleLandingFailureEmojiSick = 9,
        BottleLandingFailureEmojiSilly = 10,
        BottleLandingFailureEmojiHappy = 11,
        BottleLandingFailureEmojiSmile = 12,
        Win2D = 13,
        Lose2D = 14,
    };

    class EffectData {
    public:
        EffectData() = default;
        EffectData(EffectParam::EffectType effectType, engine::ObjectTemplate objectTemplate)
            : m_EffectType(effectType), m_Template(std::move(objectTemplate)) {}

        [[nodiscard]] EffectParam::EffectType EffectType() const noexcept { return m_EffectType; }
        [[nodiscard]] const engine::ObjectTemplate& Template() const noexcept { return m_Template; }

        // One entry from its JSON object.
        [[nodiscard]] static EffectData Read(engine::AssetReader& reader, const AssetNames& names);

    private:
        EffectParam::EffectType m_EffectType = EffectParam::EffectType::None;  // エフェクトタイプ
        engine::ObjectTemplate m_Template;
    };

    EffectParam() = default;
    explicit EffectParam(std::vector<EffectData> effects) : m_Effects(std::move(effects)) {}

    [[nodiscard]] const std::vector<EffectData>& Effects() const noexcept { return m_Effects; }

    // The table from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>". Templates are looked up in `names`.
    [[nodiscard]] static EffectParam Read(const nlohmann::json& document, const std::string& file,
                                          const AssetNames& names);

private:
    std::vector<EffectData> m_Effects;  // エフェクトリスト
};

[[nodiscard]] std::span<const std::string_view> EnumNames(EffectParam::EffectType) noexcept;

}  // namespace game
