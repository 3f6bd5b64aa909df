/*
 * Turns an authored definition into index-based tables, throwing on the first fault it meets.
 * Parameters are resolved first, then states, then transitions, because a transition looks up its
 * ends and conditions by name in the lists already built. The tables are filled through a mutable
 * pointer and handed to the const handle as the last step; from then on copies share them
 * unchanged. The lookups scan the tables in order and cope with an empty handle.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/Animator.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("AnimatorController: " + what);
}

// The comparison alone turns down NaN but would let positive infinity through, hence the finite
// test.
bool IsNonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

AnimatorController::AnimatorController(Definition definition) {
    auto data = std::make_shared<Data>();
    if (definition.states.empty()) Fail("a controller needs at least one state");

    for (Parameter& p : definition.parameters) {
        if (p.name.empty()) Fail("a parameter has an empty name");
        const int hash = Animator::StringToHash(p.name);
        for (const ResolvedParameter& other : data->parameters) {
            if (other.name == p.name) Fail("parameter '" + p.name + "' is declared twice");
            // FindParameter matches on the hash alone and returns the first hit, so the second of
            // two colliding names could never be reached.
            if (other.hash == hash) Fail("parameters '" + other.name + "' and '" + p.name + "' share a hash");
        }
        data->parameters.push_back({std::move(p.name), hash, p.defaultValue});
    }

    auto findState = [&](std::string_view name) {
        for (std::size_t i = 0; i < data->states.size(); ++i) {
            if (data->states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    for (State& s : definition.states) {
        if (s.name.empty()) Fail("a state has an empty name");
        // Searches only the states added so far, so a state is not compared with itself.
        if (findState(s.name) >= 0) Fail("state '" + s.name + "' is declared twice");
        if (!IsNonNegative(s.speed)) Fail("state '" + s.name + "' has a negative or non-finite speed");
        data->states.push_back({std::move(s.name), std::move(s.clip), s.speed, {}});
    }

    // With no name given, the index keeps its initial 0, the first state.
    if (!definition.defaultState.empty()) {
        data->defaultState = findState(definition.defaultState);
        if (data->defaultState < 0) Fail("default state '" + definition.defaultState + "' does not exist");
    }

    for (const Transition& t : definition.transitions) {
        const std::string label =
            "transition '" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
        ResolvedTransition resolved;
        resolved.to = findState(t.to);
        if (resolved.to < 0) Fail(label + ": no state '" + t.to + "'");
        // -1 stands for any state here but is also what a failed lookup returns, so the next line
        // checks the name again. State names cannot be empty, so none can clash with kAnyState.
        const int from = t.from == kAnyState ? -1 : findState(t.from);
        if (t.from != kAnyState && from < 0) Fail(label + ": no state '" + t.from + "'");
        if (!IsNonNegative(t.duration)) Fail(label + ": duration must be finite and not negative");
        if (t.exitTime) {
            if (!IsNonNegative(*t.exitTime)) Fail(label + ": exit time must be finite and not negative");
            // Without an exit time the field keeps its -1, which is why negative authored values
            // are rejected.
            resolved.exitTime = *t.exitTime;
        }
        if (t.conditions.empty() && !t.exitTime) Fail(label + ": needs a condition or an exit time");
        for (const Condition& c : t.conditions) {
            int index = -1;
            for (std::size_t i = 0; i < data->parameters.size(); ++i) {
                // Parameter names are unique by now, so at most one matches and the loop needs no
                // break.
                if (data->parameters[i].name == c.parameter) index = static_cast<int>(i);
            }
            if (index < 0) Fail(label + ": no parameter '" + c.parameter + "'");
            resolved.conditions.push_back({index, c.value});
        }
        resolved.duration = t.duration;
        resolved.canTransitionToSelf = t.canTransitionToSelf;
        // The state list no longer grows, so this reference holds. Appending keeps the authored
        // order in which transitions are tested.
        auto& list =
            from < 0 ? data->anyStateTransitions : data->states[static_cast<std::size_t>(from)].transitions;
        list.push_back(std::move(resolved));
    }
    m_Data = std::move(data);
}

int AnimatorController::stateCount() const noexcept {
    return m_Data ? static_cast<int>(m_Data->states.size()) : 0;
}

int AnimatorController::parameterCount() const noexcept {
    return m_Data ? static_cast<int>(m_Data->parameters.size()) : 0;
}

int AnimatorController::FindState(std::string_view name) const noexcept {
    if (!m_Data) return -1;
    for (std::size_t i = 0; i < m_Data->states.size(); ++i) {
        if (m_Data->states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int hash) const noexcept {
    if (!m_Data) return -1;
    for (std::size_t i = 0; i < m_Data->parameters.size(); ++i) {
        if (m_Data->parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
