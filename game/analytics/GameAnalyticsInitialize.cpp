#include "game/analytics/GameAnalyticsInitialize.h"

#include "engine/analytics/Analytics.h"

namespace game {

void GameAnalyticsInitialize::Start() {
    Initialize();
}

// Whatever the player answered, the service starts again with what it may now collect.
void GameAnalyticsInitialize::OnTrackingNotDetermined() {
    Initialize();
}
void GameAnalyticsInitialize::OnTrackingRestricted() {
    Initialize();
}
void GameAnalyticsInitialize::OnTrackingDenied() {
    Initialize();
}
void GameAnalyticsInitialize::OnTrackingAuthorized() {
    Initialize();
}

void GameAnalyticsInitialize::Initialize() {
    engine::Analytics::gameAnalytics().Initialize();
}

}  // namespace game
