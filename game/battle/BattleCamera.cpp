#include "game/battle/BattleCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr float kKeepMargin = 0.001f;

// The camera's field of view, as the tangents of its half angles, taken once a frame.
struct Lens {
    float tanV, tanH, aspect;
    explicit Lens(const engine::Camera& camera)
        : tanV(std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad)),
          tanH(tanV * camera.aspect()),
          aspect(camera.aspect()) {}
};

// The screen's own axes for a viewport rectangle: the tangents of its edges' angles off the
// view's axis, left, right, bottom and top.
struct Edges {
    float left, right, bottom, top;
};

Edges EdgesOf(const Lens& lens, const engine::Rect& viewport) {
    return {(2.0f * viewport.x - 1.0f) * lens.tanH, (2.0f * viewport.xMax() - 1.0f) * lens.tanH,
            (2.0f * viewport.y - 1.0f) * lens.tanV, (2.0f * viewport.yMax() - 1.0f) * lens.tanV};
}

// A range of the camera's positions along one of its axes; empty when low > high.
struct Interval {
    float low, high;
    static Interval Any() noexcept { return {-kFar, kFar}; }
    [[nodiscard]] bool Empty() const noexcept { return low > high; }
    [[nodiscard]] float Middle() const noexcept { return 0.5f * (low + high); }
    // Into the range; to its middle when it is empty (what it bounds cannot all be had).
    [[nodiscard]] float Clamp(float v) const noexcept { return Empty() ? Middle() : std::clamp(v, low, high); }
    [[nodiscard]] Interval And(const Interval& other) const noexcept {
        return {std::max(low, other.low), std::min(high, other.high)};
    }
};

// For one axis of the view: a point at (across, depth) in the camera's axes lies between the
// edges' tangents lo and hi seen from (c, d) when across - lo·depth ≥ c - lo·d and
// across - hi·depth ≤ c - hi·d. These are the bounds over a set.
struct AxisBounds {
    float lo, hi;        // the edges' tangents
    float low = kFar;    // min of across - lo·depth
    float high = -kFar;  // max of across - hi·depth
    void Add(float across, float depth) noexcept {
        low = std::min(low, across - lo * depth);
        high = std::max(high, across - hi * depth);
    }
    // The farthest-forward depth from which the whole set fits between the edges.
    [[nodiscard]] float Depth() const noexcept { return (low - high) / (hi - lo); }
    // The positions across from which it fits, at a depth.
    [[nodiscard]] Interval At(float depth) const noexcept { return {high + hi * depth, low + lo * depth}; }
};

// A set of points, seen in the camera's axes (across, up, depth), through a viewport rectangle.
struct SetBounds {
    AxisBounds across, upward;
    std::size_t count = 0;

    SetBounds(const Vector3* seen, std::size_t n, const Edges& e)
        : across{e.left, e.right}, upward{e.bottom, e.top}, count(n) {
        for (std::size_t i = 0; i < n; ++i) {
            across.Add(seen[i].x, seen[i].z);
            upward.Add(seen[i].y, seen[i].z);
        }
    }
    [[nodiscard]] float Depth() const noexcept { return count == 0 ? kFar : std::min(across.Depth(), upward.Depth()); }
    [[nodiscard]] Interval Across(float depth) const noexcept { return count == 0 ? Interval::Any() : across.At(depth); }
    [[nodiscard]] Interval Upward(float depth) const noexcept { return count == 0 ? Interval::Any() : upward.At(depth); }
};

// The camera's positions across, on both of its axes, at one depth.
struct Region {
    Interval x = Interval::Any(), y = Interval::Any();
    [[nodiscard]] bool Empty() const noexcept { return x.Empty() || y.Empty(); }
    [[nodiscard]] Region And(const Region& other) const noexcept { return {x.And(other.x), y.And(other.y)}; }
};

// Screen rectangles, in viewport fractions, without allocating.
template <std::size_t N>
struct RectList {
    std::array<engine::Rect, N> rects{};
    std::size_t count = 0;
};

// For each widget, the side of it a set was kept on: left, right, below, above; -1 for none yet.
template <std::size_t N>
using SideChoices = std::array<std::int8_t, N>;

// Where the camera, at a depth and within `prior`, shows every point of the set inside the viewport
// rectangle and clear of each rectangle in `clear` (grown by `grow` of the screen's height): on
// the side of each where the set was kept before, or else the side nearest to it from `from`
// that still leaves room, so that the set never has to jump across a widget.
template <std::size_t N>
Region Clearance(const Lens& lens, const Vector3* seen, std::size_t n, const engine::Rect& inside,
                 const RectList<N>& clear, float grow, float depth, const Vector3& from, const Region& prior,
                 SideChoices<N>& chosen) {
    if (n == 0) return prior;
    const SetBounds in(seen, n, EdgesOf(lens, inside));
    Region region = prior.And({in.Across(depth), in.Upward(depth)});
    if (region.Empty()) return region;
    const float aspect = lens.aspect;
    for (std::size_t w = 0; w < clear.count; ++w) {
        const engine::Rect& r = clear.rects[w];
        const engine::Rect grown{r.x - grow / aspect, r.y - grow, r.width + 2.0f * grow / aspect, r.height + 2.0f * grow};
        // Seen through the rectangle's own edges, the set is left of it from at least `.low` and
        // right of it from at most `.high` across; below it from at least `.low` and above it
        // from at most `.high` upwards.
        const Edges e = EdgesOf(lens, grown);
        AxisBounds across{e.right, e.left}, upward{e.top, e.bottom};
        for (std::size_t i = 0; i < n; ++i) {
            across.Add(seen[i].x, seen[i].z);
            upward.Add(seen[i].y, seen[i].z);
        }
        const Interval x = across.At(depth), y = upward.At(depth);
        const std::array<Region, 4> sides{Region{{x.low, kFar}, Interval::Any()}, Region{{-kFar, x.high}, Interval::Any()},
                                          Region{Interval::Any(), {y.low, kFar}}, Region{Interval::Any(), {-kFar, y.high}}};
        // The side taken before is kept while it leaves room, so that the framing settles.
        // Otherwise the nearest that does: how far the camera is from each side's bound, below 0
        // when it is on that side already.
        std::array<float, 4> off{x.low - from.x, from.x - x.high, y.low - from.y, from.y - y.high};
        if (const int last = chosen[w]; last >= 0 && !region.And(sides[last]).Empty()) {
            region = region.And(sides[last]);
            continue;
        }
        chosen[w] = -1;
        for (int tries = 0; tries < 4; ++tries) {
            const auto side = std::min_element(off.begin(), off.end()) - off.begin();
            const Region both = region.And(sides[side]);
            if (!both.Empty()) {
                region = both;
                chosen[w] = static_cast<std::int8_t>(side);
                break;
            }
            off[side] = kFar;
        }
    }
    return region;
}

// A box's corner: bit 0 of `i` picks max.x, bit 1 max.y, bit 2 max.z.
Vector3 BoxCorner(const Vector3& min, const Vector3& max, int i) noexcept {
    return {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
}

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
    float bestScore = score(*best);
    for (const engine::Rect& part : parts) {
        if (const float partScore = score(part); partScore > bestScore) {
            best = &part;
            bestScore = partScore;
        }
    }
    return *best;
}

}  // namespace

void BattleCamera::PointSet::AddBox(const Vector3& min, const Vector3& max) noexcept {
    for (int i = 0; i < 8; ++i)
        Add(BoxCorner(min, max, i));
}

BattleCamera::WidgetViews BattleCamera::ReadWidgets() const {
    WidgetViews widgets;
    for (const HudWidget& widget : m_HudWidgets) {
        const engine::RectTransform* rect = widget.rect.Get();
        if (rect == nullptr || widgets.count == widgets.views.size()) continue;
        const engine::CanvasGroup* group = widget.shownBy.Get();
        widgets.views[widgets.count++] = {rect->GetScreenRect(), group == nullptr,
                                          group == nullptr || group->alpha() > 0.0f, widget.overBottles};
    }
    return widgets;
}

engine::Rect BattleCamera::FreeViewport(const WidgetViews& widgets, bool guideSoon) const {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    engine::Rect free = engine::Screen::safeArea();
    for (std::size_t w = 0; w < widgets.count; ++w) {
        const WidgetView& widget = widgets.views[w];
        if (widget.shown || guideSoon) free = CutBy(free, widget.pixels, {width, height});
    }
    return {free.x / width, free.y / height, free.width / width, free.height / height};
}

float BattleCamera::MaxLandingDepth(float share) const {
    const float fieldOfView = m_Camera ? m_Camera->fieldOfView() : 60.0f;
    const float tanV = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    return m_LandingBottleHeight * 0.5f / (tanV * std::max(share, 1e-3f));
}

bool BattleCamera::IsPlayerTossing() const {
    using State = BottleController::State;
    const CharaController* player = m_CharaController[0].Get();
    const BottleController* controller = player ? player->m_BottleController.Get() : nullptr;
    return controller != nullptr && controller->CurrState() != State::Idle && controller->CurrState() != State::Pickup;
}

void BattleCamera::Aim() {
    m_Camera = GetComponent<engine::Camera>();
    m_Rotation = engine::EulerToQuaternion(m_ViewAngles);
    m_Axes = {m_Rotation * Vector3(1.0f, 0.0f, 0.0f), m_Rotation * Vector3(0.0f, 1.0f, 0.0f),
              m_Rotation * Vector3(0.0f, 0.0f, 1.0f)};
    transform().SetRotation(m_Rotation);
}

void BattleCamera::Start() {
    Aim();
    // The bottles are made as their controllers start, which were created before this camera.
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        if (chara != nullptr && chara->m_BottleController) FindBottle(m_Sides[i], *chara->m_BottleController);
    }
    if (!m_Placed) PlaceAtOnce();
}

void BattleCamera::PlaceAtOnce() {
    for (auto& chosen : m_SideChoices) chosen.fill(-1);
    Aim();
    Frame(true);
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
    // Made standing at home, where every pickup brings it back.
    side.home = bottle->transform().position();
    const engine::Transform& frame = bottle->transform();
    for (int i = 0; i < 8; ++i) {
        side.homeCorners[static_cast<std::size_t>(i)] = frame.TransformPoint(BoxCorner(min, max, i));
    }
}

void BattleCamera::AddBottle(PointSet& set, const Side& side, const Vector3& shift) const {
    for (const Vector3& corner : side.corners) set.Add(corner + shift);
}

void BattleCamera::AddStanding(PointSet& set, const Side& side, const Vector3& base) const {
    const Vector3 size = side.boundsMax - side.boundsMin;
    const float radius = std::max(size.x, size.z) * 0.5f;
    const float height = std::max({size.x, size.y, size.z});
    set.AddBox(base - Vector3(radius, 0.0f, radius), base + Vector3(radius, height, radius));
}

void BattleCamera::Collect(PointSet& target, KeptSets& keep, KeptSets& ahead) {
    target.Reset(m_Axes);
    keep.Reset(m_Axes);
    ahead.Reset(m_Axes);
    const float dt = engine::Time::deltaTime();
    const float gravity = std::abs(engine::PhysicsWorld::Of(engine::Runtime::Current()).gravity().y);
    using State = BottleController::State;
    // Both in the view and soon: `ahead` holds what `keep` does, and where it is going.
    const auto keepBottle = [&](const Side& side, const Vector3& soon) {
        AddBottle(target, side, Vector3(0.0f));
        AddBottle(keep.bottles, side, Vector3(0.0f));
        // Ahead, whichever way it turns meanwhile: the box round the ball that holds it.
        const Vector3 reach(glm::length(side.boundsMax - side.boundsMin) * 0.5f);
        ahead.bottles.AddBox(side.centre - reach, side.centre + reach);
        ahead.bottles.AddBox(side.centre + soon - reach, side.centre + soon + reach);
    };
    bool inPlay = false;
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        const BottleController* controller = chara != nullptr ? chara->m_BottleController.Get() : nullptr;
        Side& side = m_Sides[i];
        side.landing = false;
        if (controller == nullptr) continue;
        const engine::Transform* landing = controller->m_LandingPoint.Get();
        side.landing = landing != nullptr;
        if (landing != nullptr) side.landingAt = landing->position();
        FindBottle(side, *controller);
        if (!side.bottle) continue;
        // Every corner exactly as the bottle's transform places it, its matrix taken once.
        const engine::Matrix4x4 toWorld = side.bottle->transform().localToWorldMatrix();
        for (int c = 0; c < 8; ++c) {
            const Vector3 local = BoxCorner(side.boundsMin, side.boundsMax, c);
            side.corners[static_cast<std::size_t>(c)] = Vector3(toWorld * engine::Vector4(local, 1.0f));
        }
        side.centre = Vector3(toWorld * engine::Vector4((side.boundsMin + side.boundsMax) * 0.5f, 1.0f));
        // The reaction's anchor is read once, for every set its emoji joins.
        const engine::Transform* emojiAnchor = chara->m_EmojiEffect.Get();
        bool emojiRead = false;
        Vector3 emojiAt(0.0f);
        const auto addEmoji = [&](PointSet& set) {
            if (emojiAnchor == nullptr) return;
            if (!emojiRead) emojiAt = emojiAnchor->position();
            emojiRead = true;
            set.AddBox(emojiAt + m_EmojiReachMin, emojiAt + m_EmojiReachMax);
        };
        const State state = controller->CurrState();
        if (state != State::Idle && side.previous == State::Idle) side.apexHeight = 0.0f;
        side.sinceLanding = state == State::Idle && side.previous != State::Idle ? 0.0f : side.sinceLanding + dt;
        side.previous = state;

        const Vector3 at = side.bottle->transform().position();
        const bool kinematic = !side.body || side.body->isKinematic();
        // A kinematic bottle is moved by its pose, not its body: its speed is seen frame to frame.
        const Vector3 moved = side.placed && dt > 0.0f ? (at - side.lastPosition) / dt : Vector3(0.0f);
        side.lastPosition = at;
        side.placed = true;
        const Vector3 velocity = kinematic ? moved : side.body->velocity();
        // Where it will be soon; a falling bottle goes on falling faster. The physics may move a
        // body faster than its velocity says (pushing it out of the table): what it did counts.
        Vector3 soon = (glm::length(moved) > glm::length(velocity) ? moved : velocity) * m_LookAhead;
        if (!kinematic && velocity.y < -m_FallSpeed) soon.y -= 0.5f * gravity * m_LookAhead * m_LookAhead;
        const bool away = glm::distance(at, side.home) > m_HomeReach;
        const auto addHome = [&](PointSet& set) {
            for (const Vector3& corner : side.homeCorners) set.Add(corner);
        };
        if (state != State::Idle) {
            inPlay = true;
            // In flight the bottle falls freely: where it will be is foreseen with gravity.
            if (state == State::Throw && !kinematic && velocity.y >= -m_FallSpeed)
                soon.y -= 0.5f * gravity * m_LookAhead * m_LookAhead;
            keepBottle(side, soon);
            // A pickup takes the bottle home from wherever its last landing left it, in a moment:
            // all of its way there is in view while both ends are.
            if (state == State::Pickup && away) {
                addHome(target);
                addHome(ahead.bottles);
            }
            if (side.landing) AddStanding(target, side, side.landingAt);
            // Coming down, the landing's reaction is framed ahead, so the close view is ready for it.
            if (state == State::Throw && velocity.y < 0.0f) addEmoji(target);
            // Room for the landing's reaction is made from the pickup on, so that it never needs a
            // sudden move.
            addEmoji(ahead.emojis[i]);
            // Once in the air the toss's top is known: framed from the start, so the rise never
            // outruns the camera; dropped from the framing as the bottle comes down.
            if (state == State::Throw && velocity.y > 0.0f) {
                if (side.apexHeight == 0.0f && gravity > 0.0f)
                    side.apexHeight = at.y + velocity.y * velocity.y / (2.0f * gravity);
                if (side.apexHeight > at.y) AddBottle(target, side, Vector3(0.0f, side.apexHeight - at.y, 0.0f));
            }
            continue;
        }
        const bool rolling = !kinematic && glm::length(velocity) > m_RestSpeed;
        // Falling off the table: where it will hit the floor is framed from the start of the fall,
        // as no glide could catch up with it later.
        if (!kinematic && velocity.y < -m_FallSpeed && gravity > 0.0f && at.y > m_FloorHeight) {
            const float drop = at.y - m_FloorHeight;
            const float fall = (velocity.y + std::sqrt(velocity.y * velocity.y + 2.0f * gravity * drop)) / gravity;
            const Vector3 impact{velocity.x * fall, -drop, velocity.z * fall};
            AddBottle(target, side, impact);
            AddBottle(ahead.bottles, side, impact);
        }
        if (side.sinceLanding < m_LandingHoldTime) {
            inPlay = true;
            keepBottle(side, rolling ? soon : Vector3(0.0f));
            if (side.landing) AddStanding(target, side, side.landingAt);
            addEmoji(target);
            addEmoji(keep.emojis[i]);
            addEmoji(ahead.emojis[i]);
        } else if (rolling) {
            inPlay = true;
            keepBottle(side, soon);
        } else if (away) {
            // Lying away from home: its next pickup starts from here, so it stays in view, and so
            // does home.
            AddBottle(keep.bottles, side, Vector3(0.0f));
            AddBottle(ahead.bottles, side, Vector3(0.0f));
            addHome(ahead.bottles);
        }
    }
    if (inPlay) return;
    // Nothing going on: both characters at the table and where their bottles land, as much of
    // them as fits.
    for (std::size_t i = 0; i < m_Sides.size(); ++i) {
        const CharaController* chara = m_CharaController[i].Get();
        if (chara == nullptr) continue;
        const Vector3 seat = chara->transform().position();
        target.AddBox(seat + m_CharaReachMin, seat + m_CharaReachMax);
        const Side& side = m_Sides[i];
        if (side.landing && side.bottle) AddStanding(target, side, side.landingAt);
    }
    for (std::size_t i = 0; i < keep.bottles.count; ++i) target.AddSeen(keep.bottles.seen[i]);
}

float BattleCamera::LandingLimit(float farthest, float share) const {
    return farthest - MaxLandingDepth(share);
}

void BattleCamera::Update() {
    Frame(false);
}

void BattleCamera::Frame(bool snap) {
    if (!m_Camera) return;
    Collect(m_Target, m_Keep, m_Ahead);
    if (m_Target.count == 0) return;
    const float dt = engine::Time::deltaTime();
    const bool gliding = !snap && m_Placed && dt > 0.0f;
    const Axes& axes = m_Axes;
    const Lens lens(*m_Camera);
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Rect safeView{safe.x / width, safe.y / height, safe.width / width, safe.height / height};
    // A margin given as a share of the screen's short side, as a viewport fraction upwards.
    const auto marginUp = [&](float margin) { return margin * std::min(width, height) / height; };
    const auto insideSafe = [&](float margin) {
        const float up = marginUp(margin), across = up * height / width;
        return engine::Rect{safeView.x + across, safeView.y + up, safeView.width - 2.0f * across,
                            safeView.height - 2.0f * up};
    };

    // The depth stays where both landing points read well: the camera never dollies in and out,
    // it pans. Only when the bottles in play cannot all be in view there does it step back, as
    // little as they need and never past where the landing points still read.
    const SetBounds inPlay(m_Keep.bottles.seen.data(), m_Keep.bottles.count, EdgesOf(lens, insideSafe(kKeepMargin)));
    float farthest = -kFar;
    for (const Side& side : m_Sides) {
        if (side.landing) farthest = std::max(farthest, glm::dot(side.landingAt, axes.forward));
    }
    const float depthWanted = std::max(std::min(LandingLimit(farthest, m_LandingScreenShare), inPlay.Depth()),
                                       LandingLimit(farthest, m_MinLandingScreenShare));
    m_At.z = gliding ? m_At.z + std::clamp(depthWanted - m_At.z, -m_MaxSpeed * dt, m_MaxSpeed * dt) : depthWanted;
    const float depth = m_At.z;

    // The widgets, in viewport fractions: those always shown, those showing now, and those about
    // to show as well (the swipe guide shows whenever the player is not tossing).
    const bool guideSoon = !IsPlayerTossing();
    const WidgetViews widgets = ReadWidgets();
    RectList<kMaxWidgets> always, bottlesSoon, showing, soon;
    for (std::size_t w = 0; w < widgets.count; ++w) {
        const WidgetView& widget = widgets.views[w];
        const engine::Rect& r = widget.pixels;
        const engine::Rect view{r.x / width, r.y / height, r.width / width, r.height / height};
        if (widget.always) always.rects[always.count++] = view;
        if (widget.shown) showing.rects[showing.count++] = view;
        if (widget.shown || guideSoon) soon.rects[soon.count++] = view;
        if ((widget.shown || guideSoon) && !widget.overBottles) bottlesSoon.rects[bottlesSoon.count++] = view;
    }
    const auto clear = [&](const PointSet& set, const RectList<kMaxWidgets>& clearOf, float margin,
                           const Region& prior, SideChoices<kMaxWidgets>& chosen) {
        return Clearance(lens, set.seen.data(), set.count, insideSafe(margin), clearOf, marginUp(margin), depth, m_At,
                         prior, chosen);
    };
    // Where the camera may stand: first with the bottles in play in view, whatever else; then, as
    // far as each fits with those before it, with them clear of the widgets, the emojis showing
    // clear of the widgets showing, and what will be soon clear of those about to show.
    SideChoices<kMaxWidgets> unused{};
    const Region inView = clear(m_Keep.bottles, RectList<kMaxWidgets>{}, kKeepMargin, Region{}, unused);
    struct Part {
        const PointSet& set;
        const RectList<kMaxWidgets>& widgets;
        float margin;
    };
    const std::array<Part, kFramedSets> parts{{{m_Keep.bottles, always, kKeepMargin},
                                     {m_Keep.emojis[0], showing, kKeepMargin},
                                     {m_Keep.emojis[1], showing, kKeepMargin},
                                     {m_Ahead.bottles, bottlesSoon, m_AheadMargin},
                                     {m_Ahead.emojis[0], soon, m_AheadMargin},
                                     {m_Ahead.emojis[1], soon, m_AheadMargin}}};
    constexpr std::size_t kKeptParts = 3;  // what is in play now; the rest is ahead
    Region room = inView, roomNow = inView;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.set.count == 0) m_SideChoices[i].fill(-1);
        const Region both = clear(part.set, part.widgets, part.margin, room, m_SideChoices[i]);
        if (!both.Empty()) room = both;
        if (i + 1 == kKeptParts) roomNow = room;
    }

    // The goal: the framing's middle, in the free part of the screen the widgets leave, moved as
    // little as where the camera may stand needs.
    const engine::Rect free = FreeViewport(widgets, guideSoon);
    const engine::Rect framing{free.x + free.width * m_Margin, free.y + free.height * m_Margin,
                               free.width * (1.0f - 2.0f * m_Margin), free.height * (1.0f - 2.0f * m_Margin)};
    const SetBounds framed(m_Target.seen.data(), m_Target.count, EdgesOf(lens, framing));
    const Vector3 goal{room.x.Clamp(framed.Across(depth).Middle()), room.y.Clamp(framed.Upward(depth).Middle()),
                       depth};
    if (!gliding) {
        m_At = goal;
        m_Velocity = Vector3(0.0f);
        m_Placed = true;
    } else {
        // A critically damped spring, stepped exactly; overruled where what is in play now would
        // not be clear of the widgets, and held to the speed limit all the same.
        const float omega = 2.0f / std::max(m_SmoothTime, 1e-3f);
        const Vector3 offset = m_At - goal;
        const Vector3 drive = m_Velocity + offset * omega;
        Vector3 next = goal + (offset + drive * dt) * std::exp(-omega * dt);
        next.x = roomNow.x.Clamp(next.x);
        next.y = roomNow.y.Clamp(next.y);
        Vector3 step = next - m_At;
        const float limit = m_MaxSpeed * dt;
        if (glm::length(step) > limit) step *= limit / glm::length(step);
        m_At += step;
        m_Velocity = step / dt;
    }
    // Whatever the glide, the bottles in play stay in view.
    m_At.x = inView.x.Clamp(m_At.x);
    m_At.y = inView.y.Clamp(m_At.y);
    const Vector3 world =
        glm::clamp(axes.right * m_At.x + axes.up * m_At.y + axes.forward * m_At.z, m_RoomMin, m_RoomMax);
    m_At = {glm::dot(world, axes.right), glm::dot(world, axes.up), glm::dot(world, axes.forward)};
    transform().SetPosition(world);
}

}  // namespace game
