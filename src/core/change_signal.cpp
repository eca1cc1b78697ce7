#include "core/change_signal.h"

#include <algorithm>

namespace tarvin {

int ChangeSignal::Subscribe(Listener listener) {
  const int id = next_id_++;
  entries_.push_back({id, std::move(listener)});
  return id;
}

void ChangeSignal::Unsubscribe(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

int ChangeSignal::SubscriberCount() const { return static_cast<int>(entries_.size()); }

void ChangeSignal::Notify(RecordChange change, std::string_view key) {
  // Listeners reload windows, which may close others and so unsubscribe them: walk a snapshot of
  // ids and call only those still subscribed. Subscribers added meanwhile wait for the next one.
  std::vector<int> ids;
  ids.reserve(entries_.size());
  for (const Entry& e : entries_) ids.push_back(e.id);
  const std::string key_copy(key);
  for (int id : ids) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) continue;
    Listener listener = it->listener;  // the entry may go while it runs
    listener(change, key_copy);
  }
}

}  // namespace tarvin
