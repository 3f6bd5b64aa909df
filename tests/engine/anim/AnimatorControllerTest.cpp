/*
 * Checks how a controller is built from a plain definition: names become state indices and
 * parameter hashes, and an inconsistent definition is refused by an exception. The tests share one
 * valid definition. The first reads lookups back from it, and the second breaks a fresh copy in
 * one place per case and looks for the matching words in the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace {

using engine::AnimatorController;
using Definition = AnimatorController::Definition;

// The edits in the rejection test reach into this by position: transitions[0] has a condition but
// no exit time, transitions[1] an exit time but no condition, and states[1] is Raise. Reordering
// the lists changes what those cases break.
Definition Valid() {
    return {.parameters = {{"Raise"}, {"Victory"}},
            .states = {{"Idle"}, {"Raise"}, {"Victory"}},
            .defaultState = "Idle",
            .transitions = {
                {.from = "Idle", .to = "Raise", .conditions = {{"Raise", true}}},
                {.from = "Raise", .to = "Idle", .exitTime = 1.0f},
                {.from = AnimatorController::kAnyState, .to = "Victory", .conditions = {{"Victory"}}}}};
}

TEST(AnimatorControllerTest, ResolvesStatesAndParameterHashes) {
    const AnimatorController controller(Valid());
    EXPECT_EQ(controller.stateCount(), 3);
    EXPECT_EQ(controller.FindState("Raise"), 1);
    EXPECT_EQ(controller.FindState("Jump"), -1);
    EXPECT_EQ(controller.FindParameter(engine::Animator::StringToHash("Victory")), 1);
    // The hash is case-sensitive, so the lower-case spelling finds nothing and gives -1 like any
    // unknown name.
    EXPECT_EQ(controller.FindParameter(engine::Animator::StringToHash("victory")), -1);
    EXPECT_FALSE(AnimatorController());
    EXPECT_EQ(AnimatorController().FindParameter(0), -1);
}

TEST(AnimatorControllerTest, RejectsInconsistentDefinitionsNamingTheFault) {
    struct Case {
        const char* fault;
        void (*edit)(Definition&);
    };
    // Each fault is matched as a substring of the exception text, so rewording a message in the
    // controller means changing it here too.
    const Case cases[] = {
        {"at least one state", [](Definition& d) { d.states.clear(); }},
        {"empty name", [](Definition& d) { d.states.push_back({""}); }},
        {"state 'Idle' is declared twice", [](Definition& d) { d.states.push_back({"Idle"}); }},
        {"parameter 'Raise' is declared twice", [](Definition& d) { d.parameters.push_back({"Raise"}); }},
        {"negative or non-finite speed", [](Definition& d) { d.states[1].speed = -1.0f; }},
        {"default state 'Walk'", [](Definition& d) { d.defaultState = "Walk"; }},
        {"no state 'Walk'", [](Definition& d) { d.transitions[0].to = "Walk"; }},
        {"no state 'Run'", [](Definition& d) { d.transitions[1].from = "Run"; }},
        {"no parameter 'Jump'", [](Definition& d) { d.transitions[0].conditions.push_back({"Jump"}); }},
        {"needs a condition or an exit time", [](Definition& d) { d.transitions[0].conditions.clear(); }},
        {"duration", [](Definition& d) { d.transitions[0].duration = -0.1f; }},
        {"exit time", [](Definition& d) { d.transitions[1].exitTime = -1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new copy per case, because the edit alters it and the constructor then takes it by
        // move.
        Definition d = Valid();
        c.edit(d);
        try {
            AnimatorController controller(std::move(d));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fault));
        }
    }
}

}  // namespace
