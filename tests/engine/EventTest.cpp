/*
 * Pins down how long an event's handlers live and what a raise does when connections, handlers or
 * the event itself end along the way. Adding a handler returns a connection that owns it, so a
 * test drops, moves or resets connections and then raises the event. The handlers write to a local
 * list or counter, and its contents show who ran and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Event.h"

using namespace engine;

namespace {

TEST(EventTest, AHandlerLastsAsLongAsItsConnection) {
    Event<int> event;
    std::vector<std::string> calls;
    Connection kept = event.Add([&](int v) { calls.push_back("kept " + std::to_string(v)); });
    Connection reset = event.Add([&](int v) { calls.push_back("reset " + std::to_string(v)); });
    {
        Connection scoped = event.Add([&](int v) { calls.push_back("scoped " + std::to_string(v)); });
        event.Raise(1);
    }
    reset.Reset();
    // The scoped handler ended at the brace and this one by its reset, so raise 2 adds "kept 2"
    // alone.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept 1", "reset 1", "scoped 1", "kept 2"}));
    EXPECT_TRUE(kept.Connected());
    EXPECT_FALSE(reset.Connected());

    // Moving hands the handler on; the moved-from connection no longer owns it.
    Connection moved = std::move(kept);
    kept.Reset();
    EXPECT_TRUE(moved.Connected());
    // Assigning over a connection ends the handler it held.
    Connection other = event.Add([&](int v) { calls.push_back("other " + std::to_string(v)); });
    // The "other" handler goes before the moved one is taken over, so raise 3 reaches one handler
    // and the last reset empties the event.
    other = std::move(moved);
    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept 3"}));
    other.Reset();
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, ConnectionsOutliveTheirEventSafely) {
    Connection connection;
    Connections group;
    {
        Event<> event;
        connection = event.Add([] {});
        group.Add(event.Add([] {}));
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    // Resetting after the event is gone must do nothing, so a connection may not reach into a
    // destroyed event.
    connection.Reset();
    group.Reset();
    EXPECT_EQ(group.Size(), 0u);
}

TEST(EventTest, ChangesWhileRaisingTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference and change them in
    // mid-raise.
    Connection first, second, third, late;
    first = event.Add([&] {
        calls.push_back("first");
        // The handler goes on using its captures after this, so its callable must stay alive until
        // it returns.
        first.Reset();   // itself
        second.Reset();  // one still to come in this raise
        if (!late.Connected()) late = event.Add([&] { calls.push_back("late"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    third = event.Add([&] { calls.push_back("third"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST(EventTest, AHandlerMayDestroyTheEventItIsCalledFrom) {
    struct Owner {
        Event<> closed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Destroying the event differs from a removal: the raise under way still calls the second
    // handler, so it cannot depend on the event's own storage.
    Connection closing = owner->closed.Add([&] { owner.reset(); });
    Connection later = owner->closed.Add([&] { ++after; });
    owner->closed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1) << "the handlers of that raise still run";
    EXPECT_FALSE(later.Connected());
}

TEST(EventTest, CopiesAndClearsLeaveConnectionsHarmless) {
    Event<> event;
    int calls = 0;
    Connection connection = event.Add([&] { ++calls; });
    Connections group;
    group.Add(event.Add([&] { ++calls; }));

    // A copy (a cloned component's event) starts empty and does not reach the original's handlers.
    Event<> copy = event;
    EXPECT_TRUE(copy.Empty());
    copy.Raise();
    EXPECT_EQ(calls, 0);
    const Connections copiedGroup = group;
    EXPECT_EQ(copiedGroup.Size(), 0u);

    event.Clear();
    EXPECT_FALSE(connection.Connected());
    event.Raise();
    EXPECT_EQ(calls, 0);
    // A new handler after a clear is not ended by the old connections.
    Connection fresh = event.Add([&] { ++calls; });
    // The old connections must not match the new handler, for instance through a reused position;
    // calls then goes from 0 to 1.
    connection.Reset();
    group.Reset();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
