#include "content/MainGameScene.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/CharacterModel.h"
#include "content/GameSettingScene.h"
#include "content/HudSprites.h"
#include "content/HudTemplates.h"
#include "content/ParameterAssets.h"
#include "content/PowerGaugeWidget.h"
#include "content/BottleModels.h"
#include "content/RoomModel.h"
#include "content/SpriteLibrary.h"
#include "content/TableModel.h"
#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/MainGameScene.h"
#include "game/battle/UIPowerGauge.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/EffectManager.h"
#include "game/framework/UISafeArea.h"
#include "game/hud/UICountdown.h"
#include "game/hud/UIFinish.h"
#include "game/hud/UIResult.h"
#include "game/hud/UISuccessCount.h"
#include "game/hud/UISwipe.h"
#include "game/hud/UIThrowGauge.h"
#include "game/hud/UIWaterMeter.h"
#include "game/input/ButtonController.h"
#include "game/input/ButtonPressLook.h"
#include "game/input/TouchController.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;

// The view from the side of the player's throwing hand, a little behind the player and looking a
// little down, so that the player's bottle is in front of the body from the camera, every toss
// stands up the screen and a standing bottle shows its whole height. The battle camera moves it
// along these angles to frame what is going on; this is where it starts.
constexpr Vector3 kCameraPosition{-2.2f, 1.4f, -0.6f};
constexpr Vector3 kCameraAngles{10.0f, 75.0f, 0.0f};
constexpr float kCameraFieldOfView = 50.0f;
// The camera stands this far inside the room's walls, floor and ceiling: more than its near plane.
constexpr float kCameraWallMargin = 0.35f;
// An emoji, round its anchor: its face (0.22 m, growing a little as it pops in) rising 0.12 m
// over its life.
constexpr Vector3 kEmojiReachMin{-0.13f, -0.13f, -0.13f};
constexpr Vector3 kEmojiReachMax{0.13f, 0.26f, 0.13f};
constexpr Vector3 kLightAngles{50.0f, -30.0f, 0.0f};

// The room around the table, drawn on the floor and the back wall; its floor and four walls
// collide, so that a bottle rolling off the table comes to rest on the floor.
constexpr float kFloorSize = 12.0f;
constexpr engine::Color kFloorColor{0.55f, 0.50f, 0.46f, 1.0f};
constexpr engine::Color kWallColor{0.80f, 0.84f, 0.78f, 1.0f};
constexpr engine::Color kSideWallColor{0.66f, 0.70f, 0.64f, 1.0f};

// Each bottle lands in its thrower's half of the table, the two points apart enough that the
// bottles never touch.
constexpr Vector3 kPlayerLandingPoint{-0.15f, kTableTopHeight, -0.1f};
constexpr Vector3 kEnemyLandingPoint{0.15f, kTableTopHeight, 0.1f};

// The HUD lies this far in front of the camera. Farther than the fireworks' offset towards the
// camera (UIResult::kFireworksLocalPosition), so that they still burst in front of it.
constexpr float kHudPlaneDistance = 10.0f;

constexpr engine::Color kThrowGaugeMinColor{0.30f, 0.75f, 1.00f, 1.0f};
constexpr engine::Color kThrowGaugeMaxColor{1.00f, 0.30f, 0.20f, 1.0f};
constexpr engine::Color kResultOverlayColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr const char* kSwipeHintText = "Hold, swipe up,\nlet go in a band";
// Under the guide, where the finger starts: clear of the gauges and the water meter.
constexpr Vector2 kSwipeHintSize{560.0f, 140.0f};
constexpr engine::Color kSwipeHintBackColor{0.0f, 0.0f, 0.0f, 0.5f};

struct Characters {
    engine::Ref<game::CharaController> player;
    engine::Ref<game::CharaController> enemy;
};

// One side's bottle: the controller's pose is the bottle's home pose on the table top.
game::BottleController& BuildBottleController(const char* name, const Vector3& home, float yaw,
                                              const Vector3& landing, ParameterAssets& assets) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& point = runtime.CreateGameObject(std::string(name) + "LandingPoint");
    point.transform().SetPosition(landing);
    engine::GameObject& object = runtime.CreateGameObject(name);
    object.transform().SetPosition(home);
    // Turned as its thrower is, so that each bottle spins forwards over its own throw.
    object.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto& bottle = object.AddComponent<game::BottleController>();
    bottle.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
    bottle.m_GameTemporaryParam = &assets.gameTemporaryParam();
    bottle.m_MotionParam = &assets.motionParam();
    bottle.m_LandingPoint = point.transform();
    return bottle;
}

// A character at its seat with its bottle at home where the character's clips reach for it.
game::CharaController& BuildCharacter(const char* name, const Vector3& position, float yaw, bool isPlayer,
                                      const Vector3& landing, ParameterAssets& assets) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& object = runtime.CreateGameObject(name);
    engine::Transform& seat = object.transform();
    seat.SetPosition(position);
    seat.SetEulerAngles({0.0f, yaw, 0.0f});
    engine::GameObject& emoji = runtime.CreateGameObject("EmojiAnchor", &seat);
    emoji.transform().SetLocalPosition(kCharaEmojiAnchor);

    const Vector3 home = position + seat.rotation() * kCharaBottleHome;
    game::BottleController& bottle =
        BuildBottleController(isPlayer ? "PlayerBottle" : "EnemyBottle", home, yaw, landing, assets);

    auto& chara = object.AddComponent<game::CharaController>();
    chara.m_MotionParam = &assets.motionParam();
    chara.m_GameTemporaryParam = &assets.gameTemporaryParam();
    chara.m_isPlayer = isPlayer;
    chara.m_BottleController = bottle;
    chara.m_EmojiEffect = emoji.transform();
    bottle.m_CharaController = chara;
    return chara;
}

Characters BuildCharacters(ParameterAssets& assets) {
    game::CharaController& player =
        BuildCharacter("PlayerChara", kPlayerCharaPosition, 0.0f, true, kPlayerLandingPoint, assets);
    engine::Instantiate(engine::Resources::Load(kPlayerCharaModelName), &player.transform());

    // The opponent's body comes from the chosen level, spawned by its AI below this object.
    game::CharaController& enemy =
        BuildCharacter("EnemyChara", kEnemyCharaPosition, 180.0f, false, kEnemyLandingPoint, assets);
    auto& ai = enemy.gameObject().AddComponent<game::EnemyController>();
    ai.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
    ai.m_GameTemporaryParam = &assets.gameTemporaryParam();
    ai.m_charaController = enemy;
    return {player, enemy};
}

engine::Camera& BuildWorld() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& cameraObject = runtime.CreateGameObject("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(kCameraPosition);
    cameraObject.transform().SetEulerAngles(kCameraAngles);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(kCameraFieldOfView);

    engine::GameObject& light = runtime.CreateGameObject("Directional Light");
    light.transform().SetEulerAngles(kLightAngles);
    light.AddComponent<engine::Light>();

    engine::GameObject& floor = runtime.CreateGameObject("Floor");
    auto& floorMesh = floor.AddComponent<engine::MeshRenderer>();
    floorMesh.SetMesh(engine::Mesh::Plane(kFloorSize, kFloorSize));
    floorMesh.SetMaterial(engine::Material{.color = kFloorColor, .texture = {}, .unlit = false});
    // Behind the opponent, turned to face the camera.
    engine::GameObject& wall = runtime.CreateGameObject("BackWall");
    wall.transform().SetPosition({0.0f, kRoomWallHeight * 0.5f, kRoomWallDistance});
    wall.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& wallMesh = wall.AddComponent<engine::MeshRenderer>();
    wallMesh.SetMesh(engine::Mesh::Plane(kFloorSize, kRoomWallHeight));
    wallMesh.SetMaterial(engine::Material{.color = kWallColor, .texture = {}, .unlit = false});

    // Beyond the table from the camera, so that the view always has the room behind it.
    engine::GameObject& sideWall = runtime.CreateGameObject("SideWall");
    sideWall.transform().SetPosition({kRoomWallDistance, kRoomWallHeight * 0.5f, 0.0f});
    sideWall.transform().SetEulerAngles({-90.0f, 90.0f, 0.0f});
    auto& sideWallMesh = sideWall.AddComponent<engine::MeshRenderer>();
    sideWallMesh.SetMesh(engine::Mesh::Plane(kFloorSize, kRoomWallHeight));
    // Unlit, in the lit back wall's shade: the light falls along it and would leave it black.
    sideWallMesh.SetMaterial(engine::Material{.color = kSideWallColor, .texture = {}, .unlit = true});

    BuildRoomColliders();
    // Tagged "Ground": the bottles judge their landings on it.
    BuildTable();
    return camera;
}

engine::RectTransform& BuildSuccessCount(engine::Transform& hud, ParameterAssets& assets) {
    engine::GameObject& row =
        CreatePinned("SuccessCount", hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 110.0f});
    // Holds nothing but the markers: the marker recipe lays them out by their number.
    engine::GameObject& markers = CreateUiObject("Markers", row.transform());
    Stretch(RectOf(markers));
    auto& count = row.AddComponent<game::UISuccessCount>();
    count.m_GameTemporaryParam = &assets.gameTemporaryParam();
    count.m_MarkerBaseObj = engine::Resources::Load(kSuccessMarkerTemplate);
    count.m_MarkerParent = markers.transform();
    return RectOf(row);
}

engine::RectTransform& BuildThrowGauge(engine::Transform& hud, ParameterAssets& assets) {
    engine::GameObject& frame =
        CreatePinned("ThrowGauge", hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -180.0f}, {640.0f, 64.0f});
    AddPicture(frame, kThrowGaugeFrameSprite);
    engine::GameObject& bar = CreateUiObject("Bar", frame.transform());
    Stretch(RectOf(bar));
    engine::Image& barImage = AddPicture(bar, kThrowGaugeBarSprite);
    barImage.SetType(engine::Image::Type::Filled);
    barImage.SetFillMethod(engine::Image::FillMethod::Horizontal);
    barImage.SetFillOrigin(0);

    auto& gauge = frame.AddComponent<game::UIThrowGauge>();
    gauge.m_GameLevelDesignParam = &assets.gameLevelDesignParam();
    gauge.m_MotionParam = &assets.motionParam();
    gauge.m_GameTemporaryParam = &assets.gameTemporaryParam();
    gauge.m_GaugeImage = barImage;
    gauge.m_MinColor = kThrowGaugeMinColor;
    gauge.m_MaxColor = kThrowGaugeMaxColor;
    return RectOf(frame);
}

engine::RectTransform& BuildWaterMeter(engine::Transform& hud, ParameterAssets& assets) {
    engine::GameObject& meter =
        CreatePinned("WaterMeter", hud, {0.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 80.0f}, {200.0f, 420.0f});
    auto& group = meter.AddComponent<engine::CanvasGroup>();
    // Both pictures stand on the meter's bottom; the meter sizes them to the bottle's sprites.
    const auto picture = [&](const char* name) -> engine::Image& {
        return AddPicture(CreatePinned(name, meter.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                       {100.0f, 100.0f}));
    };
    engine::Image& bottle = picture("Bottle");
    engine::Image& water = picture("Water");
    water.SetType(engine::Image::Type::Filled);
    water.SetFillMethod(engine::Image::FillMethod::Vertical);
    water.SetFillOrigin(0);

    auto& widget = meter.AddComponent<game::UIWaterMeter>();
    widget.m_MotionParam = &assets.motionParam();
    widget.m_GameTemporaryParam = &assets.gameTemporaryParam();
    widget.m_AlphaGroup = group;
    widget.m_BottleImage = bottle;
    widget.m_WaterImage = water;
    return RectOf(meter);
}

// The swipe guide's area and its hint (for a player still learning), which the framing keeps clear
// of while they show.
std::vector<game::BattleCamera::HudWidget> BuildSwipeGuide(engine::Transform& hud, ParameterAssets& assets,
                                                           const Characters& characters) {
    engine::GameObject& area =
        CreatePinned("SwipeGuide", hud, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 160.0f}, {300.0f, 620.0f});
    auto& group = area.AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    // Anchors and pivot are the guide's to move; the position stays at the anchor point.
    engine::GameObject& finger =
        CreatePinned("Finger", area.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {160.0f, 200.0f});
    auto& fingerGroup = finger.AddComponent<engine::CanvasGroup>();
    engine::Image& fingerImage = AddPicture(finger, kSwipeFingerSprite);
    std::vector<game::BattleCamera::HudWidget> widgets{{RectOf(area), group, true}};

    // A player who has never won is still learning: the guide spells the gesture out as well.
    const auto* saves = engine::FindObjectOfType<game::SaveDataManager>();
    if (saves != nullptr && saves->SaveData().stage_clear_count == 0) {
        engine::GameObject& hint = CreatePinned("SwipeHint", area.transform(), {0.5f, 0.0f}, {0.5f, 1.0f},
                                                {0.0f, -10.0f}, kSwipeHintSize);
        AddPicture(hint, {}, kSwipeHintBackColor);
        engine::GameObject& words = CreateUiObject("Text", hint.transform());
        Stretch(RectOf(words));
        auto& text = words.AddComponent<engine::Text>();
        text.SetText(kSwipeHintText);
        text.SetFontSize(52);
        text.SetAlignment(engine::Text::Alignment::MiddleCenter);
        text.SetRaycastTarget(false);
        widgets.push_back({RectOf(hint), group, true});
    }

    auto& guide = area.AddComponent<game::UISwipe>();
    guide.m_MotionParam = &assets.motionParam();
    guide.m_GameTemporaryParam = &assets.gameTemporaryParam();
    guide.m_PlayerCharaController = characters.player;
    guide.m_AlphaGroup = group;
    guide.m_FingerRect = RectOf(finger);
    guide.m_FingerImage = fingerImage;
    guide.m_FingerAlphaGroup = fingerGroup;
    return widgets;
}

struct PowerGauge {
    game::UIPowerGauge& gauge;
    engine::RectTransform& rect;
};

PowerGauge BuildPowerGauge(engine::Transform& hud, const Characters& characters) {
    engine::GameObject& widget = engine::Instantiate(engine::Resources::Load(kPowerGaugeTemplate), &hud);
    auto* gauge = widget.GetComponentInChildren<game::UIPowerGauge>();
    if (gauge == nullptr) throw std::logic_error("the power gauge template carries no UIPowerGauge");
    gauge->m_PlayerCharaController = characters.player;
    return {*gauge, RectOf(widget)};
}

// Last of the scene's behaviours, so that it frames the bottles and characters where this frame
// left them.
void BuildBattleCamera(engine::Camera& camera, const Characters& characters,
                       std::vector<game::BattleCamera::HudWidget> hudWidgets) {
    auto& director = camera.gameObject().AddComponent<game::BattleCamera>();
    director.m_CharaController = {characters.player, characters.enemy};
    director.m_HudWidgets = std::move(hudWidgets);
    director.m_ViewAngles = kCameraAngles;
    director.m_EmojiReachMin = kEmojiReachMin;
    director.m_EmojiReachMax = kEmojiReachMax;
    director.m_LandingBottleHeight = kSmallBottleHeight;
    director.m_RoomMin = {-kRoomWallDistance + kCameraWallMargin, kCameraWallMargin, -kRoomWallDistance + kCameraWallMargin};
    director.m_RoomMax = {kRoomWallDistance - kCameraWallMargin, kRoomWallHeight - kCameraWallMargin,
                          kRoomWallDistance - kCameraWallMargin};
    director.PlaceAtOnce();
}

game::UICountdown& BuildCountdown(engine::Transform& hud, ParameterAssets& assets) {
    engine::GameObject& banner = CreateUiObject("Countdown", hud);
    Stretch(RectOf(banner));
    // Scaled about its centre; the banner sizes it to each sprite.
    engine::GameObject& count = CreatePinned("Count", banner.transform(), {0.5f, 0.55f}, {0.5f, 0.5f},
                                             {0.0f, 0.0f}, {240.0f, 240.0f});
    engine::Image& image = AddPicture(count);

    auto& countdown = banner.AddComponent<game::UICountdown>();
    countdown.m_MotionParam = &assets.motionParam();
    for (const char* sprite : kCountdownSprites)
        countdown.m_CountSprite.push_back(SpriteLibrary::Find(sprite));
    countdown.m_Image = image;
    return countdown;
}

game::UIFinish& BuildFinish(engine::Transform& hud, ParameterAssets& assets) {
    engine::GameObject& banner = CreateUiObject("Finish", hud);
    Stretch(RectOf(banner));
    engine::GameObject& strip = CreateUiObject("Bg", banner.transform());
    engine::RectTransform& stripRect = RectOf(strip);
    stripRect.SetAnchors({0.0f, 0.55f}, {1.0f, 0.55f});
    stripRect.SetSizeDelta({0.0f, 360.0f});
    AddPicture(strip, kFinishStripSprite);
    // Stretched between its horizontal anchors, which the banner slides.
    engine::GameObject& caption = CreateUiObject("Caption", strip.transform());
    engine::RectTransform& captionRect = RectOf(caption);
    captionRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    captionRect.SetSizeDelta({0.0f, 240.0f});
    AddPicture(caption, kFinishCaptionSprite);

    auto& finish = banner.AddComponent<game::UIFinish>();
    finish.m_MotionParam = &assets.motionParam();
    finish.m_BgTransform = stripRect;
    finish.m_FinishTransform = captionRect;
    return finish;
}

game::UIResult& BuildResult(engine::Transform& hud, engine::Camera& camera, ParameterAssets& assets) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& screen = CreateUiObject("Result", hud);
    Stretch(RectOf(screen));
    auto& group = screen.AddComponent<engine::CanvasGroup>();

    engine::GameObject& picture = CreatePinned("ResultImage", screen.transform(), {0.5f, 0.6f}, {0.5f, 0.5f},
                                               {0.0f, 0.0f}, {800.0f, 400.0f});
    engine::Image& resultImage = AddPicture(picture);

    // Where the celebration shows: both upper corners of the picture, and the lose drizzle above it.
    std::vector<engine::Ref<engine::RectTransform>> winPositions;
    for (const Vector2 anchor : {Vector2{0.25f, 0.72f}, Vector2{0.75f, 0.72f}}) {
        engine::GameObject& position = CreatePinned("WinEffectPosition", screen.transform(), anchor,
                                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
        winPositions.emplace_back(RectOf(position));
    }
    engine::GameObject& losePosition = CreatePinned("LoseEffectPosition", screen.transform(), {0.5f, 0.8f},
                                                    {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});

    engine::GameObject& overlay = CreateUiObject("Overlay", screen.transform());
    Stretch(RectOf(overlay));
    auto& overlayGroup = overlay.AddComponent<engine::CanvasGroup>();
    AddPicture(overlay, {}, kResultOverlayColor);

    // The screen shows and hides this parent; the button itself stays active.
    engine::GameObject& buttonRoot = CreateUiObject("NextButtonRoot", screen.transform());
    Stretch(RectOf(buttonRoot));
    engine::GameObject& button = CreatePinned("NextButton", buttonRoot.transform(), {0.5f, 0.25f},
                                              {0.5f, 0.5f}, {0.0f, 0.0f}, {480.0f, 160.0f});
    auto& buttonImage = button.AddComponent<engine::Image>();
    buttonImage.SetSprite(SpriteLibrary::Find(kResultNextButtonSprite));
    auto& next = button.AddComponent<game::ButtonController>();
    auto& look = button.AddComponent<game::ButtonPressLook>();
    look.m_Button = next;
    look.m_Image = buttonImage;

    auto& result = screen.AddComponent<game::UIResult>();
    result.m_MotionParam = &assets.motionParam();
    result.m_AlphaGroup = group;
    result.m_WinSprite = SpriteLibrary::Find(kResultWinSprite);
    result.m_LoseSprite = SpriteLibrary::Find(kResultLoseSprite);
    result.m_ResultImage = resultImage;
    result.m_WinEffectPosition = winPositions;
    // World anchors that carry the effects; the third one also carries the fireworks. They turn
    // with the camera, so that "backwards" from them, where the fireworks go, is towards it.
    engine::Transform* view = &camera.transform();
    for (int i = 0; i < 3; ++i) {
        result.m_WinEffectWorldPosition.emplace_back(
            runtime.CreateGameObject("WinEffectAnchor", view).transform());
    }
    result.m_LoseEffectPosition = RectOf(losePosition);
    result.m_LoseEffectWorldPosition = runtime.CreateGameObject("LoseEffectAnchor", view).transform();
    result.m_OverlayAlphaGroup = overlayGroup;
    result.m_NextButton = next;
    return result;
}

// Builds, with the scene, the effects that one match can show, so that no landing or result
// instantiates anything mid-play. Both sides throw at their own pace, so each side's splash and
// reaction may overlap the other's (one of each per side; an effect ends well before the same side
// lands again); the result shows each of its effects once per anchor. Every anchor gets room for
// all the instances that may end up under it, since the pool moves them between anchors.
void PrewarmEffects(const Characters& characters, const game::UIResult& result) {
    using Type = game::EffectParam::EffectType;
    // Looked up quietly: a scene built without the services simply has nothing to warm.
    auto* effects = engine::FindObjectOfType<game::EffectManager>();
    if (effects == nullptr) return;
    constexpr std::size_t kSides = 2;
    engine::GameObject& pool = engine::Runtime::Current().CreateGameObject("EffectPool");
    pool.SetActive(false);
    engine::Transform* holder = &pool.transform();
    const auto makeRoom = [](engine::Transform* anchor, std::size_t instances) {
        if (anchor != nullptr)
            anchor->ReserveChildren(static_cast<std::size_t>(anchor->childCount()) + instances);
    };

    const std::array<Type, 2> splashes{Type::BottleLandingSuccess, Type::BottleLandingSuccess2};
    for (const Type type : splashes) effects->Prewarm(type, kSides, holder);
    std::vector<Type> emojis;
    for (auto type = static_cast<int>(Type::BottleLandingFailureEmojiSad);
         type <= static_cast<int>(Type::BottleLandingFailureEmojiSmile); ++type) {
        emojis.push_back(static_cast<Type>(type));
        effects->Prewarm(emojis.back(), kSides, holder);
    }
    for (const game::CharaController* chara : {characters.player.Get(), characters.enemy.Get()}) {
        if (chara == nullptr) continue;
        makeRoom(chara->m_EmojiEffect.Get(), emojis.size() * kSides);
        if (const game::BottleController* bottle = chara->m_BottleController.Get())
            makeRoom(bottle->m_LandingPoint.Get(), splashes.size() * kSides);
    }

    const std::size_t winEffects =
        std::min(result.m_WinEffectPosition.size(), result.m_WinEffectWorldPosition.size());
    effects->Prewarm(Type::Win2D, winEffects, holder);
    effects->Prewarm(Type::BattleWinFireworks, 1, holder);
    effects->Prewarm(Type::Lose2D, 1, holder);
    for (const engine::Ref<engine::Transform>& anchor : result.m_WinEffectWorldPosition)
        makeRoom(anchor.Get(), winEffects + 1);
    makeRoom(result.m_LoseEffectWorldPosition.Get(), 1);
}

void BuildMainGameScene() {
    engine::Runtime& runtime = engine::Runtime::Current();
    ParameterAssets& assets = ParameterAssets::Shared();

    // First, so that every later component reads this frame's gesture as it already stands.
    runtime.CreateGameObject("TouchController").AddComponent<game::TouchController>().m_TouchParam =
        &assets.touchParam();

    engine::Camera& camera = BuildWorld();
    const Characters characters = BuildCharacters(assets);

    // Seen through the camera, so that the result's effects can be placed in the world under it.
    engine::Canvas& canvas = CreatePortraitCanvas("HudCanvas");
    canvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(kHudPlaneDistance);
    engine::GameObject& canvasObject = canvas.gameObject();

    engine::GameObject& safeArea = CreateUiObject("SafeArea", canvasObject.transform());
    Stretch(RectOf(safeArea));
    safeArea.AddComponent<game::UISafeArea>();
    engine::Transform& hud = safeArea.transform();

    // Drawn in this order: the banners and the result screen cover the play widgets.
    engine::RectTransform& successCount = BuildSuccessCount(hud, assets);
    engine::RectTransform& throwGauge = BuildThrowGauge(hud, assets);
    engine::RectTransform& waterMeter = BuildWaterMeter(hud, assets);
    const PowerGauge power = BuildPowerGauge(hud, characters);
    std::vector<game::BattleCamera::HudWidget> framedAround{{successCount, {}}, {throwGauge, {}}, {waterMeter, {}},
                                                            {power.rect, power.gauge.m_AlphaGroup}};
    for (game::BattleCamera::HudWidget& widget : BuildSwipeGuide(hud, assets, characters))
        framedAround.push_back(std::move(widget));
    game::UICountdown& countdown = BuildCountdown(hud, assets);
    game::UIFinish& finish = BuildFinish(hud, assets);
    game::UIResult& result = BuildResult(hud, camera, assets);

    auto& scene = runtime.CreateGameObject("MainGameScene").AddComponent<game::MainGameScene>();
    scene.m_GameTemporaryParam = &assets.gameTemporaryParam();
    scene.m_NextSceneName = kGameSettingSceneName;
    scene.m_CountdownUI = countdown;
    scene.m_FinishUI = finish;
    scene.m_ResultUI = result;
    scene.m_PowerGauge = power.gauge;
    scene.m_CharaController = {characters.player, characters.enemy};

    PrewarmEffects(characters, result);
    BuildBattleCamera(camera, characters, std::move(framedAround));
}

}  // namespace

void RegisterMainGameScene() {
    engine::Scenes().Register(kMainGameSceneName, BuildMainGameScene);
}

}  // namespace content
