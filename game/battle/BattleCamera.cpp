#include "game/battle/BattleCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kFar = std::numeric_limits<float>::max();
// Kept points stay this share inside the free part, so that rounding never puts one on its edge.
constexpr float kKeepMargin = 0.005f;
// A bottle this near its landing point, across the table, stands there.
constexpr float kStandingReach = 0.1f;

// The screen's own axes for a viewport rectangle: the tangents of its edges' angles off the
// view's axis, left, right, bottom and top.
struct Edges {
    float left, right, bottom, top;
};

Edges EdgesOf(const engine::Camera& camera, const engine::Rect& viewport) {
    const float tanV = std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    const float tanH = tanV * camera.aspect();
    return {(2.0f * viewport.x - 1.0f) * tanH, (2.0f * viewport.xMax() - 1.0f) * tanH,
            (2.0f * viewport.y - 1.0f) * tanV, (2.0f * viewport.yMax() - 1.0f) * tanV};
}

// For one axis of the view: a point at (across, depth) in the camera's axes lies between the
// edges' tangents lo and hi seen from (c, d) when across - lo·depth ≥ c - lo·d and
// across - hi·depth ≤ c - hi·d. These are the bounds over a set.
struct AxisBounds {
    float low = kFar;    // min of across - lo·depth
    float high = -kFar;  // max of across - hi·depth
    void Add(float across, float depth, float lo, float hi) noexcept {
        low = std::min(low, across - lo * depth);
        high = std::max(high, across - hi * depth);
    }
    // The farthest-forward depth from which the whole set fits between the edges.
    [[nodiscard]] float Depth(float lo, float hi) const noexcept { return (low - high) / (hi - lo); }
    // The range of positions across from which it fits, at a depth no farther forward than Depth.
    [[nodiscard]] float Min(float hi, float depth) const noexcept { return high + hi * depth; }
    [[nodiscard]] float Max(float lo, float depth) const noexcept { return low + lo * depth; }
};

// Cuts the free rectangle by a widget's, keeping the best of the four parts beside it: the most
// of the screen, counting the screen's short side twice, as the framing runs short there first.
engine::Rect CutBy(const engine::Rect& free, const engine::Rect& widget, engine::Vector2 screen) {
    if (widget.xMax() <= free.x || widget.x >= free.xMax() || widget.yMax() <= free.y || widget.y >= free.yMax())
        return free;
    const engine::Rect parts[] = {
        engine::Rect::MinMax(free.min(), {free.xMax(), widget.y}),
        engine::Rect::MinMax({free.x, widget.yMax()}, free.max()),
        engine::Rect::MinMax(free.min(), {widget.x, free.yMax()}),
        engine::Rect::MinMax({widget.xMax(), free.y}, free.max()),
    };
    const bool portrait = screen.x < screen.y;
    const auto score = [&](const engine::Rect& part) {
        const float across = std::max(part.width, 0.0f) / screen.x;
        const float upward = std::max(part.height, 0.0f) / screen.y;
        return across * upward * (portrait ? across : upward);
    };
    const engine::Rect* best = &parts[0];
    for (const engine::Rect& part : parts) {
        if (score(part) > score(*best)) best = &part;
    }
    return *best;
}

}  // namespace

void BattleCamera::PointSet::AddBox(const Vector3& min, const Vector3& max) noexcept {
    for (int i = 0; i < 8; ++i)
        Add({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
}

engine::Rect BattleCamera::FreeViewport() const {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    engine::Rect free = engine::Screen::safeArea();
    for (const engine::Ref<engine::RectTransform>& widget : m_HudWidgets) {
        if (const engine::RectTransform* rect = widget.Get())
            free = CutBy(free, rect->GetScreenRect(), {width, height});
    }
    return {free.x / width, free.y / height, free.width / width, free.height / height};
}

void BattleCamera::Start() {
    m_Camera = GetComponent<engine::Camera>();
    m_Rotation = engine::EulerToQuaternion(m_ViewAngles);
    transform().SetRotation(m_Rotation);
    // The bottles are made as their controllers start, which were created before this camera.
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        if (chara != nullptr && chara->m_BottleController) FindBottle(m_Sides[i], *chara->m_BottleController);
    }
}

void BattleCamera::FindBottle(Side& side, const BottleController& controller) {
    if (side.bottle) return;
    auto* bottle = controller.GetComponentInChildren<Bottle>();
    if (bottle == nullptr) return;
    side.bottle = bottle;
    side.body = bottle->gameObject().GetComponent<engine::Rigidbody>();
    // The hull's bounds in the bottle's frame, taken once: the bottle never changes shape (its
    // drawn water does, inside it).
    const auto* hull = bottle->gameObject().GetComponent<engine::ConvexHullCollider>();
    if (hull == nullptr) return;
    Vector3 min(kFar), max(-kFar);
    for (const Vector3& point : hull->points()) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    side.boundsMin = min;
    side.boundsMax = max;
}

void BattleCamera::AddBottle(PointSet& set, const Side& side, float lift) const {
    const engine::Transform& frame = side.bottle->transform();
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? side.boundsMax.x : side.boundsMin.x,
                            (i & 2) ? side.boundsMax.y : side.boundsMin.y,
                            (i & 4) ? side.boundsMax.z : side.boundsMin.z};
        set.Add(frame.TransformPoint(local) + Vector3(0.0f, lift, 0.0f));
    }
}

void BattleCamera::AddStanding(PointSet& set, const Side& side, const Vector3& base) const {
    const Vector3 size = side.boundsMax - side.boundsMin;
    const float radius = std::max(size.x, size.z) * 0.5f;
    const float height = std::max({size.x, size.y, size.z});
    set.AddBox(base - Vector3(radius, 0.0f, radius), base + Vector3(radius, height, radius));
}

void BattleCamera::AddEmoji(PointSet& set, const CharaController& chara) const {
    if (const engine::Transform* anchor = chara.m_EmojiEffect.Get()) {
        const Vector3 at = anchor->position();
        set.AddBox(at + m_EmojiReachMin, at + m_EmojiReachMax);
    }
}

void BattleCamera::Collect(PointSet& target, PointSet& keep) {
    target.count = 0;
    keep.count = 0;
    const float dt = engine::Time::deltaTime();
    const float gravity = std::abs(engine::PhysicsWorld::Of(engine::Runtime::Current()).gravity().y);
    using State = BottleController::State;
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        const BottleController* controller = chara != nullptr ? chara->m_BottleController.Get() : nullptr;
        if (controller == nullptr) continue;
        Side& side = m_Sides[i];
        FindBottle(side, *controller);
        if (!side.bottle) continue;
        const State state = controller->CurrState();
        if (state != State::Idle && side.previous == State::Idle) side.apexHeight = 0.0f;
        side.sinceLanding = state == State::Idle && side.previous != State::Idle ? 0.0f : side.sinceLanding + dt;
        side.previous = state;

        const Vector3 at = side.bottle->transform().position();
        const Vector3 velocity = side.body ? side.body->velocity() : Vector3(0.0f);
        const engine::Transform* landing = controller->m_LandingPoint.Get();
        if (state != State::Idle) {
            // A pickup first takes the bottle home from wherever its last landing left it (the floor,
            // maybe): until it is there the camera looks at home, not after the bottle.
            const Vector3 home = controller->transform().position();
            if (state == State::Pickup && glm::distance(at, home) > m_HomeReach) {
                AddStanding(target, side, home);
            } else {
                AddBottle(target, side, 0.0f);
                AddBottle(keep, side, 0.0f);
            }
            if (landing != nullptr) AddStanding(target, side, landing->position());
            // Coming down, the landing's reaction is framed ahead, so the close view is ready for it.
            if (state == State::Throw && velocity.y < 0.0f) AddEmoji(target, *chara);
            // Once in the air the toss's top is known: framed from the start, so the rise never
            // outruns the camera; dropped from the framing as the bottle comes down.
            if (state == State::Throw && velocity.y > 0.0f) {
                if (side.apexHeight == 0.0f && gravity > 0.0f)
                    side.apexHeight = at.y + velocity.y * velocity.y / (2.0f * gravity);
                if (side.apexHeight > at.y) AddBottle(target, side, side.apexHeight - at.y);
            }
            continue;
        }
        const bool rolling = side.body && !side.body->isKinematic() && glm::length(velocity) > m_RestSpeed;
        if (side.sinceLanding < m_LandingHoldTime) {
            AddBottle(target, side, 0.0f);
            AddBottle(keep, side, 0.0f);
            if (landing != nullptr) AddStanding(target, side, landing->position());
            AddEmoji(target, *chara);
            AddEmoji(keep, *chara);
        } else if (rolling) {
            AddBottle(target, side, 0.0f);
            AddBottle(keep, side, 0.0f);
        }
    }
    if (target.count > 0) return;
    // Nothing going on: both characters at the table and where their bottles land.
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        if (chara == nullptr) continue;
        const Vector3 seat = chara->transform().position();
        target.AddBox(seat + m_CharaReachMin, seat + m_CharaReachMax);
        const BottleController* controller = chara->m_BottleController.Get();
        if (controller != nullptr && controller->m_LandingPoint && m_Sides[i].bottle)
            AddStanding(target, m_Sides[i], controller->m_LandingPoint->position());
    }
}

BattleCamera::Placement BattleCamera::Fit(const PointSet& set, const engine::Rect& viewport) const {
    if (set.count == 0 || !m_Camera) return {};
    const Edges e = EdgesOf(*m_Camera, viewport);
    const Vector3 right = m_Rotation * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 up = m_Rotation * Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 forward = m_Rotation * Vector3(0.0f, 0.0f, 1.0f);
    AxisBounds across, upward;
    float nearest = kFar;
    for (std::size_t i = 0; i < set.count; ++i) {
        const Vector3& p = set.points[i];
        const float depth = glm::dot(p, forward);
        across.Add(glm::dot(p, right), depth, e.left, e.right);
        upward.Add(glm::dot(p, up), depth, e.bottom, e.top);
        nearest = std::min(nearest, depth);
    }
    const float depth = std::max(std::min({across.Depth(e.left, e.right), upward.Depth(e.bottom, e.top),
                                           nearest - m_MinDistance}),
                                 LandingDepth() - m_MaxLandingDistance);
    const float x = 0.5f * (across.Min(e.right, depth) + across.Max(e.left, depth));
    const float y = 0.5f * (upward.Min(e.top, depth) + upward.Max(e.bottom, depth));
    return {{x, y, depth}, true};
}

float BattleCamera::LandingDepth() const {
    const Vector3 forward = m_Rotation * Vector3(0.0f, 0.0f, 1.0f);
    float farthest = -kFar;
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        const BottleController* controller = chara ? chara->m_BottleController.Get() : nullptr;
        if (controller == nullptr || !controller->m_LandingPoint || !m_Sides[i].bottle) continue;
        // Only where a bottle stands now: with none there the overview may step back to show both
        // characters whole.
        const Vector3 landing = controller->m_LandingPoint->position();
        const Vector3 at = m_Sides[i].bottle->transform().position();
        if (std::abs(at.x - landing.x) > kStandingReach || std::abs(at.z - landing.z) > kStandingReach) continue;
        farthest = std::max(farthest, glm::dot(landing, forward));
    }
    return farthest;
}

void BattleCamera::Keep(Vector3& at, const PointSet& set, const engine::Rect& viewport) const {
    if (set.count == 0 || !m_Camera) return;
    const Edges e = EdgesOf(*m_Camera, viewport);
    const Vector3 right = m_Rotation * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 up = m_Rotation * Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 forward = m_Rotation * Vector3(0.0f, 0.0f, 1.0f);
    AxisBounds across, upward;
    for (std::size_t i = 0; i < set.count; ++i) {
        const Vector3& p = set.points[i];
        const float depth = glm::dot(p, forward);
        across.Add(glm::dot(p, right), depth, e.left, e.right);
        upward.Add(glm::dot(p, up), depth, e.bottom, e.top);
    }
    at.z = std::min({at.z, across.Depth(e.left, e.right), upward.Depth(e.bottom, e.top)});
    at.x = std::clamp(at.x, across.Min(e.right, at.z), std::max(across.Min(e.right, at.z), across.Max(e.left, at.z)));
    at.y = std::clamp(at.y, upward.Min(e.top, at.z), std::max(upward.Min(e.top, at.z), upward.Max(e.bottom, at.z)));
}

void BattleCamera::Update() {
    if (!m_Camera) return;
    Collect(m_Target, m_Keep);
    const engine::Rect free = FreeViewport();
    // The framing's margin inside the free part; the kept points may use nearly all of it.
    const auto inset = [&](float margin) {
        return engine::Rect{free.x + free.width * margin, free.y + free.height * margin,
                            free.width * (1.0f - 2.0f * margin), free.height * (1.0f - 2.0f * margin)};
    };
    const Placement target = Fit(m_Target, inset(m_Margin));
    if (!target.valid) return;
    if (!m_Placed) {
        m_At = target.at;
        m_Placed = true;
    } else {
        const float ease = 1.0f - std::exp(-engine::Time::deltaTime() / std::max(m_SmoothTime, 1e-3f));
        m_At += (target.at - m_At) * ease;
    }
    Keep(m_At, m_Keep, inset(kKeepMargin));
    const Vector3 right = m_Rotation * Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 up = m_Rotation * Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 forward = m_Rotation * Vector3(0.0f, 0.0f, 1.0f);
    transform().SetPosition(right * m_At.x + up * m_At.y + forward * m_At.z);
}

}  // namespace game
