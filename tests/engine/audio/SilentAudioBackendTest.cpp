/*
 * Checks the bounded play record of the silent backend. The test fills it exactly, adds one play
 * more and checks that the oldest gives way while the total count goes on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/SilentAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::SilentAudioBackend;

AudioClip Tone(const char* name) {
    return AudioClip::FromSamples(name, 8000, std::vector<float>(80, 0.5f));
}

TEST(SilentAudioBackendTest, KeepsTheLatestPlaysInItsReservedRecordAndCountsEveryOne) {
    SilentAudioBackend backend;
    // Taken before the first play and compared at the end: an unchanged address shows that the
    // storage was never reallocated.
    const SilentAudioBackend::PlayRecord* storage = backend.plays().data();
    constexpr std::size_t kMax = SilentAudioBackend::kMaxRecords;
    backend.Play(Tone("oldest"), 1.0f);
    const AudioClip filler = Tone("filler");
    // Together with the oldest and newest plays this makes exactly kMax, so nothing has been
    // dropped yet.
    for (std::size_t i = 0; i < kMax - 2; ++i) backend.Play(filler, 0.5f);
    backend.Play(Tone("newest"), 0.25f);
    ASSERT_EQ(backend.plays().size(), kMax);
    EXPECT_EQ(backend.plays().front().clipName(), "oldest");

    backend.Play(Tone("overflow"), 0.75f);
    ASSERT_EQ(backend.plays().size(), kMax) << "the oldest made room";
    EXPECT_EQ(backend.Count("oldest"), 0);
    EXPECT_EQ(backend.plays().front().clipName(), "filler");
    EXPECT_EQ(backend.plays().back().clipName(), "overflow");
    EXPECT_EQ(backend.plays().back().volume, 0.75f);
    EXPECT_EQ(backend.playCount(), static_cast<std::int64_t>(kMax + 1));
    EXPECT_EQ(backend.plays().data(), storage) << "played within the storage reserved at construction";

    // Resets the running total as well as the record.
    backend.Clear();
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_EQ(backend.playCount(), 0);
}

}  // namespace
