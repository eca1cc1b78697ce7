#include "runtime/text/hash_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A table of text keys over HashSlots, as its users keep them: the keys by value, the hash chosen
// by the test so that collisions can be forced.
struct Keys {
  rt::HashSlots slots;
  std::vector<std::string> keys;

  rt::HashSlots::Look Find(const std::string& key, std::uint64_t hash) const {
    return slots.Find(hash, [&](std::uint32_t value) { return keys[value] == key; });
  }
  // The key's value, added when new.
  std::uint32_t Place(const std::string& key, std::uint64_t hash) {
    const rt::HashSlots::Look look = Find(key, hash);
    if (look.found) return look.value;
    keys.push_back(key);
    slots.Add(look, hash, static_cast<std::uint32_t>(keys.size() - 1));
    return static_cast<std::uint32_t>(keys.size() - 1);
  }
};

TEST(HashSlots, AnEmptyTableFindsNothing) {
  const rt::HashSlots slots;
  EXPECT_FALSE(slots.Find(42, [](std::uint32_t) { return true; }).found);
  slots.Prefetch(42);
  EXPECT_EQ(slots.Size(), 0u);
}

// Keys that share their bytes or their hash (whole, its upper half, its lower bits, the last slot
// so that the probe wraps to the first) stay apart, through growth from the first slots to many.
TEST(HashSlots, KeysSharingBytesOrHashesStayApartThroughGrowth) {
  struct Case {
    const char* name;
    std::uint64_t (*hash)(std::uint64_t i);
  };
  const Case cases[] = {
      {"one hash for all", [](std::uint64_t) { return std::uint64_t{0xFFFFFFFFFFFFFFFF}; }},
      {"one upper half",
       [](std::uint64_t i) -> std::uint64_t { return (std::uint64_t{7} << 32) | (i * 2654435761U % 4096); }},
      {"one lower half", [](std::uint64_t i) -> std::uint64_t { return ((i + 1) << 32) | 1023; }},
      {"spread", [](std::uint64_t i) -> std::uint64_t { return (i + 1) * 0x9E3779B97F4A7C15ULL; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys table;
    std::vector<std::string> keys;
    // "a", "ab", "aa", "aab", ...: each a prefix of others.
    for (std::size_t n = 1; n <= 750; ++n) {
      keys.push_back(std::string(n, 'a'));
      keys.push_back(std::string(n, 'a') + "b");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(table.Place(keys[i], c.hash(i)), i) << keys[i];
    EXPECT_EQ(table.slots.Size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const rt::HashSlots::Look look = table.Find(keys[i], c.hash(i));
      ASSERT_TRUE(look.found) << keys[i];
      EXPECT_EQ(look.value, i);
      // Found again, not added again.
      EXPECT_EQ(table.Place(keys[i], c.hash(i)), i);
    }
    EXPECT_EQ(table.slots.Size(), keys.size());
    // A key not in the table under a hash that others have.
    EXPECT_FALSE(table.Find("b", c.hash(3)).found);
  }
}

TEST(HashSlots, ValuesAreTheCallersInTheOrderAdded) {
  rt::HashSlots slots;
  std::vector<std::uint32_t> added;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    const std::uint64_t hash = std::uint64_t{i} * 0x9E3779B97F4A7C15ULL;
    const std::uint32_t value = 0xFFFFFFFEU - 7 * i;  // up to the largest a slot holds
    const rt::HashSlots::Look look = slots.Find(hash, [](std::uint32_t) { return false; });
    ASSERT_FALSE(look.found);
    slots.Add(look, hash, value);
    added.push_back(value);
  }
  EXPECT_EQ(slots.Values(), added);
  const std::uint64_t last = std::uint64_t{2999} * 0x9E3779B97F4A7C15ULL;
  const rt::HashSlots::Look look = slots.Find(last, [&](std::uint32_t v) { return v == added.back(); });
  ASSERT_TRUE(look.found);
  EXPECT_EQ(look.value, added.back());
}

}  // namespace
