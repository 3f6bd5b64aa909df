#pragma once

namespace engine {

// A game-analytics service, as a game reaches it. Initialising again is harmless: games call it
// from several places (start-up and every tracking-authorisation outcome).
class GameAnalyticsSdk {
public:
    GameAnalyticsSdk() = default;
    GameAnalyticsSdk(const GameAnalyticsSdk&) = delete;
    GameAnalyticsSdk& operator=(const GameAnalyticsSdk&) = delete;
    virtual ~GameAnalyticsSdk() = default;

    virtual void Initialize() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
};

}  // namespace engine
