/*
 * Plays the shipped setting scene from start-up to the switch to the main game, using simulated
 * presses at the buttons' real screen positions. Taps change only the labels of the selector rows;
 * the start button copies the choices into the shared match record and begins the fade-out that
 * ends in loading "MainGame". The tests follow that path through the record, the world's log and a
 * load counter. Because the record is shared by the whole run, the fixture resets its choices
 * before each test. Presses count only while no fade covers the screen, so tests that need a
 * working button first wait for "State.Setting".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GameSettingScene.h"
#include "content/ParameterAssets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/FadeManager.h"
#include "game/framework/Startup.h"
#include "game/framework/UISafeArea.h"
#include "game/input/ButtonPressLook.h"
#include "game/scenes/GameSettingUI.h"
#include "game/scenes/UISelector.h"
#include "support/Contrast.h"
#include "support/TestWorld.h"

namespace {

using engine::Rect;
using game::ButtonController;
using game::UISelector;
using testing_support::TestWorld;

// Touching edges count as inside, so a rect that exactly fills the outer one passes.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// The shipped setting scene after the app's start-up, played with a finger; "MainGame" is a stub.
class GameSettingContentTest : public ::testing::Test {
protected:
    GameSettingContentTest() {
        engine::Input::SetTouchSupported(true);
        content::RegisterContent();
        content::ParameterAssets::Load();
        game::StartupAccess::Initialize();
        record = &content::ParameterAssets::Shared().gameTemporaryParam();
        // The record outlives a Runtime; start from the app's initial choices.
        record->SetEnemyLevelIdx(0);
        record->SetNeedWinSuccessCountIdx(0);
        record->SetBottleTypeIdx(0);
        // Water is the one choice that does not start at index 0; the expected table of the row
        // test and the final record checks repeat this 4.
        record->SetWaterIdx(4);
        // The stub builds nothing and only counts its loads, which lets a test tell that the scene
        // was entered without needing the real match.
        world.runtime().sceneManager().Register("MainGame", [this] { ++mainGameLoads; });
    }

    void Open() {
        world.runtime().sceneManager().LoadScene(content::kGameSettingSceneName);
        // Completes the requested load without stepping a frame, so the UI can be looked up at
        // once and the test decides when the first frame runs.
        world.runtime().FlushEndOfFrame();
        ui = engine::FindObjectOfType<game::GameSettingUI>();
        ASSERT_NE(ui, nullptr);
    }

    // Takes the direct children in their order and skips those without a UISelector, such as the
    // start button. Index 0 is therefore the level row, which several tests depend on.
    [[nodiscard]] std::vector<UISelector*> Rows() const {
        std::vector<UISelector*> rows;
        for (engine::Transform* child : ui->m_SelectorParent->children()) {
            if (auto* row = child->GetComponent<UISelector>()) rows.push_back(row);
        }
        return rows;
    }

    // One tap costs two frames: press and release each get their own step, so that the UI sees the
    // button go down in one frame and up in the next. Tests that count frames or run during a fade
    // must allow for this.
    void Tap(const ButtonController& button) {
        const auto& rect = static_cast<const engine::RectTransform&>(button.transform());
        engine::PointerSimulator finger;
        finger.Press(rect.GetScreenRect().center());
        world.Step();
        finger.Release();
        world.Step();
    }

    TestWorld world;
    game::GameTemporaryParam* record = nullptr;
    game::GameSettingUI* ui = nullptr;
    int mainGameLoads = 0;
};

TEST_F(GameSettingContentTest, BuildsOnAPortraitCanvasAndEveryRowCyclesThroughTheRuleBooksLabels) {
    // Set before the scene is opened, so that it is built with this area in force. The usable part
    // spans the full width of 540 and runs from y = 30 to y = 920.
    engine::Screen::SetSafeArea({0.0f, 30.0f, 540.0f, 890.0f});  // a notch and a home bar
    Open();
    world.Step();

    const engine::Canvas* canvas = ui->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceResolution(), (engine::Vector2{1080.0f, 1920.0f}));
    const game::UISafeArea* safeArea = ui->GetComponentInParent<game::UISafeArea>();
    ASSERT_NE(safeArea, nullptr);
    const Rect safe = engine::Screen::safeArea();
    EXPECT_TRUE(Inside(static_cast<const engine::RectTransform&>(ui->transform()).GetScreenRect(), safe));

    const game::GameLevelDesignParam& rules = content::ParameterAssets::Shared().gameLevelDesignParam();
    // The expected labels are read from the same rule book the game uses, so changing a name or
    // the range of the win count needs no change here. With a range of 3 to 5, for example, counts
    // would hold "3", "4" and "5".
    std::vector<std::string> levels, counts, bottles, waters;
    for (const auto& level : rules.EnemyLevels()) levels.push_back(level.LevelName());
    for (int n = rules.NeedWinSuccessMin(); n <= rules.NeedWinSuccessMax(); ++n)
        counts.push_back(std::to_string(n));
    for (const auto& bottle : rules.BottleParams()) bottles.push_back(bottle.BottleName());
    for (const auto& water : rules.WaterParams()) waters.push_back(water.WaterName());
    struct Expected {
        const char* title;
        std::vector<std::string> labels;
        int first;
    };
    const Expected expected[] = {
        {"Level", levels, 0}, {"Count", counts, 0}, {"PetBottle", bottles, 0}, {"Water", waters, 4}};

    const std::vector<UISelector*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The four rows take child indexes 0 to 3, so index 4 is the place right after them.
    EXPECT_EQ(ui->m_SelectorParent->GetChild(4), &ui->m_StartButton->transform()) << "start closes the list";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Expected& e = expected[r];
        SCOPED_TRACE(e.title);
        UISelector& row = *rows[r];
        EXPECT_EQ(row.m_TitleText->text(), e.title);
        EXPECT_TRUE(Inside(static_cast<const engine::RectTransform&>(row.transform()).GetScreenRect(), safe));
        const std::size_t n = e.labels.size();
        // Runs n + 1 times so that the last pass sees the first label again, which proves the
        // wrap-around. A row with five labels starting at 4 is expected to show 4, 0, 1, 2, 3, 4.
        // The tap after the last check moves the row one further, to index 0 in that example.
        for (std::size_t k = 0; k <= n; ++k) {
            EXPECT_EQ(row.m_ContentText->text(), e.labels[(static_cast<std::size_t>(e.first) + k) % n]);
            Tap(*row.m_RButton);
        }
    }
    // The loop left each row one step past its starting label, so a record that followed the taps
    // would no longer hold the initial indexes.
    EXPECT_EQ(record->EnemyLevelIdx(), 0) << "nothing is written before start";
    EXPECT_EQ(record->WaterIdx(), 4);
    EXPECT_EQ(mainGameLoads, 0);
}

TEST_F(GameSettingContentTest, TheFadeSwallowsTapsAndStartLeadsToTheMainGame) {
    game::FadeManager* fade = game::FadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    fade->StartFade(1.0f);  // as a finished match leaves the screen
    // Waits until the screen is fully covered; the scene opened next then has a real fade-in
    // during which taps can be tried.
    ASSERT_TRUE(world.StepUntil([fade] { return !fade->IsFading(); }));
    // A value other than zero, so that the check for 0 at the end shows a reset and not just an
    // untouched record.
    record->SetPlayerSuccessCount(2);

    Open();
    world.Step();
    UISelector& level = *Rows().at(0);
    // Both taps fall within the first few frames after opening, while the fade-in still covers the
    // buttons.
    Tap(*level.m_RButton);
    Tap(*ui->m_StartButton);
    EXPECT_EQ(level.m_ContentText->text(), "Easy") << "covered: the arrow never got the tap";
    EXPECT_EQ(world.log().Count("click StartButton"), 0);

    // The limit of 60 frames makes a fade-in that never finishes fail the test instead of stalling
    // it.
    ASSERT_TRUE(world.StepUntil([this] { return world.log().Contains("State.Setting"); }, 60));
    world.Step();
    EXPECT_EQ(world.log().Count("State.FadeOut"), 0) << "the start tap during the fade-in was not taken";
    Tap(*level.m_RButton);
    EXPECT_EQ(level.m_ContentText->text(), "Normal");
    Tap(*ui->m_StartButton);
    // "Normal" is the second level, index 1. The record already holds it when the tap returns,
    // before the fade-out has been logged.
    EXPECT_EQ(record->EnemyLevelIdx(), 1);

    world.Step(2);
    ASSERT_TRUE(world.log().Contains("State.FadeOut"));
    Tap(*level.m_RButton);
    EXPECT_EQ(level.m_ContentText->text(), "Normal") << "the fade-out covers the arrows too";

    ASSERT_TRUE(world.StepUntil([this] { return mainGameLoads > 0; }, 60));
    EXPECT_EQ(world.runtime().sceneManager().GetActiveScene().name(), "MainGame");
    // The main game is entered with the screen still fully covered; uncovering it is left to the
    // new scene.
    EXPECT_EQ(fade->Progress(), 1.0f);
    EXPECT_EQ(record->PlayerSuccessCount(), 0) << "reset for the new match";
    EXPECT_EQ(record->EnemyLevelIdx(), 1);
    // The rows that were not touched must write back the index they started with, so starting a
    // match changes only what the player changed.
    EXPECT_EQ(record->NeedWinSuccessCountIdx(), 0);
    EXPECT_EQ(record->BottleTypeIdx(), 0);
    EXPECT_EQ(record->WaterIdx(), 4);
}

TEST_F(GameSettingContentTest, APressedButtonDarkensWhileHeldAndClicks) {
    engine::SilentAudioBackend& backend = engine::Audio::UseSilentBackend();
    Open();
    ASSERT_TRUE(world.StepUntil([this] { return world.log().Contains("State.Setting"); }, 60));
    world.Step();
    UISelector& level = *Rows().at(0);
    const auto& image = *level.m_RButton->GetComponent<engine::Image>();
    // A copy of the colour, while image is a reference: later reads of image.color() give the
    // current look, and rest stays what it was before the press.
    const engine::Color rest = image.color();
    const auto& rect = static_cast<const engine::RectTransform&>(level.m_RButton->transform());

    engine::PointerSimulator finger;
    finger.Press(rect.GetScreenRect().center());
    world.Step();
    // Compares the sum of the three channels, so the held colour must lose more than a fifth of
    // its brightness. A resting sum of 2.0 would have to fall below 1.6. Alpha is checked
    // separately, as a button that merely turned transparent would not count as darker.
    EXPECT_LT(image.color().r + image.color().g + image.color().b, 0.8f * (rest.r + rest.g + rest.b))
        << "darker while held";
    EXPECT_EQ(image.color().a, rest.a);
    EXPECT_EQ(backend.Count("se_button_click"), 1) << "a click as it goes down";
    world.Step(5);
    EXPECT_EQ(backend.Count("se_button_click"), 1) << "once per press";
    finger.Release();
    world.Step();
    EXPECT_EQ(image.color(), rest) << "back when let go";
    EXPECT_EQ(level.m_ContentText->text(), "Normal");

    // Slid off: the press is cancelled and the button looks as before.
    finger.Press(rect.GetScreenRect().center());
    world.Step();
    // Moves the finger to a point near the screen's corner, away from the button, while it is
    // still down. The colour must return before the release, not because of it.
    finger.MoveTo({1.0f, 1.0f});
    world.Step();
    EXPECT_EQ(image.color(), rest);
    finger.Release();
    world.Step();
    EXPECT_EQ(level.m_ContentText->text(), "Normal") << "no click after sliding off";
    // One sound for each of the two presses: the sound belongs to the button going down, so a
    // cancelled press has already made it.
    EXPECT_EQ(backend.Count("se_button_click"), 2);
}

TEST_F(GameSettingContentTest, EveryButtonsCaptionIsReadableOnItsBlockAtRestAndHeld) {
    Open();
    // Only the colour channels enter the luminance; alpha is ignored, so the figures describe the
    // block and caption colours themselves and not a blend with the background.
    const auto luminance = [](const engine::Color& c) { return testing_support::RelativeLuminance(c.r, c.g, c.b); };
    std::vector<const ButtonController*> buttons;
    // Both arrows of each row and the start button are covered; with four rows that makes nine
    // buttons.
    for (const UISelector* row : Rows()) {
        buttons.push_back(row->m_LButton.Get());
        buttons.push_back(row->m_RButton.Get());
    }
    buttons.push_back(ui->m_StartButton.Get());
    for (const ButtonController* button : buttons) {
        const auto* block = button->GetComponent<engine::Image>();
        const auto* caption = button->GetComponentInChildren<engine::Text>();
        ASSERT_NE(block, nullptr);
        ASSERT_NE(caption, nullptr);
        const double text = luminance(caption->color());
        EXPECT_GE(testing_support::ContrastRatio(text, luminance(block->color())), 4.5)
            << button->gameObject().name() << " at rest";
        // Held, the block is darker (ButtonPressLook); the large caption must still stand out.
        const engine::Color& c = block->color();
        constexpr float shade = game::ButtonPressLook::kPressedShade;
        // The held colour is calculated from the game's own shade constant instead of pressing
        // each button, so the check follows if that constant changes. The shade scales red, green
        // and blue and leaves alpha alone. The limit is lower than at rest, 3.0 against 4.5.
        const double held = luminance({c.r * shade, c.g * shade, c.b * shade, c.a});
        EXPECT_GE(testing_support::ContrastRatio(text, held), 3.0) << button->gameObject().name() << " held";
    }
}

TEST_F(GameSettingContentTest, TheHeadingShowsThePlayersWinsPerLevelFromTheSaveData) {
    auto* saves = game::SaveDataManager::Instance();
    ASSERT_NE(saves, nullptr);
    // Clears whatever the save data held, because the heading is compared with exact totals. This
    // and the wins below come before Open, so they are in place when the scene is built.
    saves->SaveData() = {};
    // Level index 2 is counted twice and index 0 once, in mixed order. That gives Easy 1, Normal 0
    // and Hard 2, so swapped levels or a level left out at zero would change the heading.
    saves->SaveData().CountupClearStage(2);
    saves->SaveData().CountupClearStage(0);
    saves->SaveData().CountupClearStage(2);
    Open();
    world.Step();
    const engine::Text* wins = nullptr;
    std::vector<engine::Text*> texts;
    world.runtime().FindObjectsOfType(texts);
    // The heading is found by its object's name, so renaming "Wins" in the scene breaks this
    // lookup.
    for (const engine::Text* text : texts) {
        if (text->gameObject().name() == "Wins") wins = text;
    }
    ASSERT_NE(wins, nullptr);
    EXPECT_EQ(wins->text(), "Wins  Easy 1 \u00b7 Normal 0 \u00b7 Hard 2");
}

// A test or tool may have given the Runtime its own event system first; taps must not double.
TEST(GameSettingContentEventsTest, ATapReachesTheStartButtonOnceWhenTheRuntimeHadAnEventSystem) {
    TestWorld world;
    // Must come before the start-up and the scene load, which is why this test repeats the set-up
    // by hand: the fixture's constructor would already have done the start-up.
    world.runtime().AddSubsystem<engine::EventSystem>();
    content::RegisterContent();
    content::ParameterAssets::Load();
    game::StartupAccess::Initialize();
    world.runtime().sceneManager().Register("MainGame", [] {});
    world.runtime().sceneManager().LoadScene(content::kGameSettingSceneName);
    world.runtime().FlushEndOfFrame();
    world.Step();

    const auto* ui = engine::FindObjectOfType<game::GameSettingUI>();
    ASSERT_NE(ui, nullptr);
    const auto& rect = static_cast<const engine::RectTransform&>(ui->m_StartButton->transform());
    engine::PointerSimulator mouse;
    mouse.Press(rect.GetScreenRect().center());
    world.Step();
    mouse.Release();
    world.Step();
    // The press is counted as well as the click, since two event systems handling one pointer
    // could double either of them.
    EXPECT_EQ(world.log().Count("down StartButton"), 1);
    EXPECT_EQ(world.log().Count("click StartButton"), 1);
}

}  // namespace
