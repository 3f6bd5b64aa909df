/*
 * Plays the countdown banner frame by frame and checks which sprite shows, at what scale, and when
 * it ends. The fixture builds a scene with the audio manager and the banner, and gives the banner
 * as many sprites as the test parameter says. Starting the countdown shows the last entry at once
 * and plays the sound once; each sprite then grows for a second until entry zero runs out and the
 * banner hides itself. A silent audio backend counts the sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/MotionParam.h"
#include "game/framework/AudioManager.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UICountdown.h"
#include "support/TestWorld.h"

namespace {

using game::SEParam;
using game::UICountdown;
using hud_test::kFrame;

// Count sprites of distinct sizes, so the native size tells which one shows.
const std::vector<engine::Sprite> kSprites = {{"start", 400, 100}, {"one", 110, 120}, {"two", 130, 140}};

// The default motion parameters: 1 s per sprite (64 frames), scale 1 to 1.2.
class UICountdownTest : public ::testing::TestWithParam<int> {
protected:
    UICountdownTest() {
        world.LoadScene("Battle", [this] {
            engine::GameObject& sound = world.runtime().CreateGameObject("Audio");
            auto& audio = sound.AddComponent<game::AudioManager>();
            audio.m_SEParam = &table;
            audio.m_AudioSource = &sound.AddComponent<engine::AudioSource>();

            engine::Transform& canvas = hud_test::MakePixelCanvas();
            engine::RectTransform& banner = hud_test::MakeStretched(canvas, "Countdown");
            engine::RectTransform& count = hud_test::MakeElement(banner, "Count", {270, 480}, {10, 10});
            image = &count.gameObject().AddComponent<engine::Image>();
            countdown = &banner.gameObject().AddComponent<UICountdown>();
            countdown->m_MotionParam = &motion;
            // Takes the first entries of the list, so with one sprite just "start" is left, and it
            // is both the first and the last to show.
            countdown->m_CountSprite.assign(kSprites.begin(), kSprites.begin() + GetParam());
            countdown->m_Image = image;
        });
    }

    [[nodiscard]] float Scale() const { return image->transform().localScale().x; }
    // Besides the sprite itself, this checks that the scale is the same in x and y and that the
    // rectangle took the sprite's own size. The image is created at 10 by 10, so a missing resize
    // is noticed.
    [[nodiscard]] bool Shows(const engine::Sprite& sprite) const {
        return image->sprite() == sprite && image->transform().localScale().y == Scale() &&
               static_cast<engine::RectTransform&>(image->transform()).sizeDelta() ==
                   engine::Vector2(sprite.width(), sprite.height());
    }

    // The components keep the addresses of this and of the table below. Both are declared before
    // the world and are therefore destroyed after it.
    const game::MotionParam motion;
    const SEParam table{
        {{SEParam::SEType::Countdown, engine::AudioClip::FromSamples("beep", 22050, {0.5f})}}};
    testing_support::TestWorld world;
    // Installed before the constructor's body adds the audio source.
    engine::SilentAudioBackend& backend = engine::Audio::UseSilentBackend();
    engine::Image* image = nullptr;
    UICountdown* countdown = nullptr;
};

TEST_P(UICountdownTest, ShowsTheSpritesFromTheLastToEntryZeroThenEnds) {
    const int sprites = GetParam();
    world.Step(5, kFrame);
    EXPECT_TRUE(countdown->IsEnd()) << "before the first start";
    EXPECT_FALSE(countdown->gameObject().activeSelf()) << "hidden at creation";

    countdown->StartCountdown();
    EXPECT_FALSE(countdown->IsEnd());
    EXPECT_TRUE(countdown->gameObject().activeSelf());
    EXPECT_EQ(backend.Count("beep"), 1) << "the sound comes with the start";
    // No frame has run since the start: the sprite must be in place already, or the banner would
    // appear with stale content.
    EXPECT_TRUE(Shows(kSprites[static_cast<std::size_t>(sprites - 1)]));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // Each pass runs 32 + 31 + 1 = 64 frames, which is the sprite's full second. After 32 frames
    // the scale is half way from 1 to 1.2, so 1.1; after 63 the sprite must still show. The last
    // frame brings in the next sprite at scale 1, or ends the countdown after entry zero.
    for (int index = sprites - 1; index >= 0; --index) {
        SCOPED_TRACE(testing::Message() << "entry " << index);
        const engine::Sprite& sprite = kSprites[static_cast<std::size_t>(index)];
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << "each sprite starts at the minimum scale";
        world.Step(32, kFrame);
        EXPECT_TRUE(Shows(sprite));
        EXPECT_FLOAT_EQ(Scale(), 1.1f) << "half way";
        world.Step(31, kFrame);
        EXPECT_TRUE(Shows(sprite));
        EXPECT_FALSE(countdown->IsEnd()) << "one frame before the sprite's time runs out";
        world.Step(1, kFrame);
    }
    EXPECT_TRUE(countdown->IsEnd()) << "after " << sprites << " s";
    EXPECT_FALSE(countdown->gameObject().activeSelf());
    // Extra frames after the end would reveal a sound that repeats or comes late.
    world.Step(30, kFrame);
    EXPECT_EQ(backend.Count("beep"), 1) << "once for the whole countdown";
}

TEST_P(UICountdownTest, EachSpriteStartsAfreshWhateverTheFrameOvershot) {
    // At 0.3 s per frame a 1 s sprite runs out in its fourth frame, 0.2 s over; the next one
    // starts from 0 all the same, so every sprite takes four frames.
    const int frames = 4 * GetParam();
    countdown->StartCountdown();
    // With three sprites this is 11 frames, or 3.3 s. If the overshoot were carried over, the
    // countdown would already have ended at about 3 s, so the check below tells the two apart.
    world.Step(frames - 1, 0.3f);
    EXPECT_FALSE(countdown->IsEnd());
    world.Step(1, 0.3f);
    EXPECT_TRUE(countdown->IsEnd());
}

// Three sprites cover the change from one to the next, one covers a countdown that ends with the
// sprite it starts on. The generator names the runs "3Sprites" and "1Sprites", since a test name
// may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SpriteCounts, UICountdownTest, ::testing::Values(3, 1),
                         [](const auto& param) { return std::to_string(param.param) + "Sprites"; });

}  // namespace
