#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Gradient.h"

namespace engine {

// A headless particle emitter. The ParticleSubsystem advances it after every Update with scaled
// time, so a time scale of 0 freezes it. Particles live in a pool sized to main.maxParticles
// when the system wakes or starts playing, so steady play never allocates.
//
// Life of a play: Play() starts emitting from time 0. A non-looping system stops emitting once
// its duration has passed; Stop() ends emission early. Either way the live particles run out
// their lives, and when the last one has died the system has stopped: isPlaying() turns false
// and stopAction runs, once per play, after every system has been advanced this frame.
//
// With playOnAwake the system plays whenever it becomes active and enabled, restarting from 0 on
// every reactivation; deactivating it clears it without running the stop action. Child systems
// are independent: playing or stopping one never touches another. The object's position and
// rotation place the emitter; its scale does not affect the particles.
class ParticleSystem : public Behaviour {
public:
    // A fixed value, or one drawn per particle between two constants. A fixed value draws no
    // random number, so constant effects leave the game's random sequence alone.
    struct MinMax {
        float min = 0.0f;
        float max = 0.0f;
        MinMax() = default;
        MinMax(float value) : min(value), max(value) {}  // NOLINT: implicit, reads as a plain float
        MinMax(float lo, float hi) : min(lo), max(hi) {}
        [[nodiscard]] float Sample() const noexcept;
    };

    enum class SimulationSpace { Local, World };
    enum class ShapeType {
        Point,   // from the origin along the object's forward (+Z) axis
        Sphere,  // from inside the radius, outwards in every direction
        Cone,    // from a disc of the radius, opening by the angle around forward (+Z)
    };
    enum class StopAction {
        None,
        Disable,   // deactivates the object
        Destroy,   // destroys the object
        Callback,  // calls OnParticleSystemStopped() on every component of the object
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;
        MinMax startLifetime = 5.0f;
        MinMax startSpeed = 5.0f;
        MinMax startSize = 1.0f;
        Color startColor;
        int maxParticles = 1000;       // emission beyond this is dropped
        float gravityModifier = 0.0f;  // times 9.81 m/s² downwards (world -Y)
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    struct Burst {
        float time = 0.0f;  // within [0, duration); fires once per cycle
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;  // disabled reads as Point
        ShapeType shapeType = ShapeType::Cone;
        float angle = 25.0f;  // cone half-angle in degrees, 0..90
        float radius = 1.0f;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplier of the start size over the normalised age 0..1
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // multiplies the start colour over the normalised age 0..1
    };

    struct Particle {
        Vector3 position{0.0f};  // in the simulation space; see WorldPosition
        Vector3 velocity{0.0f};
        float startSize = 1.0f;
        float size = 1.0f;
        Color startColor;
        Color color;
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
    };

    // Authored.
    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    bool playOnAwake = true;
    // The picture each particle shows, tinted by its colour; without pixels, a soft round dot.
    Sprite sprite;
    StopAction stopAction = StopAction::None;  // read when the system stops

    // Starts a play from time 0, keeping any particles still alive. Ignored while the system is
    // inactive or disabled, and while it is already emitting.
    void Play();
    // Ends emission; the stop action follows once the remaining particles have died (at once,
    // in this frame's particle phase, when they are cleared).
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle; the play goes on.
    void Clear() noexcept { m_Particles.clear(); }
    // Emits particles now, as the shape would, within maxParticles. Ignored while inactive.
    void Emit(int count);

    // From Play until the last particle of that play has died.
    [[nodiscard]] bool isPlaying() const noexcept { return m_Playing; }
    [[nodiscard]] bool isEmitting() const noexcept { return m_Emitting; }
    [[nodiscard]] int particleCount() const noexcept { return static_cast<int>(m_Particles.size()); }
    // Seconds into the current emission cycle.
    [[nodiscard]] float time() const noexcept { return m_Time; }

    // The live particles, for the renderer; valid until the next particle phase.
    [[nodiscard]] std::span<const Particle> particles() const noexcept { return m_Particles; }
    [[nodiscard]] Vector3 WorldPosition(const Particle& particle) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSubsystem;

    [[nodiscard]] bool NeedsAdvance() const noexcept { return m_Playing || !m_Particles.empty(); }
    // Ages, moves and emits by dt; true when this step ended the play.
    bool Advance(float dt);
    void AdvanceParticles(float dt);
    void EmitOver(float dt);
    void EmitNow(int count);
    void ApplyLifetimeModules(Particle& p) const noexcept;
    void ReservePool();
    void RunStopAction();

    std::vector<Particle> m_Particles;
    float m_Time = 0.0f;
    float m_RateCarry = 0.0f;  // the fraction of a particle owed by rateOverTime
    std::uint32_t m_PlayId = 0;
    bool m_Playing = false;
    bool m_Emitting = false;
};

}  // namespace engine
