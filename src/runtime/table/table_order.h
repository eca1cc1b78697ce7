#pragma once
// Reading in a given order (internal). The records a statement gives are kept compactly with
// their order key and handed back sorted by it, equal keys by record number. SQLite's own ORDER BY
// either walked an index in that order, fetching each record from wherever it lies (a year's
// lines took 4 to 7 times their reading in record order), or fed its sorter, which took twice as
// long as the reading; keys kept beside each row sort a year's lines in a few tens of milliseconds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_db.h"

namespace rt::table_detail {

// Appends column `col`'s value to `key` so that keys compare as bytes (shorter first) the way
// SQLite orders the stored values: NULL, then numbers by value (as doubles), then texts, then
// blobs, texts and blobs by their bytes.
void AppendOrderKey(sqlite3_stmt* stmt, int col, std::string& key);

// One column of a record's order key as read, for comparing keys without building their bytes:
// the storage class's rank (NULL, number, text, blob), a number's value, a text's or blob's bytes.
// Kept keys own their bytes (`std::string`); a statement's current row is viewed in place.
template <typename Bytes>
struct OrderCell {
  std::uint8_t rank = 0;
  double number = 0;
  Bytes bytes{};
};
using OrderCellView = OrderCell<std::string_view>;
using KeptOrderCell = OrderCell<std::string>;

// Column `col` of the statement's current row; the view lasts until the statement steps.
void ReadOrderCell(sqlite3_stmt* stmt, int col, OrderCellView& cell);

// Compares two keys of `width` columns as AppendOrderKey's bytes would compare: below zero when
// `a` comes first.
template <typename A, typename B>
int CompareOrderCells(const OrderCell<A>* a, const OrderCell<B>* b, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (a[i].rank != b[i].rank) return a[i].rank < b[i].rank ? -1 : 1;
    if (a[i].rank == 1) {
      if (a[i].number != b[i].number) return a[i].number < b[i].number ? -1 : 1;
    } else if (a[i].rank > 1) {
      const int c = std::string_view(a[i].bytes).compare(std::string_view(b[i].bytes));
      if (c != 0) return c < 0 ? -1 : 1;
    }
  }
  return 0;
}

// The rows of a statement, sorted here: column 0 is the record number, the next `key_columns`
// columns the order's, then the payload columns. A payload column is kept as a field of its type
// reads it (`types`, for a visit) or, without types, as SQLite stored it (for a copy).
class SortedRows {
 public:
  SortedRows(int key_columns, std::vector<FieldType> types, int payload_columns);
  SortedRows(const SortedRows&) = delete;
  SortedRows& operator=(const SortedRows&) = delete;
  ~SortedRows();
  // Keeps the statement's current row. Rows kept with types are checked as the fields read them:
  // the first payload column holding a stored NaN or infinity is returned (from 0) and the row is
  // not kept; −1 when the row is kept.
  int Add(sqlite3_stmt* row);
  // By key, then by record number; nothing moves when the rows came in order.
  void Sort();
  std::size_t Size() const { return size_; }
  std::int64_t Record(std::size_t i) const { return entries_.get()[i].record; }
  // Row i's payload as the fields read it (rows kept with types).
  void Read(std::size_t i, std::vector<Value>& values) const;
  // Binds row i's payload as stored to parameters first … first + n − 1 of `insert` (rows kept
  // without types).
  void Bind(std::size_t i, sqlite3_stmt* insert, int first) const;

 private:
  // The first key columns sit in the entry (a number as a double, any value's kind), so sorting
  // compares them without reaching into the rows; a text's bytes and further columns lie in the
  // row's key text. A row is its key text's size, the key text, then the payload.
  static constexpr int kInline = 3;
  // Keys of small whole numbers (a year, a month, a number) also packed into one integer, high
  // column first, so the sort compares one integer instead of three doubles.
  static constexpr int kWholeBits = 21;
  static constexpr double kWholeLimit = 1 << kWholeBits;
  static_assert(kInline * kWholeBits <= 64);
  struct Entry {
    std::array<double, kInline> numbers;
    const char* row;
    std::uint64_t packed;
    std::int32_t record;
    std::array<std::uint8_t, kInline> kinds;
  };
  struct Free {
    void operator()(void* bytes) const;
  };

 public:
  using Bytes = std::unique_ptr<char, Free>;

 private:
  bool Before(const Entry& a, const Entry& b) const;
  // Whether every key so far is numbers alone, within the entry: the sort then compares them
  // without the general comparison's branches (most of a year's sort).
  bool numbers_only_ = true;
  // Whether every key so far is whole numbers from 0 below kWholeLimit, packed.
  bool small_wholes_ = true;
  const char* PayloadOf(std::size_t i) const;
  // Room for `bytes` in the blocks the rows are kept in: a growing buffer would copy them again
  // at every doubling, each copy into fresh pages (on this machine's virtual memory the first
  // touch of a page costs more than the work done on it).
  char* Room(std::size_t bytes);

  int key_columns_;
  std::vector<FieldType> types_;
  int payload_columns_;
  // Grown by realloc, which moves a large block's pages rather than copying them.
  std::unique_ptr<Entry, Free> entries_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  struct Block {
    Bytes bytes;
    std::size_t size;
  };
  std::vector<Block> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::string row_;  // the row being added
};

}  // namespace rt::table_detail
