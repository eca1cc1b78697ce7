#pragma once
// Values shared by the grid control's headers. Every grid call takes the grid's handle; rows and
// columns count from 0 and -1 means none; texts are GBK; colours are 0xBBGGRR. A read outside the
// grid gives the empty value, a write outside it does nothing.
#include <cstdint>

namespace rt {

using GridHandle = std::uint32_t;

// Given as a colour, puts back the grid's default (a cell then follows the grid's colours).
inline constexpr std::uint32_t kGridDefaultColour = 0xFF000000;

// Kinds of cell values written with the typed write calls (text is kind 1).
inline constexpr int kGridValueText = 1;
inline constexpr int kGridValueLogical = 5;  // shows as a tick box, reads "真" or "假"
inline constexpr int kGridValuePicture = 6;  // image file bytes (JPG, PNG, BMP, GIF); reads empty

// Column kinds: what a column shows and which editor it offers.
inline constexpr int kGridColumnText = 1;
inline constexpr int kGridColumnNumber = 2;    // numbers with the column's decimals
inline constexpr int kGridColumnDate = 3;      // dates in the column's date format 1-8
inline constexpr int kGridColumnList = 4;      // typed freely or chosen from the grid's list
inline constexpr int kGridColumnCheckBox = 5;  // tick boxes
inline constexpr int kGridColumnPicture = 6;   // pictures in the column's display mode 1-5
inline constexpr int kGridColumnCurrency = 7;  // numbers after the column's currency prefix
inline constexpr int kGridColumnDropDown = 8;  // chosen from the grid's list only

// Font style bits of cells.
inline constexpr int kGridBold = 1;
inline constexpr int kGridItalic = 2;
inline constexpr int kGridUnderline = 4;
inline constexpr int kGridStrikeOut = 8;

// Border masks of a block of cells (GridSetBorders); a cell's own edges are the first four.
inline constexpr int kGridBorderLeft = 1;
inline constexpr int kGridBorderTop = 2;
inline constexpr int kGridBorderRight = 4;
inline constexpr int kGridBorderBottom = 8;
inline constexpr int kGridBorderInnerColumns = 16;  // the lines between the block's columns
inline constexpr int kGridBorderInnerRows = 32;     // the lines between its rows
inline constexpr int kGridBorderAll = 63;

// A block of cells, corners included; all -1 when there is none.
struct GridBlock {
  int top = -1;
  int left = -1;
  int bottom = -1;
  int right = -1;
  friend bool operator==(const GridBlock&, const GridBlock&) = default;
};

}  // namespace rt
