/*
 * Checks when the analytics hook initialises its service: on the first stepped frame, and again
 * each time one of the four tracking answers is delivered. The local service counts the calls, so
 * repeats show up even though it is already initialised.
 */
#include <gtest/gtest.h>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/analytics/GameAnalyticsInitialize.h"
#include "support/TestWorld.h"

namespace {

using game::GameAnalyticsInitialize;

TEST(GameAnalyticsInitializeTest, InitialisesBeforeTheFirstUpdateAndAgainOnEveryTrackingAnswer) {
    testing_support::TestWorld world;
    engine::LocalGameAnalyticsSdk& sdk = engine::Analytics::UseLocalGameAnalytics();
    auto& hook = world.runtime().CreateGameObject("GameAnalytics").AddComponent<GameAnalyticsInitialize>();
    EXPECT_FALSE(sdk.IsInitialized()) << "not at creation";
    world.Step();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.initializeCalls(), 1);

    using Answer = void (GameAnalyticsInitialize::*)();
    // All four answers lead to the same call, a denial included.
    const Answer answers[] = {
        &GameAnalyticsInitialize::OnTrackingNotDetermined, &GameAnalyticsInitialize::OnTrackingRestricted,
        &GameAnalyticsInitialize::OnTrackingDenied, &GameAnalyticsInitialize::OnTrackingAuthorized};
    int expected = 1;
    for (const Answer answer : answers) {
        (hook.*answer)();
        EXPECT_EQ(sdk.initializeCalls(), ++expected);
        EXPECT_TRUE(sdk.IsInitialized());
    }
    // Further frames must leave the count at 5: one from the start and four from the answers.
    world.Step(3);
    EXPECT_EQ(sdk.initializeCalls(), expected) << "once per start, not per frame";
}

}  // namespace
