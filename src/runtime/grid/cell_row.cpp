/*
 * Edits one row's texts inside a single malloc block, where a column's text runs from the previous
 * column's end offset to its own. Edits that fit the block shift the later texts and offsets in
 * place; a change of column count, offset width or capacity goes through Reshape. Reshape and
 * Assign fill a separate CellRow and swap it in, which leaves the old block to that object's
 * destructor. A null block stands for a row without text, so the public methods test for it before
 * they read the header.
 */
#include "runtime/grid/cell_row.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace rt::grid {
namespace {

constexpr std::uint32_t kNarrowLimit = 0xFFFF;

std::size_t BlockBytes(std::uint32_t columns, std::uint32_t offset_size, std::uint32_t capacity) {
  return 12 + columns * offset_size + capacity;
}

// With 65535 bytes the last end offset still fits two bytes; with 65536 the row needs four.
std::uint32_t OffsetSizeFor(std::uint64_t text_bytes) { return text_bytes <= kNarrowLimit ? 2 : 4; }

char* Allocate(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return static_cast<char*>(p);
}

}  // namespace

CellRow::~CellRow() { std::free(block_); }

CellRow& CellRow::operator=(CellRow&& other) noexcept {
  if (this != &other) {
    std::free(block_);
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

std::uint32_t CellRow::End(std::uint32_t column) const {
  if (header()->offset_size == 2) {
    std::uint16_t end;
    std::memcpy(&end, offsets() + column * 2, 2);
    return end;
  }
  std::uint32_t end;
  std::memcpy(&end, offsets() + column * 4, 4);
  return end;
}

void CellRow::SetEnd(std::uint32_t column, std::uint32_t end) {
  if (header()->offset_size == 2) {
    const auto narrow = static_cast<std::uint16_t>(end);
    std::memcpy(offsets() + column * 2, &narrow, 2);
  } else {
    std::memcpy(offsets() + column * 4, &end, 4);
  }
}

std::string_view CellRow::Text(int column) const {
  if (!block_ || column < 0 || static_cast<std::uint32_t>(column) >= header()->columns) return {};
  const std::uint32_t begin = Begin(column);
  return std::string_view(text() + begin, End(column) - begin);
}

void CellRow::Reshape(std::uint32_t columns, std::uint32_t offset_size, std::uint32_t capacity) {
  static_assert(sizeof(Header) == 12, "BlockBytes counts a 12-byte header");
  char* fresh = Allocate(BlockBytes(columns, offset_size, capacity));
  CellRow shaped;
  shaped.block_ = fresh;
  Header* h = shaped.header();
  h->columns = static_cast<std::uint16_t>(columns);
  h->offset_size = static_cast<std::uint16_t>(offset_size);
  h->capacity = capacity;
  h->text_bytes = 0;
  const std::uint32_t kept = block_ ? std::min<std::uint32_t>(columns, header()->columns) : 0;
  // SetEnd writes in the new block's offset size and End reads in the old one's, so offsets widen
  // here. The new header must be filled in before this loop.
  for (std::uint32_t c = 0; c < kept; ++c) shaped.SetEnd(c, End(c));
  if (kept > 0) h->text_bytes = End(kept - 1);
  // Added columns end where the kept text ends, which makes them empty.
  for (std::uint32_t c = kept; c < columns; ++c) shaped.SetEnd(c, h->text_bytes);
  if (h->text_bytes > 0) std::memcpy(shaped.text(), text(), h->text_bytes);
  std::swap(block_, shaped.block_);
}

void CellRow::SetText(int column, std::string_view value, int columns_hint) {
  if (column < 0) return;
  const auto col = static_cast<std::uint32_t>(column);
  if (!block_ || col >= header()->columns) {
    if (value.empty()) return;
    const auto columns = std::max<std::uint32_t>(col + 1, columns_hint > 0 ? columns_hint : 0);
    Reshape(columns, block_ ? header()->offset_size : 2, block_ ? header()->capacity : 0);
  }
  const std::uint32_t begin = Begin(col);
  const std::uint32_t end = End(col);
  // The text size after the replacement: 10 bytes with a 4-byte text replaced by 7 bytes gives 13.
  const std::uint64_t size = std::uint64_t{header()->text_bytes} - (end - begin) + value.size();
  if (size > header()->capacity || OffsetSizeFor(size) > header()->offset_size) {
    // Grow by half again, so a row filled cell by cell is moved a few times only.
    const auto capacity =
        static_cast<std::uint32_t>(std::max<std::uint64_t>(size, header()->capacity * 3ull / 2 + 16));
    // A row with capacity 0 gets 16 for a 5-byte text, and a full 16 becomes 40. The offset size
    // is never lowered here.
    Reshape(header()->columns, std::max(OffsetSizeFor(size), std::uint32_t{header()->offset_size}), capacity);
  }
  // Fetched after a possible Reshape, which replaces the block; begin and end are offsets and stay
  // valid.
  char* t = text();
  // The tail moves first, because a longer value would overwrite its start.
  std::memmove(t + begin + value.size(), t + end, header()->text_bytes - end);
  if (!value.empty()) std::memcpy(t + begin, value.data(), value.size());
  const std::int64_t delta = static_cast<std::int64_t>(value.size()) - (end - begin);
  // Ends 3, 7, 10 become 3, 9, 12 when column 1 grows from 4 to 6 bytes.
  for (std::uint32_t c = col; c < header()->columns; ++c)
    SetEnd(c, static_cast<std::uint32_t>(End(c) + delta));
  header()->text_bytes = static_cast<std::uint32_t>(size);
  if (size == 0) Clear();
}

void CellRow::Assign(std::string_view packed, const std::uint32_t* ends, int columns) {
  Clear();
  if (columns <= 0 || packed.empty()) return;
  const auto count = static_cast<std::uint32_t>(columns);
  const auto bytes = static_cast<std::uint32_t>(packed.size());
  CellRow fresh;
  fresh.block_ = Allocate(BlockBytes(count, OffsetSizeFor(bytes), bytes));
  Header* h = fresh.header();
  h->columns = static_cast<std::uint16_t>(count);
  h->offset_size = static_cast<std::uint16_t>(OffsetSizeFor(bytes));
  h->capacity = bytes;
  h->text_bytes = bytes;
  // The ends are copied unchecked, so they must rise and finish at the size of the packed text.
  for (std::uint32_t c = 0; c < count; ++c) fresh.SetEnd(c, ends[c]);
  std::memcpy(fresh.text(), packed.data(), bytes);
  std::swap(block_, fresh.block_);
}

void CellRow::InsertColumn(int column) {
  if (!block_ || column < 0 || static_cast<std::uint32_t>(column) >= header()->columns) return;
  const std::uint32_t columns = header()->columns;
  Reshape(columns + 1, header()->offset_size, header()->capacity);
  // Runs from the right so that each end is read before it is overwritten: ends 3, 7 become 3, 3,
  // 7 for an insertion at 1.
  for (std::uint32_t c = columns; c > static_cast<std::uint32_t>(column); --c) SetEnd(c, End(c - 1));
  SetEnd(column, Begin(column));
}

void CellRow::EraseColumn(int column) {
  if (!block_ || column < 0 || static_cast<std::uint32_t>(column) >= header()->columns) return;
  SetText(column, {}, 0);
  // SetText frees the block when it removes the row's last text.
  if (!block_) return;
  const std::uint32_t columns = header()->columns;
  for (std::uint32_t c = column; c + 1 < columns; ++c) SetEnd(c, End(c + 1));
  Reshape(columns - 1, header()->offset_size, header()->capacity);
}

void CellRow::Truncate(int count) {
  if (!block_ || count < 0 || static_cast<std::uint32_t>(count) >= header()->columns) return;
  if (count == 0 || End(count - 1) == 0) {
    Clear();
    return;
  }
  Reshape(static_cast<std::uint32_t>(count), header()->offset_size, header()->capacity);
}

bool CellRow::IsEmpty() const { return !block_ || header()->text_bytes == 0; }

void CellRow::Clear() {
  std::free(block_);
  block_ = nullptr;
}

std::size_t CellRow::HeapBytes() const {
  return block_ ? BlockBytes(header()->columns, header()->offset_size, header()->capacity) : 0;
}

}  // namespace rt::grid
