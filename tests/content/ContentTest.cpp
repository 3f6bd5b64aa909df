/*
 * Runs the registered content through the real sound and effect services, with a silent audio
 * backend in place of a device. The fixture performs the start-up once per test, and the tests
 * then reach AudioManager and EffectManager through their Instance accessors. They check three
 * things: the services survive a scene load while still pointing at the shared tables, the sound
 * types resolve to distinct clips, and the listed effects start, stop by themselves and hand back
 * the same object on replay. Missing registrations are caught by counting log messages.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"
#include "game/framework/Startup.h"
#include "support/TestWorld.h"

namespace {

using game::AudioManager;
using game::EffectManager;
using game::EffectParam;
using game::SEParam;
using Effect = EffectParam::EffectType;

// The effects some component of the game plays, and the three that none does.
constexpr Effect kPlayedEffects[] = {
    Effect::BottleLandingSuccess,
    Effect::BottleLandingSuccess2,
    Effect::BattleWinFireworks,
    Effect::BottleLandingFailureEmojiSad,
    Effect::BottleLandingFailureEmojiCry,
    Effect::BottleLandingFailureEmojiSick,
    Effect::BottleLandingFailureEmojiSilly,
    Effect::BottleLandingFailureEmojiHappy,
    Effect::BottleLandingFailureEmojiSmile,
    Effect::Win2D,
    Effect::Lose2D,
};
constexpr Effect kUnusedEffects[] = {Effect::BattleWinLeftRight, Effect::BottleLandingSuccessChara,
                                     Effect::BattleWinFireworks2};

// The app's start-up, in its order: content, then the assets that name it, then the services.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        content::RegisterContent();
        content::ParameterAssets::Load();
        game::StartupAccess::Initialize();
    }

    // Members are initialised before the constructor body runs, so the world and the silent
    // backend both exist by the time content is registered and the services start.
    testing_support::TestWorld world;
    engine::SilentAudioBackend& backend = engine::Audio::UseSilentBackend();
};

TEST_F(ContentTest, StartupCarriesTheSoundAndEffectServicesAcrossScenes) {
    // The pointers are taken before the scene load so that the comparison afterwards proves
    // identity; a service rebuilt for the new scene would show up as a different address.
    AudioManager* audio = AudioManager::Instance();
    EffectManager* effects = EffectManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(effects, nullptr);
    const auto& assets = content::ParameterAssets::Shared();
    EXPECT_EQ(audio->m_SEParam, &assets.seParam()) << "the run's shared table, not a copy";
    EXPECT_EQ(effects->m_EffectParam, &assets.effectParam());
    EXPECT_TRUE(audio->m_AudioSource);

    world.LoadScene("Any", [] {});
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_EQ(EffectManager::Instance(), effects);
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0);
}

TEST_F(ContentTest, EverySoundTypeHasItsOwnClip) {
    world.Step();
    // Walks the enum by its integer values, both ends included, so the types from ResultWin to
    // ButtonClick must stay consecutive. A type placed outside that range is not played here, and
    // one added inside it raises the expected count of 6.
    for (int type = static_cast<int>(SEParam::SEType::ResultWin);
         type <= static_cast<int>(SEParam::SEType::ButtonClick); ++type) {
        AudioManager::Instance()->PlaySE(static_cast<SEParam::SEType>(type));
    }
    std::set<std::string> clips;
    for (const auto& play : backend.plays()) clips.insert(play.clipName());
    EXPECT_EQ(backend.plays().size(), 6u);
    EXPECT_EQ(clips.size(), 6u) << "each sound is distinct";
    EXPECT_EQ(world.log().CountContaining("が登録されていません"), 0);
}

TEST_F(ContentTest, EveryEffectTypeShowsParticlesThatEndByThemselvesAndReplay) {
    engine::Ref<engine::GameObject> anchor;
    world.LoadScene("Battle", [&] { anchor = world.runtime().CreateGameObject("Anchor"); });
    std::vector<Effect> types(std::begin(kPlayedEffects), std::end(kPlayedEffects));
    types.insert(types.end(), std::begin(kUnusedEffects), std::end(kUnusedEffects));

    // Kept parallel to types: shown[i] is the object returned for types[i], which the later loops
    // rely on.
    std::vector<engine::GameObject*> shown;
    for (const Effect type : types) {
        engine::GameObject* effect =
            EffectManager::Instance()->PlayEffect(type, {0, 1, 0}, &anchor->transform());
        ASSERT_NE(effect, nullptr) << game::EnumName(type);
        auto* particles = effect->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr) << game::EnumName(type);
        EXPECT_TRUE(particles->isPlaying()) << game::EnumName(type);
        EXPECT_FALSE(particles->main.loop) << game::EnumName(type);
        shown.push_back(effect);
    }
    world.Step(1);
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_GT(shown[i]->GetComponent<engine::ParticleSystem>()->particleCount(), 0)
            << game::EnumName(types[i]);
    }

    world.Step(120);  // two seconds
    // The inactive check comes before the replay of the same type, because it must see the state
    // the first run ended in. Getting shown[i] back then means that no second object was made.
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_FALSE(shown[i]->activeSelf()) << game::EnumName(types[i]) << " is still playing";
        EXPECT_EQ(EffectManager::Instance()->PlayEffect(types[i], {}, &anchor->transform()), shown[i])
            << "a finished instance is reused";
    }
    EXPECT_EQ(world.log().CountContaining("が登録されていません"), 0);
}

}  // namespace
