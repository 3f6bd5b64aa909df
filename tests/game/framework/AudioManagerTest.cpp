/*
 * Plays sound effects by type through AudioManager onto a silent backend that records the plays. A
 * test builds a table of typed clips, gets a manager wired to it from the fixture and calls
 * PlaySE, then reads the outcome from two places: the backend's list of plays and the log the
 * world captures. Lookup takes the first entry of a type, and a type without an entry shows up as
 * one error line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/framework/AudioManager.h"
#include "support/TestWorld.h"

namespace {

using game::AudioManager;
using game::SEParam;
using SEType = SEParam::SEType;

engine::AudioClip Clip(const char* name) {
    return engine::AudioClip::FromSamples(name, 22050, std::vector<float>(64, 0.25f));
}

class AudioManagerTest : public ::testing::Test {
protected:
    // A manager on its own object, playing from the given table.
    AudioManager& MakeManager(const SEParam& table) {
        engine::GameObject& object = world.runtime().CreateGameObject("Audio");
        engine::Runtime::ConstructionScope scope(world.runtime());
        auto& manager = object.AddComponent<AudioManager>();
        // Only the address is kept, so the table must outlive the manager's last PlaySE. Both
        // fields are set while the construction scope is still open.
        manager.m_SEParam = &table;
        manager.m_AudioSource = &object.AddComponent<engine::AudioSource>();
        return manager;
    }

    testing_support::TestWorld world;
    engine::SilentAudioBackend& backend = engine::Audio::UseSilentBackend();
};

TEST_F(AudioManagerTest, PlaysTheFirstEntryOfTheTypeOncePerCallLayered) {
    const SEParam table({{SEType::LandingSuccess, Clip("ding")},
                         {SEType::LandingSuccess, Clip("second-ding")},
                         {SEType::Countdown, Clip("beep")}});
    AudioManager& manager = MakeManager(table);
    world.Step();

    manager.PlaySE(SEType::LandingSuccess);
    manager.PlaySE(SEType::LandingSuccess);
    manager.PlaySE(SEType::Countdown);

    ASSERT_EQ(backend.plays().size(), 3u);
    EXPECT_EQ(backend.Count("ding"), 2) << "the same frame's two calls overlap";
    EXPECT_EQ(backend.Count("second-ding"), 0) << "a later entry of the same type is never used";
    EXPECT_EQ(backend.Count("beep"), 1);
    // No Step separates the three calls, so their plays must share one frame number.
    for (const auto& play : backend.plays()) {
        EXPECT_FLOAT_EQ(play.volume, 1.0f);
        EXPECT_EQ(play.frame, backend.plays()[0].frame);
    }
    EXPECT_EQ(world.log().CountContaining("が登録されていません"), 0);
}

TEST_F(AudioManagerTest, TypeWithoutAnEntryLogsItsNameAndPlaysNothing) {
    const SEParam table({{SEType::ResultWin, Clip("jingle")}});
    AudioManager& manager = MakeManager(table);
    const struct {
        SEType type;
        const char* line;
    } cases[] = {
        {SEType::None, "エフェクト[None]が登録されていません。"},
        {SEType::ResultLose, "エフェクト[ResultLose]が登録されていません。"},
        {static_cast<SEType>(42), "エフェクト[42]が登録されていません。"},  // no member: its number
    };
    for (const auto& c : cases) {
        // Dropping earlier lines lets the size check below count just what this one call logged.
        world.log().Clear();
        manager.PlaySE(c.type);
        EXPECT_EQ(world.log().Count(spdlog::level::err, c.line), 1) << c.line;
        EXPECT_EQ(world.log().lines().size(), 1u) << "one line per call";
    }
    EXPECT_TRUE(backend.plays().empty());
}

// Falling through to the second entry would record a play of bonk, and treating the empty clip as
// missing would log an error; the two checks rule out both.
TEST_F(AudioManagerTest, EntryWithAnEmptyClipIsFoundAndSilent) {
    const SEParam table(
        {{SEType::LandingFailure, engine::AudioClip{}}, {SEType::LandingFailure, Clip("bonk")}});
    AudioManager& manager = MakeManager(table);
    manager.PlaySE(SEType::LandingFailure);
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_EQ(world.log().lines().size(), 0u) << "found, so no error; the later entry stays unused";
}

}  // namespace
