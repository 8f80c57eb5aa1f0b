/*
 * Covers events and their subscription tokens: call order, changes made during an Invoke,
 * lifetimes on either side, and the reset of static events and values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Statics.h"

using namespace engine;

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderAndTokensUnsubscribe) {
    Event<int> e;
    std::vector<int> got;
    Subscription a = e.Subscribe([&](int v) { got.push_back(v); });
    // The token is dropped here, yet the handler stays subscribed: only an explicit Unsubscribe
    // removes it. Invoke(1) gives 1 and 10, Invoke(2) only 20.
    e.Subscribe([&](int v) { got.push_back(v * 10); });
    e.Invoke(1);
    a.Unsubscribe();
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(e.ListenerCount(), 1);
}

TEST(EventTest, ChangingSubscribersWhileInvokingIsSafe) {
    Event<> e;
    std::vector<int> got;
    // Both tokens are declared ahead of the handler that captures them by reference.
    Subscription second;
    Subscription added;
    e.Subscribe([&] {
        got.push_back(1);
        second.Unsubscribe();  // removed during the invocation: does not run any more
        added = e.Subscribe([&] { got.push_back(3); });  // runs from the next invocation
    });
    second = e.Subscribe([&] { got.push_back(2); });
    e.Invoke();
    EXPECT_EQ(got, (std::vector<int>{1}));
    got.clear();
    // Otherwise the handler added in the first round would push a 3 in this one.
    added.Unsubscribe();
    e.Invoke();
    EXPECT_EQ(got, (std::vector<int>{1}));
}

TEST(EventTest, TokenOutlivingItsEventAndSubscriptionsClear) {
    Subscription token;
    {
        Event<> e;
        token = e.Subscribe([] {});
    }
    token.Unsubscribe();  // the event is gone: nothing happens
    Event<> e;
    int n = 0;
    {
        Subscriptions subs;
        subs.Add(e, [&] { ++n; });
        e.Invoke();
    }  // cleared on destruction
    e.Invoke();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, StaticEventsAndValuesResetWithStatics) {
    static StaticEvent<> event;
    static StaticValue<int> value{7};
    event.Subscribe([] {});
    value = 3;
    Statics::ResetAll();
    EXPECT_FALSE(event.HasListeners());
    // Back to the initial 7, not to int's zero.
    EXPECT_EQ(value.Get(), 7);
}

}  // namespace
