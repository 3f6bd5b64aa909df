#pragma once

#include "engine/analytics/GameAnalyticsSdk.h"

namespace engine {

// The game-analytics service without a network: it only remembers that it was initialised.
class LocalGameAnalyticsSdk final : public GameAnalyticsSdk {
public:
    void Initialize() override { ++m_InitializeCalls; }
    [[nodiscard]] bool IsInitialized() const override { return m_InitializeCalls > 0; }

    // How often Initialize was called, repeats included.
    [[nodiscard]] int initializeCalls() const noexcept { return m_InitializeCalls; }

private:
    int m_InitializeCalls = 0;
};

}  // namespace engine
