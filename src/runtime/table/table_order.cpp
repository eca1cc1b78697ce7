// Reading in a given order: order keys that compare as bytes, and the rows kept with them.
#include "runtime/table/table_order.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace rt::table_detail {

namespace {

// Tags in SQLite's order of storage classes.
constexpr char kNullTag = 1, kNumberTag = 2, kTextTag = 3, kBlobTag = 4;

// A text's bytes with each 0 byte followed by 1, ended by two 0 bytes: a shorter text that begins
// another compares below it, whatever follows either.
void AppendEscaped(const void* data, int size, std::string& key) {
  const auto* bytes = static_cast<const char*>(data);
  for (int i = 0; i < size; ++i) {
    key += bytes[i];
    if (bytes[i] == 0) key += '\1';
  }
  key.append(2, '\0');
}

template <typename T>
void AppendRaw(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof bytes);
}

template <typename T>
T ReadRaw(const char*& at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

// The size of a kept row's key text, which the row begins with.
std::uint32_t KeySize(const char* row) {
  std::uint32_t size;
  std::memcpy(&size, row, sizeof size);
  return size;
}

std::string_view ReadBytes(const char*& at) {
  const auto size = ReadRaw<std::uint32_t>(at);
  const std::string_view bytes(at, size);
  at += size;
  return bytes;
}

void AppendBytes(std::string& out, std::string_view bytes) {
  AppendRaw(out, static_cast<std::uint32_t>(bytes.size()));
  out.append(bytes);
}

bool IsText(FieldType type) { return type == FieldType::Text || type == FieldType::Memo; }
bool IsReal(FieldType type) {
  return type == FieldType::Float || type == FieldType::Double || type == FieldType::DateTime;
}

}  // namespace

void AppendOrderKey(sqlite3_stmt* stmt, int col, std::string& key) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
      key += kNullTag;
      return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      double number = sqlite3_column_double(stmt, col);
      if (number == 0) number = 0;  // -0.0 equals 0
      // The sign bit set for positive numbers and every bit flipped for negative ones: the bytes,
      // high first, then compare as the numbers do.
      std::uint64_t bits = std::bit_cast<std::uint64_t>(number);
      bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
      char bytes[9] = {kNumberTag};
      for (int i = 1; i <= 8; ++i) bytes[i] = static_cast<char>((bits >> (64 - 8 * i)) & 0xFF);
      key.append(bytes, sizeof bytes);
      return;
    }
    case SQLITE_TEXT:
      key += kTextTag;
      AppendEscaped(sqlite3_column_text(stmt, col), sqlite3_column_bytes(stmt, col), key);
      return;
    default:
      key += kBlobTag;
      AppendEscaped(sqlite3_column_blob(stmt, col), sqlite3_column_bytes(stmt, col), key);
  }
}

void ReadOrderCell(sqlite3_stmt* stmt, int col, OrderCellView& cell) {
  // One look-up of the column for its kind and its value.
  sqlite3_value* value = sqlite3_column_value(stmt, col);
  const int kind = sqlite3_value_type(value);
  if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
    cell.rank = 1;
    cell.number = sqlite3_value_double(value);
    return;
  }
  if (kind == SQLITE_NULL) {
    cell.rank = 0;
    return;
  }
  cell.rank = kind == SQLITE_TEXT ? 2 : 3;
  cell.bytes = ValueBytes(value);
}

SortedRows::SortedRows(int key_columns, std::vector<FieldType> types, int payload_columns)
    : key_columns_(key_columns), types_(std::move(types)), payload_columns_(payload_columns) {}

namespace {

// Blocks of 2 MB on 2 MB, which the system may back with one huge page each: a year's 现金 lines fill
// four of them, and on this machine's virtual memory each first touch of a small page costs
// more than the work done on it.
constexpr std::size_t kBlock = std::size_t{2} << 20;
// Blocks of ordered reads past, kept for the next; bounded, so a read larger than any before gives
// its excess back.
constexpr std::size_t kPooledBlocks = 16;

std::vector<SortedRows::Bytes>& Pool() {
  static thread_local std::vector<SortedRows::Bytes> pool;
  return pool;
}

SortedRows::Bytes NewBlock(std::size_t size) {
  if (size != kBlock) return SortedRows::Bytes(static_cast<char*>(std::malloc(size)));
  void* block = std::aligned_alloc(kBlock, kBlock);
  if (block != nullptr) madvise(block, kBlock, MADV_HUGEPAGE);
  return SortedRows::Bytes(static_cast<char*>(block));
}

}  // namespace

SortedRows::~SortedRows() {
  auto& pool = Pool();
  for (auto& block : blocks_) {
    if (pool.size() >= kPooledBlocks) break;
    if (block.size == kBlock) pool.push_back(std::move(block.bytes));
  }
}

char* SortedRows::Room(std::size_t bytes) {
  if (bytes > left_) {
    const std::size_t size = std::max(bytes, kBlock);
    auto& pool = Pool();
    if (size == kBlock && !pool.empty()) {
      blocks_.push_back({std::move(pool.back()), size});
      pool.pop_back();
    } else {
      blocks_.push_back({NewBlock(size), size});
      if (blocks_.back().bytes == nullptr) throw std::bad_alloc();
    }
    free_ = blocks_.back().bytes.get();
    left_ = size;
  }
  char* at = free_;
  free_ += bytes;
  left_ -= bytes;
  return at;
}

void SortedRows::Free::operator()(void* bytes) const { std::free(bytes); }

int SortedRows::Add(sqlite3_stmt* row) {
  static_assert(std::is_trivially_copyable_v<Entry>);
  if (size_ == capacity_) {
    const std::size_t capacity = std::max<std::size_t>(1024, 2 * capacity_);
    void* grown = std::realloc(entries_.get(), capacity * sizeof(Entry));
    if (grown == nullptr) throw std::bad_alloc();
    (void)entries_.release();
    entries_.reset(static_cast<Entry*>(grown));
    capacity_ = capacity;
  }
  Entry& entry = entries_.get()[size_];
  entry = Entry{{}, nullptr, 0, static_cast<std::int32_t>(sqlite3_column_int64(row, 0)), {}};
  row_.assign(sizeof(std::uint32_t), '\0');
  for (int k = 0; k < key_columns_; ++k) {
    const int col = 1 + k;
    if (k >= kInline) {
      AppendOrderKey(row, col, row_);
      continue;
    }
    // One look-up of the column for its kind and its value.
    sqlite3_value* value = sqlite3_column_value(row, col);
    const int kind = sqlite3_value_type(value);
    if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) numbers_only_ = false;
    if (kind == SQLITE_NULL) {
      entry.kinds[k] = kNullTag;
    } else if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
      entry.kinds[k] = kNumberTag;
      entry.numbers[k] = sqlite3_value_double(value);
    } else {
      entry.kinds[k] = kind == SQLITE_TEXT ? kTextTag : kBlobTag;
      AppendBytes(row_, ValueBytes(value));
    }
  }
  if (small_wholes_ && numbers_only_ && key_columns_ <= kInline) {
    for (int k = 0; k < key_columns_; ++k) {
      const double number = entry.numbers[static_cast<std::size_t>(k)];
      if (!(number >= 0 && number < kWholeLimit && number == std::trunc(number))) {
        small_wholes_ = false;
        break;
      }
      entry.packed |= static_cast<std::uint64_t>(number) << (kWholeBits * (kInline - 1 - k));
    }
  }
  const auto key_size = static_cast<std::uint32_t>(row_.size() - sizeof(std::uint32_t));
  std::memcpy(row_.data(), &key_size, sizeof key_size);
  for (int j = 0; j < payload_columns_; ++j) {
    const int col = 1 + key_columns_ + j;
    if (!types_.empty()) {
      // As ColumnValue reads the field, and as a listing checks it: a stored NaN or infinity is no
      // figure to hand on.
      sqlite3_value* value = sqlite3_column_value(row, col);
      const int kind = sqlite3_value_type(value);
      const FieldType type = types_[static_cast<std::size_t>(j)];
      if (kind == SQLITE_FLOAT) {
        const double number = sqlite3_value_double(value);
        if (!std::isfinite(number)) return j;
        if (IsReal(type)) {
          AppendRaw(row_, number);
          continue;
        }
      } else if (kind != SQLITE_INTEGER && kind != SQLITE_NULL && NotANumber(value, type)) {
        return j;
      }
      if (IsReal(type)) {
        AppendRaw(row_, sqlite3_value_double(value));
      } else if (IsText(type) || type == FieldType::Bytes) {
        AppendBytes(row_, ValueBytes(value));
      } else {
        AppendRaw(row_, static_cast<std::int64_t>(sqlite3_value_int64(value)));
      }
      continue;
    }
    const int kind = sqlite3_column_type(row, col);
    row_ += static_cast<char>(kind);
    if (kind == SQLITE_INTEGER) {
      AppendRaw(row_, static_cast<std::int64_t>(sqlite3_column_int64(row, col)));
    } else if (kind == SQLITE_FLOAT) {
      AppendRaw(row_, sqlite3_column_double(row, col));
    } else if (kind == SQLITE_TEXT) {
      AppendBytes(row_, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, col)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(row, col))));
    } else if (kind == SQLITE_BLOB) {
      AppendBytes(row_, ColumnBytes(row, col));
    }
  }
  char* kept = Room(row_.size());
  std::memcpy(kept, row_.data(), row_.size());
  entry.row = kept;
  ++size_;
  return -1;
}

const char* SortedRows::PayloadOf(std::size_t i) const {
  const char* row = entries_.get()[i].row;
  return row + sizeof(std::uint32_t) + KeySize(row);
}

bool SortedRows::Before(const Entry& a, const Entry& b) const {
  // The rows are reached only for a text or a key past the first ones: a sort of numbers compares
  // the entries alone, without a cache miss into the rows at each comparison.
  const char* x = nullptr;
  const char* y = nullptr;
  const auto reach = [&] {
    if (x != nullptr) return;
    x = a.row + sizeof(std::uint32_t);
    y = b.row + sizeof(std::uint32_t);
  };
  for (int k = 0; k < std::min(key_columns_, kInline); ++k) {
    if (a.kinds[k] != b.kinds[k]) return a.kinds[k] < b.kinds[k];
    if (a.kinds[k] == kNumberTag) {
      if (a.numbers[k] != b.numbers[k]) return a.numbers[k] < b.numbers[k];
    } else if (a.kinds[k] != kNullTag) {
      reach();
      const int c = ReadBytes(x).compare(ReadBytes(y));
      if (c != 0) return c < 0;
    }
  }
  if (key_columns_ > kInline) {
    reach();
    const char* x_end = a.row + sizeof(std::uint32_t) + KeySize(a.row);
    const char* y_end = b.row + sizeof(std::uint32_t) + KeySize(b.row);
    const int c = std::string_view(x, static_cast<std::size_t>(x_end - x))
                      .compare(std::string_view(y, static_cast<std::size_t>(y_end - y)));
    if (c != 0) return c < 0;
  }
  return a.record < b.record;
}

void SortedRows::Sort() {
  Entry* begin = entries_.get();
  if (small_wholes_ && numbers_only_ && key_columns_ <= kInline) {
    const auto before = [](const Entry& a, const Entry& b) {
      return a.packed != b.packed ? a.packed < b.packed : a.record < b.record;
    };
    if (!std::is_sorted(begin, begin + size_, before)) std::sort(begin, begin + size_, before);
    return;
  }
  if (numbers_only_ && key_columns_ <= kInline) {
    const int n = key_columns_;
    const auto before = [n](const Entry& a, const Entry& b) {
      for (int k = 0; k < n; ++k)
        if (a.numbers[k] != b.numbers[k]) return a.numbers[k] < b.numbers[k];
      return a.record < b.record;
    };
    if (!std::is_sorted(begin, begin + size_, before)) std::sort(begin, begin + size_, before);
    return;
  }
  const auto before = [this](const Entry& a, const Entry& b) { return Before(a, b); };
  if (!std::is_sorted(begin, begin + size_, before)) std::sort(begin, begin + size_, before);
}

void SortedRows::Read(std::size_t i, std::vector<Value>& values) const {
  const char* at = PayloadOf(i);
  for (std::size_t j = 0; j < types_.size(); ++j) {
    const FieldType type = types_[j];
    if (type == FieldType::DateTime) {
      values[j] = Value(rt::DateTime(ReadRaw<double>(at)));
    } else if (IsReal(type)) {
      values[j] = Value(ReadRaw<double>(at));
    } else if (IsText(type)) {
      values[j] = Value(std::string(ReadBytes(at)));
    } else if (type == FieldType::Bytes) {
      values[j] = Value::FromBytes(std::string(ReadBytes(at)));
    } else if (type == FieldType::Logical) {
      values[j] = Value(ReadRaw<std::int64_t>(at) != 0);
    } else {
      values[j] = Value(static_cast<long long>(ReadRaw<std::int64_t>(at)));
    }
  }
}

void SortedRows::Bind(std::size_t i, sqlite3_stmt* insert, int first) const {
  const char* at = PayloadOf(i);
  for (int j = first; j < first + payload_columns_; ++j) {
    const int kind = *at++;
    if (kind == SQLITE_INTEGER) {
      sqlite3_bind_int64(insert, j, ReadRaw<std::int64_t>(at));
    } else if (kind == SQLITE_FLOAT) {
      sqlite3_bind_double(insert, j, ReadRaw<double>(at));
    } else if (kind == SQLITE_TEXT) {
      const std::string_view text = ReadBytes(at);
      sqlite3_bind_text(insert, j, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (kind == SQLITE_BLOB) {
      BindBlob(insert, j, ReadBytes(at));
    } else {
      sqlite3_bind_null(insert, j);
    }
  }
}

}  // namespace rt::table_detail
