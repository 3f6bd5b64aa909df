#pragma once

namespace content {

// The player's power gauge (UIPowerGauge), for the battle HUD's canvas: a vertical gauge at the
// right edge of its parent's rectangle, the cursor that runs up it and three upright and three
// upside-down bands (clean window, wobbling window, margin), all anchored at the gauge's bottom.
// The recipe wires the widget's own parts and the shared parameter assets (ParameterAssets::Load
// first); the scene sets m_PlayerCharaController and subscribes to OnResultAction.
inline constexpr const char* kPowerGaugeTemplate = "PowerGauge";
inline constexpr const char* kPowerGaugeFrameSprite = "hud_power_gauge_frame";
inline constexpr const char* kPowerGaugeCursorSprite = "hud_power_gauge_cursor";
// Size of the gauge in the 1080 x 1920 reference layout.
inline constexpr float kPowerGaugeWidth = 72.0f;
inline constexpr float kPowerGaugeHeight = 900.0f;
// The cursor stands out this far past the gauge's sides, so that it shows over the bands.
inline constexpr float kPowerGaugeCursorOverhang = 28.0f;
inline constexpr float kPowerGaugeCursorHeight = 14.0f;

// Registers the template and its sprites.
void RegisterPowerGaugeWidget();

}  // namespace content
