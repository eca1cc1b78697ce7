#pragma once
// Cell formats are interned: every cell holds the 32-bit id of its format in the grid's
// FormatTable, 0 being "all unset" (the grid-wide look shows through).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/grid/grid_types.h"

namespace rt::grid {

inline constexpr std::uint32_t kUnsetColour = 0xFFFFFFFFu;

// A colour given to a cell as its format keeps it: the grid's default colour unsets it.
constexpr std::uint32_t CellColour(std::uint32_t colour) {
  return colour == kGridDefaultColour ? kUnsetColour : colour & 0xFFFFFFu;
}

struct CellFormat {
  std::string font_name;  // empty: the grid's font
  int font_size = 0;      // 0: the grid's size
  int font_style = 0;     // bits 1 bold, 2 italic, 4 underline, 8 strike-out
  std::uint32_t text_colour = kUnsetColour;
  std::uint32_t back_colour = kUnsetColour;
  int alignment = 0;  // 0: by column kind; 1 left, 2 centre, 3 right
  int diagonals = 0;  // 0 none, 1 one diagonal, 2 two, 3 cross
  int margin = -1;    // -1: the default margin
  bool read_only = false;
  int role = 0;          // what the cell is to the window showing it: 0 none, 1 label, 2 value
  int picture_mode = 0;  // 0: the column's; 1 stretch, 3 top left
  int borders = 0;       // the cell's own border edges: 1 left, 2 top, 4 right, 8 bottom

  friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct CellFormatHash {
  std::size_t operator()(const CellFormat& f) const;
};

class FormatTable {
 public:
  FormatTable();
  const CellFormat& Get(std::uint32_t id) const;
  std::uint32_t Intern(const CellFormat& format);
  // The id of `id`'s format changed by `change`.
  std::uint32_t Derive(std::uint32_t id, const std::function<void(CellFormat&)>& change);
  std::size_t Size() const { return formats_.size(); }
  // Whether any format ever interned has borders, so grids without any skip looking for them.
  bool AnyBorders() const { return any_borders_; }

 private:
  std::vector<CellFormat> formats_;
  bool any_borders_ = false;
  std::unordered_map<CellFormat, std::uint32_t, CellFormatHash> ids_;
};

}  // namespace rt::grid
