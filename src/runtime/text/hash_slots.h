#pragma once
// Entries found by a 64-bit hash of their key: open addressing with linear probing over 8-byte
// slots (the hash's upper half and the entry's value + 1), at most half full. The keys stay with
// the caller, who says whether an entry is the one looked for. Small slots because the year's
// groupings look up tens of thousands of keys once per line: most probes miss the cache, and a
// slot that holds the key or a node per key misses it more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class HashSlots {
 public:
  struct Look {
    bool found = false;
    std::uint32_t value = 0;  // found: the entry's value
    std::size_t slot = 0;     // not found: the empty slot where Add puts it
  };

  std::size_t Size() const { return hashes_.size(); }
  // The entries' values in the order added.
  const std::vector<std::uint32_t>& Values() const { return values_; }

  // Asks for the slot where a look-up of `hash` starts, so that work done meanwhile hides the wait.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  // The entry of `hash` whose value `same(value)` accepts, or where it would go. `same` is asked
  // only of entries whose hash agrees in its upper half.
  template <class Same>
  Look Find(std::uint64_t hash, Same&& same) const {
    if (slots_.empty()) return {};
    const std::uint32_t tag = Tag(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.value == 0) return {false, 0, at};
      if (slot.tag == tag && same(slot.value - 1)) return {true, slot.value - 1, at};
    }
  }

  // Adds the entry that `look` (Find's, with nothing added since) did not find. `value` must be
  // below 0xFFFFFFFF.
  void Add(const Look& look, std::uint64_t hash, std::uint32_t value) {
    hashes_.push_back(hash);
    values_.push_back(value);
    if (2 * hashes_.size() > slots_.size()) {
      Grow();
    } else {
      slots_[look.slot] = {Tag(hash), value + 1};
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;    // the hash's upper half
    std::uint32_t value = 0;  // value + 1; 0 is an empty slot
  };
  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  // Twice the slots, the entries put back in the order added.
  void Grow() {
    slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
      std::size_t at = hashes_[i] & mask;
      while (slots_[at].value != 0) at = (at + 1) & mask;
      slots_[at] = {Tag(hashes_[i]), values_[i] + 1};
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> hashes_;  // each entry's, for growing
  std::vector<std::uint32_t> values_;
};

}  // namespace rt
