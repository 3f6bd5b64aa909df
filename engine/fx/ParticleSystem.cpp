/*
 * Simulates one particle effect: it emits over a timed cycle, ages and moves the live particles,
 * and reports when a play has ended. Awake registers the system with ParticleSubsystem, which
 * calls Advance in the late phase and, once all systems have moved, RunStopAction for those whose
 * Advance returned true. m_Emitting means the cycle is still producing; m_Playing lasts until the
 * remaining particles are gone as well. Timed emission, bursts and manual Emit calls all pass
 * through EmitNow, which enforces maxParticles.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSubsystem.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make a looping system spin on one long frame.
constexpr float kMinDuration = 1e-3f;
// Sums of frame times drift by a few ulps; a lifetime or a cycle this close to its end is over.
constexpr float kTimeEpsilon = 1e-5f;

Color Multiply(const Color& a, const Color& b) noexcept {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Emission {
    Vector3 position;
    Vector3 direction;
};

// Uniform over the sphere, because equal slices of z cover equal areas of its surface. The max
// keeps rounding from handing sqrt a negative number.
Vector3 RandomUnitVector() noexcept {
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Emission SampleShape(const ParticleSystem::ShapeModule& shape) noexcept {
    const auto type = shape.enabled ? shape.shapeType : ParticleSystem::ShapeType::Point;
    const float radius = std::max(0.0f, shape.radius);
    switch (type) {
        case ParticleSystem::ShapeType::Sphere: {
            const Vector3 direction = RandomUnitVector();
            // The cube root spreads starts evenly through the volume: half the radius holds an
            // eighth of the ball, and cbrt(0.125) is 0.5.
            return {direction * (radius * std::cbrt(Random::value())), direction};
        }
        case ParticleSystem::ShapeType::Cone: {
            // The further out on the disc a particle starts, the more it leans out, so the
            // spray keeps the cone's outline whatever the radius.
            const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
            const float reach = std::sqrt(Random::value());  // uniform over the disc's area
            // With an angle of 30 degrees, a particle starting halfway out leans 15 degrees and
            // one on the rim the full 30.
            const float theta = std::clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * reach;
            const Vector3 around{std::cos(phi), std::sin(phi), 0.0f};
            return {around * (radius * reach),
                    Vector3{around.x * std::sin(theta), around.y * std::sin(theta), std::cos(theta)}};
        }
        case ParticleSystem::ShapeType::Point:
            break;
    }
    return {Vector3{0.0f}, Vector3{0.0f, 0.0f, 1.0f}};
}

}  // namespace

float ParticleSystem::MinMax::Sample() const noexcept {
    // A fixed value takes no random draw, so it leaves the generator's sequence untouched.
    return min == max ? min : Random::Range(min, max);
}

void ParticleSystem::Awake() {
    ReservePool();
    ParticleSubsystem::Of(Runtime::Current()).Register(*this);
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    // A reactivated effect starts over rather than resuming where it was cut off.
    m_Particles.clear();
    // Play returns early while m_Emitting is set, so it has to be cleared first.
    m_Playing = m_Emitting = false;
    Play();
}

void ParticleSystem::OnDisable() {
    m_Particles.clear();
    m_Playing = m_Emitting = false;
}

// Does nothing while already emitting. After a Stop whose particles are still alive, it starts a
// new cycle and keeps them; the new m_PlayId makes ParticleSubsystem skip a stop action still
// pending from the earlier play.
void ParticleSystem::Play() {
    if (!isActiveAndEnabled() || m_Emitting) return;
    ReservePool();
    m_Time = 0.0f;
    m_RateCarry = 0.0f;
    m_Playing = m_Emitting = true;
    ++m_PlayId;
}

// Leaves m_Playing set even when clearing, so that a later Advance sees the empty pool and reports
// the end of the play.
void ParticleSystem::Stop(StopBehavior behavior) {
    m_Emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) m_Particles.clear();
}

// Starts no play: m_Playing is untouched, so particles emitted this way do not by themselves lead
// to a stop action.
void ParticleSystem::Emit(int count) {
    if (!isActiveAndEnabled()) return;
    ReservePool();
    EmitNow(count);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main.simulationSpace == SimulationSpace::World) return particle.position;
    // Local particles follow the object's position and rotation, but not its scale.
    return transform().position() + transform().rotation() * particle.position;
}

void ParticleSystem::ReservePool() {
    const auto capacity = static_cast<std::size_t>(std::max(0, main.maxParticles));
    if (m_Particles.capacity() < capacity) m_Particles.reserve(capacity);
}

bool ParticleSystem::Advance(float dt) {
    // Existing particles move before new ones are emitted, so a newborn is not aged by the frame
    // that created it.
    AdvanceParticles(dt);
    if (m_Emitting) EmitOver(dt);
    if (m_Playing && !m_Emitting && m_Particles.empty()) {
        // Cleared here so that one play reports its end only once.
        m_Playing = false;
        return true;
    }
    return false;
}

void ParticleSystem::AdvanceParticles(float dt) {
    if (m_Particles.empty()) return;
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0.0f) {
        // Turns world-down gravity into the object's frame, so that WorldPosition's rotation
        // brings it back to straight down.
        gravity = glm::inverse(transform().rotation()) * gravity;
    }
    for (std::size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= kTimeEpsilon) {
            p = m_Particles.back();  // order carries no meaning; keep the pool dense
            m_Particles.pop_back();
            // i stays put, because the slot now holds the former last particle, which has not been
            // advanced yet.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ApplyLifetimeModules(p);
        ++i;
    }
}

void ParticleSystem::EmitOver(float dt) {
    const float duration = std::max(main.duration, kMinDuration);
    float remaining = std::max(dt, 0.0f);
    // Each pass covers [start, end) of one cycle; the passes tile time exactly, so every burst
    // fires once per cycle whatever the frame times.
    while (true) {
        const float start = m_Time;
        float end = start + remaining;
        // With a duration of 1, an end of 0.999995 already closes the cycle, so drift cannot leave
        // a sliver for the next frame.
        const bool cycleEnds = end >= duration - kTimeEpsilon;
        if (cycleEnds) end = duration;
        if (emission.enabled) {
            // The fraction carries over: at 10 per second and 0.25 s steps, the first step makes
            // 2.5, emits 2 and keeps 0.5, and the second emits 3.
            m_RateCarry += std::max(0.0f, emission.rateOverTime) * (end - start);
            const auto due = static_cast<int>(m_RateCarry);
            m_RateCarry -= static_cast<float>(due);
            EmitNow(due);
            for (const Burst& burst : emission.bursts) {
                // Half-open, so a burst on a frame boundary fires in the later frame only. One at
                // time 0 fires as each cycle starts; one at the full duration does not fire.
                if (burst.time >= start && burst.time < end) EmitNow(burst.count);
            }
        }
        // What is left runs into the next cycle: from 0.9 of a 1 s cycle, a 0.25 s step leaves
        // 0.15. Snapping up to the duration can make it slightly negative, hence the <= test
        // below.
        remaining -= end - start;
        m_Time = end;
        if (!cycleEnds) return;
        if (!main.loop) {
            m_Emitting = false;
            return;
        }
        m_Time = 0.0f;
        if (remaining <= 0.0f) return;
    }
}

void ParticleSystem::EmitNow(int count) {
    // Particles beyond the cap are dropped, not queued. If maxParticles was lowered below the live
    // count, room is negative and nothing is emitted.
    const int room = std::max(0, main.maxParticles) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = main.simulationSpace == SimulationSpace::World;
    const Vector3 origin = world ? transform().position() : Vector3{0.0f};
    const Quaternion rotation = world ? transform().rotation() : Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        const Emission e = SampleShape(shape);
        Particle p;
        p.position = origin + rotation * e.position;
        p.velocity = rotation * e.direction * main.startSpeed.Sample();
        p.startLifetime = p.remainingLifetime = main.startLifetime.Sample();
        p.startSize = main.startSize.Sample();
        p.startColor = main.startColor;
        // Gives the particle its age-0 size and colour, since it may be drawn before its first
        // advance.
        ApplyLifetimeModules(p);
        m_Particles.push_back(p);
    }
}

void ParticleSystem::ApplyLifetimeModules(Particle& p) const noexcept {
    // Age runs from 0 at birth to 1 at the end: 0.5 s left of 2 s gives 0.75. A zero lifetime
    // counts as fully aged, avoiding a division by zero.
    const float age =
        p.startLifetime > 0.0f ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(age) : p.startSize;
    p.color = colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.color.Evaluate(age))
                                        : p.startColor;
}

void ParticleSystem::RunStopAction() {
    GameObject& object = gameObject();
    switch (stopAction) {
        case StopAction::None:
            return;
        case StopAction::Disable:
            object.SetActive(false);
            return;
        case StopAction::Destroy:
            Runtime::Current().Destroy(object);
            return;
        case StopAction::Callback:
            break;
    }
    // Handlers may add components (not told: they did not see the play), destroy some (skipped)
    // or destroy the object (the rest are not told: a destroyed object gets no more calls).
    const Ref<GameObject> owner(object);
    const std::size_t count = object.components().size();
    // The live size is read again on each pass because a handler may shrink the list below count;
    // owner is tested first, before object is touched.
    for (std::size_t i = 0; owner && i < count && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (!c.IsDestroyed()) c.OnParticleSystemStopped();
    }
}

}  // namespace engine
