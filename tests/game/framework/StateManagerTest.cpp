/*
 * Drives a state machine with scripted state functions and compares the exact sequence of calls it
 * makes. Each registered function records its state, the changed flag and the previous state, then
 * returns whatever the test has put in the next table. The tests cover both modes: one function
 * per update, and immediate execution, which follows returned states within a single update. They
 * also fix when a function is looked up, what removal and double registration do, and how an
 * endless chain is cut.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "game/framework/FadeManager.h"
#include "game/framework/StateManager.h"
#include "game/hud/UIFinish.h"
#include "game/hud/UIResult.h"
#include "support/TestWorld.h"

namespace {

enum class State { None = 0, A, B, C };

// The names stand in the order of the enumerator values, so that a value can serve as the index; a
// new state needs its name at the same position. The argument only selects the overload for this
// enum. The array is static, so the returned span stays valid after the call.
std::span<const std::string_view> EnumNames(State) noexcept {
    static constexpr std::array<std::string_view, 4> kNames{"None", "A", "B", "C"};
    return kNames;
}

// One call of a state function, with what the machine reported during it.
struct Call {
    State state;
    bool changed;
    State prev;
    friend bool operator==(const Call&, const Call&) = default;
};

// A machine whose state functions record their calls and return what the test scripts.
class StateManagerTest : public ::testing::Test {
protected:
    void Register(State s) {
        // The function reads the next table when it is called, not when it is registered, so a
        // test can change a transition between two updates with Returns().
        machine.AddState(s, [this, s] {
            // Recorded before returning, while the machine still reports the values that belong to
            // this call.
            calls.push_back({s, machine.IsChangedState(), machine.PrevState()});
            return next[static_cast<int>(s)];
        });
    }
    void RegisterAll() {
        for (State s : {State::A, State::B, State::C}) Register(s);
    }
    void Returns(State from, State to) { next[static_cast<int>(from)] = to; }

    testing_support::TestWorld world;  // captures the log
    game::StateManager<State> machine;
    std::vector<Call> calls;
    // Indexed by the enumerator value. A state that returns itself stays, so a test scripts just
    // the transitions it needs.
    State next[4] = {State::None, State::A, State::B, State::C};  // each state stays by default
};

TEST_F(StateManagerTest, FreshMachineIsStoppedAndCallsNothing) {
    RegisterAll();
    EXPECT_EQ(machine.CurrState(), State::None);
    EXPECT_EQ(machine.PrevState(), State::None);
    EXPECT_FALSE(machine.IsChangedState());
    machine.Update();
    EXPECT_TRUE(calls.empty());
}

// The first three updates run A. The third one returns B, so its record still says A while
// CurrState() is already B. The fourth update makes B's first call, with the changed flag set and
// A as the previous state; from the fifth on the previous state is B itself.
TEST_F(StateManagerTest, DeferredModeRunsOneFunctionPerUpdateAndEntersReturnedStateNextUpdate) {
    RegisterAll();
    machine.SetCurrState(State::A);
    machine.Update();  // entry of A, stays
    machine.Update();  // A again, now leaves for B
    Returns(State::A, State::B);
    machine.Update();
    EXPECT_EQ(machine.CurrState(), State::B) << "the returned state is entered at once";
    machine.Update();  // B's first call
    machine.Update();
    EXPECT_EQ(calls, (std::vector<Call>{{State::A, true, State::None},
                                        {State::A, false, State::A},
                                        {State::A, false, State::A},
                                        {State::B, true, State::A},
                                        {State::B, false, State::B}}));
}

// One update runs A, B and C in turn, each with its entry flag set, because A returns B and B
// returns C. C returns itself, which ends the chain, and the next update calls C once without the
// flag.
TEST_F(StateManagerTest, ImmediateModeChainsWithinOneUpdateUntilAStateStays) {
    RegisterAll();
    machine.SetImmediateExecution(true);
    Returns(State::A, State::B);
    Returns(State::B, State::C);
    machine.SetCurrState(State::A);
    machine.Update();
    EXPECT_EQ(calls,
              (std::vector<Call>{
                  {State::A, true, State::None}, {State::B, true, State::A}, {State::C, true, State::B}}));
    machine.Update();
    EXPECT_EQ(calls.back(), (Call{State::C, false, State::C}));
}

// SetCurrState() only selects the state, even in immediate mode. The caller can therefore assign a
// state without its function running inside the assignment.
TEST_F(StateManagerTest, ImmediateModeDoesNotRunAStateAssignedFromOutside) {
    RegisterAll();
    machine.SetImmediateExecution(true);
    machine.SetCurrState(State::A);
    EXPECT_TRUE(calls.empty());
    machine.Update();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(StateManagerTest, ReassigningTheCurrentStateDoesNotReenterIt) {
    RegisterAll();
    machine.SetCurrState(State::A);
    // The second assignment makes A its own previous state and so clears the changed flag before
    // any update has seen it. A caller that assigns the same state twice loses the entry actions.
    machine.SetCurrState(State::A);
    EXPECT_FALSE(machine.IsChangedState());
    machine.Update();
    EXPECT_EQ(calls, (std::vector<Call>{{State::A, false, State::A}})) << "no entry actions";
}

TEST_F(StateManagerTest, UnregisteredStateStopsTheMachineUntilADifferentStateIsAssigned) {
    Register(State::A);
    machine.SetCurrState(State::B);  // not registered yet
    Register(State::B);
    machine.Update();
    EXPECT_TRUE(calls.empty()) << "the function is looked up on assignment only";
    // The flag stays set because no function has run since the assignment; an update without a
    // function does not clear it.
    EXPECT_TRUE(machine.IsChangedState());
    // Assigning B again right away would count as the same state. Going through None makes the
    // next assignment a real change, which looks B up again and finds it now.
    machine.SetCurrState(State::None);
    machine.Update();
    EXPECT_TRUE(calls.empty());
    machine.SetCurrState(State::B);
    machine.Update();
    EXPECT_EQ(calls, (std::vector<Call>{{State::B, true, State::None}}));
}

TEST_F(StateManagerTest, RemovingTheCurrentStateKeepsItsFunctionRunning) {
    RegisterAll();
    machine.SetCurrState(State::A);
    // The machine holds on to the function it found when A was assigned, so emptying the map does
    // not stop the current state. This lets a state function remove states, its own included,
    // while it is in use.
    machine.ClearStates();
    machine.Update();
    machine.RemoveState(State::A);
    machine.RemoveState(State::C);  // not registered: silent
    machine.Update();
    EXPECT_EQ(calls.size(), 2u);
    machine.SetCurrState(State::B);
    machine.Update();
    // B was registered once but cleared since, so the assignment finds nothing and the count stays
    // at the two calls of A.
    EXPECT_EQ(calls.size(), 2u) << "after the switch the cleared map is consulted";
}

TEST_F(StateManagerTest, DuplicateRegistrationKeepsTheFirstAndLogsTheStateName) {
    Register(State::A);
    bool secondRan = false;
    machine.AddState(State::A, [&] {
        secondRan = true;
        return State::A;
    });
    // Run once to show which function was kept: the recording one from Register() adds a call, and
    // the rejected one would have set secondRan.
    machine.SetCurrState(State::A);
    machine.Update();
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(world.log().Count(spdlog::level::err, "既に状態が登録されています. State[A]"), 1);
}

// Every state machine of the game names its states in its log lines.
TEST_F(StateManagerTest, TheGamesStateMachinesNameTheirStatesInTheLog) {
    // Registering a state twice is the simplest way to make a machine log a state's name. The type
    // of the argument picks the enum, so each call below uses a separate machine with that enum's
    // names.
    const auto registerTwice = [](auto state) {
        game::StateManager<decltype(state)> states;
        states.AddState(state, [state] { return state; });
        states.AddState(state, [state] { return state; });
    };
    registerTwice(game::FadeManager::State::Fading);
    registerTwice(game::UIFinish::State::FinishRightOut);
    registerTwice(game::UIResult::State::Idle);
    for (const char* name : {"Fading", "FinishRightOut", "Idle"}) {
        EXPECT_EQ(world.log().Count(spdlog::level::err,
                                    std::string("既に状態が登録されています. State[") + name + "]"),
                  1)
            << name;
    }
}

TEST_F(StateManagerTest, ImmediateCycleIsCutAndLogged) {
    RegisterAll();
    machine.SetImmediateExecution(true);
    Returns(State::A, State::B);
    Returns(State::B, State::A);
    // A and B return each other, so no state ever stays. The update stops after kMaxChain calls
    // with one log line and leaves the machine on the state that was due next.
    machine.SetCurrState(State::A);
    machine.Update();
    EXPECT_EQ(static_cast<int>(calls.size()), game::StateManager<State>::kMaxChain);
    EXPECT_EQ(world.log().CountContaining("State chain exceeded"), 1);
    machine.Update();  // the game goes on: the next update continues the chain
    EXPECT_EQ(static_cast<int>(calls.size()), 2 * game::StateManager<State>::kMaxChain);
}

}  // namespace
