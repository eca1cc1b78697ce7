/*
 * Keeps a grid of cells with sizes, merges and borders and lays it out as pages of lines and
 * texts. SetSize comes first, since it resets every cell, height, width and merge; the setters
 * then write through bounds checks that ignore what lies outside the grid. Layout shares the
 * visible rows out over pages under repeated headings, and DrawRows turns the rows of each page
 * into items. Preview and Print both work from a fresh Layout.
 */
#include "runtime/print/printable_table.h"

#include <algorithm>

#include "runtime/print/border_mask.h"
#include "runtime/print/output.h"
#include "runtime/print/paper.h"
#include "runtime/print/preview.h"

namespace rt::print {
namespace {

constexpr double kPadding = 5;  // half a millimetre inside a cell's edges

// Codes run in threes: 1, 2, 3 are left, centre, right, and so on from 4 and 7. Code 8 gives (8 -
// 1) % 3 = 1, centre; codes below 1 are left.
HAlign HAlignOf(int code) {
  const int h = code < 1 ? 0 : (code - 1) % 3;
  return h == 0 ? HAlign::kLeft : h == 1 ? HAlign::kCenter : HAlign::kRight;
}

// Each group of three shares a height: 1 to 3 middle, 4 to 6 top, 7 to 9 bottom. Code 8 gives 7 /
// 3 = 2, bottom; from 10 on the pattern repeats.
VAlign VAlignOf(int code) {
  const int v = code < 1 ? 0 : (code - 1) / 3 % 3;
  return v == 0 ? VAlign::kMiddle : v == 1 ? VAlign::kTop : VAlign::kBottom;
}

}  // namespace

void PrintableTable::SetSize(int rows, int columns) {
  rows_ = std::max(0, rows);
  columns_ = std::max(0, columns);
  cells_.assign(static_cast<std::size_t>(rows_) * columns_, Cell());
  heights_.assign(rows_, 60);
  widths_.assign(columns_, 200);
  merges_.clear();
  heading_rows_ = std::min(heading_rows_, rows_);
}

void PrintableTable::SetHeadingRows(int count) { heading_rows_ = std::clamp(count, 0, rows_); }

PrintableTable::Cell* PrintableTable::At(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return nullptr;
  // Cells lie row by row while rows and columns count from 1: in a table of 4 columns, row 3,
  // column 2 is index 2 * 4 + 1 = 9. The pointer is good until the next SetSize.
  return &cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

const PrintableTable::Cell* PrintableTable::At(int row, int column) const {
  return const_cast<PrintableTable*>(this)->At(row, column);
}

template <typename F>
void PrintableTable::ForRange(const CellRange& range, F f) {
  // The range is cut to the grid, so At cannot return null here; a reversed range visits nothing.
  for (int r = std::max(1, range.row1); r <= std::min(rows_, range.row2); ++r)
    for (int c = std::max(1, range.column1); c <= std::min(columns_, range.column2); ++c) f(*At(r, c), r, c);
}

void PrintableTable::SetText(int row, int column, const std::string& text) {
  if (Cell* cell = At(row, column)) cell->text = text;
}

std::string PrintableTable::Text(int row, int column) const {
  const Cell* cell = At(row, column);
  return cell ? cell->text : std::string();
}

void PrintableTable::Merge(const CellRange& range) {
  // Both corners must lie in the grid, because DrawRows uses the stored range without checking it
  // again.
  if (!At(range.row1, range.column1) || !At(range.row2, range.column2)) return;
  if (range.row1 > range.row2 || range.column1 > range.column2) return;
  merges_.push_back(range);
  // Cells refer to their range by index, which holds because merges_ only grows until SetSize
  // clears it and its cells together.
  const int index = static_cast<int>(merges_.size()) - 1;
  ForRange(range, [&](Cell& cell, int, int) { cell.merge = index; });
}

void PrintableTable::SetBold(const CellRange& range, bool bold) {
  ForRange(range, [&](Cell& cell, int, int) { cell.bold = bold; });
}

void PrintableTable::SetAlignment(const CellRange& range, int code) {
  ForRange(range, [&](Cell& cell, int, int) { cell.align = code; });
}

void PrintableTable::SetFontName(const CellRange& range, const std::string& name) {
  ForRange(range, [&](Cell& cell, int, int) { cell.font = name; });
}

void PrintableTable::SetFontSize(const CellRange& range, double quarter_points) {
  if (quarter_points <= 0) return;
  ForRange(range, [&](Cell& cell, int, int) { cell.size = quarter_points; });
}

void PrintableTable::SetBorders(const CellRange& range, int flags) {
  ForRange(range, [&](Cell& cell, int r, int c) {
    // Edges are added to those already set. The range is passed uncut, so a cell at the grid's
    // border is not mistaken for the edge of a range that reaches beyond it.
    cell.edges |= BorderEdgesOf(flags, r, c, range.row1, range.column1, range.row2, range.column2);
  });
}

void PrintableTable::SetRowHeight(int row, double height) {
  // A height of 0 hides the row: Layout leaves it out.
  if (row >= 1 && row <= rows_) heights_[row - 1] = std::max(0.0, height);
}

void PrintableTable::SetColumnWidth(int column, double width) {
  if (column >= 1 && column <= columns_) widths_[column - 1] = std::max(0.0, width);
}

void PrintableTable::SetPageSettings(const TablePageSettings& settings) { settings_ = settings; }

void PrintableTable::PaperSize(double* width, double* height) const {
  OrientSheet(PaperByCode(settings_.paper), settings_.orientation, width, height);
}

double PrintableTable::PrintableWidth() const {
  double width = 0, height = 0;
  PaperSize(&width, &height);
  return std::max(0.0, width - settings_.left - settings_.right);
}

// Draws the given rows from `top` down: cell texts and the borders of each cell, a merged range
// as one cell clipped to the rows of this page.
void PrintableTable::DrawRows(Page& page, const std::vector<int>& rows, double top) const {
  // Indexed by row number from 1; -1 marks a row that is not on this page, so top must not be
  // negative.
  std::vector<double> y(rows_ + 2, -1);
  double at = top;
  for (int r : rows) {
    y[r] = at;
    at += heights_[r - 1];
  }
  std::vector<double> x(columns_ + 2, settings_.left);
  // x[c] is the left edge of column c and x[c + 1] its right edge.
  for (int c = 1; c <= columns_; ++c) x[c + 1] = x[c] + widths_[c - 1];
  auto shown = [&](int r) { return r >= 1 && r <= rows_ && y[r] >= 0; };
  for (int r : rows) {
    for (int c = 1; c <= columns_; ++c) {
      const Cell& cell = *At(r, c);
      int r1 = r, r2 = r, c1 = c, c2 = c;
      if (cell.merge >= 0) {
        const CellRange& m = merges_[cell.merge];
        // A merge cut by a page break starts at its first row on this page: for rows 3 to 6 on a
        // page that begins with row 5, the box covers rows 5 and 6.
        int first = m.row1;
        while (first < r && !shown(first)) ++first;
        if (first != r || c != m.column1) continue;  // drawn with the range's first shown cell
        r1 = r;
        r2 = r;
        while (r2 < m.row2 && shown(r2 + 1)) ++r2;
        c1 = m.column1;
        c2 = m.column2;
      }
      const Rect box{x[c1], y[r1], x[c2 + 1] - x[c1], y[r2] + heights_[r2 - 1] - y[r1]};
      if (box.width <= 0 || box.height <= 0) continue;
      // The bits are 1 left, 2 top, 4 right, 8 bottom. One cell on a side with its bit set draws
      // the line along that whole side of the box; edges inside a merge are not drawn.
      int edges = 0;
      for (int rr = r1; rr <= r2; ++rr) {
        edges |= At(rr, c1)->edges & 1;
        edges |= At(rr, c2)->edges & 4;
      }
      for (int cc = c1; cc <= c2; ++cc) {
        edges |= At(r1, cc)->edges & 2;
        edges |= At(r2, cc)->edges & 8;
      }
      auto line = [&](double x1, double y1, double x2, double y2) {
        LineItem item;
        item.x1 = x1;
        item.y1 = y1;
        item.x2 = x2;
        item.y2 = y2;
        page.items.push_back(item);
      };
      if (edges & 1) line(box.x, box.y, box.x, box.Bottom());
      if (edges & 2) line(box.x, box.y, box.Right(), box.y);
      if (edges & 4) line(box.Right(), box.y, box.Right(), box.Bottom());
      if (edges & 8) line(box.x, box.Bottom(), box.Right(), box.Bottom());
      if (cell.text.empty()) continue;
      TextItem text;
      text.box = Rect{box.x + kPadding, box.y, std::max(0.0, box.width - 2 * kPadding), box.height};
      text.text = cell.text;
      text.font.name = cell.font;
      // Sizes are kept in quarter points: 42 is 10.5 points.
      text.font.points = cell.size / 4;
      text.font.bold = cell.bold;
      text.halign = HAlignOf(cell.align);
      text.valign = VAlignOf(cell.align);
      page.items.push_back(text);
    }
  }
}

Document PrintableTable::Layout(const std::string& title) const {
  Document document;
  document.title = title;
  PaperSize(&document.setup.paper_width, &document.setup.paper_height);
  document.setup.orientation = settings_.orientation == 2 ? Orientation::kLandscape : Orientation::kPortrait;
  std::vector<int> headings;
  double headings_height = 0;
  for (int r = 1; r <= heading_rows_; ++r) {
    if (heights_[r - 1] <= 0) continue;
    headings.push_back(r);
    headings_height += heights_[r - 1];
  }
  // What is left for body rows: 2970 high with margins of 100 and a heading of 60 leaves 2710,
  // enough for 45 rows of 60.
  const double room = document.setup.paper_height - settings_.top - settings_.bottom - headings_height;
  int next = heading_rows_ + 1;
  // Runs at least once, so a table without body rows still gives a page with its headings.
  do {
    std::vector<int> rows = headings;
    double used = 0;
    int count = 0;
    while (next <= rows_) {
      const double h = heights_[next - 1];
      // Hidden rows are passed before the tests for a full page, so hidden rows at the end do not
      // start another page.
      if (h <= 0) {
        ++next;
        continue;
      }
      if (settings_.rows_per_page > 0 && count >= settings_.rows_per_page) break;
      // The first body row is taken even when it is taller than the room; otherwise next would
      // stand still and the loop would never end.
      if (count > 0 && used + h > room) break;
      rows.push_back(next++);
      used += h;
      ++count;
    }
    document.pages.emplace_back();
    DrawRows(document.pages.back(), rows, settings_.top);
  } while (next <= rows_);
  return document;
}

HWND PrintableTable::Preview(const std::string& title) const {
  Document document = Layout(title);
  // The lambda keeps its own copy, so the preview outlives the table, and a refresh shows this
  // layout again without later changes to the cells.
  return OpenPreview([document] { return document; }, title);
}

bool PrintableTable::Print(bool show_dialog, std::string* error) const {
  return PrintDocument(Layout(), PrintOptions{show_dialog, 1}, error);
}

}  // namespace rt::print
