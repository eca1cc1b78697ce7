/*
 * Subscribes lambdas to a signal, notifies it and checks which of them ran. Listeners run in the
 * order they subscribed, and a subscription's lifetime bounds its calls, even when it ends in the
 * middle of a Notify.
 */
#include "core/change_signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvin {
namespace {

TEST(ChangeSignalTest, NotifiesEverySubscriberWithTheKey) {
  ChangeSignal signal;
  std::vector<std::string> seen;
  ChangeSubscription a(signal,
                       [&](RecordChange, std::string_view key) { seen.push_back("a" + std::string(key)); });
  ChangeSubscription b(signal, [&](RecordChange c, std::string_view key) {
    seen.push_back((c == RecordChange::kRemoved ? "b-" : "b") + std::string(key));
  });
  signal.Notify(RecordChange::kRemoved, "1001");
  EXPECT_EQ(seen, (std::vector<std::string>{"a1001", "b-1001"}));
}

TEST(ChangeSignalTest, ASubscriptionEndsWithItsOwner) {
  ChangeSignal signal;
  int calls = 0;
  {
    ChangeSubscription s(signal, [&](RecordChange, std::string_view) { ++calls; });
    EXPECT_EQ(signal.SubscriberCount(), 1);
  }
  signal.Notify(RecordChange::kMany);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(signal.SubscriberCount(), 0);
}

TEST(ChangeSignalTest, AListenerThatClosesAnotherViewStopsItsCall) {
  ChangeSignal signal;
  int second_calls = 0;
  // Declared ahead of the first listener, whose lambda captures it, but filled after it, so the
  // first is called while the second is still waiting its turn in the same Notify.
  std::optional<ChangeSubscription> second;
  ChangeSubscription first(signal, [&](RecordChange, std::string_view) { second.reset(); });
  second.emplace(signal, [&](RecordChange, std::string_view) { ++second_calls; });
  signal.Notify(RecordChange::kWritten, "x");
  EXPECT_EQ(second_calls, 0);
}

TEST(ChangeSignalTest, AListenerMayUnsubscribeItself) {
  ChangeSignal signal;
  int calls = 0;
  std::optional<ChangeSubscription> self;
  self.emplace(signal, [&](RecordChange, std::string_view) {
    // Counted before the reset, which ends the subscription this lambda belongs to; the second
    // Notify then finds no listener and the count stays 1.
    ++calls;
    self.reset();
  });
  signal.Notify(RecordChange::kWritten);
  signal.Notify(RecordChange::kWritten);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarvin
