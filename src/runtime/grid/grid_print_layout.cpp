// The grid on printed pages: the rows and columns that show, cut into pages down and across,
// the fixed rows and columns repeated on each, under the print title, in page units (tenths of a
// millimetre; a screen pixel is 1/96 inch).
#include "runtime/grid/grid_print_layout.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <set>

#include "runtime/grid/grid_print.h"
#include "runtime/print/paper.h"
#include "runtime/print/text_measure.h"

namespace rt::grid {
namespace {

using print::kUnitsPerPixel;
using print::kUnitsPerPoint;

// Turns a grid into a print::Document of positioned texts, fills, lines and images. PageLayout's
// constructor first measures the showing rows and columns, then Sheet uses their totals to settle
// paper, margins, title place and scale; Build relies on all of it. Build cuts the body into runs
// down and across, places each run after the fixed lines, and fills one page per pair of runs.
// Sizes stay unscaled until a page is cut and placed, where scale_ is applied. Page numbers go on
// at the end, when the page count is known.
constexpr std::uint32_t kDefaultColour = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kSmallestScale = 0.25;
constexpr double kNumberGap = 20;  // between the table and the page numbers
constexpr double kTickSize = 13;   // pixels, as on screen

// Swaps the red and blue bytes, from 0xBBGGRR to 0xRRGGBB, and drops the top byte: 0xFF9933
// becomes 0x3399FF.
print::Color ToPrint(std::uint32_t bbggrr) {
  return ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
}

// An option never set reads 0 here, which the callers in the layout treat as their default.
std::int64_t OptionOf(const GridModel& grid, int option) {
  const auto& options = grid.Print().options;
  auto it = options.find(option);
  return it == options.end() ? 0 : it->second;
}

// A printed row or column: its index and its size in page units before scaling.
struct Line {
  int index;
  double size;
};

// The showing lines of one direction in index order: fixed ones are repeated on each page, body
// ones are cut into runs.
struct Axis {
  std::vector<Line> fixed;
  std::vector<Line> body;
  // The sum is unscaled; callers multiply it by scale_ where they need the printed length.
  static double Total(const std::vector<Line>& lines) {
    double total = 0;
    for (const Line& line : lines) total += line.size;
    return total;
  }
};

// A row or column as placed on one page.
struct Placed {
  int index;
  // Measured from the paper's edge, margin included. Unlike a Line's, the size here is already
  // scaled.
  double start;
  double size;
};

// The scale shrinks the point size along with the cells: 10 points at 0.5 print as 5. WidestText
// passes 1, because column widths are held unscaled.
print::PageFont FontOf(GridModel& grid, int row, int column, double scale) {
  print::PageFont font;
  font.name = grid.FontName(row, column);
  font.points = grid.FontSize(row, column) * scale;
  const int style = grid.FormatAt(row, column).font_style;
  font.bold = style & kGridBold;
  font.italic = style & kGridItalic;
  font.underline = style & kGridUnderline;
  font.strikeout = style & kGridStrikeOut;
  return font;
}

print::HAlign HAlignOf(int alignment) {
  return alignment == 2 ? print::HAlign::kCenter
                        : (alignment == 3 ? print::HAlign::kRight : print::HAlign::kLeft);
}

// Cuts lines into runs that fit `room` each (at least one line per run); one empty run for none.
std::vector<std::pair<std::size_t, std::size_t>> Runs(const std::vector<Line>& lines, double room,
                                                      double scale) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t i = 0;
  // Each pair is a half open range. Sizes 50, 50, 50 with room for 100 give {0, 2} and {2, 3}. The
  // test comes after the body so that no lines still yield {0, 0}, and a grid with nothing but
  // fixed rows gets its page.
  do {
    // The j == i case below takes a run's first line whatever its size. Without it a line larger
    // than the room would leave j at i and the loop would not end; it also covers a room that is
    // zero or negative.
    std::size_t j = i;
    double used = 0;
    // A hair of room, so a table shrunk to fit exactly is not cut by rounding.
    while (j < lines.size() && (j == i || used + lines[j].size * scale <= room + 0.01))
      used += lines[j++].size * scale;
    runs.emplace_back(i, j);
    i = j;
  } while (i < lines.size());
  return runs;
}

class PageLayout {
 public:
  // The order matters: Settle runs before any size is read, and Sheet needs the totals of both
  // axes to choose the orientation and the scale.
  PageLayout(GridModel& grid, const PrintSheet& sheet) : grid_(grid), look_(grid.Look()) {
    grid.Settle();
    rows_ = Rows();
    columns_ = Columns();
    Sheet(sheet);
  }

  print::Document Build() {
    print::Document document;
    // The fallback names the document alone; a page shows a title just when the grid has one.
    document.title = grid_.Print().title.empty() ? "表格" : grid_.Print().title;
    document.setup = setup_;
    // What is left for body rows once the repeated fixed rows are taken off at their printed size:
    // a table from 300 to 2700 with 100 of fixed rows at scale 0.5 has 2400 - 50 = 2350. It can be
    // negative when the fixed rows fill the page, and Runs then puts one row on each.
    const double room_down = bottom_ - table_top_ - Axis::Total(rows_.fixed) * scale_;
    const double room_across = right_ - left_ - Axis::Total(columns_.fixed) * scale_;
    for (const auto& [first_row, last_row] : Runs(rows_.body, room_down, scale_)) {
      // Pages go across before down: two runs of rows and three of columns give six pages, the
      // first three holding the same rows.
      for (const auto& [first_column, last_column] : Runs(columns_.body, room_across, scale_)) {
        print::Page page;
        Title(page);
        const auto rows = Place(rows_.fixed, rows_.body, first_row, last_row, table_top_);
        const auto columns = Place(columns_.fixed, columns_.body, first_column, last_column, left_);
        Cells(page, rows, columns);
        document.pages.push_back(std::move(page));
      }
    }
    if (OptionOf(grid_, kGridPrintPageNumbers) == 1) Numbers(document);
    return document;
  }

 private:
  // Rows without height are left out but the others keep their grid index, so neighbours in the
  // list may be more than one index apart. Fixed or body is decided by that index, not by the
  // position in the list.
  Axis Rows() const {
    Axis axis;
    for (int r = 0; r < grid_.RowCount(); ++r) {
      const int height = grid_.RowHeight(r);
      if (height <= 0) continue;
      (r < grid_.EffectiveFixedRows() ? axis.fixed : axis.body).push_back(Line{r, height * kUnitsPerPixel});
    }
    return axis;
  }

  Axis Columns() const {
    Axis axis;
    for (int c = 0; c < grid_.ColumnCount(); ++c) {
      const int width = grid_.ColumnWidth(c);
      if (width <= 0) continue;
      // The width on screen is the least a column gets; the option to fit the text can widen it
      // but not narrow it.
      double size = width * kUnitsPerPixel;
      for (const auto& [option, value] : grid_.ColumnAt(c).print_options)
        if (option == kGridColumnPrintFitsText && value != 0) size = std::max(size, WidestText(c));
      (c < grid_.EffectiveFixedColumns() ? axis.fixed : axis.body).push_back(Line{c, size});
    }
    return axis;
  }

  double WidestText(int column) const {
    double widest = 0;
    for (int r = 0; r < grid_.RowCount(); ++r) {
      // Hidden rows do not print, so their text must not widen the column.
      if (grid_.RowHeight(r) <= 0) continue;
      const std::string text = grid_.DisplayText(r, column);
      if (text.empty()) continue;
      // Also turns an unset, negative margin into 2. Both margins and two spare pixels are added
      // to the text, so a margin of 2 adds 6 pixels, about 16 units.
      const int margin = std::max(grid_.FormatAt(r, column).margin, 2);
      widest = std::max(
          widest, print::TextWidth(FontOf(grid_, r, column, 1), text) + (2 * margin + 2) * kUnitsPerPixel);
    }
    return widest;
  }

  // Paper, orientation, margins, the title's place and the scale.
  void Sheet(const PrintSheet& sheet) {
    const double table_width = Axis::Total(columns_.fixed) + Axis::Total(columns_.body);
    const double table_height = Axis::Total(rows_.fixed) + Axis::Total(rows_.body);
    const auto& margins = grid_.Print().margins;
    // A sheet with both sizes given is taken as it is, and the orientation option is not
    // consulted; the setup's orientation just follows its shape.
    if (sheet.width > 0 && sheet.height > 0) {
      setup_.paper_width = sheet.width;
      setup_.paper_height = sheet.height;
      setup_.orientation =
          sheet.width > sheet.height ? print::Orientation::kLandscape : print::Orientation::kPortrait;
    } else {
      const std::int64_t orientation = OptionOf(grid_, kGridPrintOrientation);
      // 2100 is the width of an upright A4 sheet, 210 mm. With the default margins of 80 and 30
      // points, about 388 units, some 1712 remain, and option 3 turns the page when the unscaled
      // table is wider than that.
      const double portrait_room = 2100 - (margins[0] + margins[1]) * kUnitsPerPoint;
      const bool landscape = orientation == 2 || (orientation == 3 && table_width > portrait_room);
      print::OrientSheet(print::PaperByCode(9), landscape ? 2 : 1, &setup_.paper_width, &setup_.paper_height);
      setup_.orientation = landscape ? print::Orientation::kLandscape : print::Orientation::kPortrait;
    }
    const double width = setup_.paper_width;
    const double height = setup_.paper_height;
    // k counts from 1 as in GridSetPrintMargin. Holding each margin to a third of the paper leaves
    // at least a third between two opposite ones: 300 points would be 1058 units but become 700 on
    // a sheet 2100 wide.
    auto margin = [&](int k, double limit) {
      return std::clamp(margins[k - 1] * kUnitsPerPoint, 0.0, limit / 3);
    };
    left_ = margin(1, width);
    right_ = width - margin(2, width);
    bottom_ = height - margin(4, height);
    table_top_ = margin(3, height);
    const PrintSettings& settings = grid_.Print();
    // An alignment outside 1 to 3 suppresses the title even when there is text.
    has_title_ = !settings.title.empty() && settings.title_alignment >= 1 && settings.title_alignment <= 3;
    if (has_title_) {
      title_font_.name = settings.title_font.empty() ? "黑体" : settings.title_font;
      title_font_.points = settings.title_size > 0 ? settings.title_size : 12;
      title_font_.bold = settings.title_bold;
      title_top_ = margin(5, height);
      title_height_ = print::LineHeight(title_font_);
      table_top_ = std::max(table_top_, title_top_ + title_height_ + margin(7, height));
    }
    if (OptionOf(grid_, kGridPrintPageNumbers) == 1) {
      number_height_ = print::LineHeight(number_font_);
      // The footer margin is measured from the paper's bottom edge to the bottom of the number
      // line. The table's end then moves up, if needed, to keep the gap above it.
      number_top_ = height - margin(6, height) - number_height_;
      bottom_ = std::min(bottom_, number_top_ - kNumberGap);
    }
    // Keeps the height for the table at 1 or more, so the division for fitting below cannot give a
    // zero or negative scale.
    bottom_ = std::max(bottom_, table_top_ + 1);
    const double room_across = right_ - left_;
    const double room_down = bottom_ - table_top_;
    const std::int64_t fit = OptionOf(grid_, kGridPrintFit);
    // Fixed columns count in both the table's width and the room. A table 2000 wide in a room of
    // 1700 gets 0.85, and its rows may still run over several pages.
    if (fit == 2 && table_width > room_across) scale_ = room_across / table_width;
    // The 1.0 in the list keeps a small table from being enlarged, and the lower bound on the
    // sizes avoids dividing by zero for an empty grid.
    if (fit == 3)
      scale_ =
          std::min({1.0, room_across / std::max(table_width, 1.0), room_down / std::max(table_height, 1.0)});
    // The floor wins over fitting: a table 10000 wide in a room of 1700 would need 0.17, prints at
    // 0.25 as 2500, and so still takes more than one page across.
    scale_ = std::max(scale_, kSmallestScale);
  }

  // Lays the fixed lines and then body lines first up to, but not including, last end to end from
  // start. Each line begins where the scaled one before it ended, so hidden lines leave no gap.
  std::vector<Placed> Place(const std::vector<Line>& fixed, const std::vector<Line>& body, std::size_t first,
                            std::size_t last, double start) const {
    std::vector<Placed> placed;
    for (const Line& line : fixed) {
      placed.push_back(Placed{line.index, start, line.size * scale_});
      start += line.size * scale_;
    }
    for (std::size_t i = first; i < last; ++i) {
      placed.push_back(Placed{body[i].index, start, body[i].size * scale_});
      start += body[i].size * scale_;
    }
    return placed;
  }

  void Title(print::Page& page) const {
    if (!has_title_) return;
    print::TextItem title;
    // The box runs from margin to margin, so the title is aligned on the page and not on the
    // table, which may be narrower.
    title.box = print::Rect{left_, title_top_, right_ - left_, title_height_};
    title.text = grid_.Print().title;
    title.font = title_font_;
    title.halign = HAlignOf(grid_.Print().title_alignment);
    page.items.push_back(std::move(title));
  }

  void Cells(print::Page& page, const std::vector<Placed>& rows, const std::vector<Placed>& columns) {
    // Kept per page: a merged range that a page break cuts is drawn on each page it reaches, once
    // on each, with its contents in the part shown there.
    std::set<std::pair<int, int>> merges_done;
    for (const Placed& row : rows) {
      for (const Placed& column : columns) {
        CellRange range{row.index, column.index, row.index, column.index};
        if (const CellRange* merged = grid_.Merges().Find(row.index, column.index)) {
          range = *merged;
          if (!merges_done.insert({range.top, range.left}).second) continue;
        }
        // The contents are those of the range's top left cell, even if that cell lies on another
        // page; the box covers just the rows and columns placed here.
        Cell(page, range.top, range.left, Span(rows, columns, range));
      }
    }
    // Guards the front() and back() calls below, which need at least one row and one column.
    if (rows.empty() || columns.empty()) return;
    // The table's outer top and left edges, where the cells draw no line of their own.
    const double top = rows.front().start;
    const double left = columns.front().start;
    const double bottom = rows.back().start + rows.back().size;
    const double right = columns.back().start + columns.back().size;
    if (look_.line_style == 1 || look_.line_style == 3) AddLine(page, left, top, right, top);
    if (look_.line_style == 2 || look_.line_style == 3) AddLine(page, left, top, left, bottom);
    // Borders last, over the grid lines.
    if (grid_.HasBorders()) Borders(page, rows, columns);
  }

  // Border lines between the rows and columns as placed on this page (a row is the neighbour of
  // the row placed after it, the last one of the grid's next row), and the page's outer left and
  // top edges.
  void Borders(print::Page& page, const std::vector<Placed>& rows, const std::vector<Placed>& columns) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Placed& row = rows[i];
      const int below = i + 1 < rows.size() ? rows[i + 1].index : row.index + 1;
      const double bottom = row.start + row.size;
      for (std::size_t j = 0; j < columns.size(); ++j) {
        const Placed& column = columns[j];
        const int right = j + 1 < columns.size() ? columns[j + 1].index : column.index + 1;
        const double right_edge = column.start + column.size;
        if (grid_.BorderBetweenColumns(row.index, column.index, right))
          AddLine(page, right_edge, row.start, right_edge, bottom, kUnitsPerPixel, print::kBlack);
        if (grid_.BorderBetweenRows(row.index, below, column.index))
          AddLine(page, column.start, bottom, right_edge, bottom, kUnitsPerPixel, print::kBlack);
        if (j == 0 && grid_.BorderBetweenColumns(row.index, column.index - 1, column.index))
          AddLine(page, column.start, row.start, column.start, bottom, kUnitsPerPixel, print::kBlack);
        // The first row on a page has no row above it to draw this line. A page without fixed rows
        // that starts at row 12 asks about rows 11 and 12, so a border at the cut appears on this
        // page too.
        if (i == 0 && grid_.BorderBetweenRows(row.index - 1, row.index, column.index))
          AddLine(page, column.start, row.start, right_edge, row.start, kUnitsPerPixel, print::kBlack);
      }
    }
  }

  // The part of a range on this page.
  static print::Rect Span(const std::vector<Placed>& rows, const std::vector<Placed>& columns,
                          const CellRange& range) {
    // Starts from impossible extremes and narrows to the lines placed here that belong to the
    // range. The caller takes the range from a placed cell, so at least one row and one column
    // match. For columns 2 to 5 cut after 3, with 2 at 280 and 3 at 380, each 100 wide, the box
    // starts at 280 and is 200 wide.
    double top = 1e18, bottom = -1e18, left = 1e18, right = -1e18;
    for (const Placed& row : rows) {
      if (row.index < range.top || row.index > range.bottom) continue;
      top = std::min(top, row.start);
      bottom = std::max(bottom, row.start + row.size);
    }
    for (const Placed& column : columns) {
      if (column.index < range.left || column.index > range.right) continue;
      left = std::min(left, column.start);
      right = std::max(right, column.start + column.size);
    }
    return print::Rect{left, top, right - left, bottom - top};
  }

  // Adds one cell's items from back to front: fill, contents, diagonals, grid lines. The choice
  // between picture, tick box and text follows the same order as GridPainter::Cell, so the two
  // must be changed together.
  void Cell(print::Page& page, int row, int column, const print::Rect& box) {
    // A forced colour replaces the back colour of fixed cells as well as of body cells; text
    // colours stay the cell's own.
    const std::int64_t forced = OptionOf(grid_, kGridPrintBackColour);
    const std::uint32_t back = forced != 0 && forced != kDefaultColour
                                   ? static_cast<std::uint32_t>(forced) & 0xFFFFFF
                                   : grid_.BackColour(row, column) & 0xFFFFFF;
    // White cells add no fill, leaving the paper to show.
    if (back != kWhite) {
      print::RectItem fill;
      fill.box = box;
      fill.filled = true;
      fill.fill = ToPrint(back);
      fill.bordered = false;
      page.items.push_back(fill);
    }
    const CellFormat& format = grid_.FormatAt(row, column);
    // The margin shrinks with the table, so text keeps its relative place in the cell.
    const double margin = (format.margin < 0 ? 2 : format.margin) * kUnitsPerPixel * scale_;
    const int alignment = grid_.Alignment(row, column);
    const int value_kind = grid_.CellValueKind(row, column);
    const Column& kind = grid_.ColumnAt(column);
    const bool fixed = row < grid_.EffectiveFixedRows() || column < grid_.EffectiveFixedColumns();
    if (value_kind == kGridValuePicture) {
      Picture(page, row, column, box, grid_.PictureModeAt(row, column));
    } else if (value_kind == kGridValueLogical || (!fixed && kind.kind == kGridColumnCheckBox)) {
      Tick(page, box, alignment, margin, grid_.IsTicked(row, column));
    } else if (std::string text = fixed ? grid_.CellText(row, column) : grid_.DisplayText(row, column);
               !text.empty()) {
      print::TextItem item;
      // The width stops at 0 when the two margins are wider than the cell.
      item.box = print::Rect{box.x + margin, box.y, std::max(box.width - 2 * margin, 0.0), box.height};
      item.text = std::move(text);
      item.font = FontOf(grid_, row, column, scale_);
      item.color = ToPrint(grid_.TextColour(row, column));
      item.halign = HAlignOf(alignment);
      page.items.push_back(std::move(item));
    }
    Diagonals(page, box, format.diagonals);
    if (look_.line_style == 1 || look_.line_style == 3)
      AddLine(page, box.x, box.Bottom(), box.Right(), box.Bottom());
    if (look_.line_style == 2 || look_.line_style == 3)
      AddLine(page, box.Right(), box.y, box.Right(), box.Bottom());
  }

  // Pictures take their display mode; a tiled one prints once at the top left.
  void Picture(print::Page& page, int row, int column, const print::Rect& box, int mode) const {
    const std::string* bytes = grid_.CellPicture(row, column);
    if (!bytes || bytes->empty()) return;
    // Wraps the model's bytes without copying, which is enough while the size is read within this
    // call. The image item gets its own copy further down, so the document does not depend on the
    // grid.
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    const QSize size = QImageReader(&buffer).size();
    // A picture whose size the reader cannot tell is left out, and the cell prints without
    // contents.
    if (!size.isValid()) return;
    // Takes the printed box back to unscaled screen pixels, so PlacePicture sees the cell as on
    // screen: a box 264.6 units wide at scale 0.5 is about 200 pixels. The result is multiplied by
    // the inverse factor to return to page units.
    const double to_pixels = 1 / (kUnitsPerPixel * scale_);
    const PictureBox placed =
        PlacePicture(mode == 5 ? 3 : mode, 0, 0, static_cast<int>(box.width * to_pixels),
                     static_cast<int>(box.height * to_pixels), size.width(), size.height());
    print::ImageItem image;
    const double unit = kUnitsPerPixel * scale_;
    image.box =
        print::Rect{box.x + placed.x * unit, box.y + placed.y * unit,
                    std::min(placed.width * unit, box.width), std::min(placed.height * unit, box.height)};
    image.bytes = *bytes;
    page.items.push_back(std::move(image));
  }

  void Tick(print::Page& page, const print::Rect& cell, int alignment, double margin, bool ticked) const {
    const double size = kTickSize * kUnitsPerPixel * scale_;
    // Centred unless the alignment is 1 or 3; the margin plays no part in the centred case.
    double x = cell.x + (cell.width - size) / 2;
    if (alignment == 1) x = cell.x + margin;
    if (alignment == 3) x = cell.Right() - margin - size;
    const double y = cell.y + (cell.height - size) / 2;
    print::RectItem box;
    box.box = print::Rect{x, y, size, size};
    box.border = ToPrint(0x808080);
    page.items.push_back(box);
    if (!ticked) return;
    // One pixel of the 13 pixel box at the printed scale, so the tick uses the same offsets as
    // TickBox on screen. At scale 0.5 the box is about 17.2 units and u about 1.32. The stroke's
    // width is not scaled.
    const double u = size / 13;
    AddLine(page, x + 3 * u, y + 6.5 * u, x + 5.5 * u, y + 9.5 * u, 2 * kUnitsPerPixel);
    AddLine(page, x + 5.5 * u, y + 9.5 * u, x + 10 * u, y + 3.5 * u, 2 * kUnitsPerPixel);
  }

  // Being static, it passes a width and black itself; these lines do not take the grid's line
  // colour.
  static void Diagonals(print::Page& page, const print::Rect& box, int kind) {
    if (kind == 1 || kind == 3)
      AddLine(page, box.x, box.y, box.Right(), box.Bottom(), kUnitsPerPixel, print::kBlack);
    if (kind == 3) AddLine(page, box.Right(), box.y, box.x, box.Bottom(), kUnitsPerPixel, print::kBlack);
    if (kind == 2) {
      AddLine(page, box.x, box.y, box.Right(), box.y + box.height / 2, kUnitsPerPixel, print::kBlack);
      AddLine(page, box.x, box.y, box.x + box.width / 2, box.Bottom(), kUnitsPerPixel, print::kBlack);
    }
  }

  // Called without a colour, it takes the grid's line colour; the static overload below is chosen
  // when a colour is given.
  void AddLine(print::Page& page, double x1, double y1, double x2, double y2,
               double width = kUnitsPerPixel) const {
    AddLine(page, x1, y1, x2, y2, width, ToPrint(look_.line_colour));
  }
  static void AddLine(print::Page& page, double x1, double y1, double x2, double y2, double width,
                      print::Color colour) {
    print::LineItem line;
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.width = width;
    line.color = colour;
    page.items.push_back(line);
  }

  // Runs after all pages exist, because each number also states the total.
  void Numbers(print::Document& document) const {
    const std::size_t count = document.pages.size();
    for (std::size_t i = 0; i < count; ++i) {
      print::TextItem number;
      number.box = print::Rect{left_, number_top_, right_ - left_, number_height_};
      number.text = "第 " + std::to_string(i + 1) + " 页 共 " + std::to_string(count) + " 页";
      number.font = number_font_;
      number.halign = print::HAlign::kCenter;
      document.pages[i].items.push_back(std::move(number));
    }
  }

  GridModel& grid_;
  const GridLook& look_;
  Axis rows_;
  Axis columns_;
  print::PageSetup setup_;
  // Edges of the table's area in page units from the paper's top left corner: right_ and bottom_
  // are positions, not margins. Sheet sets them.
  double left_ = 0, right_ = 0, table_top_ = 0, bottom_ = 0;
  bool has_title_ = false;
  print::PageFont title_font_;
  double title_top_ = 0, title_height_ = 0;
  print::PageFont number_font_{"宋体", 9};
  double number_top_ = 0, number_height_ = 0;
  // Between kSmallestScale and 1 once Sheet has run. The title and the page numbers are not scaled
  // by it.
  double scale_ = 1;
};

}  // namespace

// A sheet whose width or height is not above 0 leaves the paper to the grid's own options, on A4.
print::Document LayOutForPrint(GridModel& grid, const PrintSheet& sheet) {
  return PageLayout(grid, sheet).Build();
}

}  // namespace rt::grid
