/*
 * Checks the synthesised clips as raw samples, then checks the countdown clip against the
 * countdown the player sees. The first tests look at length, loudness, quiet ends, repeatability
 * and single registration. The last one runs the real countdown component tick by tick, records
 * when its picture changes and compares those ticks with both the planned beep ticks and the beeps
 * found in the clip. Picture timing and sound timing are thereby tied together: changing the
 * shipped countdown without the clip, or the reverse, makes it fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GameSounds.h"
#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "content/SoundLibrary.h"
#include "content/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UICountdown.h"
#include "support/TestWorld.h"

namespace {

// The largest distance from zero on either side, so a negative swing counts like a positive one.
// An empty span gives 0.
float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(GameSoundsTest, ShortCleanMonoClipsInNameOrder) {
    const std::vector<engine::AudioClip> clips = content::SynthesizeGameSounds();
    ASSERT_EQ(clips.size(), content::kGameSoundNames.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const engine::AudioClip& clip = clips[i];
        SCOPED_TRACE(content::kGameSoundNames[i]);
        EXPECT_EQ(clip.name(), content::kGameSoundNames[i]);
        EXPECT_EQ(clip.sampleRate(), 22050);
        EXPECT_GE(clip.length(), 0.04f);
        // The countdown's one clip runs through every picture of the countdown.
        const bool countdown = clip.name() == content::kCountdownBeepSound;
        // Other clips may last 0.7 s at most; the countdown clip is instead bounded by the number
        // of pictures times the time each is shown, so it cannot outlast them.
        EXPECT_LE(clip.length(), countdown ? content::kCountdownPictures * content::kCountdownPictureSeconds : 0.7f);
        EXPECT_NEAR(Peak(clip.samples()), 0.8f, 1e-4f) << "audible, with headroom for overlaps";
        // Starting and ending at rest: no click at either end.
        EXPECT_LT(std::abs(clip.samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip.samples().back()), 0.01f);
    }
}

TEST(GameSoundsTest, SynthesisIsDeterministicAndEverySoundDiffers) {
    // Two separate runs must agree sample for sample. The inner loop starts at i + 1, so each pair
    // of different clips is compared once and no clip is compared with itself.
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
    // The second call must leave the stored clips in place; clips synthesised anew would be
    // expected to carry other ids than those noted above.
    content::RegisterGameSounds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(content::SoundLibrary::Find(content::kGameSoundNames[i]).id(), ids[i]);
    }
}

// Where sound starts after at least 0.1 s of near silence, in seconds from the clip's start.
std::vector<float> Onsets(const engine::AudioClip& clip) {
    std::vector<float> onsets;
    const auto rate = static_cast<float>(clip.sampleRate());
    // The silence is counted in samples: at 22050 Hz, 0.1 s is 2205 of them.
    const auto quietRun = static_cast<std::size_t>(0.1f * rate);
    // Starts as if a full silence had just passed, so a sound at the very beginning of the clip
    // counts as an onset too.
    std::size_t quiet = quietRun;
    for (std::size_t i = 0; i < clip.samples().size(); ++i) {
        // A wave also passes through this quiet band at each zero crossing, but only for a few
        // samples. The next loud sample sets the count back to 0, so a continuing beep is not
        // split into several onsets.
        if (std::abs(clip.samples()[i]) < 0.02f) {
            ++quiet;
            continue;
        }
        if (quiet >= quietRun) onsets.push_back(static_cast<float>(i) / rate);
        quiet = 0;
    }
    return onsets;
}

// The clip is started once, with the first picture; each later beep must come on the tick at
// which the shipped countdown shows its next picture.
TEST(GameSoundsTest, TheCountdownClipBeepsOnEachPictureOfTheShippedCountdown) {
    testing_support::TestWorld world;
    content::RegisterContent();
    content::ParameterAssets::Load();
    game::UICountdown* countdown = nullptr;
    engine::Image* image = nullptr;
    world.LoadScene("Battle", [&] {
        engine::Transform& canvas = hud_test::MakePixelCanvas();
        engine::RectTransform& banner = hud_test::MakeStretched(canvas, "Countdown");
        image = &hud_test::MakeElement(banner, "Count", {270, 480}, {10, 10}).gameObject().AddComponent<engine::Image>();
        countdown = &banner.gameObject().AddComponent<game::UICountdown>();
        countdown->m_MotionParam = &content::ParameterAssets::Shared().motionParam();
        for (const char* sprite : content::kCountdownSprites) countdown->m_CountSprite.push_back(content::SpriteLibrary::Find(sprite));
        countdown->m_Image = image;
    });
    world.Step(1, content::kCountdownTickSeconds);
    countdown->StartCountdown();
    ASSERT_EQ(countdown->m_CountSprite.size(), static_cast<std::size_t>(content::kCountdownPictures));

    // Tick 0 is the call to StartCountdown, which shows the first picture; the loop below
    // therefore only looks for changes from that one.
    std::vector<int> pictureTicks{0};
    engine::Sprite shown = image->sprite();
    // The cap of 1000 ticks ends the loop if the countdown never finishes; the comparison with the
    // planned ticks then decides the result.
    for (int tick = 1; !countdown->IsEnd() && tick < 1000; ++tick) {
        world.Step(1, content::kCountdownTickSeconds);
        // A change in the tick that ends the countdown is not recorded, because it is not another
        // picture that needs a beep.
        if (!countdown->IsEnd() && !(image->sprite() == shown)) {
            pictureTicks.push_back(tick);
            shown = image->sprite();
        }
    }
    const std::array<int, content::kCountdownPictures> planned = content::CountdownBeepTicks();
    EXPECT_TRUE(std::ranges::equal(pictureTicks, planned)) << "the clip is cut to the shipped countdown";

    const std::vector<float> onsets = Onsets(content::SoundLibrary::Find(content::kCountdownBeepSound));
    ASSERT_EQ(onsets.size(), pictureTicks.size()) << "one beep per picture";
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        // Converts the tick to seconds before comparing. The tolerance of 5 ms is about 110
        // samples at 22050 Hz, which leaves room for a beep that takes a moment to rise above the
        // onset threshold.
        EXPECT_NEAR(onsets[i], static_cast<float>(pictureTicks[i]) * content::kCountdownTickSeconds, 0.005f)
            << "beep " << i;
    }
}

}  // namespace
