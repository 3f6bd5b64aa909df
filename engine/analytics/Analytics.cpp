/*
 * Gives static access to two analytics services owned by a State in whichever World is current at
 * the call. Getters and setters alike reach the owning pointer through a slot function, and no
 * setter leaves it null, so the getters dereference without a check.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/World.h"

namespace engine {

std::unique_ptr<AppEventsSdk>& Analytics::AppEventsSlot() {
    return World::Current().Get<State>().appEvents;
}

std::unique_ptr<GameAnalyticsSdk>& Analytics::GameAnalyticsSlot() {
    return World::Current().Get<State>().gameAnalytics;
}

AppEventsSdk& Analytics::appEvents() {
    return *AppEventsSlot();
}

void Analytics::SetAppEvents(std::unique_ptr<AppEventsSdk> sdk) {
    // Filling the slot destroys the previous service, so references taken from appEvents() earlier
    // must not be kept across this call.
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
