#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A handle to an immutable state machine authored by content: bool parameters, states that each
// play a clip, and the transitions between them. Copies share the data; each Animator keeps its
// own parameter values and playback position. A default-constructed controller is empty.
//
// Transitions are tested once per animator step, those from any state first, then the current
// state's, each list in authored order; the first whose conditions all hold (and whose exit time,
// if any, has been reached) starts.
class AnimatorController {
public:
    // Every member has an initialiser so that content can name only the fields it sets.
    struct Parameter {
        std::string name{};
        bool defaultValue = false;
    };
    struct State {
        std::string name{};
        AnimationClip clip{};  // may be empty: the state holds the rest pose
        float speed = 1.0f;    // multiplies the clip's playback rate
    };
    struct Condition {
        std::string parameter{};
        bool value = true;  // the transition needs the parameter to have this value
    };
    struct Transition {
        std::string from{};  // kAnyState: from whichever state is current
        std::string to{};
        std::vector<Condition> conditions{};  // all must hold
        float duration = 0.25f;               // cross-fade, in seconds; 0 switches at once
        // Normalised time of the current state (1 = one play of its clip) that must have been
        // reached; with no conditions, the transition fires there.
        std::optional<float> exitTime{};
        // Off: a transition to the state that is already current is skipped, so an any-state
        // transition whose parameter stays on does not restart its state every frame.
        bool canTransitionToSelf = false;
    };
    struct Definition {
        std::vector<Parameter> parameters{};
        std::vector<State> states{};
        std::string defaultState{};  // empty: the first state
        std::vector<Transition> transitions{};
    };

    static constexpr char kAnyState[] = "";

    AnimatorController() = default;
    // Throws std::invalid_argument naming the fault: no states; an empty or repeated state or
    // parameter name; two parameter names with the same hash; an unknown default state,
    // transition end or condition parameter; a transition with neither conditions nor exit
    // time; a negative or non-finite speed, duration or exit time.
    explicit AnimatorController(Definition definition);

    [[nodiscard]] explicit operator bool() const noexcept { return m_Data != nullptr; }
    [[nodiscard]] int stateCount() const noexcept;
    [[nodiscard]] int parameterCount() const noexcept;
    // Index of the state or the parameter, or -1.
    [[nodiscard]] int FindState(std::string_view name) const noexcept;
    [[nodiscard]] int FindParameter(int hash) const noexcept;

private:
    friend class Animator;

    struct ResolvedCondition {
        int parameter = -1;
        bool value = true;
    };
    struct ResolvedTransition {
        int to = -1;
        std::vector<ResolvedCondition> conditions;
        float duration = 0.0f;
        float exitTime = -1.0f;  // negative: none
        bool canTransitionToSelf = false;
    };
    struct ResolvedState {
        std::string name;
        AnimationClip clip;
        float speed = 1.0f;
        std::vector<ResolvedTransition> transitions;
    };
    struct ResolvedParameter {
        std::string name;
        int hash = 0;
        bool defaultValue = false;
    };
    struct Data {
        std::vector<ResolvedParameter> parameters;
        std::vector<ResolvedState> states;
        std::vector<ResolvedTransition> anyStateTransitions;
        int defaultState = 0;
    };

    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
