#include "content/GameSettingScene.h"

#include <string>

#include "content/ParameterAssets.h"
#include "content/SettingScreenLayout.h"
#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/UISafeArea.h"
#include "game/input/ButtonController.h"
#include "game/input/ButtonPressLook.h"
#include "game/scenes/GameSettingScene.h"
#include "game/scenes/GameSettingUI.h"
#include "game/scenes/UISelector.h"

namespace content {

namespace {

constexpr const char* kNextSceneName = "MainGame";

// Sizes in units of the 1080 x 1920 portrait reference; SettingScreenLayout fits them to the
// screen, these are what a row is built with before that.
constexpr float kRowHeight = 260.0f;
constexpr float kRowPitch = 300.0f;
constexpr float kArrowSize = 160.0f;
constexpr engine::Vector2 kStartButtonSize{640.0f, 200.0f};

constexpr engine::Color kBackgroundColor{0.10f, 0.16f, 0.26f, 1.0f};
constexpr engine::Color kRowColor{1.0f, 1.0f, 1.0f, 0.08f};
// Captions stay readable on their blocks (contrast at least 4.5:1): white on the darker blue,
// dark brown on the bright orange.
constexpr engine::Color kArrowColor{0.12f, 0.40f, 0.75f, 1.0f};
constexpr engine::Color kStartColor{0.95f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kStartTextColor{0.12f, 0.07f, 0.02f, 1.0f};
constexpr engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kWinsColor{0.80f, 0.86f, 0.95f, 1.0f};

// Labels never take a press: a tap on an arrow's glyph belongs to the arrow.
engine::Text& AddLabel(engine::GameObject& object, const char* text, int fontSize) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::Text::Alignment::MiddleCenter);
    label.SetColor(kTextColor);
    label.SetRaycastTarget(false);
    return label;
}

// A coloured block with a centred caption; the block is what the pointer hits.
game::ButtonController& BuildButton(const char* name, const char* caption, int fontSize,
                                    const engine::Color& color, engine::Transform& parent,
                                    const engine::Color& captionColor = kTextColor) {
    engine::GameObject& button = CreateUiObject(name, parent);
    auto& image = button.AddComponent<engine::Image>();
    image.SetColor(color);
    engine::GameObject& label = CreateUiObject("Label", button.transform());
    Stretch(RectOf(label));
    AddLabel(label, caption, fontSize).SetColor(captionColor);
    auto& controller = button.AddComponent<game::ButtonController>();
    auto& look = button.AddComponent<game::ButtonPressLook>();
    look.m_Button = controller;
    look.m_Image = image;
    return controller;
}

// "Wins  Easy 2 · Normal 0 · Hard 1": the player's clear count per level, from the save data.
std::string WinsLine(const game::GameLevelDesignParam& rules) {
    // Looked up quietly: a screen built without the services shows no counts.
    const auto* saves = engine::FindObjectOfType<game::SaveDataManager>();
    std::string line = "Wins ";
    const auto& levels = rules.EnemyLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int count = saves != nullptr ? saves->SaveData().GetClearCount(static_cast<int>(i)) : 0;
        line += (i == 0 ? " " : " \u00b7 ") + levels[i].LevelName() + " " + std::to_string(count);
    }
    return line;
}

int CountRows(const engine::Transform* parent) {
    if (parent == nullptr) return 0;
    int rows = 0;
    for (const engine::Transform* child : parent->children()) {
        if (child->gameObject().GetComponent<game::UISelector>() != nullptr) ++rows;
    }
    return rows;
}

engine::GameObject& BuildSettingSelector(engine::Transform* parent) {
    // Counted before the copy exists: the rows already there take the cells above it.
    const auto row = static_cast<float>(CountRows(parent));
    engine::GameObject& root = CreateUiObject(kSettingSelectorTemplate, parent);
    engine::RectTransform& rect = RectOf(root);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({0.0f, kRowHeight});
    rect.SetAnchoredPosition({0.0f, -row * kRowPitch});
    AddPicture(root, {}, kRowColor);

    engine::GameObject& title = CreateUiObject("Title", root.transform());
    engine::RectTransform& titleRect = RectOf(title);
    titleRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    titleRect.SetPivot({0.5f, 1.0f});
    titleRect.SetSizeDelta({0.0f, kRowHeight - kArrowSize});
    titleRect.SetAnchoredPosition({0.0f, 0.0f});

    engine::GameObject& content = CreateUiObject("Content", root.transform());
    engine::RectTransform& contentRect = RectOf(content);
    contentRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    contentRect.SetPivot({0.5f, 0.0f});
    contentRect.SetSizeDelta({-2.0f * kArrowSize, kArrowSize});
    contentRect.SetAnchoredPosition({0.0f, 0.0f});

    game::ButtonController& left = BuildButton("LButton", "<", 96, kArrowColor, root.transform());
    Pin(RectOf(left.gameObject()), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {kArrowSize, kArrowSize});

    game::ButtonController& right = BuildButton("RButton", ">", 96, kArrowColor, root.transform());
    Pin(RectOf(right.gameObject()), {1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {kArrowSize, kArrowSize});

    auto& selector = root.AddComponent<game::UISelector>();
    selector.m_TitleText = &AddLabel(title, "", 64);
    selector.m_ContentText = &AddLabel(content, "", 80);
    selector.m_LButton = &left;
    selector.m_RButton = &right;
    return root;
}

void BuildGameSettingScene() {
    engine::Runtime& runtime = engine::Runtime::Current();
    ParameterAssets& assets = ParameterAssets::Shared();

    // Controls keep their size against the phone's short side; the layout reflows the rest.
    engine::GameObject& canvasObject = CreatePortraitCanvas("GameSettingCanvas").gameObject();

    engine::GameObject& background = CreateUiObject("Background", canvasObject.transform());
    Stretch(RectOf(background));
    AddPicture(background, {}, kBackgroundColor);

    engine::GameObject& safeArea = CreateUiObject("SafeArea", canvasObject.transform());
    Stretch(RectOf(safeArea));
    safeArea.AddComponent<game::UISafeArea>();

    // Placed and sized by the layout below.
    engine::GameObject& heading = CreateUiObject("Heading", safeArea.transform());
    AddLabel(heading, "FLIP DUEL", 120);
    engine::GameObject& wins = CreateUiObject("Wins", safeArea.transform());
    AddLabel(wins, WinsLine(assets.gameLevelDesignParam()).c_str(), 52).SetColor(kWinsColor);

    // The rows go in before the start button, which stays the container's last child.
    engine::GameObject& list = CreateUiObject("SettingList", safeArea.transform());
    Stretch(RectOf(list));
    game::ButtonController& start = BuildButton("StartButton", "START", 96, kStartColor, list.transform(), kStartTextColor);
    RectOf(start.gameObject()).SetSizeDelta(kStartButtonSize);

    auto& layout = safeArea.AddComponent<content::SettingScreenLayout>();
    layout.m_Area = RectOf(safeArea);
    layout.m_Heading = RectOf(heading);
    layout.m_Wins = RectOf(wins);
    layout.m_RowParent = RectOf(list);
    layout.m_StartButton = start;

    auto& settingUi = list.AddComponent<game::GameSettingUI>();
    settingUi.m_SelectorBaseObj = engine::Resources::Load(kSettingSelectorTemplate);
    settingUi.m_SelectorParent = &list.transform();
    settingUi.m_StartButton = &start;

    auto& scene = runtime.CreateGameObject("GameSettingScene").AddComponent<game::GameSettingScene>();
    scene.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
    scene.m_GameTemporaryParam = &assets.gameTemporaryParam();
    scene.m_NextSceneName = kNextSceneName;
    scene.m_GameSettingUI = &settingUi;
}

}  // namespace

void RegisterGameSettingScene() {
    engine::Resources::Register(kSettingSelectorTemplate,
                                engine::ObjectTemplate(kSettingSelectorTemplate, BuildSettingSelector));
    engine::Scenes().Register(kGameSettingSceneName, BuildGameSettingScene);
}

}  // namespace content
