#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/BottleModels.h"
#include "content/RoomModel.h"
#include "content/TableModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSubsystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Bottle.h"
#include "integration/GameWorld.h"

// What the battle's camera shows, frame by frame through the shipped scene's own camera, at every
// phone shape: the player's bottle in sight at every release, both bottles in view from pickup to
// rest, and the reaction emojis clear of the HUD's widgets and of both bottles.

namespace {

using engine::Vector3;
using integration_test::GameWorld;
using BottleState = game::BottleController::State;

struct Shape {
    const char* name;
    int width;
    int height;
};
constexpr std::array<Shape, 5> kShapes{{{"540x960", 540, 960},
                                        {"540x1170", 540, 1170},
                                        {"768x1024", 768, 1024},
                                        {"960x540", 960, 540},
                                        {"1080x1920", 1080, 1920}}};

engine::GameObject* BottleOf(const GameWorld& game, std::size_t side) {
    game::BottleController* controller = game.Chara(side).m_BottleController.Get();
    game::Bottle* bottle = controller ? controller->GetComponentInChildren<game::Bottle>() : nullptr;
    return bottle ? &bottle->gameObject() : nullptr;
}

// The corners of every mesh of the bottle, in the world.
void CornersOf(const engine::GameObject& bottle, std::vector<Vector3>& out) {
    std::vector<engine::MeshRenderer*> renderers;
    bottle.GetComponentsInChildren(renderers);
    for (const engine::MeshRenderer* r : renderers) {
        const auto b = r->mesh().bounds();
        for (int i = 0; i < 8; ++i) {
            out.push_back(r->transform().TransformPoint(
                {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
        }
    }
}

// The HUD's safe area, where its widgets are.
const engine::Transform* HudRoot() {
    std::vector<engine::Canvas*> canvases;
    engine::Canvas::GetRootCanvasesTopFirst(canvases);
    for (const engine::Canvas* canvas : canvases) {
        if (const engine::Transform* hud = canvas->transform().Find("SafeArea")) return hud;
    }
    return nullptr;
}

// Whether a widget shows now: the power gauge and the swipe guide fade in and out as a whole
// while the player aims.
bool Shown(const engine::Transform& widget) {
    const auto* group = widget.gameObject().GetComponent<engine::CanvasGroup>();
    return group == nullptr || group->alpha() > 0.0f;
}

struct HudWidgets {
    int found = 0;  // of the named widgets
    std::vector<std::pair<std::string, engine::Rect>> shown;
};

// The HUD widgets that carry information, and those of them that show now as laid out on the
// screen.
HudWidgets HudRects() {
    HudWidgets out;
    const engine::Transform* hud = HudRoot();
    if (hud == nullptr) return out;
    const auto add = [&](const engine::Transform* widget) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(widget);
        if (rect == nullptr) return;
        ++out.found;
        if (Shown(*widget)) out.shown.emplace_back(widget->gameObject().name(), rect->GetScreenRect());
    };
    for (const char* name : {"SuccessCount", "ThrowGauge", "WaterMeter", "PowerGauge", "SwipeGuide"})
        add(hud->Find(name));
    // The finger slides over the whole guide; its hint is only there while the player learns.
    if (const engine::Transform* guide = hud->Find("SwipeGuide"); guide != nullptr && Shown(*guide))
        if (const auto* hint = dynamic_cast<const engine::RectTransform*>(guide->Find("SwipeHint")))
            out.shown.emplace_back("SwipeHint", hint->GetScreenRect());
    return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The two ends of the bottle on its own axis (cap and base), from its meshes' bounds.
std::array<Vector3, 2> EndsOf(const engine::GameObject& bottle) {
    std::vector<engine::MeshRenderer*> renderers;
    bottle.GetComponentsInChildren(renderers);
    const Vector3 origin = bottle.transform().position();
    const Vector3 up = bottle.transform().up();
    float low = std::numeric_limits<float>::max(), high = -low;
    for (const engine::MeshRenderer* r : renderers) {
        const auto b = r->mesh().bounds();
        for (int i = 0; i < 8; ++i) {
            const Vector3 local{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                (i & 4) ? b.max.z : b.min.z};
            const float along = glm::dot(r->transform().TransformPoint(local) - origin, up);
            low = std::min(low, along);
            high = std::max(high, along);
        }
    }
    return {origin + up * low, origin + up * high};
}

// The distance between two segments (Ericson, Real-Time Collision Detection, 5.1.9).
float SegmentDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (e <= 1e-12f) {
        s = a <= 1e-12f ? 0.0f : std::clamp(-glm::dot(d1, r) / a, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r), b = glm::dot(d1, d2), denom = a * e - b * b;
        s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
        t = (b * s + f) / e;
        if (t < 0.0f) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else if (t > 1.0f) {
            t = 1.0f;
            s = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
    }
    return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

// Whether the sight line from the eye to a point passes through one part of a character. The
// parts are capsules and spheres round their own Y axis, so each is taken as the capsule that
// fits its bounds: its radius the bounds' half width, its axis the rest of their height.
bool BlocksSight(const engine::MeshRenderer& part, const Vector3& eye, const Vector3& point) {
    const auto b = part.mesh().bounds();
    const float radius = std::min(b.max.x - b.min.x, b.max.z - b.min.z) * 0.5f;
    const Vector3 centre = (b.min + b.max) * 0.5f;
    const float half = std::max(0.0f, (b.max.y - b.min.y) * 0.5f - radius);
    const engine::Transform& frame = part.transform();
    const Vector3 low = frame.TransformPoint(centre - Vector3(0.0f, half, 0.0f));
    const Vector3 high = frame.TransformPoint(centre + Vector3(0.0f, half, 0.0f));
    return SegmentDistance(eye, point, low, high) < radius * frame.lossyScale().x;
}

// The bone whose part of the character's model hides the point from the eye; empty if none does.
std::string PartHiding(const engine::GameObject& chara, const engine::GameObject& bottle, const Vector3& eye,
                       const Vector3& point) {
    std::vector<engine::MeshRenderer*> renderers, bottleParts;
    chara.GetComponentsInChildren(renderers);
    bottle.GetComponentsInChildren(bottleParts);
    for (const engine::MeshRenderer* r : renderers) {
        if (std::find(bottleParts.begin(), bottleParts.end(), r) != bottleParts.end()) continue;
        if (BlocksSight(*r, eye, point)) {
            const engine::Transform* bone = r->transform().parent();
            return bone ? bone->gameObject().name() : r->gameObject().name();
        }
    }
    return {};
}

// One seeded match at one window shape, looked at in every frame from the countdown to the
// result screen.
class SeededMatch {
public:
    SeededMatch(const Shape& shape, app::AutoplayBot::Strategy strategy) : m_Bot(strategy) {
        engine::Screen::SetResolution(shape.width, shape.height);
        m_Game.Open("Boot");
    }

    // Then as many frames more into the result screen.
    template <typename Visit>
    void Play(Visit visit, int framesAfter = 0) {
        const auto look = [&] {
            if (m_Game.Scene() == nullptr || engine::Camera::main() == nullptr) return false;
            visit(m_Game, *engine::Camera::main());
            return m_Game.IsResultShown();
        };
        ASSERT_TRUE(m_Game.PlayUntil(m_Bot, look)) << "the match ends";
        for (int i = 0; i < framesAfter; ++i) {
            m_Bot.Update();
            m_Game.world.Step();
            look();
        }
    }

private:
    GameWorld m_Game;
    app::AutoplayBot m_Bot;
};

class BattleViewTest : public testing::TestWithParam<Shape> {};

// The player's bottle leaves the hand hanging cap down below it, in front of the body: from the
// camera both its ends are in sight, whatever the throw.
TEST_P(BattleViewTest, PlayersBottleIsInSightAtEveryRelease) {
    for (const auto strategy : {app::AutoplayBot::Strategy::Random, app::AutoplayBot::Strategy::Perfect}) {
        SeededMatch match(GetParam(), strategy);
        int releases = 0;
        BottleState previous = BottleState::Idle;
        match.Play([&](const GameWorld& game, const engine::Camera& camera) {
            const engine::GameObject* bottle = BottleOf(game, 0);
            if (bottle == nullptr) return;
            const BottleState state = game.Chara(0).m_BottleController->CurrState();
            if (state == BottleState::Throw && previous != BottleState::Throw) {
                ++releases;
                for (const Vector3& end : EndsOf(*bottle)) {
                    EXPECT_EQ(PartHiding(game.Chara(0).gameObject(), *bottle, camera.transform().position(), end),
                              "")
                        << "release " << releases << ", frame " << engine::Time::frameCount() << ": bottle end at "
                        << end.x << ", " << end.y << ", " << end.z;
                }
            }
            previous = state;
        });
        EXPECT_GE(releases, 2);
    }
}

// From its pickup until it lies still after its landing, every corner of each bottle is inside the
// view; the random bot throws every kind of toss, the high cap-landing ones included.
TEST_P(BattleViewTest, BothBottlesStayInViewFromPickupToRest) {
    float highest = 0.0f;
    for (const auto strategy : {app::AutoplayBot::Strategy::Random, app::AutoplayBot::Strategy::Perfect,
                                app::AutoplayBot::Strategy::Miss}) {
        SeededMatch match(GetParam(), strategy);
        std::array<bool, 2> watching{};
        float worst = 0.0f;
        std::vector<Vector3> corners;
        match.Play([&](const GameWorld& game, const engine::Camera& camera) {
            for (std::size_t side = 0; side < 2; ++side) {
                const engine::GameObject* bottle = BottleOf(game, side);
                if (bottle == nullptr) continue;
                const BottleState state = game.Chara(side).m_BottleController->CurrState();
                const auto* body = bottle->GetComponent<engine::Rigidbody>();
                const bool still = body->isKinematic() || glm::length(body->velocity()) < 0.05f;
                if (state == BottleState::Pickup) watching[side] = true;
                if (state == BottleState::Idle && still) watching[side] = false;
                if (!watching[side]) continue;
                highest = std::max(highest, bottle->transform().position().y);
                corners.clear();
                CornersOf(*bottle, corners);
                for (const Vector3& c : corners) {
                    const Vector3 v = camera.WorldToViewportPoint(c);
                    const float out = std::max({-v.x, v.x - 1.0f, -v.y, v.y - 1.0f});
                    if (out > 0.0f)
                        ADD_FAILURE() << "side " << side << ", frame " << engine::Time::frameCount()
                                      << ": a corner is out of the view by " << out;
                    worst = std::max(worst, out);
                }
            }
        });
        EXPECT_LE(worst, 0.0f);
    }
    EXPECT_GT(highest, content::kTableTopHeight + 0.6f) << "a high toss was thrown";
}

// The bottle's screen height at a landing point, as a share of the screen's height: 48 px at
// 540 x 960 is 5 %.
constexpr float kReadableShare = 48.0f / 960.0f;
// The camera glides: 1.5 m/s is 2.5 cm a frame, a third of a portrait screen's width a second at
// the framing's depth. It may go faster only to keep up with a bottle (any corner of it) that
// moves faster still: the physics can push a bottle out of the table at over 3 m/s.
constexpr float kMaxCameraSpeed = 1.5f;
// It stands this far inside the walls, floor and ceiling, more than its near plane's distance.
constexpr float kRoomMargin = 0.3f;

// In every frame of the seeded matches the camera moves no faster than a glide, stands inside
// the room, and a small bottle at either landing point shows at least 48 px tall at 540 x 960
// (the same share of the screen at every shape), whatever is going on.
TEST_P(BattleViewTest, CameraGlidesInsideTheRoomWithBothLandingPointsReadable) {
    for (const auto strategy : {app::AutoplayBot::Strategy::Random, app::AutoplayBot::Strategy::Perfect,
                                app::AutoplayBot::Strategy::Miss}) {
        SeededMatch match(GetParam(), strategy);
        const engine::Camera* previousCamera = nullptr;
        Vector3 previous{0.0f};
        std::vector<Vector3> corners;
        std::array<std::vector<Vector3>, 2> previousCorners;
        int readings = 0;
        match.Play([&](const GameWorld& game, const engine::Camera& camera) {
            const Vector3 at = camera.transform().position();
            const float dt = engine::Time::deltaTime();
            float fastestBottle = 0.0f;
            for (std::size_t side = 0; side < 2; ++side) {
                const engine::GameObject* bottle = BottleOf(game, side);
                if (bottle == nullptr) continue;
                corners.clear();
                CornersOf(*bottle, corners);
                if (previousCamera == &camera && corners.size() == previousCorners[side].size()) {
                    for (std::size_t i = 0; i < corners.size(); ++i)
                        fastestBottle = std::max(fastestBottle, glm::distance(corners[i], previousCorners[side][i]) / dt);
                }
                previousCorners[side] = corners;
            }
            if (previousCamera == &camera) {
                // Keeping a point at the view's edge there as it moves may take the camera up to
                // (1 + the edge's tangent) times as fast as the point.
                const float tanV = std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
                const float edge = 1.0f + tanV * std::max(1.0f, camera.aspect());
                EXPECT_LE(glm::distance(at, previous) / dt, std::max(kMaxCameraSpeed, fastestBottle * edge))
                    << "frame " << engine::Time::frameCount();
            }
            previousCamera = &camera;
            previous = at;
            const float wall = content::kRoomWallDistance - kRoomMargin;
            EXPECT_TRUE(std::abs(at.x) <= wall && std::abs(at.z) <= wall && at.y >= kRoomMargin &&
                        at.y <= content::kRoomWallHeight - kRoomMargin)
                << "frame " << engine::Time::frameCount() << ": camera at " << at.x << ", " << at.y << ", " << at.z;
            for (std::size_t side = 0; side < 2; ++side) {
                const Vector3 base = game.Chara(side).m_BottleController->m_LandingPoint->position();
                const Vector3 low = camera.WorldToScreenPoint(base);
                const Vector3 high = camera.WorldToScreenPoint(base + Vector3(0.0f, content::kSmallBottleHeight, 0.0f));
                EXPECT_GE((high.y - low.y) / float(engine::Screen::height()), kReadableShare)
                    << "side " << side << ", frame " << engine::Time::frameCount();
                ++readings;
            }
        });
        EXPECT_GT(readings, 1000) << "the match was watched";
    }
}

// A bottle lying far from home, on the floor beside the table, stays in view from before its
// pickup until that pickup has carried it home and into the hand.
TEST_P(BattleViewTest, BottleTakenHomeFromTheFloorStaysInView) {
    SeededMatch match(GetParam(), app::AutoplayBot::Strategy::Perfect);
    enum class Step { Waiting, Lying, PickedUp, Done };
    Step step = Step::Waiting;
    bool thrown = false;
    int watched = 0;
    Vector3 cameraBefore{0.0f};
    std::vector<Vector3> corners;
    match.Play([&](const GameWorld& game, const engine::Camera& camera) {
        engine::GameObject* bottle = BottleOf(game, 0);
        if (bottle == nullptr) return;
        const BottleState state = game.Chara(0).m_BottleController->CurrState();
        thrown = thrown || state == BottleState::Throw;
        if (step == Step::Waiting && thrown && state == BottleState::Idle) {
            // Its first landing over, it is found lying on the floor beside the player's side.
            bottle->transform().SetPositionAndRotation({-0.3f, 0.035f, -0.8f},
                                                       engine::EulerToQuaternion({90.0f, 0.0f, 0.0f}));
            auto* body = bottle->GetComponent<engine::Rigidbody>();
            body->SetVelocity(Vector3(0.0f));
            body->SetAngularVelocity(Vector3(0.0f));
            step = Step::Lying;
        } else if (step == Step::Lying && state == BottleState::Pickup) {
            step = Step::PickedUp;
        } else if (step == Step::PickedUp && state != BottleState::Pickup) {
            step = Step::Done;
        }
        const Vector3 at = camera.transform().position();
        const Vector3 from = std::exchange(cameraBefore, at);
        if (step != Step::PickedUp) return;
        ++watched;
        // Its way home was framed before: the camera glides, it never has to chase it.
        EXPECT_LE(glm::distance(at, from) / engine::Time::deltaTime(), kMaxCameraSpeed)
            << "frame " << engine::Time::frameCount();
        corners.clear();
        CornersOf(*bottle, corners);
        for (const Vector3& c : corners) {
            const Vector3 v = camera.WorldToViewportPoint(c);
            EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                << "frame " << engine::Time::frameCount() << ": a corner at " << v.x << ", " << v.y;
        }
    });
    EXPECT_EQ(step, Step::Done) << "the bottle was picked up from the floor";
    EXPECT_GT(watched, 0);
}

// Every reaction emoji's face, as drawn, stays clear of the HUD's widgets and of both bottles.
TEST_P(BattleViewTest, EmojisStayClearOfTheHudAndTheBottles) {
    for (const auto strategy : {app::AutoplayBot::Strategy::Random, app::AutoplayBot::Strategy::Perfect}) {
        SeededMatch match(GetParam(), strategy);
        int emojiFrames = 0, withGuide = 0;
        std::vector<Vector3> corners;
        // Over the result's first moments too, when the last reaction is still showing.
        match.Play([&](const GameWorld& game, const engine::Camera& camera) {
            const auto* particles = engine::Runtime::Current().GetSubsystem<engine::ParticleSubsystem>();
            if (particles == nullptr) return;
            const HudWidgets hud = HudRects();
            EXPECT_EQ(hud.found, 5) << "the HUD's widgets are found";
            const bool guideShown = std::any_of(hud.shown.begin(), hud.shown.end(),
                                                [](const auto& widget) { return widget.first == "SwipeGuide"; });
            const float pixelsPerUnit =
                float(engine::Screen::height()) * 0.5f / std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
            for (const auto& ref : particles->systems()) {
                const engine::ParticleSystem* system = ref.Get();
                if (system == nullptr || !system->isActiveAndEnabled() ||
                    system->gameObject().name().find("Emoji") == std::string::npos)
                    continue;
                for (const auto& p : system->particles()) {
                    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
                    const Vector3 at = camera.WorldToScreenPoint(system->WorldPosition(p));
                    if (at.z <= camera.nearClipPlane()) continue;
                    ++emojiFrames;
                    if (guideShown) ++withGuide;
                    const float half = p.size * 0.5f * pixelsPerUnit / at.z;
                    const engine::Rect face{at.x - half, at.y - half, 2.0f * half, 2.0f * half};
                    for (const auto& [name, rect] : hud.shown)
                        EXPECT_FALSE(Overlap(face, rect)) << system->gameObject().name() << " over " << name
                                                          << " at frame " << engine::Time::frameCount();
                    for (std::size_t side = 0; side < 2; ++side) {
                        const engine::GameObject* bottle = BottleOf(game, side);
                        if (bottle == nullptr) continue;
                        const Vector3 b = camera.WorldToScreenPoint(bottle->transform().position());
                        EXPECT_FALSE(face.Contains({b.x, b.y}) && b.z > at.z)
                            << system->gameObject().name() << " over bottle " << side << " at frame "
                            << engine::Time::frameCount();
                    }
                }
            }
        }, 120);
        EXPECT_GT(emojiFrames, 0) << "the match showed reactions";
        EXPECT_GT(withGuide, 0) << "a reaction showed while the swipe guide did";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleViewTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

}  // namespace
