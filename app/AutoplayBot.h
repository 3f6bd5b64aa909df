#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CachedObjectOfType.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ButtonController.h"
#include "game/scenes/GameSettingUI.h"

namespace game {
class UIPowerGauge;
class UIResult;
}  // namespace game

namespace app {

// Plays the player's side the way a person would, through engine::Input only: between two ticks
// it looks at what the last one left on the screen and sets the input of the next. On the setting
// screen it taps the arrows it sees (towards the choices it was given; without any, at random for
// Random and none otherwise) and then start; in the
// battle it presses once the power gauge shows, swipes up at once and lifts the finger when the
// cursor it watches will stand where the strategy wants it; on the result screen it taps next.
// It reads only the widgets' on-screen rectangles and visibility, never the match's internals.
class AutoplayBot {
public:
    enum class Strategy {
        Perfect,  // lifts inside the clean upright window
        Random,   // lifts after a random hold, and picks random settings
        Miss,     // lifts outside every window
    };

    // "perfect", "random" or "miss".
    [[nodiscard]] static std::optional<Strategy> ParseStrategy(std::string_view name) noexcept;

    // A choice to reach on the setting screen: the row with this title is stepped with its arrows
    // until it shows texts[index]. The texts are the row's, in the order its right arrow steps.
    struct SettingTarget {
        std::string title;
        std::vector<std::string> texts;
        int index = 0;
    };
    using ChooseSettings = std::function<std::vector<SettingTarget>()>;

    explicit AutoplayBot(Strategy strategy);

    // Asked once per visit of the setting screen for the choices to make there.
    void SetSettingChoices(ChooseSettings choose) { m_ChooseSettings = std::move(choose); }
    // Why a choice could not be reached (a missing row, a text not in its list); empty while
    // all is well. The bot then stays on the setting screen.
    [[nodiscard]] const std::string& settingError() const noexcept { return m_SettingError; }

    // Call once before each tick.
    void Update();

    [[nodiscard]] Strategy strategy() const noexcept { return m_Strategy; }
    // Completed upward swipes in the battle, and taps on buttons.
    [[nodiscard]] int throws() const noexcept { return m_Throws; }
    [[nodiscard]] int taps() const noexcept { return m_Taps; }

private:
    enum class Aim {
        Waiting,   // for the gauge to show
        Pressed,   // the finger went down last tick; the swipe comes now
        Aiming,    // held above the press, watching the cursor
        Released,  // waiting for the gauge to take the throw and fade
    };

    void PlaySetting(game::GameSettingUI& ui);
    void PlayResult(game::UIResult& result);
    void PlayBattle(const game::UIPowerGauge& gauge);
    // Presses on the button if the screen shows it unobstructed there; false otherwise.
    bool TapIfVisible(const game::ButtonController& button);
    void PlanSettingTaps(const game::GameSettingUI& ui);
    // The arrow that brings a row one step nearer its target; null once every row shows it.
    [[nodiscard]] const game::ButtonController* NextChoiceArrow(const game::GameSettingUI& ui);
    // Whether the strategy lifts the finger now, the cursor being about to stand at cursorY.
    [[nodiscard]] bool IsReleasePoint(const game::UIPowerGauge& gauge, float cursorY) const;

    Strategy m_Strategy;
    engine::PointerSimulator m_Finger;
    // What the bot looks at, looked up again only when the scene's components change.
    engine::CachedObjectOfType<game::GameSettingUI> m_FindSettingUI;
    engine::CachedObjectOfType<game::UIPowerGauge> m_FindPowerGauge;
    engine::CachedObjectOfType<game::UIResult> m_FindResult;
    bool m_IsTapping = false;  // a tap's press is down; the release comes next tick
    int m_Throws = 0;
    int m_Taps = 0;

    engine::Ref<game::GameSettingUI> m_SettingUI;  // the setting screen the plan was made for
    std::vector<engine::Ref<game::ButtonController>> m_SettingTaps;
    std::size_t m_SettingStep = 0;
    ChooseSettings m_ChooseSettings;
    std::vector<SettingTarget> m_Targets;  // for this visit of the setting screen
    int m_ChoiceTaps = 0;                  // arrow taps towards them so far
    std::string m_SettingError;
    engine::Ref<game::UIResult> m_TappedResult;  // the result screen already dismissed
    int m_SeenFrames = 0;                        // ticks the button to tap first has been in view

    Aim m_Aim = Aim::Waiting;
    int m_AimFrames = 0;     // ticks since the press, or since the release
    int m_HoldFrames = 0;    // Random: how long to hold
    float m_CursorY = 0.0f;  // the cursor's screen height last tick
    bool m_HasCursorY = false;
};

}  // namespace app
