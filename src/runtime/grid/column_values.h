#pragma once
// What a column does with the values of its cells: the text a cell shows by the column's kind
// (number decimals, date formats 1-8, currency prefixes), whether a cell shows ticked, the
// default alignment of a kind, and where a picture lands in its cell by display mode.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/text/field_declaration.h"

namespace rt::grid {

struct Column {
  int width = 64;
  int kind = 1;           // kGridColumn… (grid_types.h)
  int decimals = 2;       // number and currency columns
  int date_format = 1;    // 1-8
  int currency_kind = 8;  // 8 yuan, 1 dollar, 2 euro, 3 pound, 4 the column's own prefix
  std::string currency_prefix;
  int picture_mode = 1;                                     // 1 stretch, 2 centre, 3 top left, 4 fit, 5 tile
  std::vector<std::pair<int, std::int64_t>> print_options;  // (option, value), in the order set
  int max_length = 0;                                       // GBK bytes a cell editor takes, 0 for no limit
  FieldDeclaration field_binding;  // the table fields the column's text reaches, as the window declares

  friend bool operator==(const Column&, const Column&) = default;
};

// The text a cell with this value shows in the column. Values that do not read as the kind's
// value (a word in a number column) show as they are.
std::string DisplayText(const Column& column, std::string_view value);

// The prefix a currency column shows.
std::string CurrencyPrefix(const Column& column);

// True for "真", "true" (any case) and texts of a non-zero number.
bool IsTickedText(std::string_view value);

// The whole text (blanks around it allowed) is one decimal number.
bool ReadWholeNumber(std::string_view text, double& value);

// The number rounded half away from zero, with exactly `decimals` places.
std::string FixedText(double value, int decimals);

// A date text in format 1-8 (any other format gives format 1).
std::string FormatDate(int year, int month, int day, int format);

// 1 left, 2 centre, 3 right: numbers and currency right, tick boxes and pictures centred.
int DefaultAlignment(int column_kind);

struct PictureBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool tiled = false;  // repeat the box across the cell from (x, y)
};
// Where an image of the given size goes in a cell by display mode; the caller clips to the cell.
PictureBox PlacePicture(int mode, int cell_x, int cell_y, int cell_width, int cell_height, int image_width,
                        int image_height);

}  // namespace rt::grid
