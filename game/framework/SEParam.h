#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "game/framework/AssetNames.h"
#include "game/framework/EnumName.h"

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

        // One entry from its JSON object.
        [[nodiscard]] static SEData Read(engine::AssetReader& reader, const AssetNames& names);

    private:
        SEParam::SEType m_SEType = SEParam::SEType::None;  // SEタイプ
        engine::AudioClip m_Clip;                          // SEクリップ
    };

    SEParam() = default;
    explicit SEParam(std::vector<SEData> soundEffects) : m_SoundEffects(std::move(soundEffects)) {}

    [[nodiscard]] const std::vector<SEData>& SoundEffects() const noexcept { return m_SoundEffects; }

    // The table from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>". Clips are looked up in `names`.
    [[nodiscard]] static SEParam Read(const nlohmann::json& document, const std::string& file,
                                      const AssetNames& names);

private:
    std::vector<SEData> m_SoundEffects;  // SEリスト
};

[[nodiscard]] std::span<const std::string_view> EnumNames(SEParam::SEType) noexcept;

}  // namespace game
