#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class AssetReader;
}

namespace game {

class GameLevelDesignParam;

// Where the power gauge's windows sit and how fast its cursor runs, per bottle type and water
// volume, and how long the gauge takes to fade after a throw. The window widths and the throw
// powers come from the rule book; this asset only places them. Only the asset loader (or a test
// building its own) fills it.
class PowerGaugeParam {
public:
    class SuccessData {
    public:
        class WaterData {
        public:
            WaterData() = default;
            WaterData(float cursorMoveDuration, float successRate, float reversSuccessRate)
                : m_CursorMoveDuration(cursorMoveDuration),
                  m_SuccessRate(successRate),
                  m_ReversSuccessRate(reversSuccessRate) {}

            [[nodiscard]] float CursorMoveDuration() const noexcept { return m_CursorMoveDuration; }
            [[nodiscard]] float SuccessRate() const noexcept { return m_SuccessRate; }
            [[nodiscard]] float ReversSuccessRate() const noexcept { return m_ReversSuccessRate; }

            // One volume's entry from its JSON object.
            [[nodiscard]] static WaterData Read(engine::AssetReader& reader);

        private:
            float m_CursorMoveDuration = 1.0f;  // カーソルの移動にかける時間（s）
            float m_SuccessRate = 0.5f;         // 正の成功位置[0.5-1.0]
            float m_ReversSuccessRate = 0.5f;   // 逆の成功位置[0.5-1.0]
        };

        SuccessData() = default;
        explicit SuccessData(std::vector<WaterData> waters) : m_WaterDatas(std::move(waters)) {}

        // Indexed like the rule book's water volumes.
        [[nodiscard]] const std::vector<WaterData>& Waters() const noexcept { return m_WaterDatas; }

        // One bottle type's entry from its JSON object; it must reach the `neededWaters`-th volume.
        [[nodiscard]] static SuccessData Read(engine::AssetReader& reader, std::size_t neededWaters);

    private:
        std::vector<WaterData> m_WaterDatas;  // 水量毎の成功位置
    };

    PowerGaugeParam() = default;
    PowerGaugeParam(std::vector<SuccessData> successDatas, float fadeoutDuration)
        : m_SuccessDatas(std::move(successDatas)), m_FadeoutDuration(fadeoutDuration) {}

    // Indexed like the rule book's bottle types.
    [[nodiscard]] const std::vector<SuccessData>& SuccessDatas() const noexcept { return m_SuccessDatas; }
    [[nodiscard]] float FadeoutDuration() const noexcept { return m_FadeoutDuration; }

    // The asset from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>".
    // Its tables are indexed like the rule book's bottle types and water volumes.
    [[nodiscard]] static PowerGaugeParam Read(const nlohmann::json& document, const std::string& file,
                                              const GameLevelDesignParam& rules);

private:
    std::vector<SuccessData> m_SuccessDatas;  // ボトル毎の成功位置
    float m_FadeoutDuration = 1.0f;  // スワイプ終了後、フェードアウトにかける時間
};

}  // namespace game
