#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BottleScene.h"

namespace {

using battle_test::BottleScene;
using battle_test::LandingType;
using Rules = game::GameLevelDesignParam;

// The tilt from upright, in (-180, 180], and from upside down.
float Tilt(float angle) {
    return std::abs(engine::Mathf::WrapAngle(angle));
}
float CapTilt(float angle) {
    return std::abs(angle - 180.0f);
}

bool Upright(float a, const Rules& r) {
    return Tilt(a) <= r.SuccessLandingAngle();
}
bool OnCap(float a, const Rules& r) {
    return CapTilt(a) <= r.SuccessReversLandingAngle();
}
bool Wobbling(float a, const Rules& r) {
    return Tilt(a) > r.SuccessLandingAngle() && Tilt(a) <= r.SuccessWarningAngle();
}
bool WobblingOnCap(float a, const Rules& r) {
    return CapTilt(a) > r.SuccessReversLandingAngle() && CapTilt(a) <= r.SuccessReversWarningAngle();
}
bool Failing(float a, const Rules& r) {
    return Tilt(a) > r.SuccessWarningAngle() && CapTilt(a) > r.SuccessReversWarningAngle();
}

struct Flight {
    int water;
    int type;
    float power;
    LandingType judged;
    bool (*inBand)(float angle, const Rules& rules);
    std::string what;
};

// Every power of the shipped rule book, for every bottle type and fixed water volume.
std::vector<Flight> ShippedFlights() {
    BottleScene probe;
    const Rules& rules = probe.rules();
    std::vector<Flight> flights;
    for (int water = 0; water < int(rules.WaterParams().size()); ++water) {
        const auto& volume = rules.WaterParams()[std::size_t(water)];
        if (volume.IsRandom()) continue;
        for (int type = 0; type < int(rules.BottleParams().size()); ++type) {
            const auto& need = volume.GetNeedPower(type);
            const struct {
                const char* list;
                const std::vector<float>& powers;
                LandingType judged;
                bool (*inBand)(float, const Rules&);
            } lists[] = {
                {"m_SuccessPowers", need.SuccessPowers(), LandingType::Landing, Upright},
                {"m_ReversSuccessPowers", need.ReversSuccessPowers(), LandingType::ReversLanding, OnCap},
                {"m_WarningPowers", need.WarningPowers(), LandingType::Warning, Wobbling},
                {"m_ReversWarningPowers", need.ReversWarningPowers(), LandingType::ReversWarning,
                 WobblingOnCap},
                {"m_FailurePowers", need.FailurePowers(), LandingType::Drop, Failing},
            };
            for (const auto& list : lists) {
                for (const float power : list.powers) {
                    flights.push_back({water, type, power, list.judged, list.inBand,
                                       fmt::format("{} {} {} {}", volume.WaterName(),
                                                   rules.BottleParams()[std::size_t(type)].BottleName(),
                                                   list.list, power)});
                }
            }
        }
    }
    return flights;
}

// Thrown from the release height with each power of the shipped rule book, a bottle lands near
// the angle of the outcome that power stands for, so what the gauge imposes is what the player
// sees; judged on its angle alone, it gets that outcome too.
TEST(BottleThrowPowerTest, EveryNeedPowerLandsAtItsOutcomesAngle) {
    for (const Flight& flight : ShippedFlights()) {
        SCOPED_TRACE(flight.what);
        BottleScene scene({.bottleTypeIdx = flight.type, .waterIdx = flight.water});
        EXPECT_GE(flight.power, scene.rules().ThrowMinPower());
        EXPECT_LE(flight.power, scene.rules().ThrowMaxPower());
        scene.Throw(flight.power, false, false, LandingType::None);
        ASSERT_TRUE(scene.StepUntilContact());
        EXPECT_TRUE(flight.inBand(scene.contact.angle, scene.rules())) << "lands at " << scene.contact.angle;
        EXPECT_EQ(scene.contact.judged, flight.judged) << "lands at " << scene.contact.angle;
    }
}

}  // namespace
