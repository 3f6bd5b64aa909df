#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {
class ParameterAssets;
}

namespace game {

// The sound-effect table: which clip each kind of sound plays. Only the asset loader (or a test
// building its own table) fills it; nothing changes it at run time.
class SEParam {
public:
    enum class SEType : std::int32_t {
        None = 0,
        ResultWin = 1,
        LandingFailure = 2,
        LandingSuccess = 3,
        Countdown = 4,
        ResultLose = 5,
        ButtonClick = 6,
    };

    class SEData {
    public:
        SEData() = default;
        SEData(SEParam::SEType seType, engine::AudioClip clip) : m_SEType(seType), m_Clip(std::move(clip)) {}

        [[nodiscard]] SEParam::SEType SEType() const noexcept { return m_SEType; }
        [[nodiscard]] const engine::AudioClip& Clip() const noexcept { return m_Clip; }

    private:
        friend class content::ParameterAssets;

        SEParam::SEType m_SEType = SEParam::SEType::None;  // SEタイプ
        engine::AudioClip m_Clip;                          // SEクリップ
    };

    SEParam() = default;
    explicit SEParam(std::vector<SEData> soundEffects) : m_SoundEffects(std::move(soundEffects)) {}

    [[nodiscard]] const std::vector<SEData>& SoundEffects() const noexcept { return m_SoundEffects; }

private:
    friend class content::ParameterAssets;

    std::vector<SEData> m_SoundEffects;  // SEリスト
};

// The member's name ("Countdown"), or the number for a value that is no member.
[[nodiscard]] std::string EnumName(SEParam::SEType type);
// The member of that name; false (and `out` untouched) when there is none.
[[nodiscard]] bool TryParseEnum(std::string_view name, SEParam::SEType& out) noexcept;

}  // namespace game
