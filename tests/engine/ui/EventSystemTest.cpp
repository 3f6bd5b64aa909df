/*
 * Checks which object a pointer hits and which events it then gets, from press to release, for
 * mouse and touch. Tests feed the static Input through a simulated pointer or raw touches, then
 * step one frame; recorder components on the hit objects write the events to a shared log, and
 * that frame's log is compared in order. Input has to be set before the frame that should deliver
 * it. Some tests skip the frame and ask the event system directly what lies on top at a point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::PointerEventData;
using engine::PointerSimulator;
using engine::Rect;
using engine::RectTransform;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestWorld;

using Log = std::vector<std::string>;

// Writes "<object>.<event>" for every pointer event it takes.
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    // Has to be set before the first event arrives, as it is used without a null check.
    Log* log = nullptr;
    // A copy of the press data, kept so that a test can look at it once the frame is over.
    PointerEventData lastDown;

    void OnPointerDown(const PointerEventData& e) override {
        lastDown = e;
        Write("down");
    }
    void OnPointerUp(const PointerEventData&) override { Write("up"); }
    void OnPointerClick(const PointerEventData&) override { Write("click"); }
    void OnPointerEnter(const PointerEventData&) override { Write("enter"); }
    void OnPointerExit(const PointerEventData&) override { Write("exit"); }

private:
    void Write(const char* event) { log->push_back(gameObject().name() + "." + event); }
};

// Has no down or up handler, which lets a test see whether an object that only wants clicks can
// still be pressed.
class ClickOnly : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    Log* log = nullptr;
    void OnPointerClick(const PointerEventData&) override { log->push_back(gameObject().name() + ".click"); }
};

// A component reaches pointer events only through the handler interfaces: Component has no hooks
// of its own that a bare override could fill and the event system would never call.
// clang-format off
template <class T>
concept HasPointerHook = requires(T& t, const PointerEventData& e) { t.OnPointerDown(e); } ||
                         requires(T& t, const PointerEventData& e) { t.OnPointerUp(e); } ||
                         requires(T& t, const PointerEventData& e) { t.OnPointerClick(e); } ||
                         requires(T& t, const PointerEventData& e) { t.OnPointerEnter(e); } ||
                         requires(T& t, const PointerEventData& e) { t.OnPointerExit(e); };
// clang-format on
static_assert(!HasPointerHook<engine::Component>);
static_assert(!HasPointerHook<engine::Behaviour>);
// Without a type that passes, the two negative checks above would also hold for a concept that
// matches nothing.
static_assert(HasPointerHook<ClickOnly>, "the check sees a handler's hook");

// Switches its own object off when pressed, before the components after it are reached.
class SelfDestruct : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    Log* log = nullptr;
    // Selects between the two ways an object can go away in the middle of a dispatch: destroyed,
    // or only deactivated.
    bool destroy = false;
    void OnPointerDown(const PointerEventData&) override {
        // Logged before the object is switched off, so the press shows up in the log in both
        // variants.
        log->push_back(gameObject().name() + ".down");
        if (destroy) {
            engine::Destroy(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
};

// Selects the input path a table case runs on; the same gestures give different enter and exit
// events on each.
enum class Path { Mouse, Touch };

const char* PathName(Path p) {
    return p == Path::Mouse ? "mouse" : "touch";
}

// A 540 x 960 screen under a canvas at scale 0.5; elements are placed by their pixel rectangles.
class EventSystemTest : public ::testing::Test {
protected:
    // Input and Screen are static, so they are reset here and again in the destructor to keep
    // tests independent of each other. The members below are already built when this body runs.
    EventSystemTest() {
        Input::Reset();
        engine::Screen::Reset();
    }
    ~EventSystemTest() override {
        Input::Reset();
        engine::Screen::Reset();
    }

    Canvas& MakeCanvas(const char* name) {
        return world.runtime().CreateGameObject<RectTransform>(name).AddComponent<Canvas>();
    }

    // Canvas units are twice the pixels at scale 0.5. With anchors and pivot at the bottom-left,
    // the anchored position is the lower-left corner, so pixels {200, 400, 140, 80} become
    // position (400, 800) and size (280, 160). This holds only under a parent that covers the
    // whole canvas.
    RectTransform& Place(GameObject& object, const Rect& pixels) {
        auto& rt = static_cast<RectTransform&>(object.transform());
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(pixels.min() * 2.0f);
        rt.SetSizeDelta(pixels.size() * 2.0f);
        return rt;
    }

    // An image taking every pointer event, placed in screen pixels on a canvas root.
    Recorder& MakeButton(const char* name, engine::Transform& parent, const Rect& pixels) {
        GameObject& object = world.runtime().CreateGameObject<RectTransform>(name, &parent);
        Place(object, pixels);
        // The image is what the pointer hits; the recorder beside it is what takes the events.
        object.AddComponent<Image>();
        Recorder& r = object.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }

    // A holder covering the whole canvas, so that pixel placement inside it stays the same.
    GameObject& MakePanel(const char* name) {
        // The panel has no image, so it adds no hit target of its own, and destroying it removes
        // everything placed inside.
        GameObject& panel = world.runtime().CreateGameObject<RectTransform>(name, &canvas.transform());
        auto& rt = static_cast<RectTransform&>(panel.transform());
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        return panel;
    }

    // Runs one frame and returns what it delivered.
    Log Frame() {
        // Clearing first means the result holds this frame's events alone. The log is returned by
        // value, so a later frame does not change it.
        log.clear();
        world.Step();
        return log;
    }

    // Declaration order matters: the event system and the canvas are created from the world in
    // their initialisers, so the world has to come first.
    TestWorld world;
    engine::EventSystem& events = world.runtime().AddSubsystem<engine::EventSystem>();
    Canvas& canvas = MakeCanvas("canvas");
    Log log;
};

const Rect kButtonA{200, 400, 140, 80};  // x 200..340, y 400..480
// Directly above A with a gap, y 600..680, so no point lies on both.
const Rect kButtonB{200, 600, 140, 80};
// The centre of A; the next point is the centre of B, and the last lies outside both.
const Vector2 kInA{270, 440};
const Vector2 kInB{270, 640};
const Vector2 kNowhere{20, 20};

TEST_F(EventSystemTest, DeliversEnterDownUpClickExitOnBothPaths) {
    struct Case {
        Path path;
        std::vector<Log> frames;  // hover, press, release, move away
        int pointerId;
    };
    // A mouse exists before it is pressed, so enter comes with the hover and exit only when it
    // moves away. A finger exists only while it touches, so enter comes in the press frame and
    // exit in the release frame. The mouse reports pointer id -1, the simulated finger 0.
    const Case cases[] = {
        {Path::Mouse, {{"a.enter"}, {"a.down"}, {"a.up", "a.click"}, {"a.exit"}}, -1},
        {Path::Touch, {{}, {"a.enter", "a.down"}, {"a.up", "a.click", "a.exit"}, {}}, 0},
    };
    Recorder& a = MakeButton("a", canvas.transform(), kButtonA);
    for (const Case& c : cases) {
        SCOPED_TRACE(PathName(c.path));
        // Switches between the two input paths; the pointer's calls below are the same for both.
        Input::SetTouchSupported(c.path == Path::Touch);
        PointerSimulator pointer;
        pointer.MoveTo(kInA);
        EXPECT_EQ(Frame(), c.frames[0]);
        pointer.Press(kInA);
        EXPECT_EQ(Frame(), c.frames[1]);
        EXPECT_TRUE(events.IsPointerOverGameObject(c.pointerId));
        EXPECT_EQ(a.lastDown.pointerId, c.pointerId);
        EXPECT_EQ(a.lastDown.position, kInA);
        // Nothing has moved since the press, so the current and the press position agree.
        EXPECT_EQ(a.lastDown.pressPosition, kInA);
        EXPECT_EQ(a.lastDown.pointerPress.Get(), &a.gameObject());
        pointer.Release();
        EXPECT_EQ(Frame(), c.frames[2]);
        pointer.MoveTo(kNowhere);
        EXPECT_EQ(Frame(), c.frames[3]);
        Frame();
    }
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedObjectGivesUpButNoClick) {
    struct Case {
        Path path;
        std::vector<Log> frames;  // press on a, slide to b, release on b
    };
    // The up goes to the object that was pressed, wherever the release happens, and b gets neither
    // up nor click. The mouse still hovers over b afterwards, while the lifted finger leaves it.
    const Case cases[] = {
        {Path::Mouse, {{"a.enter", "a.down"}, {"a.exit", "b.enter"}, {"a.up"}}},
        {Path::Touch, {{"a.enter", "a.down"}, {"a.exit", "b.enter"}, {"a.up", "b.exit"}}},
    };
    MakeButton("a", canvas.transform(), kButtonA);
    MakeButton("b", canvas.transform(), kButtonB);
    for (const Case& c : cases) {
        SCOPED_TRACE(PathName(c.path));
        Input::SetTouchSupported(c.path == Path::Touch);
        PointerSimulator pointer;
        pointer.Press(kInA);
        EXPECT_EQ(Frame(), c.frames[0]);
        pointer.MoveTo(kInB);
        EXPECT_EQ(Frame(), c.frames[1]);
        pointer.Release();
        EXPECT_EQ(Frame(), c.frames[2]);
        // Takes the mouse off b and runs a frame whose log is ignored, so that the touch case
        // starts with nothing hovered.
        pointer.MoveTo(kNowhere);
        Frame();
    }
}

TEST_F(EventSystemTest, TopMostTargetWins) {
    Recorder& a = MakeButton("a", canvas.transform(), kButtonA);
    // Exactly the same rectangle as a, so only the order of the siblings can decide.
    Recorder& b = MakeButton("b", canvas.transform(), kButtonA);
    EXPECT_EQ(events.RaycastTop(kInA), &b.gameObject()) << "later sibling is on top";
    // As first sibling b now lies below a.
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(events.RaycastTop(kInA), &a.gameObject());

    Canvas& other = MakeCanvas("other");
    Recorder& c = MakeButton("c", other.transform(), kButtonA);
    // Sorting order is compared between canvases before the order of creation: -1 puts this one
    // under the first canvas, 1 puts it above.
    other.SetSortingOrder(-1);
    EXPECT_EQ(events.RaycastTop(kInA), &a.gameObject()) << "a lower canvas is under, even when newer";
    other.SetSortingOrder(1);
    EXPECT_EQ(events.RaycastTop(kInA), &c.gameObject());

    Input::SetTouchSupported(true);
    PointerSimulator finger;
    // The delivered events have to follow the same order as the direct query: only c is told.
    finger.Press(kInA);
    EXPECT_EQ(Frame(), (Log{"c.enter", "c.down"}));
    EXPECT_EQ(events.RaycastTop(kNowhere), nullptr);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestObjectThatTakesThem) {
    // The label has an image but no handler. A hit on it is therefore reported as the label, while
    // the events go to the button above it in the tree.
    Recorder& button = MakeButton("button", canvas.transform(), kButtonA);
    GameObject& label = world.runtime().CreateGameObject<RectTransform>("label", &button.transform());
    auto& labelRect = static_cast<RectTransform&>(label.transform());
    labelRect.SetAnchors({0.5f, 0}, {1, 1});  // the right half of the button
    labelRect.SetSizeDelta({0, 0});
    label.AddComponent<Image>();

    GameObject& plain = world.runtime().CreateGameObject<RectTransform>("plain", &canvas.transform());
    Place(plain, kButtonB);
    plain.AddComponent<Image>();
    plain.AddComponent<ClickOnly>().log = &log;

    Input::SetTouchSupported(true);
    PointerSimulator finger;
    // The button spans x 200..340 and the label starts at 270, so 330 is on the label and 210 only
    // on the button.
    finger.Press({330, 440});  // on the label
    EXPECT_EQ(Frame(), (Log{"button.enter", "button.down"}));
    EXPECT_EQ(events.RaycastTop({330, 440}), &label);
    finger.MoveTo({210, 440});  // off the label, still on the button
    // The hit object changes from the label to the button, but the object taking the events stays
    // the same, so there is no exit or enter.
    EXPECT_EQ(Frame(), Log{});
    finger.Release();
    EXPECT_EQ(Frame(), (Log{"button.up", "button.click", "button.exit"}));

    finger.Press(kInB);  // a click-only object takes the press so that it can be clicked
    // The press is held by the object although nothing is logged, as it has no down handler; the
    // click after the release shows it.
    EXPECT_EQ(Frame(), Log{});
    finger.Release();
    EXPECT_EQ(Frame(), (Log{"plain.click"}));
}

TEST_F(EventSystemTest, WhatCannotBeHitLetsThePointerThrough) {
    struct Case {
        const char* name;
        std::function<void(Recorder& top)> disable;
        Log expected;
    };
    // Each case takes something away from the upper of two buttons with equal rectangles. The
    // first four remove it from hit testing, so the lower button gets the press.
    const Case cases[] = {
        {"inactive",
         [](Recorder& top) { top.gameObject().SetActive(false); },
         {"bottom.enter", "bottom.down"}},
        {"group not blocking",
         [](Recorder& top) { top.gameObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); },
         {"bottom.enter", "bottom.down"}},
        {"not a raycast target",
         [](Recorder& top) { top.GetComponent<Image>()->SetRaycastTarget(false); },
         {"bottom.enter", "bottom.down"}},
        {"graphic disabled",
         [](Recorder& top) { top.GetComponent<Image>()->SetEnabled(false); },
         {"bottom.enter", "bottom.down"}},
        // Still hit, but with no enabled taker nothing is delivered, and nothing falls through.
        {"handler disabled", [](Recorder& top) { top.SetEnabled(false); }, {}},
    };
    Input::SetTouchSupported(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own panel, so one Destroy clears both buttons, whatever state the
        // case left them in.
        GameObject& panel = MakePanel("panel");
        MakeButton("bottom", panel.transform(), kButtonA);
        Recorder& top = MakeButton("top", panel.transform(), kButtonA);
        c.disable(top);
        PointerSimulator finger;
        finger.Press(kInA);
        EXPECT_EQ(Frame(), c.expected);
        finger.Release();
        // The finger is lifted and the panel destroyed before the next frame runs, so the
        // following case starts with neither a held finger nor old buttons.
        engine::Destroy(panel);
        Frame();
    }
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockHidesItsWholeSubtree) {
    MakeButton("bottom", canvas.transform(), kButtonA);
    GameObject& panel = MakePanel("panel");
    // The group sits on the parent and not on the button, so the setting has to be inherited. Both
    // queries run without a frame in between, so the change counts at once.
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    MakeButton("top", panel.transform(), kButtonA);
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(events.RaycastTop(kInA)->name(), "bottom");
    group.SetBlocksRaycasts(true);
    EXPECT_EQ(events.RaycastTop(kInA)->name(), "top");
}

TEST_F(EventSystemTest, AnObjectSwitchedOffWhilePressedGetsNoUpOrClick) {
    struct Case {
        const char* name;
        bool destroy;
    };
    Input::SetTouchSupported(true);
    // The object goes away between two frames here, not from inside one of its own handlers.
    for (const Case c : {Case{"deactivated and back", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.name);
        Recorder& a = MakeButton("a", canvas.transform(), kButtonA);
        PointerSimulator finger;
        finger.Press(kInA);
        EXPECT_EQ(Frame(), (Log{"a.enter", "a.down"}));
        if (c.destroy) {
            engine::Destroy(a.gameObject());
        } else {
            a.gameObject().SetActive(false);
        }
        // Going away ends the press silently: not even an exit is delivered.
        EXPECT_EQ(Frame(), Log{});
        // The object is back under the finger before the release, yet the lost press is not taken
        // up again, so no up or click follows. In the destroyed case the reference must not be
        // used any more, hence the check.
        if (!c.destroy) a.gameObject().SetActive(true);
        finger.Release();
        EXPECT_EQ(Frame(), Log{});
        if (!c.destroy) engine::Destroy(a.gameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, AHandlerSwitchingItsObjectOffMidDispatchStopsTheRest) {
    Input::SetTouchSupported(true);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        GameObject& object = world.runtime().CreateGameObject<RectTransform>("bomb", &canvas.transform());
        Place(object, kButtonA);
        object.AddComponent<Image>();
        // Has to be added before the recorder: components are reached in the order they were
        // added, so this one switches the object off before the recorder gets the same press.
        auto& bomb = object.AddComponent<SelfDestruct>();
        bomb.log = &log;
        bomb.destroy = destroy;
        object.AddComponent<Recorder>().log = &log;

        PointerSimulator finger;
        finger.Press(kInA);
        // The enter comes from the recorder, as the other component does not handle it. The single
        // down is the other component's own entry; a second one would mean that the dispatch had
        // gone on.
        EXPECT_EQ(Frame(), (Log{"bomb.enter", "bomb.down"}))
            << "the recorder enters first, then the press stops it";
        finger.Release();
        EXPECT_EQ(Frame(), Log{});
        // The deactivated object still exists and has to be removed before the next round builds
        // its own.
        if (!destroy) engine::Destroy(object);
        Frame();
    }
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    MakeButton("a", canvas.transform(), kButtonA);
    MakeButton("b", canvas.transform(), kButtonB);
    Input::SetTouchSupported(true);

    // Both fingers land in one frame. Events are grouped by finger: a's enter and down come first,
    // then b's.
    const Touch both[] = {{1, kInA, {0, 0}, TouchPhase::Began}, {2, kInB, {0, 0}, TouchPhase::Began}};
    Input::SetTouches(both);
    EXPECT_EQ(Frame(), (Log{"a.enter", "a.down", "b.enter", "b.down"}));

    // The first finger's end completes its click, while the resting second one gives no event and
    // keeps its press.
    const Touch oneUp[] = {{1, kInA, {0, 0}, TouchPhase::Ended}, {2, kInB, {0, 0}, TouchPhase::Stationary}};
    Input::SetTouches(oneUp);
    EXPECT_EQ(Frame(), (Log{"a.up", "a.click", "a.exit"}));

    // The second finger vanishes without an end: treated as cancelled.
    Input::SetTouches({});
    // A cancelled press still gets its up and exit, so that the object can drop its pressed state,
    // but no click, although the finger was last over b.
    EXPECT_EQ(Frame(), (Log{"b.up", "b.exit"}));
}

TEST_F(EventSystemTest, HitsThroughAScreenSpaceCameraCanvas) {
    GameObject& eye = world.runtime().CreateGameObject("camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    // A moved and turned camera, so that hits are right only if the pointer is carried through the
    // camera onto the canvas plane.
    eye.transform().SetPosition({2, 3, -20});
    eye.transform().SetEulerAngles({15, -30, 0});
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(8);
    MakeButton("a", canvas.transform(), kButtonA);

    Input::SetTouchSupported(true);
    PointerSimulator finger;
    // One pixel inside the lower-left corner of x 200..340, y 400..480. The next point is one
    // pixel inside the opposite corner, and the third one pixel past the right edge.
    finger.Press({201, 401});
    EXPECT_EQ(Frame(), (Log{"a.enter", "a.down"}));
    finger.MoveTo({339, 479});
    EXPECT_EQ(Frame(), Log{});
    finger.MoveTo({341, 440});
    EXPECT_EQ(Frame(), (Log{"a.exit"}));
    finger.Release();
    // Released outside, so there is no click; the exit was already delivered when the finger left.
    EXPECT_EQ(Frame(), (Log{"a.up"}));
}

}  // namespace
