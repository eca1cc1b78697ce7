// Grid parts and band boxes as page items.
#include "runtime/report/layout_render.h"

#include <algorithm>

#include "runtime/print/ean13.h"
#include "runtime/print/text_measure.h"
#include "runtime/report/format.h"
#include "runtime/report/money_lines.h"

namespace rt::report::layout {
namespace {

constexpr double kCellPadding = 8;  // 0.8 mm inside a cell's edges
constexpr double kBoxPadding = 5;

// Bits are tested right before centre, so 6 (4 + 2) gives right and a code with neither bit gives
// left. Bits meant for VAlignOf are ignored, which lets one alignment code feed both.
print::HAlign HAlignOf(int code) {
  if (code & 4) return print::HAlign::kRight;
  if (code & 2) return print::HAlign::kCenter;
  return print::HAlign::kLeft;
}

print::VAlign VAlignOf(int code) {
  if (code & 16) return print::VAlign::kTop;
  if (code & 64) return print::VAlign::kBottom;
  return print::VAlign::kMiddle;
}

print::DashStyle DashOf(int style) {
  switch (style) {
    case 1:
      return print::DashStyle::kDash;
    case 2:
      return print::DashStyle::kDot;
    case 3:
      return print::DashStyle::kDashDot;
    case 4:
      return print::DashStyle::kDashDotDot;
    default:
      return print::DashStyle::kSolid;
  }
}

void Line(print::Page& page, double x1, double y1, double x2, double y2, Color color, double width) {
  print::LineItem line;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
  line.color = RgbOf(color);
  line.width = Px(width);
  page.items.push_back(line);
}

void Fill(print::Page& page, const print::Rect& box, Color color) {
  if (color == kNoColor || box.width <= 0 || box.height <= 0) return;
  print::RectItem rect;
  rect.box = box;
  rect.filled = true;
  rect.fill = RgbOf(color);
  rect.bordered = false;
  page.items.push_back(rect);
}

print::TextItem TextItemFor(const print::Rect& box, const ReportFont& font, Color color, int align,
                            double padding) {
  print::TextItem item;
  // Padding narrows the sides only; the full height stays available for vertical alignment. A box
  // 10 wide with padding 8 would come to -6, so the width is held at 0.
  item.box = print::Rect{box.x + padding, box.y, std::max(0.0, box.width - 2 * padding), box.height};
  item.font = PageFontOf(font);
  item.color = RgbOf(color);
  item.halign = HAlignOf(align);
  item.valign = VAlignOf(align);
  return item;
}

MoneyStyle MoneyStyleOf(const GridInstance& grid, const ReportFont& font, Color text) {
  MoneyStyle style;
  if (grid.grid) {
    style.line = RgbOf(grid.grid->MoneyLineColor);
    style.separator = RgbOf(grid.grid->MoneySeparatorColor);
  }
  style.font = PageFontOf(font);
  style.text = RgbOf(text);
  return style;
}

const ColumnBox* ColumnNamed(const GridInstance& grid, const std::string& name) {
  for (const ColumnBox& box : grid.columns)
    if (SameName(box.column->Name, name)) return &box;
  return nullptr;
}

// Later steps override earlier ones: the box's own offsets, then the column span, then docking,
// then centring. Docking and centring move the box without resizing it, so they have to come after
// the span has settled the width.
print::Rect PlaceBox(const Control& box, const GridInstance& grid, double x, double y, double width,
                     double height, double grid_left) {
  print::Rect r{x + Cm(box.Left), y + Cm(box.Top), Cm(box.Width), Cm(box.Height)};
  if (!box.FromColumn.empty()) {
    const ColumnBox* from = ColumnNamed(grid, box.FromColumn);
    const ColumnBox* to = ColumnNamed(grid, box.ToColumn);
    // Both columns must exist, otherwise the box keeps its own left and width. With one column at
    // x 100 and the other at 300, 200 wide, the width is 300 + 200 - 100 = 400. The clamp gives 0
    // if the end column finishes left of the start.
    if (from && to) {
      r.x = grid_left + from->x;
      r.width = std::max(0.0, to->x + to->width - from->x);
    }
  }
  if (box.Dock == 1) r.x = x;
  if (box.Dock == 3) r.x = x + width - r.width;
  if (box.Dock == 2) r.y = y;
  if (box.Dock == 4) r.y = y + height - r.height;
  // Docking wins on its own axis: a box docked left or right can still be centred vertically, and
  // one docked top or bottom horizontally.
  if ((box.Center & 1) && box.Dock != 1 && box.Dock != 3) r.x = x + (width - r.width) / 2;
  if ((box.Center & 2) && box.Dock != 2 && box.Dock != 4) r.y = y + (height - r.height) / 2;
  return r;
}

// Each bit is one side: 1 left, 2 top, 4 right, 8 bottom, so 15 draws the full frame.
void BoxBorder(print::Page& page, const print::Rect& r, const Control& box) {
  if (box.Border & 1) Line(page, r.x, r.y, r.x, r.Bottom(), box.BorderColor, box.BorderWidth);
  if (box.Border & 2) Line(page, r.x, r.y, r.Right(), r.y, box.BorderColor, box.BorderWidth);
  if (box.Border & 4) Line(page, r.Right(), r.y, r.Right(), r.Bottom(), box.BorderColor, box.BorderWidth);
  if (box.Border & 8) Line(page, r.x, r.Bottom(), r.Right(), r.Bottom(), box.BorderColor, box.BorderWidth);
}

// Lines and shape boxes leave early with a single item. The other kinds share background, border
// and a prepared text item, then branch on what supplies the text: a ready summary, an evaluated
// expression or a literal.
void RenderBox(const Control& box, const GridInstance& grid, int record, const ParamValues& params,
               const std::map<std::string, Value>& summaries, double x, double y, double width, double height,
               double grid_left, RenderTarget& target) {
  print::Page& page = *target.page;
  if (!box.Visible || box.Kind == ControlKind::kSubReport) return;
  // Width and height are offsets to the end point, so a height of 0 gives a horizontal line.
  // PlaceBox is not used, so docking, centring and column spans have no effect on lines.
  if (box.Kind == ControlKind::kLine) {
    print::LineItem line;
    line.x1 = x + Cm(box.Left);
    line.y1 = y + Cm(box.Top);
    line.x2 = line.x1 + Cm(box.Width);
    line.y2 = line.y1 + Cm(box.Height);
    line.color = RgbOf(box.ForeColor);
    line.width = Px(box.LineWidth);
    line.dash = DashOf(box.DashStyle);
    page.items.push_back(line);
    return;
  }
  const print::Rect r = PlaceBox(box, grid, x, y, width, height, grid_left);
  if (box.Kind == ControlKind::kShapeBox) {
    print::RectItem rect;
    rect.box = r;
    rect.filled = box.FillColor != kNoColor;
    rect.fill = rect.filled ? RgbOf(box.FillColor) : print::kWhite;
    rect.bordered = box.Border != 0;
    rect.border = RgbOf(box.BorderColor);
    rect.border_width = Px(box.BorderWidth);
    rect.corner_radius = Cm(box.CornerRadius);
    page.items.push_back(rect);
    return;
  }
  Fill(page, r, box.BackColor);
  BoxBorder(page, r, box);
  // A box 20 units wide or less gets no padding, so that its text keeps the full width.
  const double padding = r.width > 4 * kBoxPadding ? kBoxPadding : 0;
  print::TextItem item = TextItemFor(r, box.Font, box.ForeColor, box.TextAlign, padding);
  item.word_wrap = box.WordWrap;
  item.shrink_to_fit = box.ShrinkFontToFit;
  item.vertical = box.Vertical;
  item.spacing = box.CharacterSpacing;
  const LayoutScope scope(grid, record, *params, &summaries, target.info);
  if (box.Kind == ControlKind::kSummaryBox) {
    auto found = summaries.find(box.Name);
    const Value value = found == summaries.end() ? Value() : found->second;
    if (box.MoneyLines) {
      DrawMoneyAmount(page, r, value, box.Format, MoneyStyleOf(grid, box.Font, box.ForeColor));
      return;
    }
    item.text = FormatValue(value, box.Format);
    page.items.push_back(item);
    return;
  }
  if (box.Kind == ControlKind::kBarcode) {
    const std::string code = EvaluateText(*target.cache->Get(box.Text), scope);
    if (const std::optional<std::string> digits = print::Ean13Digits(code)) {
      print::BarcodeItem barcode;
      barcode.box = r;
      barcode.digits = *digits;
      barcode.digit_points = box.BarcodeDigitSize;
      barcode.color = RgbOf(box.ForeColor);
      page.items.push_back(barcode);
    } else {
      item.text = code;
      item.halign = print::HAlign::kCenter;
      page.items.push_back(item);
    }
    return;
  }
  if (box.MoneyLines) {
    // The evaluated text is turned back into a number, because DrawMoneyAmount takes a value and
    // not a string. It does not pass through PlaceText, so it cannot wait for page counts.
    const std::string text = EvaluateText(*target.cache->Get(box.Text), scope);
    DrawMoneyAmount(page, r, ValueFromText(text, FieldType::kFloat), box.Format,
                    MoneyStyleOf(grid, box.Font, box.ForeColor));
    return;
  }
  PlaceText(item, box.Text, box.Kind == ControlKind::kMemoBox, grid, record, params, summaries, target);
}

}  // namespace

print::PageFont PageFontOf(const ReportFont& font) {
  print::PageFont page_font;
  page_font.name = font.Name;
  page_font.points = font.Size;
  page_font.bold = font.Bold;
  page_font.italic = font.Italic;
  page_font.underline = font.Underline;
  page_font.strikeout = font.Strikeout;
  return page_font;
}

// The outer bytes swap and the middle one stays: 0x112233 becomes 0x332211. Bits above the low 24
// are dropped, so Fill and the shape boxes test for kNoColor before calling.
print::Color RgbOf(Color bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

void PlaceText(print::TextItem item, const std::string& source, bool expressions, const GridInstance& grid,
               int record, const ParamValues& params, const std::map<std::string, Value>& summaries,
               RenderTarget& target) {
  if (!expressions) {
    item.text = source;
    target.page->items.push_back(std::move(item));
    return;
  }
  std::shared_ptr<const CompiledText> compiled = target.cache->Get(source);
  if (compiled->needs_page_count) {
    // The entry names the item by page index, from a page number counted from 1, and by the
    // position it is about to take in items. Hence the push below must follow directly, and no
    // earlier item may be inserted or removed until the entry is resolved. It also takes the
    // grid's address, so the grid must outlive it.
    target.deferred->push_back(Deferred{target.info.page - 1, target.page->items.size(), compiled, &grid,
                                        record, params, summaries});
  } else {
    const LayoutScope scope(grid, record, *params, &summaries, target.info);
    item.text = EvaluateText(*compiled, scope);
  }
  target.page->items.push_back(std::move(item));
}

// Summaries are computed once for the band over `records`, before its boxes are drawn, while texts
// read the single `record`. The background goes in first, so the boxes follow it in the item list.
void RenderBand(const Band& band, const GridInstance& grid, int record, const std::vector<int>& records,
                const ParamValues& params, double x, double y, double width, double height, double grid_left,
                RenderTarget& target) {
  Fill(*target.page, print::Rect{x, y, width, height}, band.BackColor);
  const std::map<std::string, Value> summaries = BandSummaries(band, grid, records, *params, *target.cache);
  for (const Control& box : band.Controls)
    RenderBox(box, grid, record, params, summaries, x, y, width, height, grid_left, target);
}

double TitlesHeight(const GridInstance& grid) {
  if (!grid.grid || !grid.grid->ColumnTitle.Visible) return 0;
  return Cm(grid.grid->ColumnTitle.Height);
}

// Works in two passes: group cells first, taking the upper half of the title band and marking
// their columns in under_group, then the columns' own titles in the height that is left. Texts are
// placed with record -1 and no summaries, so a field name in them gives an empty value. The grid
// must have a detail grid.
void RenderTitles(const GridInstance& grid, const ParamValues& params, double x, double y,
                  RenderTarget& target) {
  const DetailGrid& g = *grid.grid;
  const double height = TitlesHeight(grid);
  print::Page& page = *target.page;
  std::vector<bool> under_group(grid.columns.size(), false);
  const bool lines = g.ShowColumnLines || g.ShowRowLines;
  auto frame = [&](const print::Rect& r) {
    if (!lines) return;
    Line(page, r.x, r.y, r.Right(), r.y, g.LineColor, g.LineWidth);
    Line(page, r.x, r.Bottom(), r.Right(), r.Bottom(), g.LineColor, g.LineWidth);
    Line(page, r.x, r.y, r.x, r.Bottom(), g.LineColor, g.LineWidth);
    Line(page, r.Right(), r.y, r.Right(), r.Bottom(), g.LineColor, g.LineWidth);
  };
  const std::map<std::string, Value> none;
  for (const TitleGroupCell& cell : g.ColumnTitle.GroupCells) {
    double left = 0, right = 0;
    bool any = false;
    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
      const ColumnBox& box = grid.columns[i];
      // Cells list columns by box.number, not by position in grid.columns. The span runs from the
      // smallest left to the largest right edge, so columns at 0-200 and 200-500 make one cell 500
      // wide.
      if (std::find(cell.Columns.begin(), cell.Columns.end(), box.number) == cell.Columns.end()) continue;
      under_group[i] = true;
      left = any ? std::min(left, box.x) : box.x;
      right = any ? std::max(right, box.x + box.width) : box.x + box.width;
      any = true;
    }
    if (!any || right <= left) continue;
    const print::Rect r{x + left, y, right - left, height / 2};
    Fill(page, r, cell.BackColor);
    frame(r);
    PlaceText(TextItemFor(r, cell.Font, cell.ForeColor, cell.TextAlign, kCellPadding), cell.Text, true, grid,
              -1, params, none, target);
  }
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    const ColumnBox& box = grid.columns[i];
    if (box.width <= 0) continue;
    const double top = under_group[i] ? y + height / 2 : y;
    print::Rect r{x + box.x, top, box.width, y + height - top};
    Fill(page, r,
         box.column->TitleCell.BackColor == kNoColor ? g.ColumnTitle.BackColor
                                                     : box.column->TitleCell.BackColor);
    frame(r);
    if (box.column->MoneyLines) {
      // Labels take 45% of the cell, up to 0.5 cm or 50 units: a cell 80 high gives 36, one 200
      // high gives 50. The strip is then cut from r so that the title text stays above it.
      const double labels = std::min(r.height * 0.45, Cm(0.5));
      DrawMoneyLabels(page, print::Rect{r.x, r.Bottom() - labels, r.width, labels},
                      MoneyStyleOf(grid, box.column->TitleCell.Font, box.column->TitleCell.ForeColor));
      r.height -= labels;
    }
    print::TextItem item = TextItemFor(r, box.column->TitleCell.Font, box.column->TitleCell.ForeColor,
                                       box.column->TitleCell.TextAlign, kCellPadding);
    item.word_wrap = box.column->TitleCell.WordWrap;
    item.shrink_to_fit = true;
    PlaceText(item, box.column->TitleCell.Text, true, grid, -1, params, none, target);
  }
}

// A cell's own text takes precedence over its bound field, and a column with neither gives an
// empty string. RowHeight measures and RenderRow draws through this method, so both work on the
// same text as long as they are given the same parameters.
std::string CellText(const GridInstance& grid, const ColumnBox& box, int record, const ParamValues& params,
                     TextCache& cache) {
  if (record < 0) return std::string();
  const ColumnCell& cell = box.column->ContentCell;
  if (!cell.Text.empty()) {
    // Page info is left at its defaults and no summaries are passed, so the text does not depend
    // on the page the row lands on and can be measured before the row is placed.
    const PageInfo page;
    const LayoutScope scope(grid, record, *params, nullptr, page);
    return EvaluateText(*cache.Get(cell.Text), scope);
  }
  Value value;
  if (!grid.ValueAt(record, box.field, &value)) return std::string();
  const std::string& format =
      cell.Format.empty() ? grid.grid->Recordset.Fields()[box.field].Format : cell.Format;
  return FormatValue(value, format);
}

double RowHeight(const GridInstance& grid, int record, TextCache& cache) {
  double height = Cm(grid.grid->RowHeight);
  if (!grid.grid->CanGrow || record < 0) return height;
  for (const ColumnBox& box : grid.columns) {
    // A column takes part only if it wraps and has more than 16 units to measure in, since both
    // side paddings come off the width.
    if (!box.column->ContentCell.WordWrap || box.measure_width <= 2 * kCellPadding) continue;
    const std::string text = CellText(grid, box, record, grid.params, cache);
    if (text.empty()) continue;
    // Padding counts above and below as well: a text 90 high needs 90 + 16 = 106, so a row set to
    // 60 becomes 106.
    const double needed = print::TextHeight(PageFontOf(box.column->ContentCell.Font), text,
                                            box.measure_width - 2 * kCellPadding, true) +
                          2 * kCellPadding;
    height = std::max(height, needed);
  }
  return height;
}

void RenderRow(const GridInstance& grid, int record, const ParamValues& params, double x, double y,
               double height, const std::vector<int>& merged, RenderTarget& target) {
  const DetailGrid& g = *grid.grid;
  print::Page& page = *target.page;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    const ColumnBox& box = grid.columns[i];
    if (box.width <= 0) continue;
    const print::Rect r{x + box.x, y, box.width, height};
    const ColumnCell& cell = box.column->ContentCell;
    Fill(page, r, cell.BackColor);
    // `merged` holds positions in grid.columns, not ColumnBox numbers.
    const bool in_merge = std::find(merged.begin(), merged.end(), static_cast<int>(i)) != merged.end();
    // The first column's left edge is left to the segment frame or to the outer lines at the end
    // of this method.
    if (i > 0 && g.ShowColumnLines) Line(page, r.x, r.y, r.x, r.Bottom(), g.LineColor, g.LineWidth);
    if (g.ShowRowLines && !in_merge)
      Line(page, r.x, r.Bottom(), r.Right(), r.Bottom(), g.LineColor, g.LineWidth);
    // Money columns are handled before the merge and blank-row test below, so DrawMoneyAmount is
    // also called for merged columns and for blank rows.
    if (box.column->MoneyLines) {
      Value value;
      if (!grid.ValueAt(record, box.field, &value)) value = Value();
      if (!cell.Text.empty())
        value = ValueFromText(CellText(grid, box, record, params, *target.cache), FieldType::kFloat);
      const std::string& format =
          cell.Format.empty() && box.field >= 0 ? g.Recordset.Fields()[box.field].Format : cell.Format;
      DrawMoneyAmount(page, r, value, format, MoneyStyleOf(grid, cell.Font, cell.ForeColor));
      continue;
    }
    if (in_merge || record < 0) continue;
    print::TextItem item = TextItemFor(r, cell.Font, cell.ForeColor, cell.TextAlign, kCellPadding);
    item.word_wrap = cell.WordWrap;
    item.shrink_to_fit = cell.ShrinkFontToFit;
    item.text = CellText(grid, box, record, params, *target.cache);
    if (!item.text.empty()) page.items.push_back(std::move(item));
  }
  // With a border the segment's frame is drawn once around it (RenderGridFrame).
  if (!g.ShowBorder && g.ShowColumnLines) {
    Line(page, x, y, x, y + height, g.LineColor, g.LineWidth);
    Line(page, x + grid.width, y, x + grid.width, y + height, g.LineColor, g.LineWidth);
  }
}

void RenderMergedCell(const GridInstance& grid, const ColumnBox& box, const std::string& text, double x,
                      double top, double bottom, RenderTarget& target) {
  const DetailGrid& g = *grid.grid;
  const print::Rect r{x + box.x, top, box.width, bottom - top};
  // Comes before the empty-text check because RenderRow leaves this line out for merged columns
  // whether or not they have text.
  if (g.ShowRowLines) Line(*target.page, r.x, r.Bottom(), r.Right(), r.Bottom(), g.LineColor, g.LineWidth);
  if (text.empty()) return;
  const ColumnCell& cell = box.column->ContentCell;
  print::TextItem item = TextItemFor(r, cell.Font, cell.ForeColor, cell.TextAlign, kCellPadding);
  item.word_wrap = cell.WordWrap;
  item.shrink_to_fit = cell.ShrinkFontToFit;
  item.text = text;
  target.page->items.push_back(std::move(item));
}

// Without a border only the top line is added: the rows bring their own bottom lines, and
// RenderRow adds the sides when column lines are on.
void RenderGridFrame(const GridInstance& grid, double x, double top, double bottom, RenderTarget& target) {
  const DetailGrid& g = *grid.grid;
  print::Page& page = *target.page;
  if (g.ShowBorder) {
    Line(page, x, top, x + grid.width, top, g.BorderColor, g.BorderWidth);
    Line(page, x, bottom, x + grid.width, bottom, g.BorderColor, g.BorderWidth);
    Line(page, x, top, x, bottom, g.BorderColor, g.BorderWidth);
    Line(page, x + grid.width, top, x + grid.width, bottom, g.BorderColor, g.BorderWidth);
  } else if (g.ShowRowLines) {
    Line(page, x, top, x + grid.width, top, g.LineColor, g.LineWidth);
  }
}

}  // namespace rt::report::layout
