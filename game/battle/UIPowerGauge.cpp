#include "game/battle/UIPowerGauge.h"

#include <array>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/framework/AdvanceElapsed.h"
#include "game/input/TouchController.h"

namespace game {
namespace {

using LandingType = UIPowerGauge::LandingType;
using State = UIPowerGauge::State;

// Strictly inside a window of the given width round its centre: a width of 0 takes nothing.
[[nodiscard]] bool IsInside(float offset, float width) noexcept {
    return -width / 2.0f < offset && offset < width / 2.0f;
}

}  // namespace

std::span<const std::string_view> EnumNames(UIPowerGauge::State) noexcept {
    static constexpr std::array<std::string_view, 4> kNames{"None", "Idle", "TouchDown", "Fadeout"};
    return kNames;
}

void UIPowerGauge::Start() {
    SetAlpha(0.0f);
    m_StateManager.AddState(State::Idle, [this] { return IdleState(); });
    m_StateManager.AddState(State::TouchDown, [this] { return TouchDownState(); });
    m_StateManager.AddState(State::Fadeout, [this] { return FadeoutState(); });
    m_StateManager.SetCurrState(State::Idle);
}

void UIPowerGauge::Update() {
    m_StateManager.Update();
}

void UIPowerGauge::Init() {
    const GameTemporaryParam& record = *m_GameTemporaryParam;
    const GameLevelDesignParam& rules = *m_GameLevelDesignParam;
    const int bottleTypeIdx = record.BottleTypeIdx();
    const int waterIdx = record.PlayerWaterIdx();

    const PowerGaugeParam::SuccessData::WaterData& water =
        m_PowerGaugeParam->SuccessDatas()[static_cast<std::size_t>(bottleTypeIdx)]
            .Waters()[static_cast<std::size_t>(waterIdx)];
    m_SuccessRate = water.SuccessRate();
    m_ReversSuccessRate = water.ReversSuccessRate();
    m_CursorMoveDuration = water.CursorMoveDuration();

    const auto& need = rules.WaterParams()[static_cast<std::size_t>(waterIdx)].GetNeedPower(bottleTypeIdx);
    m_SuccessPower = need.SuccessPowers()[0];
    m_WarningPower = need.WarningPowers()[0];
    m_FailurePower = need.FailurePowers()[0];
    m_ReversSuccessPower = need.ReversSuccessPowers()[0];
    m_ReversWarningPower = need.ReversWarningPowers()[0];

    // Larger bottles get wider windows; the upright one keeps half its width in an empty bottle,
    // the upside-down one closes.
    const float bottleFactor =
        static_cast<float>(bottleTypeIdx + 1) / static_cast<float>(rules.BottleParams().size());
    const float w = record.PlayerWaterRate();
    m_SuccessRange = rules.SuccessRange() * (w * 0.5f + 0.5f) * bottleFactor;
    m_WarningRange = rules.WarningRangeRate() * m_SuccessRange;
    m_ReversSuccessRange = w * rules.ReversSuccessRange() * bottleFactor;
    m_ReversWarningRange = rules.WarningRangeRate() * m_ReversSuccessRange;

    const float h = GaugeHeight();
    LayoutBands(m_RangeTransforms, h, m_SuccessRange, m_WarningRange, m_SuccessRate);
    LayoutBands(m_ReversRangeTransforms, h, m_ReversSuccessRange, m_ReversWarningRange, m_ReversSuccessRate);
}

void UIPowerGauge::LayoutBands(const std::vector<engine::Ref<engine::RectTransform>>& bands,
                               float gaugeHeight, float successRange, float warningRange, float centre) {
    // Band 0 is the clean window and band 1 the wobbling one; band 2 only frames them, a quarter
    // of the wobble zone wider on each side. Any further band is only placed.
    const float clean = gaugeHeight * successRange;
    const float wobble = clean + gaugeHeight * warningRange;
    const std::array<float, 3> heights{clean, wobble, wobble + gaugeHeight * warningRange * 0.5f};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        engine::RectTransform* band = bands[i].Get();
        if (band == nullptr) continue;
        if (i < heights.size()) SetRectHeight(*band, heights[i]);
        band->SetAnchoredPosition({band->anchoredPosition().x, gaugeHeight * centre});
    }
}

void UIPowerGauge::SetRectHeight(engine::RectTransform& rectTransform, float height) {
    rectTransform.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

float UIPowerGauge::GaugeHeight() const {
    return m_GaugeTransform ? m_GaugeTransform->rect().height : 0.0f;
}

float UIPowerGauge::PlaceCursor() {
    const float rate = engine::Mathf::Clamp01(m_Elapsed / m_CursorMoveDuration);
    if (m_CursorTransform) {
        m_CursorTransform->SetAnchoredPosition(
            {m_CursorTransform->anchoredPosition().x, rate * GaugeHeight()});
    }
    return rate;
}

void UIPowerGauge::SetAlpha(float alpha) {
    if (m_AlphaGroup) m_AlphaGroup->SetAlpha(alpha);
}

bool UIPowerGauge::IsFinishBattle() const {
    return m_GameTemporaryParam->IsFinishBattle();
}

UIPowerGauge::LandingType UIPowerGauge::GetLandingType(float rate) const noexcept {
    // Upright first, so where the windows overlap the upright ones win.
    const float d = rate - m_SuccessRate;
    if (IsInside(d, m_SuccessRange)) return LandingType::Landing;
    if (IsInside(d, m_SuccessRange + m_WarningRange)) return LandingType::Warning;
    const float e = rate - m_ReversSuccessRate;
    if (IsInside(e, m_ReversSuccessRange)) return LandingType::ReversLanding;
    if (IsInside(e, m_ReversSuccessRange + m_ReversWarningRange)) return LandingType::ReversWarning;
    return LandingType::None;
}

float UIPowerGauge::GetResultThrowPower(LandingType landingType) const noexcept {
    switch (landingType) {
        case LandingType::Landing:
            return m_SuccessPower;
        case LandingType::Warning:
            return m_WarningPower;
        case LandingType::ReversLanding:
            return m_ReversSuccessPower;
        case LandingType::ReversWarning:
            return m_ReversWarningPower;
        default:
            return m_FailurePower;
    }
}

UIPowerGauge::Result UIPowerGauge::GetResult(float rate) const noexcept {
    const LandingType landingType = GetLandingType(rate);
    return Result(landingType, GetResultThrowPower(landingType));
}

UIPowerGauge::State UIPowerGauge::IdleState() {
    if (m_StateManager.IsChangedState()) SetAlpha(0.0f);
    if (IsFinishBattle()) return State::Idle;
    return m_PlayerCharaController && m_PlayerCharaController->IsReadyBottleThrow() ? State::TouchDown
                                                                                    : State::Idle;
}

UIPowerGauge::State UIPowerGauge::TouchDownState() {
    TouchController* touch = TouchController::Instance();
    if (m_StateManager.IsChangedState()) {
        Init();
        m_IsTouchDown = false;
        m_Elapsed = 0.0f;
        SetAlpha(1.0f);
    } else if (m_IsTouchDown) {
        m_Elapsed += engine::Time::deltaTime();
    } else if (touch != nullptr && touch->IsTouchDown()) {
        // The cursor starts to run from the next frame on.
        m_IsTouchDown = true;
    }
    if (IsFinishBattle()) return State::Idle;

    const float rate = PlaceCursor();
    // A release counts whether or not its press was seen here: a swipe up begun before the
    // gauge showed still throws, from the bottom.
    if (touch != nullptr && touch->IsTouchUp()) {
        if (touch->GetSwipeDirection() == TouchController::SwipeDirection::Up) {
            OnResultAction.Invoke(GetResult(rate));
            return State::Fadeout;
        }
        // A tap or a swipe elsewhere: back to the bottom, waiting for a new press.
        m_IsTouchDown = false;
        m_Elapsed = 0.0f;
    }
    // Drawn at the top this frame, from the bottom again in the next; the overshoot is dropped.
    if (m_Elapsed >= m_CursorMoveDuration) m_Elapsed = 0.0f;
    return State::TouchDown;
}

UIPowerGauge::State UIPowerGauge::FadeoutState() {
    AdvanceElapsed(m_StateManager, m_Elapsed);
    if (IsFinishBattle()) return State::Idle;
    const float fadeout = m_PowerGaugeParam->FadeoutDuration();
    SetAlpha(1.0f - engine::Mathf::Clamp01(m_Elapsed / fadeout));
    return m_Elapsed >= fadeout ? State::Idle : State::Fadeout;
}

}  // namespace game
