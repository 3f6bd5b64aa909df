#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/PowerGaugeWidget.h"

namespace content {

// The game's pictures, by the names that the scenes, templates and effects use. Each is a PNG
// under assets/pictures/ named after the sprite; its size is the one the layout gives it, in
// pixels of the 1080 x 1920 reference layout.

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

// The faces the characters' reaction effects show, one per emoji effect.
inline constexpr const char* kEmojiSadSprite = "emoji_sad";
inline constexpr const char* kEmojiCrySprite = "emoji_cry";
inline constexpr const char* kEmojiSickSprite = "emoji_sick";
inline constexpr const char* kEmojiSillySprite = "emoji_silly";
inline constexpr const char* kEmojiHappySprite = "emoji_happy";
inline constexpr const char* kEmojiSmileSprite = "emoji_smile";

struct PictureSize {
    const char* name;
    int width;
    int height;
};

// Every picture with its size. A water picture matches its bottle's size, so that a fill amount
// of 1 fills the bottle. An emoji's size only sets its detail: its effect sizes it in the scene.
inline constexpr PictureSize kPictures[] = {
    {kCountdownStartSprite, 640, 240},
    {kCountdown1Sprite, 240, 240},
    {kCountdown2Sprite, 240, 240},
    {kCountdown3Sprite, 240, 240},
    {kFinishStripSprite, 1080, 360},
    {kFinishCaptionSprite, 1080, 240},
    {kResultWinSprite, 800, 400},
    {kResultLoseSprite, 800, 400},
    {kResultNextButtonSprite, 480, 160},
    {kMarkerOffSprite, 96, 96},
    {kMarkerOnSprite, 96, 96},
    {kThrowGaugeFrameSprite, 640, 64},
    {kThrowGaugeBarSprite, 640, 64},
    {kMeterBottle150Sprite, 120, 280},
    {kMeterWater150Sprite, 120, 280},
    {kMeterBottle2000Sprite, 180, 400},
    {kMeterWater2000Sprite, 180, 400},
    {kSwipeFingerSprite, 160, 200},
    {kEmojiSadSprite, 128, 128},
    {kEmojiCrySprite, 128, 128},
    {kEmojiSickSprite, 128, 128},
    {kEmojiSillySprite, 128, 128},
    {kEmojiHappySprite, 128, 128},
    {kEmojiSmileSprite, 128, 128},
    {kPowerGaugeFrameSprite, static_cast<int>(kPowerGaugeWidth), static_cast<int>(kPowerGaugeHeight)},
    {kPowerGaugeCursorSprite, static_cast<int>(kPowerGaugeWidth + kPowerGaugeCursorOverhang),
     static_cast<int>(kPowerGaugeCursorHeight)},
};

// The folder of the pictures inside an asset folder.
inline constexpr const char* kPictureFolder = "pictures";

// Registers every picture in the SpriteLibrary at its size, without pixels, so that scenes and
// assets can name them before the pictures are loaded; later calls change nothing.
void RegisterHudSprites();

// Loads every picture's PNG from the asset folder and registers it with its pixels. A missing
// or unreadable file, or one of another size, throws an engine::AssetError naming the file.
// Loading the same folder again keeps the sprites already handed out.
void LoadPictures(const std::filesystem::path& assetDir);

// A picture read and decoded from its file, not yet in the SpriteLibrary.
struct DecodedPicture {
    const char* name;
    std::filesystem::path file;
    int width;
    int height;
    std::vector<std::uint8_t> pixels;  // RGBA, rows top first
};

// Reads and decodes every picture of the asset folder, throwing as LoadPictures does. It touches
// no library, so it can run on a worker while the window opens.
[[nodiscard]] std::vector<DecodedPicture> DecodePictures(const std::filesystem::path& assetDir);

// Registers pictures that DecodePictures made, as LoadPictures would have loaded them.
void RegisterPictures(std::vector<DecodedPicture> pictures);

}  // namespace content
