/*
 * Measures how much of the screen each particle system covers during seeded matches, one lost and
 * one won. A check runs after the match's frames and into the result screen: it projects the
 * bottles, measures every active system and keeps the worst shares, the emoji count and the names
 * seen. The limits are tested once at the end, while an emoji over a bottle is reported in the
 * frame where it happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSubsystem.h"
#include "engine/render/Camera.h"
#include "game/battle/Bottle.h"
#include "integration/GameWorld.h"

namespace {

using integration_test::GameWorld;

// The share of the screen one particle system paints: the sum of its particles' quads, each
// clipped to the screen, as the renderer draws them (facing the camera, size in world units).
struct Coverage {
    // Overlapping quads are counted each time, so the sum can pass 1.
    float share = 0.0f;
    // Set when a visible particle covers a bottle's position and is nearer to the camera than it.
    bool overBottle = false;
};

// Takes the bottles as world positions and reads the first bottleCount of them.
Coverage Measure(const engine::ParticleSystem& system, const engine::Camera& camera,
                 const engine::Vector3* bottles, int bottleCount) {
    const float width = float(engine::Screen::width());
    const float height = float(engine::Screen::height());
    // Pixels per world unit at depth 1. With a 60 degree field of view and 960 pixels of height it
    // is 480 / 0.577, about 831.
    const float pixelsPerUnit =
        height * 0.5f / std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    Coverage coverage;
    for (const auto& p : system.particles()) {
        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
        const engine::Vector3 at = camera.WorldToScreenPoint(system.WorldPosition(p));
        // Skips what is behind the near plane, which also keeps the division by depth below away
        // from zero.
        if (at.z <= camera.nearClipPlane()) continue;
        // A particle of size 0.2 at depth 2 gets 0.1 * 831 / 2, about 42 pixels; its full quad is
        // 83 pixels wide, some 1.3 % of a 540 x 960 screen.
        const float half = p.size * 0.5f * pixelsPerUnit / at.z;
        const float x0 = std::max(at.x - half, 0.0f), x1 = std::min(at.x + half, width);
        const float y0 = std::max(at.y - half, 0.0f), y1 = std::min(at.y + half, height);
        // A quad wholly off the screen ends up with its edges crossed, and must not add a product
        // of negative sides.
        if (x1 > x0 && y1 > y0) coverage.share += (x1 - x0) * (y1 - y0) / (width * height);
        for (int i = 0; i < bottleCount; ++i) {
            const engine::Vector3 b = camera.WorldToScreenPoint(bottles[i]);
            if (std::abs(b.x - at.x) < half && std::abs(b.y - at.y) < half && b.z > at.z)
                coverage.overBottle = true;
        }
    }
    return coverage;
}

struct MatchCase {
    const char* name;
    app::AutoplayBot::Strategy strategy;
    bool won;  // a won match ends in the fireworks and the confetti
};

class EffectCoverageTest : public testing::TestWithParam<MatchCase> {};

// In every frame of a seeded match at 540 x 960 no effect paints more than a quarter of the screen,
// and no reaction emoji more than 8 % or over either bottle.
TEST_P(EffectCoverageTest, NoEffectHidesTheBattleInAnyFrameOfAMatch) {
    const MatchCase& match = GetParam();
    GameWorld game;
    engine::Screen::SetResolution(540, 960);
    app::AutoplayBot bot(match.strategy);
    game.Open("Boot");
    float worst = 0.0f;
    float worstEmoji = 0.0f;
    std::string worstName;
    int emojiFrames = 0;
    std::set<std::string> seen;
    // Serves as the stop condition too: false keeps the match playing, also while there is no
    // camera, particle subsystem or battle scene to measure.
    const auto check = [&] {
        const engine::Camera* camera = engine::Camera::main();
        const auto* particles = engine::Runtime::Current().GetSubsystem<engine::ParticleSubsystem>();
        if (camera == nullptr || particles == nullptr || game.Scene() == nullptr) return false;
        engine::Vector3 bottles[2];
        int count = 0;
        for (std::size_t side = 0; side < 2; ++side) {
            game::BottleController* controller = game.Chara(side).m_BottleController.Get();
            const game::Bottle* bottle =
                controller ? controller->GetComponentInChildren<game::Bottle>() : nullptr;
            // Packed from the front, so a side without a bottle leaves no unset position among the
            // first count.
            if (bottle != nullptr) bottles[count++] = bottle->transform().position();
        }
        for (const auto& ref : particles->systems()) {
            const engine::ParticleSystem* system = ref.Get();
            // Systems without particles are left out, so a name in seen means that the effect had
            // some.
            if (system == nullptr || !system->isActiveAndEnabled() || system->particleCount() == 0) continue;
            const Coverage c = Measure(*system, *camera, bottles, count);
            seen.insert(system->gameObject().name());
            const bool emoji = system->gameObject().name().find("Emoji") != std::string::npos;
            if (c.share > worst) {
                worst = c.share;
                worstName = system->gameObject().name();
            }
            if (emoji) {
                // Counts emoji systems, so two in one frame add two.
                ++emojiFrames;
                worstEmoji = std::max(worstEmoji, c.share);
                EXPECT_FALSE(c.overBottle)
                    << system->gameObject().name() << " at frame " << engine::Time::frameCount();
            }
        }
        return game.IsResultShown();
    };
    ASSERT_TRUE(game.PlayUntil(bot, check));
    // The closing effects run on after the result appears, so 120 more frames are measured; the
    // check's answer no longer matters here.
    for (int i = 0; i < 120; ++i) {
        bot.Update();
        game.world.Step();
        check();
    }
    // The case's outcome has to hold first, since the effects expected below belong to a won
    // match.
    ASSERT_EQ(game.record.IsWin(), match.won);
    if (match.won) {
        for (const char* effect : {"BattleWinFireworks", "Win2D"}) {
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                    [&](const std::string& name) { return name.find(effect) != std::string::npos; }))
                << effect << " was measured";
        }
    }
    // With no emoji measured, the emoji limit would pass on its starting value of zero.
    EXPECT_GT(emojiFrames, 0) << "the match showed reactions";
    EXPECT_LE(worstEmoji, 0.08f);
    // A quarter of 540 x 960 is 129600 pixels, a square of 360 a side. Emojis count towards this
    // limit as well.
    EXPECT_LE(worst, 0.25f) << worstName;
}

INSTANTIATE_TEST_SUITE_P(Matches, EffectCoverageTest,
                         testing::Values(MatchCase{"Lost", app::AutoplayBot::Strategy::Random, false},
                                         MatchCase{"Won", app::AutoplayBot::Strategy::Perfect, true}),
                         [](const testing::TestParamInfo<MatchCase>& param) { return param.param.name; });

}  // namespace
