#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"

namespace game {

// Frames the duel through the camera on its object: each frame it picks what matters now, finds
// where the camera must stand (its view angles fixed) to show all of it in the part of the screen
// that the HUD leaves free, and eases towards there.
//
// - A bottle in play (picked up, in flight, wobbling) is framed with its landing point, and in
//   flight with the top of its toss, foreseen from its speed as it leaves the hand, and coming
//   down with where its thrower's reaction will show. One still being taken home is not followed.
// - A bottle that has just landed is framed close, with its thrower's reaction emoji, for
//   m_LandingHoldTime, and followed while it still rolls.
// - With nothing in play both characters and the landing points make a calm overview.
//
// Whatever the easing, the bottles in play and the emojis that may be showing are kept inside the
// free part of the screen in every frame: the camera is pushed as far as they need at once.
// It only reads the battle; nothing in the game reads it back. Its object should be created after
// the characters' and the bottles', so that it frames their poses of the same frame.
class BattleCamera final : public engine::Behaviour {
public:
    // Authored
    std::array<engine::Ref<CharaController>, 2> m_CharaController;  // the player's, the opponent's
    // HUD widgets the framing keeps clear of; each cuts the free part of the screen on the side
    // that leaves the most.
    std::vector<engine::Ref<engine::RectTransform>> m_HudWidgets;
    engine::Vector3 m_ViewAngles{10.0f, 75.0f, 0.0f};
    float m_SmoothTime = 0.35f;                  // seconds to ease most of the way to a new framing
    float m_Margin = 0.03f;                      // share of the free part kept round a framing
    float m_MinDistance = 1.2f;                  // from the camera to the nearest framed point
    // The framing never stands farther than this back from a landing point a bottle stands on, so
    // that the bottle always shows big enough to read; only the points kept in view push it back.
    float m_MaxLandingDistance = 2.15f;
    float m_LandingHoldTime = 1.6f;              // the close view after a landing
    float m_RestSpeed = 0.05f;                   // below this a landed bottle is at rest
    float m_HomeReach = 0.6f;                    // a bottle this near home is in its thrower's reach
    engine::Vector3 m_EmojiReachMin{-0.2f, -0.2f, -0.2f};  // where an emoji shows, round its anchor
    engine::Vector3 m_EmojiReachMax{0.2f, 0.5f, 0.2f};
    engine::Vector3 m_CharaReachMin{-0.3f, 0.6f, -0.3f};   // a character, round its seat
    engine::Vector3 m_CharaReachMax{0.3f, 1.5f, 0.3f};

    // The part of the screen the framing uses, in viewport fractions (0..1 from the bottom-left).
    [[nodiscard]] engine::Rect FreeViewport() const;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr std::size_t kMaxPoints = 96;
    // Points to frame, without allocating.
    struct PointSet {
        std::array<engine::Vector3, kMaxPoints> points{};
        std::size_t count = 0;
        void Add(const engine::Vector3& p) noexcept {
            if (count < points.size()) points[count++] = p;
        }
        void AddBox(const engine::Vector3& min, const engine::Vector3& max) noexcept;
    };
    // Where the camera stands, in its own axes (right, up, forward) measured from the origin.
    struct Placement {
        engine::Vector3 at{0.0f};
        bool valid = false;
    };
    struct Side {
        engine::Ref<Bottle> bottle;
        engine::Ref<engine::Rigidbody> body;
        engine::Vector3 boundsMin{0.0f};  // the bottle's meshes, in its own frame
        engine::Vector3 boundsMax{0.0f};
        BottleController::State previous = BottleController::State::Idle;
        float sinceLanding = 1e9f;
        float apexHeight = 0.0f;  // of the toss in flight; 0 before it is known
    };

    void FindBottle(Side& side, const BottleController& controller);
    void AddBottle(PointSet& set, const Side& side, float lift) const;
    void AddStanding(PointSet& set, const Side& side, const engine::Vector3& base) const;
    void AddEmoji(PointSet& set, const CharaController& chara) const;
    void Collect(PointSet& target, PointSet& keep);
    // The placement that shows every point of the set inside the viewport rectangle, as close as
    // it can; invalid for an empty set.
    [[nodiscard]] Placement Fit(const PointSet& set, const engine::Rect& viewport) const;
    // The depth (along the view) of the farthest landing point a bottle stands on; very far back
    // when none does.
    [[nodiscard]] float LandingDepth() const;
    // The camera's depth is kept at most this, and across it between the bounds that `set`
    // leaves at that depth.
    void Keep(engine::Vector3& at, const PointSet& set, const engine::Rect& viewport) const;

    engine::Ref<engine::Camera> m_Camera;
    std::array<Side, 2> m_Sides{};
    engine::Quaternion m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 m_At{0.0f};
    bool m_Placed = false;
    PointSet m_Target;
    PointSet m_Keep;
};

}  // namespace game
