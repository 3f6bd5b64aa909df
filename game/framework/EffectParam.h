#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ObjectTemplate.h"

namespace content {
class ParameterAssets;
}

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

    private:
        friend class content::ParameterAssets;

        EffectParam::EffectType m_EffectType = EffectParam::EffectType::None;  // エフェクトタイプ
        engine::ObjectTemplate m_Template;
    };

    EffectParam() = default;
    explicit EffectParam(std::vector<EffectData> effects) : m_Effects(std::move(effects)) {}

    [[nodiscard]] const std::vector<EffectData>& Effects() const noexcept { return m_Effects; }

private:
    friend class content::ParameterAssets;

    std::vector<EffectData> m_Effects;  // エフェクトリスト
};

// The member's name ("Win2D"), or the number for a value that is no member.
[[nodiscard]] std::string EnumName(EffectParam::EffectType type);
// The member of that name; false (and `out` untouched) when there is none.
[[nodiscard]] bool TryParseEnum(std::string_view name, EffectParam::EffectType& out) noexcept;

}  // namespace game
