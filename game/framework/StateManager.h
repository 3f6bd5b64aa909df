#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/EnumName.h"

namespace game {

// State keys name their members in log lines through their enumeration's name table
// (engine::NamedEnum); a key without one is logged as its number.
template <class TKey>
std::string StateKeyName(TKey key) {
    if constexpr (engine::NamedEnum<TKey>) {
        return engine::EnumName(key);
    } else {
        return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
    }
}

// The state machine of every component that behaves over time. A state is a function returning
// the next state. Assigning CurrState enters a state; Update runs the current state's function
// and enters what it returns. With immediate execution on, a newly entered state runs within the
// same Update; the chain is cut after kMaxChain transitions so a cycle in the data cannot hang
// the game.
template <class TKey>
class StateManager {
public:
    using StateFunc = std::function<TKey()>;
    static constexpr int kMaxChain = 64;

    StateManager() = default;

    [[nodiscard]] TKey CurrState() const noexcept { return m_CurrState; }
    [[nodiscard]] TKey PrevState() const noexcept { return m_PrevState; }
    [[nodiscard]] bool IsChangedState() const noexcept { return m_CurrState != m_PrevState; }

    void SetCurrState(TKey value) {
        const TKey old = m_CurrState;
        m_PrevState = old;
        if (value == old) return;
        m_CurrState = value;
        const auto it = m_StateFuncs.find(value);
        m_StateFunc = it != m_StateFuncs.end() ? it->second : StateFunc{};
    }

    void Update() {
        for (int transitions = 0;; ++transitions) {
            if (!m_StateFunc) return;
            // A copy keeps the running function alive even if the map entry is removed meanwhile.
            const StateFunc func = m_StateFunc;
            SetCurrState(func());
            if (!IsExecutionNextState()) return;
            if (transitions + 1 >= kMaxChain) {
                engine::Debug::LogError(
                    "State chain exceeded {} transitions in one update; stopped at State[{}]", kMaxChain,
                    StateKeyName(m_CurrState));
                return;
            }
        }
    }

    void AddState(TKey key, StateFunc stateFunc) {
        if (m_StateFuncs.contains(key)) {
            engine::Debug::LogError("既に状態が登録されています. State[{0}]", StateKeyName(key));
            return;
        }
        m_StateFuncs.emplace(key, std::move(stateFunc));
    }
    void RemoveState(TKey key) { m_StateFuncs.erase(key); }
    void ClearStates() { m_StateFuncs.clear(); }
    void SetImmediateExecution(bool isImmediateExecution) noexcept {
        m_IsImmediateExecution = isImmediateExecution;
    }

private:
    [[nodiscard]] bool IsExecutionNextState() const noexcept {
        return m_IsImmediateExecution && IsChangedState();
    }

    TKey m_CurrState{};
    TKey m_PrevState{};
    StateFunc m_StateFunc;
    std::map<TKey, StateFunc> m_StateFuncs;
    bool m_IsImmediateExecution = false;
};

}  // namespace game
