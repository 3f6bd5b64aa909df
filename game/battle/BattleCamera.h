#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"

namespace game {

// Frames the duel through the camera on its object: each frame it picks what matters now, finds
// where the camera should stand (its view angles fixed) to show it in the part of the screen
// that the HUD leaves free, and glides there.
//
// - A bottle in play (picked up, in flight, wobbling) is framed with its landing point, and in
//   flight with the top of its toss, foreseen from its speed as it leaves the hand, and coming
//   down with where its thrower's reaction will show. One taken home from where it lay is framed
//   with its way home, and one lying away from home is kept in view before its pickup.
// - A bottle that has just landed is framed with its thrower's reaction emoji for
//   m_LandingHoldTime, and followed while it still rolls.
// - With nothing in play both characters and the landing points make a calm overview, as much
//   of them as fits.
//
// The camera stands back from the landing points only as far as a bottle there still shows
// m_LandingScreenShare of the screen's height, and pans rather than steps back: what does not
// fit is followed. The bottles in play stay in view in every frame, clear of the widgets as far
// as they can, and so do the emojis showing; what they will need soon (where a moving bottle is
// going, the reactions to come, the swipe guide about to show) is made room for ahead. It moves
// as a critically damped spring, no faster than m_MaxSpeed unless a bottle in play outruns that,
// and stays inside m_RoomMin..m_RoomMax.
// It only reads the battle; nothing in the game reads it back. Its object should be created after
// the characters' and the bottles', so that it frames their poses of the same frame.
class BattleCamera final : public engine::Behaviour {
    static constexpr float kFarAway = 1e6f;

public:
    // A HUD widget the framing keeps clear of.
    struct HudWidget {
        engine::Ref<engine::RectTransform> rect;
        // When set, the widget counts only while this group shows (the power gauge, the swipe
        // guide: while the player aims), for the emojis alone, which are framed clear of it
        // ahead whenever the player is not tossing.
        engine::Ref<engine::CanvasGroup> shownBy;
        // The bottles may show under it: the swipe guide's finger slides over the bottle in hand.
        bool overBottles = false;
    };

    // Authored
    std::array<engine::Ref<CharaController>, 2> m_CharaController;  // the player's, the opponent's
    std::vector<HudWidget> m_HudWidgets;
    engine::Vector3 m_ViewAngles{10.0f, 75.0f, 0.0f};
    float m_SmoothTime = 0.4f;                   // the spring's: seconds to settle most of the way
    float m_MaxSpeed = 1.4f;                     // metres a second, but to keep a bottle in view
    float m_LookAhead = 0.3f;                    // seconds a moving bottle is framed ahead of itself
    float m_Margin = 0.03f;                      // share of the free part kept round a framing
    float m_AheadMargin = 0.05f;                 // the same, round what is kept in view ahead
    // A bottle this tall at either landing point shows this share of the screen's height from
    // where the camera stands (5 % is 48 px at 540 x 960); only to keep the bottles in play in
    // view may it step back, to the least share. Both keep a margin for the view's tilt and for
    // points off its axis.
    float m_LandingBottleHeight = 0.12f;
    float m_LandingScreenShare = 0.054f;
    float m_MinLandingScreenShare = 0.0532f;
    float m_LandingHoldTime = 1.6f;              // the view of a landing and its reaction
    float m_RestSpeed = 0.05f;                   // below this a landed bottle is at rest
    float m_FallSpeed = 0.5f;                    // downwards faster than this a bottle is falling
    float m_FloorHeight = 0.0f;                  // where a falling bottle comes down
    float m_HomeReach = 0.05f;                   // a bottle this near home needs no way back framed
    engine::Vector3 m_EmojiReachMin{-0.2f, -0.2f, -0.2f};  // where an emoji shows, round its anchor
    engine::Vector3 m_EmojiReachMax{0.2f, 0.5f, 0.2f};
    engine::Vector3 m_CharaReachMin{-0.3f, 0.6f, -0.3f};   // a character, round its seat
    engine::Vector3 m_CharaReachMax{0.3f, 1.5f, 0.3f};
    engine::Vector3 m_RoomMin{-kFarAway};        // where the camera may stand, in the world
    engine::Vector3 m_RoomMax{kFarAway};

    // Puts the camera where the framing wants it now, without easing: the scene's first frame is
    // drawn before any behaviour starts.
    void PlaceAtOnce();
    // The farthest the camera may stand back from a landing point, along its view, for a bottle
    // there to show this share of the screen's height.
    [[nodiscard]] float MaxLandingDepth(float share) const;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr std::size_t kMaxPoints = 96;
    static constexpr std::size_t kMaxWidgets = 16;
    static constexpr std::size_t kFramedSets = 6;  // kept now and ahead: the bottles, two emojis
    struct Axes {
        engine::Vector3 right, up, forward;
    };
    // Points to frame, without allocating. They are kept as the camera's fixed axes see them
    // (across, up, along the view), each projected once, as every bound over a set reads only that.
    struct PointSet {
        std::array<engine::Vector3, kMaxPoints> seen{};
        std::size_t count = 0;
        Axes axes{};
        void Reset(const Axes& viewAxes) noexcept {
            axes = viewAxes;
            count = 0;
        }
        void AddSeen(const engine::Vector3& p) noexcept {
            if (count < seen.size()) seen[count++] = p;
        }
        void Add(const engine::Vector3& world) noexcept {
            AddSeen({glm::dot(world, axes.right), glm::dot(world, axes.up), glm::dot(world, axes.forward)});
        }
        void AddBox(const engine::Vector3& min, const engine::Vector3& max) noexcept;
    };
    // What stays in view, by kind: the bottles, and each side's emoji.
    struct KeptSets {
        PointSet bottles;
        std::array<PointSet, 2> emojis;  // each side's
        void Reset(const Axes& axes) noexcept {
            bottles.Reset(axes);
            for (PointSet& emoji : emojis) emoji.Reset(axes);
        }
    };
    struct Side {
        engine::Ref<Bottle> bottle;
        engine::Ref<engine::Rigidbody> body;
        engine::Vector3 boundsMin{0.0f};  // the bottle's meshes, in its own frame
        engine::Vector3 boundsMax{0.0f};
        BottleController::State previous = BottleController::State::Idle;
        float sinceLanding = 1e9f;
        float apexHeight = 0.0f;  // of the toss in flight; 0 before it is known
        engine::Vector3 home{0.0f};  // where it was made, and every pickup takes it back
        std::array<engine::Vector3, 8> homeCorners{};
        engine::Vector3 lastPosition{0.0f};
        bool placed = false;  // lastPosition is known
        // This frame's: the corners and centre of its bounds in the world, taken once for every set
        // they join, and its landing point, when it has one.
        std::array<engine::Vector3, 8> corners{};
        engine::Vector3 centre{0.0f};
        engine::Vector3 landingAt{0.0f};
        bool landing = false;
    };
    // The HUD widgets as this frame shows them, read through the UI once.
    struct WidgetView {
        engine::Rect pixels;
        bool always = false;  // shown whatever the player does
        bool shown = false;
        bool overBottles = false;
    };
    struct WidgetViews {
        std::array<WidgetView, kMaxWidgets> views{};
        std::size_t count = 0;
    };

    // Takes the camera and its fixed view angles, with their axes.
    void Aim();
    void FindBottle(Side& side, const BottleController& controller);
    // The bottle's corners shifted, each exactly as the bottle's own transform would place it.
    void AddBottle(PointSet& set, const Side& side, const engine::Vector3& shift) const;
    void AddStanding(PointSet& set, const Side& side, const engine::Vector3& base) const;
    // What to frame (target), what must stay in view now (keep) and what soon (ahead).
    void Collect(PointSet& target, KeptSets& keep, KeptSets& ahead);
    // From the player's release until the bottle is down: the swipe guide will not show.
    [[nodiscard]] bool IsPlayerTossing() const;
    [[nodiscard]] WidgetViews ReadWidgets() const;
    // The part of the screen the framing is centred in, in viewport fractions (0..1 from the
    // bottom-left): the safe area cut by each widget showing or about to show, on the side that
    // leaves the most.
    [[nodiscard]] engine::Rect FreeViewport(const WidgetViews& widgets, bool guideSoon) const;
    // The least depth along the view from which a bottle at either landing point shows this
    // share of the screen's height; `farthest` is the farther point's depth.
    [[nodiscard]] float LandingLimit(float farthest, float share) const;
    void Frame(bool snap);

    engine::Ref<engine::Camera> m_Camera;
    std::array<Side, 2> m_Sides{};
    engine::Quaternion m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Axes m_Axes{};  // m_Rotation's: right, up, forward
    engine::Vector3 m_At{0.0f};        // in the camera's axes: right, up, forward
    engine::Vector3 m_Velocity{0.0f};  // the same
    bool m_Placed = false;
    PointSet m_Target;
    KeptSets m_Keep;
    KeptSets m_Ahead;
    // For each set kept clear of the widgets, the side of each widget it was kept on last.
    std::array<std::array<std::int8_t, kMaxWidgets>, kFramedSets> m_SideChoices{};
};

}  // namespace game
