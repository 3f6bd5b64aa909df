/*
 * Checks what a source passes on when asked for a one-shot, using a silent backend that records
 * plays instead of sounding them. The source works out the final volume and decides whether to
 * play at all; the record then shows the clip, volume and frame. The backend is shared by the
 * whole program, so the fixture installs one for each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using testing_support::TestWorld;

AudioClip Tone(const char* name) {
    // 800 samples, a tenth of a second; what matters is that the clip is not empty.
    return AudioClip::FromSamples(name, 8000, std::vector<float>(800, 0.5f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Audio::SetBackend(nullptr); }

    // Must stay declared before the source, which is created in this world's runtime as the
    // members are initialized.
    TestWorld world;
    engine::SilentAudioBackend& played = engine::Audio::UseSilentBackend();
    AudioSource& source = world.runtime().CreateGameObject("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, OneShotsLayerAndAreRecordedWithTheirFrame) {
    const AudioClip land = Tone("land");
    const AudioClip cheer = Tone("cheer");
    world.Step();
    source.PlayOneShot(land);
    source.PlayOneShot(cheer);
    source.PlayOneShot(land);  // the same clip again layers too, nothing is cut
    world.Step();
    source.PlayOneShot(cheer, 0.5f);

    ASSERT_EQ(played.plays().size(), 4u);
    // Frames are compared with the first play, so the test does not depend on the number the world
    // starts from.
    const std::int64_t first = played.plays()[0].frame;
    EXPECT_EQ(played.plays()[0].clipName(), "land");
    EXPECT_EQ(played.plays()[1].clipName(), "cheer");
    EXPECT_EQ(played.plays()[2].clipName(), "land");
    EXPECT_EQ(played.plays()[1].frame, first);
    EXPECT_EQ(played.plays()[2].frame, first);
    EXPECT_EQ(played.plays()[3].frame, first + 1);
    EXPECT_EQ(played.plays()[3].volume, 0.5f);
    EXPECT_EQ(played.Count("land"), 2);
}

TEST_F(AudioSourceTest, VolumeIsSourceVolumeTimesScaleClampedToUnitRange) {
    struct Case {
        float sourceVolume;
        float scale;
        float expected;
    };
    // 0.8 times 2 is 1.6 and is cut to 1. For 2.0 and 0.5, clamping just the product would give 1,
    // while clamping the source first gives 0.5.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.8f, 2.0f, 1.0f},
        {1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {2.0f, 0.5f, 0.5f},  // the source volume itself is clamped
                                                                      // to 1 first
    };
    const AudioClip clip = Tone("tick");
    for (const Case& c : cases) {
        // Without this, the first record would still be that of the case before.
        played.Clear();
        source.SetVolume(c.sourceVolume);
        source.PlayOneShot(clip, c.scale);
        ASSERT_EQ(played.plays().size(), 1u);
        EXPECT_FLOAT_EQ(played.plays()[0].volume, c.expected) << c.sourceVolume << " x " << c.scale;
    }
}

TEST_F(AudioSourceTest, EmptyClipPlaysNothingAndLogsNothing) {
    source.PlayOneShot(AudioClip{});
    source.PlayOneShot(AudioClip::FromSamples("blank", 8000, std::vector<float>{}));
    EXPECT_TRUE(played.plays().empty());
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(AudioSourceTest, MutedSourcePlaysNothing) {
    source.SetMute(true);
    source.PlayOneShot(Tone("tick"));
    EXPECT_TRUE(played.plays().empty());
    source.SetMute(false);
    // One play in total also shows that the muted one was dropped, not held back until unmuting.
    source.PlayOneShot(Tone("tick"));
    EXPECT_EQ(played.plays().size(), 1u);
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcePlaysNothingAndWarns) {
    source.SetEnabled(false);
    source.PlayOneShot(Tone("tick"));
    source.SetEnabled(true);
    source.gameObject().SetActive(false);
    // The component is enabled again here, so the inactive object alone stops the play. Each of
    // the two refusals logs its own line.
    source.PlayOneShot(Tone("tick"));
    EXPECT_TRUE(played.plays().empty());
    EXPECT_EQ(world.log().CountContaining("disabled audio source"), 2);
}

TEST(AudioTest, PlaysGoToTheInstalledBackendAndNullRestoresSilence) {
    auto owned = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend& installed = *owned;
    // Ownership passes to Audio here, so the reference had to be taken first to reach the backend
    // afterwards.
    engine::Audio::SetBackend(std::move(owned));
    EXPECT_EQ(&engine::Audio::backend(), &installed);
    engine::Audio::backend().Play(Tone("direct"), 0.75f);
    ASSERT_EQ(installed.plays().size(), 1u);
    EXPECT_EQ(installed.plays()[0].volume, 0.75f);

    engine::Audio::SetBackend(nullptr);
    auto* fresh = dynamic_cast<engine::SilentAudioBackend*>(&engine::Audio::backend());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->plays().empty());
}

}  // namespace
