#pragma once
// The keys the engine indexes: every table that has all fields of a key gets an index on them
// when it is made, and once when an older table without it is opened (unless it was made to keep
// none: TableFile::CreateEmptyCopy). Lookups by such a field (Equals, StartsWith, Find, SeekIndex)
// then read the index instead of the whole file.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One field, or several in order; a name written "!field" keeps the key off tables holding that field.
using IndexedKey = std::vector<std::string>;

// The keys in force; by default the fields the program looks records up by.
const std::vector<IndexedKey>& IndexedKeys();
// Replaces the keys for tables made or opened from now on and returns the ones before (tests
// compare indexed and unindexed answers with it).
std::vector<IndexedKey> SetIndexedKeys(std::vector<IndexedKey> keys);

// A field whose text lists several codes (a goods item's article code per cell). Once a caller
// asks for them (TableFile::KeepPieces), the file keeps every piece of the field with its record
// (the text split at each of the separators, each piece trimmed of spaces, empty ones left out),
// in step with every write, so TableFilter::HasPiece finds a code through an index. Copies of a
// table do not carry them; a re-keyed table does.
struct PieceKey {
  std::string field;
  std::vector<std::string> separators;
};
const std::vector<PieceKey>& PieceKeys();
// The distinct pieces of a text, in byte order.
std::vector<std::string> PiecesOf(std::string_view text, const std::vector<std::string>& separators);

}  // namespace rt
