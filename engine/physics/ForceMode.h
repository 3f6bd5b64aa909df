#pragma once

namespace engine {

// How Rigidbody::AddForce interprets its vector.
enum class ForceMode {
    Force,          // newtons, applied over the next physics step
    Acceleration,   // m/s², applied over the next physics step whatever the mass
    Impulse,        // N·s, applied at once
    VelocityChange  // m/s, applied at once whatever the mass
};

}  // namespace engine
