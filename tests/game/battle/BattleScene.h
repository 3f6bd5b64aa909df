#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BottleScene.h"
#include "TempDir.h"
#include "content/CharacterModel.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/PowerGaugeWidget.h"
#include "content/TableModel.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/UIPowerGauge.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"
#include "game/input/TouchController.h"
#include "support/TestWorld.h"

namespace battle_test {

// Copies the shipped assets into the folder, letting the test change some of them on the way
// (by file name), and returns the folder.
inline std::filesystem::path WriteAssets(
    const std::filesystem::path& dir,
    const std::map<std::string, std::function<void(nlohmann::json&)>>& edits) {
    const std::filesystem::path shipped = content::ParameterAssets::DefaultDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        nlohmann::json asset = engine::AssetReader::ParseFile(entry.path());
        if (const auto edit = edits.find(name); edit != edits.end()) edit->second(asset);
        std::ofstream(dir / name, std::ios::binary) << asset.dump(2);
    }
    return dir;
}

// Both sides of the table, headless with real physics, laid out as the main game scene lays them
// out: each character with its model on the floor behind its edge of the table, its bottle at the
// home pose its clips reach for, and a landing point of its own. The opponent's model comes from
// the rule book through its enemy AI. Optional: the sound and effect services, the touch
// controller with the power gauge on a canvas.
//
// The scene-level sequencing (pickups for the player, the gauge's results into throws) is left
// to the tests, which play the main game scene's part.
class BattleScene {
public:
    static constexpr engine::Vector3 kPlayerPosition{0.0f, 0.0f, -0.61f};
    static constexpr engine::Vector3 kEnemyPosition{0.0f, 0.0f, 0.61f};
    static constexpr engine::Vector3 kPlayerLandingPoint{-0.15f, content::kTableTopHeight, -0.1f};
    static constexpr engine::Vector3 kEnemyLandingPoint{0.15f, content::kTableTopHeight, 0.1f};

    struct Options {
        int enemyLevelIdx = 0;  // "Easy"
        int bottleTypeIdx = 0;  // "150 ml"
        int waterIdx = 4;       // "50%"
        int needWinIdx = 0;     // N = 2
        bool withEnemyAI = true;
        bool withServices = false;
        bool withGauge = false;
        bool startBattle = true;
        // Another assets folder (see WriteAssets); the shared shipped assets otherwise.
        std::filesystem::path assetsDir{};
    };

    BattleScene() : BattleScene(Options{}) {}
    explicit BattleScene(const Options& options)
        : contentRegistered((content::RegisterContent(), true)),
          m_OwnAssets(options.assetsDir.empty()
                          ? nullptr
                          : std::make_unique<content::ParameterAssets>(options.assetsDir)),
          assets(m_OwnAssets ? *m_OwnAssets : content::ParameterAssets::Load()) {
        game::GameTemporaryParam& r = record();
        r.SetEnemyLevelIdx(options.enemyLevelIdx);
        r.SetBottleTypeIdx(options.bottleTypeIdx);
        r.SetWaterIdx(options.waterIdx);
        r.SetNeedWinSuccessCountIdx(options.needWinIdx);
        r.ResetBattleParam();
        r.SetIsStartBattle(options.startBattle);
        engine::Input::SetTouchSupported(true);

        world.LoadScene("Battle", [&] { Build(options); });
        world.Step();  // Start: the bottles and the opponent's model are made
        playerAnimator = player->GetComponentInChildren<engine::Animator>();
        enemyAnimator = enemy->GetComponentInChildren<engine::Animator>();
        playerBottleModel = playerBottle->GetComponentInChildren<game::Bottle>();
        enemyBottleModel = enemyBottle->GetComponentInChildren<game::Bottle>();
    }
    ~BattleScene() { engine::Input::Reset(); }
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    [[nodiscard]] game::GameTemporaryParam& record() { return assets.gameTemporaryParam(); }
    [[nodiscard]] const game::GameLevelDesignParam& rules() const { return assets.gameLevelDesignParam(); }
    [[nodiscard]] const game::MotionParam& motion() const { return assets.motionParam(); }
    [[nodiscard]] const game::GameLevelDesignParam::WaterVolumeParam::NeedPower& playerNeed() {
        return rules().WaterParams()[static_cast<std::size_t>(record().PlayerWaterIdx())].GetNeedPower(
            record().BottleTypeIdx());
    }
    [[nodiscard]] const game::GameLevelDesignParam::WaterVolumeParam::NeedPower& enemyNeed() {
        return rules().WaterParams()[static_cast<std::size_t>(record().EnemyWaterIdx())].GetNeedPower(
            record().BottleTypeIdx());
    }

    // The chara lines of the log, in order, with the given prefix ("Chara.", "Enemy.").
    [[nodiscard]] std::vector<std::string> LogLines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : world.log().lines()) {
            if (line.text.starts_with(prefix)) out.push_back(line.text);
        }
        return out;
    }

    testing_support::TestWorld world;
    const bool contentRegistered;  // before the assets, which name the registered content

private:
    std::unique_ptr<content::ParameterAssets> m_OwnAssets;

public:
    content::ParameterAssets& assets;
    engine::Ref<game::TouchController> touch;
    engine::Ref<game::BottleController> playerBottle;
    engine::Ref<game::BottleController> enemyBottle;
    engine::Ref<game::CharaController> player;
    engine::Ref<game::CharaController> enemy;
    engine::Ref<game::EnemyController> enemyAI;
    engine::Ref<engine::Transform> playerEmoji;
    engine::Ref<engine::Transform> enemyEmoji;
    engine::Ref<game::UIPowerGauge> gauge;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Animator> enemyAnimator;
    engine::Ref<game::Bottle> playerBottleModel;
    engine::Ref<game::Bottle> enemyBottleModel;

private:
    void Build(const Options& options) {
        engine::Runtime& runtime = world.runtime();
        // Services first, as the start-up template makes them before any scene.
        engine::GameObject& services = runtime.CreateGameObject("Services");
        touch = services.AddComponent<game::TouchController>();
        touch->m_TouchParam = &assets.touchParam();
        if (options.withServices) {
            auto& audio = services.AddComponent<game::AudioManager>();
            audio.m_SEParam = &assets.seParam();
            audio.m_AudioSource = &services.AddComponent<engine::AudioSource>();
            services.AddComponent<game::EffectManager>().m_EffectParam = &assets.effectParam();
        }
        content::BuildTable();

        playerBottle = MakeBottle("PlayerBottle", kPlayerPosition, 0.0f, kPlayerLandingPoint);
        enemyBottle = MakeBottle("EnemyBottle", kEnemyPosition, 180.0f, kEnemyLandingPoint);
        player = MakeChara("PlayerChara", kPlayerPosition, 0.0f, true, *playerBottle, playerEmoji);
        engine::Instantiate(engine::Resources::Load(content::kPlayerCharaModelName), &player->transform());
        enemy = MakeChara("EnemyChara", kEnemyPosition, 180.0f, false, *enemyBottle, enemyEmoji);
        if (options.withEnemyAI) {
            enemyAI = enemy->gameObject().AddComponent<game::EnemyController>();
            enemyAI->m_GameLevelDesignParam = &assets.gameLevelDesignParam();
            enemyAI->m_GameTemporaryParam = &record();
            enemyAI->m_charaController = enemy;
        }

        if (options.withGauge) {
            engine::GameObject& canvas = runtime.CreateGameObject<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>();
            (void)content::ParameterAssets::Load();  // the template wires the shared set as it builds
            engine::GameObject& root = engine::Instantiate(
                engine::Resources::Load(content::kPowerGaugeTemplate), &canvas.transform());
            gauge = root.GetComponent<game::UIPowerGauge>();
            gauge->m_PlayerCharaController = player;
            // The template wires the shared set; the gauge reads the scene's own, as every other part.
            gauge->m_GameLevelDesignParam = &assets.gameLevelDesignParam();
            gauge->m_PowerGaugeParam = &assets.powerGaugeParam();
            gauge->m_GameTemporaryParam = &record();
        }
    }

    engine::Ref<game::BottleController> MakeBottle(const char* name, const engine::Vector3& seat, float yaw,
                                                   const engine::Vector3& landing) {
        engine::Runtime& runtime = world.runtime();
        engine::Transform& point = runtime.CreateGameObject(std::string(name) + "Landing").transform();
        point.SetPosition(landing);
        engine::GameObject& object = runtime.CreateGameObject(name);
        const engine::Quaternion facing = engine::AngleAxis(yaw, {0.0f, 1.0f, 0.0f});
        object.transform().SetPosition(seat + facing * content::kCharaBottleHome);
        auto& bottle = object.AddComponent<game::BottleController>();
        bottle.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
        bottle.m_GameTemporaryParam = &record();
        bottle.m_MotionParam = &assets.motionParam();
        bottle.m_LandingPoint = point;
        return bottle;
    }

    engine::Ref<game::CharaController> MakeChara(const char* name, const engine::Vector3& seat, float yaw,
                                                 bool isPlayer, game::BottleController& bottle,
                                                 engine::Ref<engine::Transform>& emoji) {
        engine::GameObject& object = world.runtime().CreateGameObject(name);
        object.transform().SetPosition(seat);
        object.transform().SetRotation(engine::AngleAxis(yaw, {0.0f, 1.0f, 0.0f}));
        engine::Transform& anchor =
            world.runtime().CreateGameObject("Emoji", &object.transform()).transform();
        anchor.SetLocalPosition(content::kCharaEmojiAnchor);
        emoji = anchor;
        auto& chara = object.AddComponent<game::CharaController>();
        chara.m_MotionParam = &assets.motionParam();
        chara.m_GameTemporaryParam = &record();
        chara.m_isPlayer = isPlayer;
        chara.m_BottleController = bottle;
        chara.m_EmojiEffect = anchor;
        bottle.m_CharaController = chara;
        return chara;
    }
};

}  // namespace battle_test
