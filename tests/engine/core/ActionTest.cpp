/*
 * Checks a list of handlers called in the order they were added. Handlers are removed by value: a
 * bound method equals another binding of the same object and method, while a wrapped callable
 * equals its own copies alone. The later tests change the list from inside a running handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace {

using IntAction = engine::Action<int>;
using Handler = engine::Delegate<int>;

// The log is borrowed and shared between listeners, so its entries show the order of calls across
// them.
struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(ActionTest, HandlersRunInSubscriptionOrderAndAreRemovedByValue) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    IntAction action;
    action += Handler::Bind<&Listener::OnValue>(&a);
    action += Handler::Bind<&Listener::OnValue>(&b);
    action.Invoke(1);
    action -= Handler::Bind<&Listener::OnValue>(&a);  // a fresh binding of the same pair
    action.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST(ActionTest, EmptyActionIsSkippedAndRemovingAnUnknownHandlerIsHarmless) {
    IntAction action;
    EXPECT_TRUE(action.empty());
    action.Invoke(3);
    std::vector<std::string> log;
    Listener a{&log, "a"};
    action -= Handler::Bind<&Listener::OnValue>(&a);
    EXPECT_TRUE(action.empty());
}

TEST(ActionTest, WrappedCallablesCompareByCopy) {
    int calls = 0;
    const Handler h = Handler::From([&calls](int) { ++calls; });
    const Handler other = Handler::From([&calls](int) { ++calls; });
    IntAction action;
    action += h;
    // Removes nothing, although both lambdas do the same, so h still runs below.
    action -= other;
    action.Invoke(0);
    EXPECT_EQ(calls, 1) << "a separately wrapped callable is a different handler";
    action -= h;
    action.Invoke(0);
    EXPECT_EQ(calls, 1);
}

TEST(ActionTest, HandlersMayChangeTheListWhileItRuns) {
    IntAction action;
    std::vector<std::string> log;
    // Captured by reference and filled in further down; it must be assigned before Invoke, or the
    // removal would look for an empty handler.
    Handler second;
    Handler late = Handler::From([&log](int) { log.push_back("late"); });
    Handler first = Handler::From([&](int) {
        log.push_back("first");
        action -= second;  // not yet run: skipped
        action += late;    // runs from the next invocation on
    });
    second = Handler::From([&log](int) { log.push_back("second"); });
    action += first;
    action += second;
    action.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // With second already removed during the first run, this leaves late alone in the list.
    action -= first;
    action.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(ActionTest, AHandlerMayRemoveItself) {
    IntAction action;
    int calls = 0;
    Handler self;
    // The lambda captures self by reference because self gets its value after the lambda is made;
    // a captured copy would still be empty.
    self = Handler::From([&](int) {
        ++calls;
        action -= self;
    });
    action += self;
    action.Invoke(0);
    action.Invoke(0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
