#pragma once

#include <memory>

#include "engine/analytics/AppEventsSdk.h"
#include "engine/analytics/GameAnalyticsSdk.h"
#include "engine/analytics/LocalAppEventsSdk.h"
#include "engine/analytics/LocalGameAnalyticsSdk.h"

namespace engine {

// The current world's analytics services. Local substitutes until the app installs others; the app
// chooses the substitutes' settings from its command line before the first scene.
class Analytics {
public:
    Analytics() = delete;

    [[nodiscard]] static AppEventsSdk& appEvents();
    // Null installs a fresh local substitute with default settings.
    static void SetAppEvents(std::unique_ptr<AppEventsSdk> sdk);
    // Installs a fresh local substitute and returns it, for the app and for tests.
    static LocalAppEventsSdk& UseLocalAppEvents(LocalAppEventsSdk::Settings settings = {});

    [[nodiscard]] static GameAnalyticsSdk& gameAnalytics();
    static void SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk);
    static LocalGameAnalyticsSdk& UseLocalGameAnalytics();

private:
    struct State {
        std::unique_ptr<AppEventsSdk> appEvents = std::make_unique<LocalAppEventsSdk>();
        std::unique_ptr<GameAnalyticsSdk> gameAnalytics = std::make_unique<LocalGameAnalyticsSdk>();
    };
    static std::unique_ptr<AppEventsSdk>& AppEventsSlot();
    static std::unique_ptr<GameAnalyticsSdk>& GameAnalyticsSlot();
};

}  // namespace engine
