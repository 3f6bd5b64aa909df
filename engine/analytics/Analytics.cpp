#include "engine/analytics/Analytics.h"

namespace engine {

std::unique_ptr<AppEventsSdk>& Analytics::AppEventsSlot() {
    static std::unique_ptr<AppEventsSdk> slot = std::make_unique<LocalAppEventsSdk>();
    return slot;
}

std::unique_ptr<GameAnalyticsSdk>& Analytics::GameAnalyticsSlot() {
    static std::unique_ptr<GameAnalyticsSdk> slot = std::make_unique<LocalGameAnalyticsSdk>();
    return slot;
}

AppEventsSdk& Analytics::appEvents() {
    return *AppEventsSlot();
}

void Analytics::SetAppEvents(std::unique_ptr<AppEventsSdk> sdk) {
    AppEventsSlot() = sdk ? std::move(sdk) : std::make_unique<LocalAppEventsSdk>();
}

LocalAppEventsSdk& Analytics::UseLocalAppEvents(LocalAppEventsSdk::Settings settings) {
    auto local = std::make_unique<LocalAppEventsSdk>(settings);
    LocalAppEventsSdk& ref = *local;
    AppEventsSlot() = std::move(local);
    return ref;
}

GameAnalyticsSdk& Analytics::gameAnalytics() {
    return *GameAnalyticsSlot();
}

void Analytics::SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk) {
    GameAnalyticsSlot() = sdk ? std::move(sdk) : std::make_unique<LocalGameAnalyticsSdk>();
}

LocalGameAnalyticsSdk& Analytics::UseLocalGameAnalytics() {
    auto local = std::make_unique<LocalGameAnalyticsSdk>();
    LocalGameAnalyticsSdk& ref = *local;
    GameAnalyticsSlot() = std::move(local);
    return ref;
}

}  // namespace engine
