#include "content/HudSprites.h"

#include "content/SpriteLibrary.h"

namespace content {
namespace {

struct SpriteSize {
    const char* name;
    int width;
    int height;
};

// A water picture matches its bottle's size, so that a fill amount of 1 fills the bottle.
constexpr SpriteSize kHudSprites[] = {
    {kCountdownStartSprite, 640, 240},   {kCountdown1Sprite, 240, 240},
    {kCountdown2Sprite, 240, 240},       {kCountdown3Sprite, 240, 240},
    {kFinishStripSprite, 1080, 360},     {kFinishCaptionSprite, 1080, 240},
    {kResultWinSprite, 800, 400},        {kResultLoseSprite, 800, 400},
    {kResultNextButtonSprite, 480, 160}, {kMarkerOffSprite, 96, 96},
    {kMarkerOnSprite, 96, 96},           {kThrowGaugeFrameSprite, 640, 64},
    {kThrowGaugeBarSprite, 640, 64},     {kMeterBottle150Sprite, 120, 280},
    {kMeterWater150Sprite, 120, 280},    {kMeterBottle2000Sprite, 180, 400},
    {kMeterWater2000Sprite, 180, 400},   {kSwipeFingerSprite, 160, 200},
};

}  // namespace

void RegisterHudSprites() {
    for (const SpriteSize& s : kHudSprites) {
        // Re-registering would hand out new sprites that no longer compare equal to the old ones.
        if (!SpriteLibrary::Contains(s.name)) SpriteLibrary::Register(s.name, s.width, s.height);
    }
}

}  // namespace content
