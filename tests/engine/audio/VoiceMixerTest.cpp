#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace {

std::vector<float> Mixed(engine::VoiceMixer& mixer, std::size_t samples) {
    std::vector<float> out(samples, 99.0f);  // stale data the mix must overwrite
    mixer.Mix(out);
    return out;
}

// Voices layer at their own volumes, run on across buffers, are never cut and free themselves
// at their end; a sum past full scale is clamped.
TEST(VoiceMixerTest, VoicesLayerAtTheirVolumesUntilTheirEnd) {
    engine::VoiceMixer mixer(4, 8);
    const std::vector<float> loud = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const std::vector<float> soft = {1.0f, -1.0f};
    ASSERT_TRUE(mixer.Start(loud, 1.0f));
    ASSERT_TRUE(mixer.Start(soft, 0.25f));
    EXPECT_EQ(mixer.playingCount(), 2);
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<float>{0.75f, 0.25f, 0.5f}));
    EXPECT_EQ(mixer.playingCount(), 1) << "the short voice ended within the buffer";
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<float>{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<float>{0.0f, 0.0f})) << "silence once every voice is done";

    const std::vector<float> full = {0.9f, -0.9f};
    ASSERT_TRUE(mixer.Start(full, 1.0f));
    ASSERT_TRUE(mixer.Start(full, 3.0f)) << "a volume above 1 counts as 1";
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<float>{1.0f, -1.0f}));
}

// Busy voices double the count up to the maximum; past it a new sound is refused rather than
// one already playing cut, and a voice that ends makes room again.
TEST(VoiceMixerTest, VoicesGrowToTheMaximumThenRefuse) {
    engine::VoiceMixer mixer(2, 5);
    const std::vector<float> samples = {0.1f, 0.1f};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(mixer.Start(samples, 1.0f)) << "voice " << i;
    EXPECT_EQ(mixer.voiceCount(), 5) << "2, then 4, then capped at 5";
    EXPECT_FALSE(mixer.Start(samples, 1.0f));
    EXPECT_EQ(mixer.playingCount(), 5);
    EXPECT_TRUE(mixer.Start({}, 1.0f)) << "nothing to play needs no voice";

    (void)Mixed(mixer, 2);
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_TRUE(mixer.Start(samples, 1.0f));
    EXPECT_EQ(mixer.voiceCount(), 5);
}

TEST(VoiceMixerTest, RejectsAVoiceCountOutsideOneToTheMaximum) {
    EXPECT_THROW(engine::VoiceMixer(0, 4), std::invalid_argument);
    EXPECT_THROW(engine::VoiceMixer(5, 4), std::invalid_argument);
}

}  // namespace
