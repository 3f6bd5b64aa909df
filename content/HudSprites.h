#pragma once

#include <array>

namespace content {

// The battle HUD's sprites, by the names that the scenes and templates use. Sizes are in pixels
// of the 1080 x 1920 reference layout.

// Countdown entries in the order the banner expects: entry 0, the start sprite, shows last.
inline constexpr const char* kCountdownStartSprite = "hud_countdown_start";
inline constexpr const char* kCountdown1Sprite = "hud_countdown_1";
inline constexpr const char* kCountdown2Sprite = "hud_countdown_2";
inline constexpr const char* kCountdown3Sprite = "hud_countdown_3";
inline constexpr std::array kCountdownSprites = {kCountdownStartSprite, kCountdown1Sprite, kCountdown2Sprite,
                                                 kCountdown3Sprite};

inline constexpr const char* kFinishStripSprite = "hud_finish_strip";
inline constexpr const char* kFinishCaptionSprite = "hud_finish_caption";

inline constexpr const char* kResultWinSprite = "hud_result_win";
inline constexpr const char* kResultLoseSprite = "hud_result_lose";
inline constexpr const char* kResultNextButtonSprite = "hud_result_next";

inline constexpr const char* kMarkerOffSprite = "hud_marker_off";
inline constexpr const char* kMarkerOnSprite = "hud_marker_on";

// The swipe guide's finger, pointing up.
inline constexpr const char* kSwipeFingerSprite = "hud_swipe_finger";

inline constexpr const char* kThrowGaugeFrameSprite = "hud_throw_gauge_frame";
inline constexpr const char* kThrowGaugeBarSprite = "hud_throw_gauge_bar";

// The water meter's pictures, one pair per bottle type of the rule book, in its order.
inline constexpr const char* kMeterBottle150Sprite = "hud_meter_bottle_150ml";
inline constexpr const char* kMeterWater150Sprite = "hud_meter_water_150ml";
inline constexpr const char* kMeterBottle2000Sprite = "hud_meter_bottle_2000ml";
inline constexpr const char* kMeterWater2000Sprite = "hud_meter_water_2000ml";

// Registers every HUD sprite in the SpriteLibrary; later calls change nothing.
void RegisterHudSprites();

}  // namespace content
