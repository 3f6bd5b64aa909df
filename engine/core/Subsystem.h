#pragma once

namespace engine {

// An engine service driven by the frame loop (input, physics, animation, rendering). Each hook
// is one phase of Runtime::Tick; subsystems run in the order they were added.
class Subsystem {
public:
    Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    virtual ~Subsystem() = default;

    // 1. The frame's input is in place; pointer events are dispatched here.
    virtual void PreUpdate() {}
    // 2. Scaled frame time, for fixed-step simulation.
    virtual void FixedUpdate(float /*scaledDeltaTime*/) {}
    // 4. After every component's Update: animators, particle systems.
    virtual void LateUpdate(float /*deltaTime*/) {}
    // 6. After destruction and scene loading.
    virtual void Render() {}
    // A scene has been unloaded and the next one is about to be built.
    virtual void OnSceneUnloaded() {}
};

}  // namespace engine
