#pragma once

#include "engine/analytics/ITrackingAuthorizationListener.h"
#include "engine/core/Behaviour.h"

namespace game {

// Starts the game-analytics service before its scene's first update, and starts it again on
// every outcome of a tracking-authorisation request (the game itself never makes one).
class GameAnalyticsInitialize final : public engine::Behaviour,
                                      public engine::ITrackingAuthorizationListener {
public:
    void OnTrackingNotDetermined() override;
    void OnTrackingRestricted() override;
    void OnTrackingDenied() override;
    void OnTrackingAuthorized() override;

protected:
    void Start() override;

private:
    static void Initialize();
};

}  // namespace game
