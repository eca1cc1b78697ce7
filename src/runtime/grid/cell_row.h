#pragma once
// The texts of one grid row in a single heap block, so a filled grid costs little more than its
// texts: a header, then the end offset of every column's text, then the texts one after another.
// Offsets take two bytes each while the row's texts stay under 64 KB, four bytes beyond.
// A row without any text holds no block at all.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rt::grid {

class CellRow {
 public:
  CellRow() = default;
  ~CellRow();
  CellRow(CellRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  CellRow& operator=(CellRow&& other) noexcept;
  CellRow(const CellRow&) = delete;
  CellRow& operator=(const CellRow&) = delete;

  // Text of a column; empty beyond the columns the row holds.
  std::string_view Text(int column) const;
  // `columns_hint` sizes a new block for the whole row, so filling a row left to right never
  // moves its texts to make room for more offsets.
  void SetText(int column, std::string_view text, int columns_hint);
  // Replaces the whole row at once: `packed` holds the texts one after another, `ends[i]` is the
  // end of text i in it (file loading builds rows this way, in one allocation each).
  void Assign(std::string_view packed, const std::uint32_t* ends, int columns);

  // Column structure: an empty column enters before `column`; a column leaves; columns from
  // `count` on are dropped.
  void InsertColumn(int column);
  void EraseColumn(int column);
  void Truncate(int count);

  bool IsEmpty() const;
  void Clear();
  // Heap bytes held (for the memory benchmark and tests).
  std::size_t HeapBytes() const;

 private:
  struct Header {
    std::uint32_t text_bytes;
    std::uint32_t capacity;  // text bytes the block can hold
    std::uint16_t columns;
    std::uint16_t offset_size;  // 2 or 4
  };
  Header* header() const { return reinterpret_cast<Header*>(block_); }
  char* offsets() const { return block_ + sizeof(Header); }
  char* text() const { return offsets() + header()->columns * header()->offset_size; }
  std::uint32_t End(std::uint32_t column) const;
  void SetEnd(std::uint32_t column, std::uint32_t end);
  std::uint32_t Begin(std::uint32_t column) const { return column == 0 ? 0 : End(column - 1); }
  // Makes a block of `columns` offsets of `offset_size` bytes with room for `capacity` text
  // bytes, keeping the texts of the columns it keeps.
  void Reshape(std::uint32_t columns, std::uint32_t offset_size, std::uint32_t capacity);

  char* block_ = nullptr;
};

}  // namespace rt::grid
