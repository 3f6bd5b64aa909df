#pragma once

#include <utility>
#include <vector>

namespace content {
class ParameterAssets;
}

namespace game {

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

        private:
            friend class content::ParameterAssets;

            float m_CursorMoveDuration = 1.0f;  // カーソルの移動にかける時間（s）
            float m_SuccessRate = 0.5f;         // 正の成功位置[0.5-1.0]
            float m_ReversSuccessRate = 0.5f;   // 逆の成功位置[0.5-1.0]
        };

        SuccessData() = default;
        explicit SuccessData(std::vector<WaterData> waters) : m_WaterDatas(std::move(waters)) {}

        // Indexed like the rule book's water volumes.
        [[nodiscard]] const std::vector<WaterData>& Waters() const noexcept { return m_WaterDatas; }

    private:
        friend class content::ParameterAssets;

        std::vector<WaterData> m_WaterDatas;  // 水量毎の成功位置
    };

    PowerGaugeParam() = default;
    PowerGaugeParam(std::vector<SuccessData> successDatas, float fadeoutDuration)
        : m_SuccessDatas(std::move(successDatas)), m_FadeoutDuration(fadeoutDuration) {}

    // Indexed like the rule book's bottle types.
    [[nodiscard]] const std::vector<SuccessData>& SuccessDatas() const noexcept { return m_SuccessDatas; }
    [[nodiscard]] float FadeoutDuration() const noexcept { return m_FadeoutDuration; }

private:
    friend class content::ParameterAssets;

    std::vector<SuccessData> m_SuccessDatas;  // ボトル毎の成功位置
    float m_FadeoutDuration = 1.0f;  // スワイプ終了後、フェードアウトにかける時間
};

}  // namespace game
