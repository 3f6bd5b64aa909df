#include "app/AutoplayBot.h"

#include "app/ButtonReach.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/battle/UIPowerGauge.h"
#include "game/hud/UIResult.h"
#include "game/scenes/UISelector.h"

namespace app {

namespace {

// Where the thumb goes down, and how far up it swipes, as shares of the screen.
constexpr float kPressX = 0.5f;
constexpr float kPressY = 0.3f;
constexpr float kSwipeHeight = 0.2f;
// A lift aimed this close to a window's middle (as a share of its half height) cannot be
// judged outside it by rounding.
constexpr float kInsideShare = 0.9f;
// Pixels kept clear of every window by a deliberate miss.
constexpr float kMissMargin = 2.0f;
// Random: the hold in ticks, drawn from [min, max).
constexpr int kRandomHoldMin = 1;
constexpr int kRandomHoldMax = 90;
// A person gives up aiming after a while and throws anyway.
constexpr int kMaxAimFrames = 600;
// After a lift the gauge fades at once when it took the throw; if it still shows after this many
// ticks, it did not, and the bot tries again.
constexpr int kSettleFrames = 10;
// Random: taps on a row's arrows, drawn from [0, max) for each row.
constexpr int kRandomArrowTapsMax = 6;
// A screen is looked at this many ticks before its first tap, as a person would: the setting
// screen fills its rows in its first tick.
constexpr int kReactionFrames = 12;

const engine::RectTransform* RectOf(const engine::Component& component) {
    return engine::ComponentCast<const engine::RectTransform>(&component.transform());
}

engine::Vector2 ScreenCentre(const engine::RectTransform& rect) {
    return rect.GetScreenRect().center();
}

const engine::Camera* CameraOf(const engine::RectTransform& rect) {
    const engine::Canvas* canvas = rect.rootCanvas();
    return canvas != nullptr ? canvas->eventCamera() : nullptr;
}

}  // namespace

std::optional<AutoplayBot::Strategy> AutoplayBot::ParseStrategy(std::string_view name) noexcept {
    if (name == "perfect") return Strategy::Perfect;
    if (name == "random") return Strategy::Random;
    if (name == "miss") return Strategy::Miss;
    return std::nullopt;
}

AutoplayBot::AutoplayBot(Strategy strategy) : m_Strategy(strategy) {}

void AutoplayBot::Update() {
    if (m_IsTapping) {
        m_Finger.Release();
        m_IsTapping = false;
        ++m_Taps;
        return;
    }
    if (auto* setting = m_FindSettingUI.Find()) {
        PlaySetting(*setting);
        return;
    }
    // Also lifts a finger that the end of the battle left on the screen.
    if (const auto* gauge = m_FindPowerGauge.Find()) PlayBattle(*gauge);
    if (m_Finger.pressed()) return;
    // Found only while shown: the screen hides its object until the match ends.
    if (auto* result = m_FindResult.Find()) PlayResult(*result);
}

void AutoplayBot::PlaySetting(game::GameSettingUI& ui) {
    // A finger that a match left on the screen comes up first.
    if (m_Finger.pressed()) {
        m_Finger.Release();
        m_Aim = Aim::Waiting;
        return;
    }
    if (m_SettingUI.Get() != &ui) {
        m_SettingUI = &ui;
        m_SettingTaps.clear();
        m_SettingStep = 0;
        m_SeenFrames = 0;
    }
    if (!ui.m_StartButton) return;
    // No fade covers the screen once start can be seen.
    if (m_SettingTaps.empty()) {
        m_SeenFrames = IsReachableAtItsCentre(*ui.m_StartButton) ? m_SeenFrames + 1 : 0;
        if (m_SeenFrames < kReactionFrames) return;
        PlanSettingTaps(ui);
    }
    if (!m_SettingError.empty()) return;
    const game::ButtonController* arrow = NextChoiceArrow(ui);
    if (!m_SettingError.empty()) return;
    if (arrow != nullptr) {
        if (TapIfVisible(*arrow)) ++m_ChoiceTaps;
        return;
    }
    if (m_SettingStep >= m_SettingTaps.size()) return;
    const game::ButtonController* button = m_SettingTaps[m_SettingStep].Get();
    if (button == nullptr || TapIfVisible(*button)) ++m_SettingStep;
}

void AutoplayBot::PlanSettingTaps(const game::GameSettingUI& ui) {
    m_Targets.clear();
    m_ChoiceTaps = 0;
    if (m_ChooseSettings) {
        m_Targets = m_ChooseSettings();
    } else if (m_Strategy == Strategy::Random && ui.m_SelectorParent) {
        for (const engine::Transform* child : ui.m_SelectorParent->children()) {
            const auto* row = child->gameObject().GetComponent<game::UISelector>();
            if (row == nullptr || !row->gameObject().activeInHierarchy()) continue;
            const engine::Ref<game::ButtonController> arrow =
                engine::Random::Range(0, 2) == 0 ? row->m_LButton : row->m_RButton;
            const int taps = engine::Random::Range(0, kRandomArrowTapsMax);
            for (int i = 0; i < taps; ++i) m_SettingTaps.push_back(arrow);
        }
    }
    m_SettingTaps.push_back(ui.m_StartButton);
}

const game::ButtonController* AutoplayBot::NextChoiceArrow(const game::GameSettingUI& ui) {
    if (m_Targets.empty() || !ui.m_SelectorParent) return nullptr;
    // Each choice is at most half a row away; more taps than all the rows' choices is a row
    // that does not step as its texts say.
    std::size_t allChoices = 0;
    for (const SettingTarget& target : m_Targets) allChoices += target.texts.size();
    if (static_cast<std::size_t>(m_ChoiceTaps) > allChoices) {
        m_SettingError = "the setting screen did not reach the choices asked for";
        return nullptr;
    }
    for (const SettingTarget& target : m_Targets) {
        const game::UISelector* row = nullptr;
        for (const engine::Transform* child : ui.m_SelectorParent->children()) {
            const auto* candidate = child->gameObject().GetComponent<game::UISelector>();
            if (candidate != nullptr && candidate->gameObject().activeInHierarchy() &&
                candidate->m_TitleText && candidate->m_TitleText->text() == target.title) {
                row = candidate;
                break;
            }
        }
        if (row == nullptr || !row->m_ContentText) {
            m_SettingError = "the setting screen shows no row \"" + target.title + "\"";
            return nullptr;
        }
        const std::string& shown = row->m_ContentText->text();
        const auto at = std::find(target.texts.begin(), target.texts.end(), shown);
        if (at == target.texts.end()) {
            m_SettingError =
                "the row \"" + target.title + "\" shows \"" + shown + "\", which is none of its choices";
            return nullptr;
        }
        const int count = static_cast<int>(target.texts.size());
        const int right = (target.index - static_cast<int>(at - target.texts.begin()) + count) % count;
        if (right == 0) continue;
        const game::ButtonController* arrow =
            (right <= count - right ? row->m_RButton : row->m_LButton).Get();
        if (arrow == nullptr) m_SettingError = "the row \"" + target.title + "\" has no arrow to step with";
        return arrow;
    }
    return nullptr;
}

void AutoplayBot::PlayResult(game::UIResult& result) {
    if (m_TappedResult.Get() == &result || !result.m_NextButton) return;
    m_SeenFrames = IsReachableAtItsCentre(*result.m_NextButton) ? m_SeenFrames + 1 : 0;
    if (m_SeenFrames >= kReactionFrames && TapIfVisible(*result.m_NextButton)) {
        m_TappedResult = &result;
        m_SeenFrames = 0;
    }
}

void AutoplayBot::PlayBattle(const game::UIPowerGauge& gauge) {
    const bool shown =
        gauge.gameObject().activeInHierarchy() && gauge.m_AlphaGroup && gauge.m_AlphaGroup->alpha() >= 1.0f;
    const engine::Vector2 press(static_cast<float>(engine::Screen::width()) * kPressX,
                                static_cast<float>(engine::Screen::height()) * kPressY);
    switch (m_Aim) {
        case Aim::Waiting:
            if (!shown || m_Finger.pressed()) return;
            m_Finger.Press(press);
            m_Aim = Aim::Pressed;
            m_AimFrames = 0;
            m_HasCursorY = false;
            if (m_Strategy == Strategy::Random)
                m_HoldFrames = engine::Random::Range(kRandomHoldMin, kRandomHoldMax);
            return;
        case Aim::Pressed:
            // Up at once: the gauge takes only a lift that ends an upward swipe.
            m_Finger.MoveTo(
                press + engine::Vector2(0.0f, static_cast<float>(engine::Screen::height()) * kSwipeHeight));
            m_Aim = Aim::Aiming;
            return;
        case Aim::Aiming: {
            ++m_AimFrames;
            const engine::RectTransform* cursor = gauge.m_CursorTransform.Get();
            if (!shown || cursor == nullptr) {
                m_Finger.Release();
                m_Aim = Aim::Released;
                m_AimFrames = 0;
                return;
            }
            const float y =
                engine::RectTransformUtility::WorldToScreenPoint(CameraOf(*cursor), cursor->position()).y;
            bool release = false;
            if (m_Strategy == Strategy::Random) {
                release = m_AimFrames >= m_HoldFrames;
            } else if (m_HasCursorY && y > m_CursorY) {
                // The lift lands in the next tick, after the cursor has made one more step of the
                // same length; a step down is the wrap to the bottom, and tells nothing.
                release = IsReleasePoint(gauge, y + (y - m_CursorY));
            }
            m_CursorY = y;
            m_HasCursorY = true;
            if (!release && m_AimFrames < kMaxAimFrames) return;
            m_Finger.Release();
            ++m_Throws;
            m_Aim = Aim::Released;
            m_AimFrames = 0;
            return;
        }
        case Aim::Released:
            ++m_AimFrames;
            if (!shown || m_AimFrames > kSettleFrames) m_Aim = Aim::Waiting;
            return;
    }
}

bool AutoplayBot::IsReleasePoint(const game::UIPowerGauge& gauge, float cursorY) const {
    if (m_Strategy == Strategy::Perfect) {
        if (gauge.m_RangeTransforms.empty() || !gauge.m_RangeTransforms[0]) return false;
        const engine::Rect band = gauge.m_RangeTransforms[0]->GetScreenRect();
        return std::fabs(cursorY - band.center().y) < band.height * 0.5f * kInsideShare;
    }
    // Miss: clear of every band drawn, the wobbling ones and the margins included.
    for (const auto* bands : {&gauge.m_RangeTransforms, &gauge.m_ReversRangeTransforms}) {
        for (const engine::Ref<engine::RectTransform>& band : *bands) {
            if (!band) continue;
            const engine::Rect rect = band->GetScreenRect();
            if (cursorY > rect.y - kMissMargin && cursorY < rect.yMax() + kMissMargin) return false;
        }
    }
    return true;
}

bool AutoplayBot::TapIfVisible(const game::ButtonController& button) {
    if (m_Finger.pressed() || !IsReachableAtItsCentre(button)) return false;
    m_Finger.Press(ScreenCentre(*RectOf(button)));
    m_IsTapping = true;
    return true;
}

}  // namespace app
