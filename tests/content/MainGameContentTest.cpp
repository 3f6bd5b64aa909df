/*
 * Loads the registered main game scene with the real parameter assets and checks that its objects
 * are wired to each other, stand where the match needs them and can be seen. The fixture goes
 * through the whole start-up in its constructor, where order matters: content is registered before
 * the assets that name it, and the match record is prepared before the scene that reads it. The
 * tests then follow the scene's fields, or look objects up by type, and compare them with that
 * record and those assets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CharacterModel.h"
#include "content/Content.h"
#include "content/EffectTemplates.h"
#include "content/GameSettingScene.h"
#include "content/MainGameScene.h"
#include "content/ParameterAssets.h"
#include "content/TableModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Bottle.h"
#include "game/battle/EnemyController.h"
#include "game/battle/MainGameScene.h"
#include "game/battle/UIPowerGauge.h"
#include "game/framework/Startup.h"
#include "game/framework/UISafeArea.h"
#include "game/hud/UICountdown.h"
#include "game/hud/UIFinish.h"
#include "game/hud/UIResult.h"
#include "game/hud/UISuccessCount.h"
#include "game/hud/UISwipe.h"
#include "game/hud/UIThrowGauge.h"
#include "game/hud/UIWaterMeter.h"
#include "game/input/TouchController.h"
#include "support/TestWorld.h"

namespace {

using engine::Rect;

// Edges count as inside. Rects that come out of layout arithmetic carry rounding errors, so a side
// may stick out by 0.01: with an outer x of 0, an inner x of -0.005 passes and -0.02 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The shipped main game scene after the app's start-up, against the opponent of "Hard", on a
// phone whose notch and home bar are kept out of the safe area.
class MainGameContentTest : public ::testing::Test {
protected:
    // `world` is built before this body runs, so the runtime already exists here. The level is set
    // before ResetBattleParam and before the scene loads, so that the scene is built for that
    // choice. ASSERT_* cannot be used in a constructor, so a failed lookup is left as a null
    // `scene` for the tests to catch.
    MainGameContentTest() {
        content::RegisterContent();
        content::ParameterAssets& assets = content::ParameterAssets::Load();
        record = &assets.gameTemporaryParam();
        record->SetEnemyLevelIdx(2);
        record->ResetBattleParam();
        game::StartupAccess::Initialize();
        engine::Screen::SetSafeArea({0.0f, 30.0f, 540.0f, 890.0f});
        world.runtime().sceneManager().LoadScene(content::kMainGameSceneName);
        world.runtime().FlushEndOfFrame();
        world.Step();  // Start: the bottles, the opponent's model and the HUD's rows are made
        scene = engine::FindObjectOfType<game::MainGameScene>();
    }
    // The record belongs to the asset set shared by the whole run, so the chosen level would
    // otherwise carry over into later tests.
    ~MainGameContentTest() override { record->SetEnemyLevelIdx(0); }

    testing_support::TestWorld world;
    // Both are borrowed pointers: the shared assets own the record, and the scene component lives
    // in the runtime of `world`.
    game::GameTemporaryParam* record = nullptr;
    game::MainGameScene* scene = nullptr;
};

// References are followed in both directions, since a one-way check would miss a bottle or an AI
// that points at the wrong character. The ASSERT lines guard the dereferences after them.
TEST_F(MainGameContentTest, TheTableSeatsThePlayerAndTheChosenOpponentEachWithABottle) {
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->m_NextSceneName, content::kGameSettingSceneName);
    EXPECT_TRUE(world.runtime().sceneManager().IsRegistered(scene->m_NextSceneName));
    EXPECT_EQ(scene->m_GameTemporaryParam, record);

    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject().CompareTag("MainCamera"));
    EXPECT_NE(engine::Light::main(), nullptr);
    const engine::GameObject* table = nullptr;
    // Only root objects are searched, so the table must not be parented under another object.
    for (const engine::Transform* root : world.runtime().rootTransforms()) {
        if (root->gameObject().name() == content::kTableTemplateName) table = &root->gameObject();
    }
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->CompareTag(game::Bottle::kGroundTag));

    // Index 0 is the player's seat and index 1 the opponent's; the size is checked first because
    // both are dereferenced right away.
    ASSERT_EQ(scene->m_CharaController.size(), 2u);
    const game::CharaController& player = *scene->m_CharaController[0];
    const game::CharaController& enemy = *scene->m_CharaController[1];
    EXPECT_TRUE(player.IsPlayer());
    EXPECT_FALSE(enemy.IsPlayer());
    const auto* ai = enemy.GetComponent<game::EnemyController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->m_charaController.Get(), &enemy);

    // Each body on the floor, the opponent's the one of the chosen level, both facing each other.
    const struct {
        const game::CharaController* chara;
        const char* model;
    } seats[] = {{&player, content::kPlayerCharaModelName}, {&enemy, content::kHardCharaModelName}};
    for (const auto& seat : seats) {
        SCOPED_TRACE(seat.model);
        const auto* animator = seat.chara->GetComponentInChildren<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->gameObject().name(), seat.model);
        EXPECT_EQ(seat.chara->transform().position().y, 0.0f);
        EXPECT_NE(seat.chara->m_EmojiEffect.Get(), nullptr);

        const game::BottleController& bottle = *seat.chara->m_BottleController;
        EXPECT_EQ(bottle.m_CharaController.Get(), seat.chara);
        EXPECT_NEAR(bottle.transform().position().y, content::kTableTopHeight, 1e-5f)
            << "home on the table top";
        ASSERT_TRUE(bottle.m_LandingPoint);
        EXPECT_NEAR(bottle.m_LandingPoint->position().y, content::kTableTopHeight, 1e-5f);
        EXPECT_NE(bottle.GetComponentInChildren<game::Bottle>(), nullptr) << "the chosen bottle was made";
        // This vector runs from one seat to the other. A positive dot product with `forward` means
        // the other character is less than 90 degrees off straight ahead, so a character seated
        // backwards is caught but an exact aim is not demanded.
        const engine::Vector3 toOther = (seat.chara == &player ? enemy : player).transform().position() -
                                        seat.chara->transform().position();
        EXPECT_GT(glm::dot(seat.chara->transform().forward(), toOther), 0.0f);
    }
    // Both landing points have the table's height, so this distance is practically horizontal;
    // much closer together, the two bottles would come down on almost the same spot.
    EXPECT_GT(glm::distance(player.m_BottleController->m_LandingPoint->position(),
                            enemy.m_BottleController->m_LandingPoint->position()),
              0.2f);
}

TEST_F(MainGameContentTest, EveryHudWidgetIsWiredAndLiesInTheSafeAreaOfAPortraitCanvas) {
    ASSERT_NE(scene, nullptr);
    const game::CharaController* player = scene->m_CharaController.at(0).Get();
    // Four widgets are reached through the scene's fields, which also shows that those fields are
    // set; the other four are looked up by type.
    std::vector<engine::Behaviour*> widgets = {scene->m_CountdownUI.Get(), scene->m_FinishUI.Get(),
                                               scene->m_ResultUI.Get(), scene->m_PowerGauge.Get()};
    // The banners and the result screen hide themselves until started; the rest are found shown.
    widgets.push_back(engine::FindObjectOfType<game::UISuccessCount>());
    widgets.push_back(engine::FindObjectOfType<game::UIThrowGauge>());
    widgets.push_back(engine::FindObjectOfType<game::UIWaterMeter>());
    widgets.push_back(engine::FindObjectOfType<game::UISwipe>());
    const Rect safe = engine::Screen::safeArea();
    for (const engine::Behaviour* widget : widgets) {
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->gameObject().name());
        const auto* canvas = widget->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->referenceResolution(), (engine::Vector2{1080.0f, 1920.0f}));
        EXPECT_EQ(canvas->eventCamera(), engine::Camera::main()) << "seen through the camera";
        EXPECT_NE(widget->GetComponentInParent<game::UISafeArea>(), nullptr);
        // The cast is unchecked and relies on widgets under a canvas being laid out with a
        // RectTransform.
        const auto& rect = static_cast<const engine::RectTransform&>(widget->transform());
        EXPECT_TRUE(Inside(rect.GetScreenRect(), safe));
    }

    EXPECT_EQ(scene->m_PowerGauge->m_PlayerCharaController.Get(), player);
    EXPECT_EQ(engine::FindObjectOfType<game::UISwipe>()->m_PlayerCharaController.Get(), player);
    // The expected number follows the record instead of being fixed here: a needed count of 2
    // gives 5 markers.
    EXPECT_EQ(engine::FindObjectOfType<game::UISuccessCount>()->Markers().size(),
              static_cast<std::size_t>(2 * record->GetNeedSuccessCount() + 1));
    EXPECT_FALSE(scene->m_CountdownUI->m_CountSprite.empty());
    EXPECT_GE(scene->m_ResultUI->m_WinEffectWorldPosition.size(), 3u);
    const auto* touch = engine::FindObjectOfType<game::TouchController>();
    ASSERT_NE(touch, nullptr);
    // Addresses are compared, not values: the controller has to read the shared asset itself, not
    // a copy with equal numbers.
    EXPECT_EQ(touch->m_TouchParam, &content::ParameterAssets::Shared().touchParam());
}

// The celebration is placed in the world under the HUD; it must land where the camera sees it.
TEST_F(MainGameContentTest, TheResultScreensEffectsAppearInFrontOfTheCamera) {
    ASSERT_NE(scene, nullptr);
    game::UIResult& result = *scene->m_ResultUI;
    result.StartResult(true);
    world.Step(30);  // past the fade-in, into the first idle frame

    const engine::Camera& camera = *engine::Camera::main();
    // Viewport coordinates run from 0 to 1 across the picture, with z as the distance in front of
    // the camera. A point behind the camera can still project into that range, so z is checked
    // too.
    const auto inView = [&](const engine::Transform& effect) {
        const engine::Vector3 v = camera.WorldToViewportPoint(effect.position());
        return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f && v.z > camera.nearClipPlane();
    };
    // Two anchors expect the same Win2D effect, so a search by name through the whole scene could
    // count one effect twice; looking under each anchor keeps them apart.
    const struct {
        std::size_t anchor;
        game::EffectParam::EffectType type;
    } expected[] = {{0, game::EffectParam::EffectType::Win2D},
                    {1, game::EffectParam::EffectType::Win2D},
                    {2, game::EffectParam::EffectType::BattleWinFireworks}};
    for (const auto& e : expected) {
        const std::string name = content::EffectTemplateName(e.type);
        SCOPED_TRACE(name);
        const engine::Transform& anchor = *result.m_WinEffectWorldPosition.at(e.anchor);
        const engine::Transform* effect = nullptr;
        // `effect` stays null when no child carries the template's name, and the assertion after
        // the loop reports it.
        for (const engine::Transform* child : anchor.children()) {
            if (child->gameObject().name() == name) effect = child;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(inView(*effect));
    }
}

}  // namespace
