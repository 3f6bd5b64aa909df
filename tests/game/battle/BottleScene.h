#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "content/BottleModels.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/RoomModel.h"
#include "content/TableModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Bottle.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"
#include "support/TestWorld.h"

namespace game {

// The spin angle is the controller's own count; tests set it to reach exact judgement angles.
class BottleControllerTestAccess {
public:
    [[nodiscard]] static float SpinAngle(const BottleController& c) noexcept { return c.m_BottleAngles.x; }
    static void SetSpinAngle(BottleController& c, float angle) noexcept { c.m_BottleAngles.x = angle; }
    [[nodiscard]] static BottleController::State CurrState(const BottleController& c) noexcept {
        return c.m_StateManager.CurrState();
    }
    // The verdict of the current flight, recorded at the contact.
    [[nodiscard]] static BottleController::LandingType JudgedType(const BottleController& c) noexcept {
        return c.m_LandingType;
    }
    // What the thrower handed over for the next throw.
    [[nodiscard]] static float ThrowPower(const BottleController& c) noexcept { return c.m_ThrowPower; }
    [[nodiscard]] static bool IsForceResult(const BottleController& c) noexcept { return c.m_IsForceResult; }
    [[nodiscard]] static bool Result(const BottleController& c) noexcept { return c.m_Result; }
    [[nodiscard]] static BottleController::LandingType ForceLandingType(const BottleController& c) noexcept {
        return c.m_ForceLandingType;
    }
};

}  // namespace game

namespace battle_test {

using LandingType = game::BottleController::LandingType;
using State = game::BottleController::State;
using Access = game::BottleControllerTestAccess;

// One side of the table, headless with real physics: the shipped rule book and motion data (a
// private copy, so tests may change the match record freely), a table tagged "Ground", a
// bottle controller on the table top with its character, a landing point and a hand held at the
// release height the throw powers are tuned for.
class BottleScene {
public:
    static constexpr float kTableTop = content::kTableTopHeight;
    static constexpr engine::Vector3 kHome{-0.3f, kTableTop, -0.25f};
    static constexpr engine::Vector3 kLandingPoint{0.0f, kTableTop, 0.0f};
    static constexpr engine::Vector3 kHand{-0.3f, kTableTop + content::kBottleReleaseHeight, -0.3f};

    struct Options {
        bool isPlayer = true;
        int bottleTypeIdx = 0;
        int waterIdx = 4;           // "50%"
        bool withServices = false;  // the sound and effect services, as the start-up template adds
        bool withRoom = false;      // the main game's floor and walls around the table
        // Another assets folder (see WriteAssets); the shipped one otherwise.
        std::filesystem::path assetsDir{};
    };

    BottleScene() : BottleScene(Options{}) {}
    explicit BottleScene(const Options& options)
        : contentRegistered((content::RegisterContent(), true)),
          assets(options.assetsDir.empty() ? content::ParameterAssets::DefaultDirectory()
                                           : options.assetsDir) {
        game::GameTemporaryParam& record = assets.gameTemporaryParam();
        record.SetBottleTypeIdx(options.bottleTypeIdx);
        record.SetWaterIdx(options.waterIdx);
        record.ResetBattleParam();

        world.LoadScene("Bottle", [&] {
            engine::Runtime& runtime = world.runtime();
            if (options.withServices) {
                engine::GameObject& services = runtime.CreateGameObject("Services");
                auto& audio = services.AddComponent<game::AudioManager>();
                audio.m_SEParam = &assets.seParam();
                audio.m_AudioSource = &services.AddComponent<engine::AudioSource>();
                services.AddComponent<game::EffectManager>().m_EffectParam = &assets.effectParam();
            }
            if (options.withRoom) content::BuildRoomColliders();
            table = content::BuildTable();
            landingPoint = runtime.CreateGameObject("LandingPoint").transform();
            landingPoint->SetPosition(kLandingPoint);
            hand = runtime.CreateGameObject("Hand").transform();
            hand->SetPosition(kHand);

            engine::GameObject& bottleObject = runtime.CreateGameObject("BottleController");
            bottleObject.transform().SetPosition(kHome);
            bottle = bottleObject.AddComponent<game::BottleController>();
            engine::GameObject& charaObject = runtime.CreateGameObject("Chara");
            chara = charaObject.AddComponent<game::CharaController>();
            chara->m_isPlayer = options.isPlayer;
            chara->m_BottleController = bottle;

            bottle->m_GameLevelDesignParam = &assets.gameLevelDesignParam();
            bottle->m_GameTemporaryParam = &assets.gameTemporaryParam();
            bottle->m_MotionParam = &assets.motionParam();
            bottle->m_CharaController = chara;
            bottle->m_LandingPoint = landingPoint;
        });
        bottle->SetHandTransform(hand);
        world.Step(2);  // Start makes the bottle, which then settles on the table
        model = bottle->GetComponentInChildren<game::Bottle>();
        body = model->GetComponent<engine::Rigidbody>();
        // After the controller's own handler: sees what the judgement has just recorded.
        model->OnGroundContactAction.Add(engine::Delegate<const engine::Collision&>::From(
            [this](const engine::Collision&) { OnContact(); }));
    }

    [[nodiscard]] game::GameTemporaryParam& record() { return assets.gameTemporaryParam(); }
    [[nodiscard]] const game::GameLevelDesignParam& rules() const { return assets.gameLevelDesignParam(); }
    [[nodiscard]] const game::MotionParam& motion() const { return assets.motionParam(); }
    [[nodiscard]] engine::Transform& bottleTransform() const { return model->transform(); }

    // Commands a throw as a character does: picks the bottle up and, once the pickup holds it
    // (kinematic, from BottleResetStartTime on), asks for the throw, which leaves from the hand in
    // the next frame.
    void Throw(float power, bool isForceResult, bool result, LandingType landingType) {
        contact = {};
        bottle->PickupBottle();
        world.StepUntil([&] { return body->isKinematic(); }, 60);
        bottle->SetThrowPower({0.0f, power});
        bottle->SetForceResult(isForceResult, result, landingType);
        bottle->ThrowBottle();
    }

    // Steps until the first ground contact since the last Throw; false if none comes.
    bool StepUntilContact(int maxFrames = 600) {
        return world.StepUntil([&] { return contact.seen; }, maxFrames);
    }
    // The same, with the spin angle held at `angle` before every frame, so that the contact is
    // judged at exactly that angle.
    bool StepUntilContactAt(float angle, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !contact.seen; ++i) {
            Access::SetSpinAngle(*bottle, angle);
            world.Step();
        }
        return contact.seen;
    }
    bool StepUntilIdle(int maxFrames = 600) {
        return world.StepUntil([&] { return bottle->IsIdle(); }, maxFrames);
    }

    // What the first ground contact in flight found, read just after the judgement and before
    // any update has acted on it.
    struct Contact {
        bool seen = false;
        float angle = 0.0f;
        LandingType judged = LandingType::None;
        int playerAfterLanding = 0;
        int enemyAfterLanding = 0;
        int playerShown = 0;
        int enemyShown = 0;
        std::int64_t frame = 0;
    };
    Contact contact;
    int groundContacts = 0;

    testing_support::TestWorld world;
    const bool contentRegistered;  // before the assets, which name the registered content
    content::ParameterAssets assets;
    engine::Ref<engine::GameObject> table;
    engine::Ref<engine::Transform> landingPoint;
    engine::Ref<engine::Transform> hand;
    engine::Ref<game::BottleController> bottle;
    engine::Ref<game::CharaController> chara;
    engine::Ref<game::Bottle> model;
    engine::Ref<engine::Rigidbody> body;

private:
    void OnContact() {
        ++groundContacts;
        // The bottle resting on the table before a throw is no landing.
        if (contact.seen || Access::CurrState(*bottle) != State::Throw) return;
        const game::GameTemporaryParam& r = assets.gameTemporaryParam();
        contact = {true,
                   Access::SpinAngle(*bottle),
                   Access::JudgedType(*bottle),
                   r.PlayerSuccessCountAfterLanding(),
                   r.EnemySuccessCountAfterLanding(),
                   r.PlayerSuccessCount(),
                   r.EnemySuccessCount(),
                   engine::Time::frameCount()};
    }
};

}  // namespace battle_test
