#pragma once
// One signal per stored table a module keeps ("goods changed", "party changed"): every open view of
// the table subscribes and reloads when a window's write lands. A writer notifies after its change
// has committed, with the key it wrote (empty when many records changed). Subscribers may
// unsubscribe, or subscribe others, while a notification runs; a subscriber removed during the
// run is not called afterwards.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvin {

enum class RecordChange {
  kWritten,  // added or rewritten
  kRemoved,  // deleted
  kMany,     // several records or the whole table (a restore, a category rename)
};

class ChangeSignal {
 public:
  using Listener = std::function<void(RecordChange change, std::string_view key)>;

  // Gives an id above 0 for Unsubscribe.
  int Subscribe(Listener listener);
  void Unsubscribe(int id);
  void Notify(RecordChange change, std::string_view key = {});

  int SubscriberCount() const;

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> entries_;
  int next_id_ = 1;
};

// Unsubscribes on destruction: a window holds one per signal it listens to.
class ChangeSubscription {
 public:
  ChangeSubscription() = default;
  ChangeSubscription(ChangeSignal& signal, ChangeSignal::Listener listener)
      : signal_(&signal), id_(signal.Subscribe(std::move(listener))) {}
  ChangeSubscription(const ChangeSubscription&) = delete;
  ChangeSubscription& operator=(const ChangeSubscription&) = delete;
  ChangeSubscription(ChangeSubscription&& other) noexcept { *this = std::move(other); }
  ChangeSubscription& operator=(ChangeSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      signal_ = std::exchange(other.signal_, nullptr);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~ChangeSubscription() { Reset(); }

  void Reset() {
    if (signal_ != nullptr) signal_->Unsubscribe(id_);
    signal_ = nullptr;
    id_ = 0;
  }

 private:
  ChangeSignal* signal_ = nullptr;
  int id_ = 0;
};

}  // namespace tarvin
