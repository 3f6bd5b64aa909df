#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class BottleController;

// The water drawn inside a bottle: a column of the bottle's current water rate (the match
// record's, for the side of the bottle controller above it), standing on whichever end of the
// body is lower, so that a bottle carried cap down shows its water by the cap. The object it sits
// on carries a mesh one unit tall, centred on its origin, which this scales to the column's length.
class BottleWater final : public engine::Behaviour {
public:
    // The length of a full column along the bottle's axis, and where the body's ends lie on that
    // axis, in the bottle's local space.
    float m_BodyLength = 0.0f;
    float m_BodyBottom = 0.0f;

    // The share of the body the column fills, as last drawn.
    [[nodiscard]] float DrawnRate() const noexcept { return m_DrawnRate; }
    // Draws the column for the bottle's present rate and pose.
    void Refresh();

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] float CurrentRate() const;

    const BottleController* m_Controller = nullptr;
    float m_DrawnRate = -1.0f;
};

}  // namespace game
