// Nested routines on the scheduler alone. Built twice: as the desktop builds it (routines
// resume each other directly) and with the trampoline the browser build uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routines/Scheduler.h"

using namespace engine;

namespace {

struct Nesting {
    std::vector<std::string> steps;

    Routine Leaf(std::string name, bool waits) {
        steps.push_back(name + "+");
        if (waits) co_await WaitFrame();
        steps.push_back(name + "-");
    }
    Routine Middle() {
        steps.push_back("middle+");
        co_await Leaf("a", false);  // ends without waiting: the caller goes on in the same frame
        co_await Leaf("b", true);
        co_await Leaf("c", false);
        steps.push_back("middle-");
    }
    Routine Outer() {
        steps.push_back("outer+");
        co_await Middle();
        co_await WaitFrame();
        steps.push_back("outer-");
    }
    Routine Chain(int depth) {
        if (depth > 0)
            co_await Chain(depth - 1);
        else
            co_await WaitFrame();
        steps.push_back(std::to_string(depth));
    }
};

TEST(RoutineNesting, NestedRoutinesRunInOrderAcrossFrames) {
    Scheduler s;
    Nesting n;
    s.SetClock(1, 0, 0);
    RoutineHandle h = s.Start(nullptr, n.Outer());
    ASSERT_TRUE(h);
    EXPECT_EQ(n.steps, (std::vector<std::string>{"outer+", "middle+", "a+", "a-", "b+"}));
    s.RunFrame(2, 0, 0);
    EXPECT_EQ(n.steps,
              (std::vector<std::string>{"outer+", "middle+", "a+", "a-", "b+", "b-", "c+", "c-", "middle-"}));
    EXPECT_TRUE(s.IsRunning(h));
    s.RunFrame(3, 0, 0);
    EXPECT_EQ(n.steps.back(), "outer-");
    EXPECT_FALSE(s.IsRunning(h));
    EXPECT_EQ(s.Count(), 0);
}

TEST(RoutineNesting, DeepChainUnwindsInnermostFirst) {
    Scheduler s;
    Nesting n;
    s.SetClock(1, 0, 0);
    RoutineHandle h = s.Start(nullptr, n.Chain(300));
    EXPECT_TRUE(n.steps.empty());
    s.RunFrame(2, 0, 0);
    ASSERT_EQ(n.steps.size(), 301u);
    EXPECT_EQ(n.steps.front(), "0");
    EXPECT_EQ(n.steps.back(), "300");
    EXPECT_FALSE(s.IsRunning(h));
}

TEST(RoutineNesting, StoppingWhileNestedDestroysTheWholeChain) {
    Scheduler s;
    Nesting n;
    s.SetClock(1, 0, 0);
    RoutineHandle h = s.Start(nullptr, n.Outer());
    s.Stop(h);
    EXPECT_FALSE(s.IsRunning(h));
    s.RunFrame(2, 0, 0);
    EXPECT_EQ(n.steps.back(), "b+");  // nothing ran after the stop
    EXPECT_EQ(s.Count(), 0);
}

}  // namespace
