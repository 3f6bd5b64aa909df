#include "content/PowerGaugeWidget.h"

#include <array>
#include <string>
#include <utility>

#include "content/HudSprites.h"
#include "content/ParameterAssets.h"
#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/UIPowerGauge.h"

namespace content {
namespace {

using engine::Color;
using engine::RectTransform;

// Clean windows strongest, margins faintest; upright green, upside down violet.
constexpr std::array<Color, 3> kBandColors{Color{0.25f, 0.85f, 0.35f, 1.0f}, Color{0.85f, 0.85f, 0.30f, 1.0f},
                                           Color{0.95f, 0.95f, 0.80f, 0.6f}};
constexpr std::array<Color, 3> kReversBandColors{
    Color{0.60f, 0.35f, 0.95f, 1.0f}, Color{0.45f, 0.70f, 0.95f, 1.0f}, Color{0.85f, 0.90f, 0.98f, 0.6f}};

RectTransform& CreateRect(std::string name, engine::Transform* parent) {
    return RectOf(CreateUiObject(std::move(name), parent));
}

// A band spans the gauge's width, stands on its bottom edge and is centred on its own height, so
// that placing it at a height centres it there.
RectTransform& CreateBand(const std::string& name, RectTransform& gauge, const Color& color) {
    RectTransform& band = CreateRect(name, &gauge);
    band.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    band.SetPivot({0.5f, 0.5f});
    band.SetSizeDelta({0.0f, 0.0f});
    band.SetAnchoredPosition({0.0f, 0.0f});
    AddPicture(band.gameObject(), {}, color);
    return band;
}

engine::GameObject& BuildPowerGauge(engine::Transform* parent) {
    ParameterAssets& assets = ParameterAssets::Shared();

    RectTransform& root = CreateRect(kPowerGaugeTemplate, parent);
    Pin(root, {1.0f, 0.5f}, {1.0f, 0.5f}, {-48.0f, 80.0f},
        {kPowerGaugeWidth + kPowerGaugeCursorOverhang, kPowerGaugeHeight});
    engine::GameObject& object = root.gameObject();
    auto& alphaGroup = object.AddComponent<engine::CanvasGroup>();
    alphaGroup.SetBlocksRaycasts(false);

    RectTransform& gauge = CreateRect("Gauge", &root);
    gauge.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    gauge.SetPivot({0.5f, 0.0f});
    gauge.SetSizeDelta({kPowerGaugeWidth, 0.0f});
    gauge.SetAnchoredPosition({0.0f, 0.0f});
    AddPicture(gauge.gameObject(), kPowerGaugeFrameSprite);

    // Drawn widest first, so each narrower band shows over the one round it; the upright set over
    // the upside-down one, as the upright windows win where they overlap.
    std::array<engine::Ref<RectTransform>, 3> revers;
    std::array<engine::Ref<RectTransform>, 3> upright;
    for (int i = 2; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        revers[k] = CreateBand("ReversRange" + std::to_string(i), gauge, kReversBandColors[k]);
    }
    for (int i = 2; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        upright[k] = CreateBand("Range" + std::to_string(i), gauge, kBandColors[k]);
    }

    RectTransform& cursor = CreateRect("Cursor", &gauge);
    cursor.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    cursor.SetPivot({0.5f, 0.5f});
    cursor.SetSizeDelta({kPowerGaugeCursorOverhang, kPowerGaugeCursorHeight});
    cursor.SetAnchoredPosition({0.0f, 0.0f});
    AddPicture(cursor.gameObject(), kPowerGaugeCursorSprite);

    auto& widget = object.AddComponent<game::UIPowerGauge>();
    widget.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
    widget.m_PowerGaugeParam = &assets.powerGaugeParam();
    widget.m_GameTemporaryParam = &assets.gameTemporaryParam();
    widget.m_AlphaGroup = alphaGroup;
    widget.m_GaugeTransform = gauge;
    widget.m_CursorTransform = cursor;
    widget.m_RangeTransforms.assign(upright.begin(), upright.end());
    widget.m_ReversRangeTransforms.assign(revers.begin(), revers.end());
    // Hidden until the player's character is ready to throw.
    alphaGroup.SetAlpha(0.0f);
    return object;
}

}  // namespace

void RegisterPowerGaugeWidget() {
    // The frame's and the cursor's pictures are among the HUD's.
    RegisterHudSprites();
    engine::Resources::Register(kPowerGaugeTemplate,
                                engine::ObjectTemplate(kPowerGaugeTemplate, BuildPowerGauge));
}

}  // namespace content
