#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/FadeManager.h"
#include "game/input/ButtonController.h"
#include "game/input/ButtonManager.h"
#include "game/scenes/GameSettingUI.h"
#include "game/scenes/UISelector.h"
#include "support/TestWorld.h"

namespace setting_test {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using game::ButtonController;
using game::GameSettingUI;
using game::UISelector;

// A screen-pixel canvas with the option list of the setting screen: rows made from a small row
// template, stacked from the top, and a start button as the container's last child. Buttons are
// clicked where they show, through the EventSystem, as a player would; the fade service and the
// button manager live on an object kept across scenes, as start-up leaves them.
class SettingListFixture {
protected:
    static constexpr float kRowPitch = 120.0f;

    SettingListFixture() {
        world.runtime().AddSubsystem<engine::EventSystem>();
        GameObject& services = world.runtime().CreateGameObject("Services");
        services.AddComponent<game::ButtonManager>();
        fade = &services.AddComponent<game::FadeManager>();
        world.runtime().DontDestroyOnLoad(services);
    }

    // The builders run inside a scene builder. A bare container for rows, over the whole screen.
    Transform& BuildContainer() {
        GameObject& canvas = engine::Runtime::Current().CreateGameObject<RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>().SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        GameObject& list = UiObject("List", canvas.transform());
        Rect(list).SetAnchors({0, 0}, {1, 1});
        Rect(list).SetSizeDelta({0, 0});
        container = &list.transform();
        return list.transform();
    }
    GameSettingUI& BuildList() {
        GameObject& list = BuildContainer().gameObject();
        ButtonController& start = Button("StartButton", list.transform(), {0.5f, 0.0f});

        auto& ui = list.AddComponent<GameSettingUI>();
        ui.m_SelectorBaseObj = RowTemplate();
        ui.m_SelectorParent = &list.transform();
        ui.m_StartButton = &start;
        startButton = &start;
        return ui;
    }

    // A row: title and choice labels, and the arrows at its two ends, in the next free cell.
    static engine::ObjectTemplate RowTemplate() {
        return engine::ObjectTemplate("Row", [](Transform* parent) -> GameObject& {
            int rows = 0;
            for (const Transform* child : parent->children())
                rows += child->GetComponent<UISelector>() ? 1 : 0;
            GameObject& root = UiObject("Row", *parent);
            Rect(root).SetAnchors({0, 1}, {1, 1});
            Rect(root).SetPivot({0.5f, 1.0f});
            Rect(root).SetSizeDelta({0, 100});
            Rect(root).SetAnchoredPosition({0, -kRowPitch * static_cast<float>(rows)});
            auto& selector = root.AddComponent<UISelector>();
            selector.m_TitleText = &UiObject("Title", root.transform()).AddComponent<engine::Text>();
            selector.m_ContentText = &UiObject("Content", root.transform()).AddComponent<engine::Text>();
            selector.m_LButton = &Button("L", root.transform(), {0.0f, 0.5f});
            selector.m_RButton = &Button("R", root.transform(), {1.0f, 0.5f});
            return root;
        });
    }

    // Presses and releases over the middle of the button's rectangle on screen: two frames.
    void Click(const ButtonController& button) {
        const auto& rect = static_cast<const RectTransform&>(button.transform());
        engine::PointerSimulator pointer;
        pointer.Press(rect.GetScreenRect().center());
        world.Step();
        pointer.Release();
        world.Step();
    }
    void ClickL(const UISelector& row, int times = 1) {
        for (int i = 0; i < times; ++i) Click(*row.m_LButton);
    }
    void ClickR(const UISelector& row, int times = 1) {
        for (int i = 0; i < times; ++i) Click(*row.m_RButton);
    }

    [[nodiscard]] UISelector& Row(int index) const {
        return *container->GetChild(index)->GetComponent<UISelector>();
    }
    [[nodiscard]] static std::string Shown(const UISelector& row) { return row.m_ContentText->text(); }

    static RectTransform& Rect(GameObject& object) { return static_cast<RectTransform&>(object.transform()); }
    static GameObject& UiObject(const char* name, Transform& parent) {
        return engine::Runtime::Current().CreateGameObject<RectTransform>(name, &parent);
    }
    // An 80-pixel square button pinned to that point of its parent.
    static ButtonController& Button(const char* name, Transform& parent, Vector2 anchor) {
        GameObject& object = UiObject(name, parent);
        Rect(object).SetAnchors(anchor, anchor);
        Rect(object).SetPivot(anchor);
        Rect(object).SetSizeDelta({80, 80});
        object.AddComponent<engine::Image>();
        return object.AddComponent<ButtonController>();
    }

    testing_support::TestWorld world;
    game::FadeManager* fade = nullptr;
    Transform* container = nullptr;
    ButtonController* startButton = nullptr;
};

}  // namespace setting_test
