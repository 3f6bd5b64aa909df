/*
 * Activates the app in one of two ways: at once when the service is already initialised, or else
 * from the callback handed to Init, which checks again because initialising may have failed.
 */
#include "game/analytics/FacebookSdkInitialize.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace game {

void FacebookSdkInitialize::Awake() {
    engine::AppEventsSdk& sdk = engine::Analytics::appEvents();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    sdk.Init(&FacebookSdkInitialize::InitCallback, &FacebookSdkInitialize::OnGameVisibilityChanged);
}

void FacebookSdkInitialize::InitCallback() {
    engine::AppEventsSdk& sdk = engine::Analytics::appEvents();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        // No retry: the game plays the same without the service.
        engine::Debug::LogWarning("Failed to Initialize the Facebook SDK");
    }
}

void FacebookSdkInitialize::OnGameVisibilityChanged(bool isGameShown) {
    // Coming back sets the scale to 1, whatever it was before the game was hidden.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace game
