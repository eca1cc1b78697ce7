#pragma once
// The run time's printable table: a grid of texts with merges, fonts, alignment, borders, row
// heights and column widths, laid out as pages whose heading rows repeat on every page, then
// previewed or printed.
//
// Units and codes:
// - rows and columns count from 1; lengths (margins, row heights, column widths, the printable
//   width) are tenths of a millimetre; font sizes are quarter points (48 is 12 pt);
// - paper codes are the Windows paper numbers of paper.h (9 A4, 11 A5, 8 A3, 1 Letter …) and
//   1086 (A4); orientation 1 portrait, 2 landscape;
// - alignment code c: horizontal (c − 1) mod 3 (left, centre, right), vertical (c − 1) div 3
//   (middle, top, bottom), so 1 to 3 are the grid's own left, centre and right;
// - border flags of a range: the masks of border_mask.h (1 its left edge, 2 its top edge, 4 its
//   right edge, 8 its bottom edge, 16 the lines between its columns, 32 the lines between its
//   rows; 15 a box, 31 a box with column lines, 47 a box with row lines, 63 every line), added to
//   the edges its cells have.
#include <string>
#include <vector>

#include "runtime/print/page_model.h"
#include "runtime/win/win_types.h"

namespace rt::print {

struct TablePageSettings {
  int paper = 9;
  int orientation = 1;
  double left = 230, top = 230, right = 230, bottom = 230;
  int rows_per_page = 0;  // data rows per page; 0 as many as fit
};

struct CellRange {
  int row1 = 1, column1 = 1, row2 = 1, column2 = 1;
};

class PrintableTable {
 public:
  // A fresh table of empty cells (宋体 10 pt, rows 6 mm, columns 2 cm, left and vertically
  // centred, no borders, no heading rows).
  void SetSize(int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  void SetHeadingRows(int count);

  void SetText(int row, int column, const std::string& text);
  std::string Text(int row, int column) const;
  void Merge(const CellRange& range);
  void SetBold(const CellRange& range, bool bold);
  void SetAlignment(const CellRange& range, int code);
  void SetFontName(const CellRange& range, const std::string& name);
  void SetFontSize(const CellRange& range, double quarter_points);
  void SetBorders(const CellRange& range, int flags);
  void SetRowHeight(int row, double height);
  void SetColumnWidth(int column, double width);

  void SetPageSettings(const TablePageSettings& settings);
  const TablePageSettings& PageSettings() const { return settings_; }
  // The paper width less the left and right margins.
  double PrintableWidth() const;

  Document Layout(const std::string& title = std::string()) const;
  // Opens the preview on a copy of the pages (0 when it cannot).
  HWND Preview(const std::string& title) const;
  bool Print(bool show_dialog, std::string* error = nullptr) const;

 private:
  struct Cell {
    std::string text;
    std::string font = "宋体";
    double size = 40;
    bool bold = false;
    int align = 1;
    int edges = 0;   // 1 left, 2 top, 4 right, 8 bottom
    int merge = -1;  // index of the merged range the cell belongs to
  };
  Cell* At(int row, int column);
  const Cell* At(int row, int column) const;
  template <typename F>
  void ForRange(const CellRange& range, F f);
  void DrawRows(Page& page, const std::vector<int>& rows, double top) const;
  void PaperSize(double* width, double* height) const;

  int rows_ = 0, columns_ = 0, heading_rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<double> heights_, widths_;
  std::vector<CellRange> merges_;
  TablePageSettings settings_;
};

}  // namespace rt::print
