#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameSounds.h"
#include "content/SoundLibrary.h"

namespace {

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(GameSoundsTest, FiveShortCleanMonoClipsInNameOrder) {
    const std::vector<engine::AudioClip> clips = content::SynthesizeGameSounds();
    ASSERT_EQ(clips.size(), content::kGameSoundNames.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const engine::AudioClip& clip = clips[i];
        SCOPED_TRACE(content::kGameSoundNames[i]);
        EXPECT_EQ(clip.name(), content::kGameSoundNames[i]);
        EXPECT_EQ(clip.sampleRate(), 22050);
        EXPECT_GE(clip.length(), 0.1f);
        EXPECT_LE(clip.length(), 0.7f);
        EXPECT_NEAR(Peak(clip.samples()), 0.8f, 1e-4f) << "audible, with headroom for overlaps";
        // Starting and ending at rest: no click at either end.
        EXPECT_LT(std::abs(clip.samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip.samples().back()), 0.01f);
    }
}

TEST(GameSoundsTest, SynthesisIsDeterministicAndEverySoundDiffers) {
    const auto first = content::SynthesizeGameSounds();
    const auto second = content::SynthesizeGameSounds();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(std::ranges::equal(first[i].samples(), second[i].samples())) << first[i].name();
        for (std::size_t j = i + 1; j < first.size(); ++j) {
            EXPECT_FALSE(std::ranges::equal(first[i].samples(), first[j].samples()))
                << first[i].name() << " vs " << first[j].name();
        }
    }
}

TEST(GameSoundsTest, RegistrationSynthesisesOnlyOnce) {
    content::RegisterGameSounds();
    std::vector<std::uint64_t> ids;
    for (const char* name : content::kGameSoundNames) {
        ASSERT_TRUE(content::SoundLibrary::Contains(name)) << name;
        ids.push_back(content::SoundLibrary::Find(name).id());
    }
    content::RegisterGameSounds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(content::SoundLibrary::Find(content::kGameSoundNames[i]).id(), ids[i]);
    }
}

}  // namespace
