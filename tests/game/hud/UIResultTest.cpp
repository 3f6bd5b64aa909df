/*
 * Plays a win or a loss on a result screen in a small hand-built scene and checks what shows at
 * exact frames. The fixture loads the scene for each test, Start begins a result and zeroes the
 * frame count, and StepTo runs on to a frame counted from there, so the expectations read as one
 * timeline. Effects are counted through the effect manager's pools, sounds through a silent audio
 * backend, and the closing click arrives as simulated mouse input. The last test also disables the
 * screen and starts it again, which must repeat the timeline with a single click subscription.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerSimulator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/data/MotionParam.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UIResult.h"
#include "game/input/ButtonController.h"
#include "game/input/ButtonManager.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::EffectParam;
using game::SEParam;
using game::UIResult;
using hud_test::kFrame;
using Effect = EffectParam::EffectType;

// The two sizes differ from each other and from the 10 x 10 the picture is built with, so a size
// check shows that the sprite's native size was really applied.
const engine::Sprite kWin("win", 300, 150);
const engine::Sprite kLose("lose", 280, 160);

// Makes a template whose instances are empty objects, recognisable by name alone. The factory
// keeps the pointer, not a copy of the text, so the name must outlive the template, as string
// literals do. The runtime is looked up only when an instance is made, so the effect table can be
// built before the test world exists.
engine::ObjectTemplate Bare(const char* name) {
    return {name, [name](engine::Transform* parent) -> GameObject& {
                return engine::Runtime::Current().CreateGameObject(name, parent);
            }};
}

// Compares by component with a tolerance of 0.001, because these positions come out of canvas and
// rotation arithmetic. The text tells the callers apart, since a failure is reported at the lines
// in here.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A result screen on a canvas 10 units in front of a camera at the origin, which looks along +Z;
// the world anchors are scene roots, the third one turned so that its local axes differ from the
// world's. Pointer input goes through the real EventSystem. With the default motion parameters
// the screen fades in over frames 1 to 17 (at 64 frames per second), plays its effects at frame
// 18 and fades the overlay in over frames 34 to 97.
class UIResultTest : public ::testing::Test {
protected:
    // Frame n here means n steps after Start. Frame 17 is the last of the fade, so 18 is the first
    // with effects; 97 is the first with an opaque overlay and an active button parent. Both
    // depend on the default motion parameters and on the frame length.
    static constexpr int kFirstIdleFrame = 18;
    static constexpr int kButtonFrame = 97;

    // The scene is built in the constructor body, when all members are initialised, because Build
    // stores pointers to the parameter tables held in them.
    UIResultTest() {
        world.runtime().AddSubsystem<engine::EventSystem>();
        world.LoadScene("Battle", [this] { Build(); });
    }

    // Creates the managers, then the camera and canvas, then the screen with its parts, and last
    // wires the screen's fields. All of it happens inside the scene load, before a frame is
    // stepped.
    void Build() {
        engine::Runtime& rt = world.runtime();
        GameObject& services = rt.CreateGameObject("Services");
        auto& audio = services.AddComponent<game::AudioManager>();
        audio.m_SEParam = &sounds;
        audio.m_AudioSource = &services.AddComponent<engine::AudioSource>();
        effects = &services.AddComponent<game::EffectManager>();
        effects->m_EffectParam = &effectTable;
        services.AddComponent<game::ButtonManager>();

        camera = &rt.CreateGameObject("Camera").AddComponent<engine::Camera>();
        GameObject& canvasObject = rt.CreateGameObject<engine::RectTransform>("Canvas");
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(camera);
        canvas.SetPlaneDistance(10.0f);

        // Canvas units: the reference layout of 1080 x 1920.
        engine::RectTransform& screen = hud_test::MakeStretched(canvasObject.transform(), "Result");
        group = &screen.gameObject().AddComponent<engine::CanvasGroup>();
        result = &screen.gameObject().AddComponent<UIResult>();
        // Starts at 10 x 10, so that the later change to the sprite's size is visible.
        picture = &hud_test::MakeElement(screen, "Picture", {540, 1300}, {10, 10})
                       .gameObject()
                       .AddComponent<engine::Image>();
        winPlaces = {&hud_test::MakeElement(screen, "WinLeft", {270, 1500}, {10, 10}),
                     &hud_test::MakeElement(screen, "WinRight", {810, 1500}, {10, 10})};
        losePlace = &hud_test::MakeElement(screen, "LosePlace", {540, 1100}, {10, 10});
        engine::RectTransform& overlayRect = hud_test::MakeStretched(screen, "Overlay");
        overlay = &overlayRect.gameObject().AddComponent<engine::CanvasGroup>();
        overlayRect.gameObject().AddComponent<engine::Image>();
        // The tests watch this parent, not the button itself, to see whether the button is on
        // offer.
        nextRoot = &hud_test::MakeStretched(screen, "NextRoot").gameObject();
        engine::RectTransform& buttonRect =
            hud_test::MakeElement(nextRoot->transform(), "Next", {540, 400}, {400, 160});
        buttonRect.gameObject().AddComponent<engine::Image>();
        button = &buttonRect.gameObject().AddComponent<game::ButtonController>();

        for (const char* name : {"WinAnchor0", "WinAnchor1", "WinAnchor2"}) {
            winAnchors.push_back(&rt.CreateGameObject(name).transform());
        }
        // With the turn, an offset applied in world axes and one applied in the anchor's own axes
        // land in different places, so the fireworks check can tell them apart.
        winAnchors[2]->SetEulerAngles({0.0f, 90.0f, 0.0f});
        loseAnchor = &rt.CreateGameObject("LoseAnchor").transform();

        result->m_MotionParam = &motion;
        result->m_AlphaGroup = group;
        result->m_WinSprite = kWin;
        result->m_LoseSprite = kLose;
        result->m_ResultImage = picture;
        result->m_WinEffectPosition = {winPlaces[0], winPlaces[1]};
        // There are three anchors for two places: the first two pair up with the places by index,
        // while the third has no place of its own and is expected at the screen centre.
        result->m_WinEffectWorldPosition = {winAnchors[0], winAnchors[1], winAnchors[2]};
        result->m_LoseEffectPosition = losePlace;
        result->m_LoseEffectWorldPosition = loseAnchor;
        result->m_OverlayAlphaGroup = overlay;
        // Only the button is handed over. The tests still see nextRoot switched on and off, so the
        // screen has to reach it as the button's parent.
        result->m_NextButton = button;
    }

    // Runs to the given frame since StartResult.
    void StepTo(int frame) {
        // The difference is passed on as a step count, so the target must not lie behind the
        // current frame. From frame 62, StepTo(96) runs 34 steps.
        world.Step(frame - m_Frame, kFrame);
        m_Frame = frame;
    }
    // Presses and releases the mouse over the next button, where it shows on the screen.
    void ClickNext() {
        // The point is taken from the button's current rectangle, so the click follows the layout.
        // Press and release each get a frame of their own, so one click moves the frame count on
        // by 2.
        const engine::Vector2 point =
            static_cast<engine::RectTransform&>(button->transform()).GetScreenRect().center();
        engine::PointerSimulator mouse;
        mouse.Press(point);
        StepTo(m_Frame + 1);
        mouse.Release();
        StepTo(m_Frame + 1);
    }
    // Resetting the count makes frame numbers relative to this start. Without it, a restart at
    // frame 97 followed by StepTo(96) would ask for -1 steps.
    void Start(bool isWin) {
        result->StartResult(isWin);
        m_Frame = 0;
    }
    // Returns null for no child and also for several, so a doubled effect fails the caller's null
    // check just as a missing one does.
    [[nodiscard]] static const GameObject* OnlyChild(const engine::Transform& anchor) {
        return anchor.childCount() == 1 ? &anchor.GetChild(0)->gameObject() : nullptr;
    }

    const game::MotionParam motion;
    const SEParam sounds{
        {{SEParam::SEType::ResultWin, engine::AudioClip::FromSamples("jingle", 22050, {0.5f})},
         {SEParam::SEType::ResultLose, engine::AudioClip::FromSamples("tone", 22050, {0.5f})}}};
    const EffectParam effectTable{{{Effect::Win2D, Bare("Win2D")},
                                   {Effect::BattleWinFireworks, Bare("Fireworks")},
                                   {Effect::Lose2D, Bare("Lose2D")}}};
    // Declared after the parameter tables and therefore destroyed before them: the components in
    // the scene point at those tables and must not outlive them.
    testing_support::TestWorld world;
    // This initialiser runs before the constructor body loads the scene, so the silent backend is
    // in place when the audio source is created.
    engine::SilentAudioBackend& backend = engine::Audio::UseSilentBackend();
    game::EffectManager* effects = nullptr;
    engine::Camera* camera = nullptr;
    engine::CanvasGroup* group = nullptr;
    UIResult* result = nullptr;
    engine::Image* picture = nullptr;
    std::vector<engine::RectTransform*> winPlaces;
    engine::RectTransform* losePlace = nullptr;
    engine::CanvasGroup* overlay = nullptr;
    GameObject* nextRoot = nullptr;
    game::ButtonController* button = nullptr;
    std::vector<engine::Transform*> winAnchors;
    engine::Transform* loseAnchor = nullptr;

private:
    // Counts only the steps made through StepTo; a direct world.Step leaves it unchanged.
    int m_Frame = 0;
};

TEST_F(UIResultTest, WinFadesInCelebratesAndEndsWithTheNextButton) {
    world.Step(3, kFrame);
    EXPECT_TRUE(result->IsEnd()) << "before the first start";
    EXPECT_FALSE(result->gameObject().activeSelf()) << "hidden at creation";
    EXPECT_FALSE(nextRoot->activeSelf());

    Start(true);
    EXPECT_FALSE(result->IsEnd());
    EXPECT_TRUE(result->gameObject().activeSelf());
    EXPECT_EQ(picture->sprite(), kWin);
    EXPECT_EQ(picture->rectTransform()->sizeDelta(), engine::Vector2(300, 150)) << "at native size";

    // The first frame shows the fade at its start, with alpha still 0. From there it rises by 1/16
    // a frame: (9 - 1) / 16 = 0.5 at frame 9 and 1 at frame 17.
    StepTo(1);
    EXPECT_EQ(backend.Count("jingle"), 1);
    EXPECT_EQ(backend.Count("tone"), 0);
    EXPECT_EQ(group->alpha(), 0.0f);
    StepTo(9);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    StepTo(kFirstIdleFrame - 1);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(effects->PoolCount(Effect::Win2D), 0u) << "no effects while fading in";

    StepTo(kFirstIdleFrame);
    // One Win2D effect for each of the two win places, and a single fireworks effect for the third
    // anchor.
    EXPECT_EQ(effects->PoolCount(Effect::Win2D), 2u);
    EXPECT_EQ(effects->PoolCount(Effect::BattleWinFireworks), 1u);
    EXPECT_EQ(effects->PoolCount(Effect::Lose2D), 0u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "win place " << i);
        ExpectNear(winAnchors[i]->position(), winPlaces[i]->position(),
                   "the anchor sits where its place shows");
        const GameObject* effect = OnlyChild(*winAnchors[i]);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name(), "Win2D");
        ExpectNear(effect->transform().position(), winAnchors[i]->position(), "the effect on its anchor");
    }
    // The screen centre lies on the canvas plane straight ahead of the camera.
    ExpectNear(winAnchors[2]->position(), {0.0f, 0.0f, 10.0f}, "fireworks anchor under the screen centre");
    const GameObject* fireworks = OnlyChild(*winAnchors[2]);
    ASSERT_NE(fireworks, nullptr);
    EXPECT_EQ(fireworks->name(), "Fireworks");
    EXPECT_EQ(fireworks->transform().localPosition(), Vector3(0.0f, 0.0f, -8.0f));
    EXPECT_EQ(fireworks->transform().localRotation(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // A turn of 90 degrees about Y points local +Z along world +X, so the offset (0, 0, -8)
    // becomes (-8, 0, 0) and is added to the anchor at (0, 0, 10). Unturned, the result would be
    // (0, 0, 2).
    ExpectNear(fireworks->transform().position(), {-8.0f, 0.0f, 10.0f}, "8 behind, along the turned anchor");

    // The button's parent stays hidden until the overlay is opaque, so it cannot be clicked.
    StepTo(60);
    // Overlay alpha at frame n is (n - 33) / 64: 27/64 here, 63/64 at frame 96 and exactly 1 at
    // frame 97.
    EXPECT_FLOAT_EQ(overlay->alpha(), 27.0f / 64.0f) << "one alpha unit per second after the idle time";
    ClickNext();
    EXPECT_FALSE(result->IsEnd());
    StepTo(kButtonFrame - 1);
    EXPECT_LT(overlay->alpha(), 1.0f);
    EXPECT_FALSE(nextRoot->activeSelf());
    StepTo(kButtonFrame);
    EXPECT_EQ(overlay->alpha(), 1.0f);
    EXPECT_TRUE(nextRoot->activeSelf());
    EXPECT_FALSE(result->IsEnd()) << "waiting for the player";

    ClickNext();
    EXPECT_TRUE(result->IsEnd());
    // A count of one also shows that the press at frame 60 left no click behind.
    EXPECT_EQ(world.log().Count("click Next"), 1);
    // The click ended at frame 99, so this runs 58 more frames in which nothing may hide the
    // screen or repeat the sound or effects.
    StepTo(kButtonFrame + 60);
    EXPECT_TRUE(result->gameObject().activeSelf()) << "left on display for the scene's fade to cover";
    EXPECT_EQ(backend.Count("jingle"), 1);
    EXPECT_EQ(effects->PoolCount(Effect::Win2D), 2u) << "the effects play once";
}

TEST_F(UIResultTest, LossPlaysTheLoseSoundAndOneLoseEffect) {
    Start(false);
    EXPECT_EQ(picture->sprite(), kLose);
    EXPECT_EQ(picture->rectTransform()->sizeDelta(), engine::Vector2(280, 160));
    StepTo(kFirstIdleFrame);
    EXPECT_EQ(backend.Count("tone"), 1);
    EXPECT_EQ(backend.Count("jingle"), 0);
    EXPECT_EQ(effects->PoolCount(Effect::Lose2D), 1u);
    EXPECT_EQ(effects->PoolCount(Effect::Win2D), 0u);
    EXPECT_EQ(effects->PoolCount(Effect::BattleWinFireworks), 0u);
    ExpectNear(loseAnchor->position(), losePlace->position(), "the anchor sits where its place shows");
    const GameObject* effect = OnlyChild(*loseAnchor);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), "Lose2D");

    StepTo(kButtonFrame);
    ClickNext();
    EXPECT_TRUE(result->IsEnd());
}

TEST_F(UIResultTest, HiddenScreenTakesNoClicksAndARestartReplaysTheTimeline) {
    Start(true);
    StepTo(kButtonFrame);
    ASSERT_TRUE(nextRoot->activeSelf());
    // The subscription is present once the button is on offer; the steps below follow it through
    // disabling and restarting.
    EXPECT_EQ(button->OnPointerClickAction.size(), 1u);

    result->gameObject().SetActive(false);
    EXPECT_TRUE(button->OnPointerClickAction.empty()) << "unsubscribed when disabled";

    // Nothing here reactivates the object by hand: StartResult does that itself, as the first test
    // shows. The click subscription must still wait for the overlay.
    Start(true);
    EXPECT_TRUE(button->OnPointerClickAction.empty());
    EXPECT_FALSE(nextRoot->activeSelf()) << "the button waits for the overlay again";
    EXPECT_EQ(overlay->alpha(), 0.0f);
    StepTo(kButtonFrame - 1);
    EXPECT_FALSE(nextRoot->activeSelf());
    StepTo(kButtonFrame);
    // A count of 2 would mean that the handler of the first run had survived the disabling.
    EXPECT_EQ(button->OnPointerClickAction.size(), 1u) << "subscribed once";
    ClickNext();
    EXPECT_TRUE(result->IsEnd());

    // No expectation follows: the point is that replacing the scene after a finished result, and
    // two frames beyond it, run through.
    world.LoadScene("Next", [] {});
    world.Step(2, kFrame);
}

}  // namespace
