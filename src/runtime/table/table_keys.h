#pragma once
// The keys the engine indexes: every table that has all fields of a key gets an index on them
// when it is made, and once when an older table without it is opened. Lookups by such a field
// (Equals, StartsWith, Find, SeekIndex) then read the index instead of the whole file.
#include <string>
#include <vector>

namespace rt {

using IndexedKey = std::vector<std::string>;  // one field, or several in order

// The keys in force; by default the fields the program looks records up by.
const std::vector<IndexedKey>& IndexedKeys();
// Replaces the keys for tables made or opened from now on and returns the ones before (tests
// compare indexed and unindexed answers with it).
std::vector<IndexedKey> SetIndexedKeys(std::vector<IndexedKey> keys);

}  // namespace rt
