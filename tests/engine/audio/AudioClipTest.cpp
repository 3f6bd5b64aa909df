/*
 * Checks clips as values made from raw samples: what an empty one reports, how 16-bit input is
 * converted, which rates are refused and when two clips are equal. A clip behaves like a handle,
 * so copies refer to the same samples and id, while each creation yields a clip of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, NoneAndSampleLessClipsAreEmpty) {
    const AudioClip none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_EQ(none.id(), 0u);

    // Empty means having no samples; unlike the default clip, this one still keeps its name.
    const AudioClip silent = AudioClip::FromSamples("silent", 22050, std::vector<float>{});
    EXPECT_TRUE(silent.empty());
    EXPECT_EQ(silent.name(), "silent");
}

TEST(AudioClipTest, FloatSamplesGiveNameRateAndLength) {
    const AudioClip clip = AudioClip::FromSamples("pop", 8000, std::vector<float>(4000, 0.25f));
    EXPECT_FALSE(clip.empty());
    EXPECT_EQ(clip.name(), "pop");
    EXPECT_EQ(clip.sampleRate(), 8000);
    EXPECT_EQ(clip.sampleCount(), 4000u);
    // 4000 samples at 8000 per second last half a second.
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    EXPECT_EQ(clip.samples()[3999], 0.25f);
}

TEST(AudioClipTest, Int16SamplesAreScaledToUnitRange) {
    const std::vector<std::int16_t> pcm{0, 16384, -16384, -32768, 32767};
    const AudioClip clip = AudioClip::FromSamples("pcm", 44100, pcm);
    ASSERT_EQ(clip.sampleCount(), pcm.size());
    // Samples are divided by 32768, so -32768 becomes exactly -1 and 32767 ends just below 1.
    const std::vector<float> expected{0.0f, 0.5f, -0.5f, -1.0f, 32767.0f / 32768.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(clip.samples()[i], expected[i]) << i;
}

TEST(AudioClipTest, RejectsASampleRateThatIsNotPositive) {
    for (const int rate : {0, -44100}) {
        EXPECT_THROW((void)AudioClip::FromSamples("bad", rate, std::vector<float>{0.0f}),
                     std::invalid_argument)
            << rate;
    }
}

TEST(AudioClipTest, CopiesShareTheirSamplesAndSeparateClipsDoNot) {
    const AudioClip a = AudioClip::FromSamples("same", 8000, std::vector<float>{0.1f});
    const AudioClip copy = a;  // NOLINT: the copy is the point
    // Same name, rate and samples as the first, yet not equal, because equality goes by identity
    // and not content.
    const AudioClip b = AudioClip::FromSamples("same", 8000, std::vector<float>{0.1f});
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.id(), a.id());
    EXPECT_EQ(copy.samples().data(), a.samples().data());
    EXPECT_FALSE(b == a);
    EXPECT_NE(b.id(), a.id());
}

}  // namespace
