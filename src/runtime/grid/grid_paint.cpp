// Drawing the grid from its model: only the rows and columns in view, fixed ones first in each
// direction, so a paint costs the same wherever the grid is scrolled to.
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <set>
#include <string_view>
#include <utility>

#include "runtime/controls/control_core.h"
#include "runtime/grid/grid_view.h"

namespace rt::grid {
namespace {

// Paints a GridView's viewport from its model. paintEvent makes one GridPainter per paint; Paint
// turns both axes into lists of fixed and scrolling spans and draws four clipped areas from them,
// then the cursor frame over the body. Within an area, cells come first and borders after, since
// both use the same edge pixels. Fonts and decoded pictures are cached in the view and so outlive
// the painter, and while the view is recording, what each cell showed is appended to its drawn_
// list.
constexpr std::uint32_t kOutside = 0xB8B8B8;        // where the grid has no cells
constexpr std::uint32_t kSelectionTint = 0xFF9933;  // blended into the selected block
constexpr std::uint32_t kTickInk = 0x202020;
constexpr std::uint32_t kBorderInk = 0x000000;
constexpr int kSelectionPercent = 35;

QColor Colour(std::uint32_t bbggrr) { return controls::ToQColor(bbggrr & 0xFFFFFF); }

// Moves each of the three colour bytes percent_b of the way from a to b. The bytes are held as
// signed ints because y - x can be negative. White with 0xFF9933 at 35 percent: the low byte goes
// 255 - 71 = 184, the middle one 255 - 35 = 220, the high one stays 255, giving 0xFFDCB8.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int percent_b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF);
    const int y = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(x + (y - x) * percent_b / 100) << shift;
  }
  return out;
}

Qt::Alignment HorizontalOf(int alignment) {
  switch (alignment) {
    case 2:
      return Qt::AlignHCenter;
    case 3:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

// A row or column in view: its index in the grid, and its first pixel and length along its axis.
struct Span {
  int index;
  int start;
  int size;
};

}  // namespace

class GridPainter {
 public:
  // The fixed counts and the selected block are read once here, for the whole paint. A negative
  // top means no block, and a block of one cell does not count as a selection to tint: rows 2 to 2
  // with columns 3 to 3 leave multi_block_ false.
  GridPainter(GridView& view, GridModel& model, QPainter& painter)
      : view_(view), model_(model), painter_(painter), look_(model.Look()) {
    fixed_rows_ = model.EffectiveFixedRows();
    fixed_columns_ = model.EffectiveFixedColumns();
    const GridBlock block = model.Block();
    multi_block_ = block.top >= 0 && (block.top != block.bottom || block.left != block.right);
    if (multi_block_) block_ = CellRange{block.top, block.left, block.bottom, block.right};
  }

  void Paint() {
    const QSize size = view_.viewport()->size();
    painter_.fillRect(QRect(QPoint(0, 0), size), Colour(kOutside));
    const GridAxis row_axis = view_.RowAxis(model_);
    const GridAxis column_axis = view_.ColumnAxis(model_);
    const std::vector<Span> fixed_rows = Spans(row_axis, true);
    const std::vector<Span> body_rows = Spans(row_axis, false);
    const std::vector<Span> fixed_columns = Spans(column_axis, true);
    const std::vector<Span> body_columns = Spans(column_axis, false);
    const int fixed_height = view_.FixedHeight();
    const int fixed_width = view_.FixedWidth();
    // Despite their names, right and below are sizes: a viewport 300 wide with 80 of fixed columns
    // leaves 220. They turn negative when the fixed part is larger than the viewport; the
    // rectangle is then empty and Area returns at once.
    const int right = size.width() - fixed_width;
    const int below = size.height() - fixed_height;
    Area(body_rows, body_columns, QRect(fixed_width, fixed_height, right, below));
    Area(fixed_rows, body_columns, QRect(fixed_width, 0, right, fixed_height));
    Area(body_rows, fixed_columns, QRect(0, fixed_height, fixed_width, below));
    Area(fixed_rows, fixed_columns, QRect(0, 0, fixed_width, fixed_height));
    // Comes last so that no cell covers the frame, and takes the body's rectangle so that a cursor
    // cell scrolled partly under the fixed rows or columns does not draw over them.
    CursorFrame(QRect(fixed_width, fixed_height, right, below));
  }

 private:
  static std::vector<Span> Spans(const GridAxis& axis, bool fixed) {
    std::vector<Span> spans;
    axis.ForShown(fixed, [&](int line, int start, int size) { spans.push_back(Span{line, start, size}); });
    return spans;
  }

  void Area(const std::vector<Span>& rows, const std::vector<Span>& columns, const QRect& clip) {
    if (clip.isEmpty() || rows.empty() || columns.empty()) return;
    painter_.save();
    painter_.setClipRect(clip);
    // Ranges already drawn in this area, by their top left cell. A merge of two rows by three
    // columns in full view is met six times and drawn at the first. The set is local to the area,
    // so a range reaching into two areas is drawn in both, each clip keeping its own part.
    std::set<std::pair<int, int>> merged_done;
    for (const Span& row : rows) {
      for (const Span& column : columns) {
        if (const CellRange* merged = model_.Merges().Find(row.index, column.index)) {
          if (!merged_done.insert({merged->top, merged->left}).second) continue;
          // Contents come from the range's top left cell even when that cell is scrolled out of
          // view; the rectangle covers the whole range and the clip cuts it.
          Cell(merged->top, merged->left, view_.RangeRect(*merged));
        } else {
          Cell(row.index, column.index, QRect(column.start, row.start, column.size, row.size));
        }
      }
    }
    if (model_.HasBorders()) Borders(rows, columns);
    painter_.restore();
  }

  // Border lines lie where grid lines do: on a cell's last pixel column and row, the grid's outer
  // left and top edges on the first. Drawn after the cells, so no cell paints over them.
  void Borders(const std::vector<Span>& rows, const std::vector<Span>& columns) {
    const QColor ink = Colour(kBorderInk);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Span& row = rows[i];
      // The neighbour below is the next span's row, whose index need not be one higher. The last
      // span falls back to index + 1, so the model can be asked about a row just past the grid's
      // end.
      const int below = i + 1 < rows.size() ? rows[i + 1].index : row.index + 1;
      for (std::size_t j = 0; j < columns.size(); ++j) {
        const Span& column = columns[j];
        const int right = j + 1 < columns.size() ? columns[j + 1].index : column.index + 1;
        if (model_.BorderBetweenColumns(row.index, column.index, right))
          painter_.fillRect(QRect(column.start + column.size - 1, row.start, 1, row.size), ink);
        if (model_.BorderBetweenRows(row.index, below, column.index))
          painter_.fillRect(QRect(column.start, row.start + row.size - 1, column.size, 1), ink);
        // Spans draw their trailing edge, so a leading edge is added just for a first span that
        // starts at pixel 0. For column 0 this asks the model about column -1, the outside of the
        // grid.
        if (j == 0 && column.start == 0 &&
            model_.BorderBetweenColumns(row.index, column.index - 1, column.index))
          painter_.fillRect(QRect(column.start, row.start, 1, row.size), ink);
        if (i == 0 && row.start == 0 && model_.BorderBetweenRows(row.index - 1, row.index, column.index))
          painter_.fillRect(QRect(column.start, row.start, column.size, 1), ink);
      }
    }
  }

  // Layers one cell: background, contents, diagonals, then grid lines, so the lines stay visible
  // over a fill or picture. For a merged range, row and column name its top left cell and rect
  // spans the range.
  void Cell(int row, int column, const QRect& rect) {
    const CellFormat& format = model_.FormatAt(row, column);
    const bool fixed = row < fixed_rows_ || column < fixed_columns_;
    std::uint32_t back = model_.BackColour(row, column);
    // The cursor row's highlight gives way to a back colour set on the cell itself. The selection
    // tint below is blended into whichever of the two won.
    if (!fixed && row == model_.CursorRow() && format.back_colour == kUnsetColour)
      back = look_.highlight_colour;
    const bool selected = !fixed && multi_block_ && block_.Contains(row, column);
    if (selected) back = Blend(back, kSelectionTint, kSelectionPercent);
    const std::uint32_t fore = selected ? look_.selection_text_colour : model_.TextColour(row, column);
    painter_.fillRect(rect, Colour(back));

    DrawnCell drawn;
    drawn.row = row;
    drawn.column = column;
    drawn.rect = rect;
    drawn.back = back & 0xFFFFFF;
    drawn.fore = fore & 0xFFFFFF;
    // A negative margin means none was set and gives 2 pixels; a margin of 0 is kept.
    const int margin = format.margin < 0 ? 2 : format.margin;
    const int alignment = model_.Alignment(row, column);
    const int value_kind = model_.CellValueKind(row, column);
    const Column& kind = model_.ColumnAt(column);
    // The value's kind is tested before the column's, so a picture in a check box column is drawn
    // as a picture. The column's kind turns other values into tick boxes outside the fixed cells
    // alone.
    if (value_kind == kGridValuePicture) {
      drawn.picture = Picture(row, column, rect, model_.PictureModeAt(row, column));
    } else if (value_kind == kGridValueLogical || (!fixed && kind.kind == kGridColumnCheckBox)) {
      drawn.tick = model_.IsTicked(row, column) ? 1 : 0;
      TickBox(TickBoxRect(rect, alignment, margin), drawn.tick == 1);
    } else {
      // Header cells show their titles as written, whatever their column's kind.
      drawn.text = fixed ? model_.CellText(row, column) : model_.DisplayText(row, column);
      if (!drawn.text.empty()) {
        painter_.setFont(FontOf(row, column, format.font_style));
        painter_.setPen(Colour(fore));
        painter_.drawText(rect.adjusted(margin, 0, -margin, 0),
                          HorizontalOf(alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                          controls::ToQt(drawn.text));
      }
      // Stands outside the test for empty text, so an empty list cell under the cursor still gets
      // its arrow.
      if (!fixed && row == model_.CursorRow() && column == model_.CursorColumn() && !view_.IsEditing() &&
          (kind.kind == kGridColumnList || kind.kind == kGridColumnDropDown))
        DropArrow(rect);
    }
    Diagonals(rect, format.diagonals);
    Lines(rect);
    // Must stay last, as it moves drawn away.
    if (view_.recording_) view_.drawn_.push_back(std::move(drawn));
  }

  // Looks the font up by name, size and style bits, building it on first use, so cells that look
  // alike share one entry.
  QFont FontOf(int row, int column, int style) {
    auto key = std::make_tuple(model_.FontName(row, column), model_.FontSize(row, column), style);
    auto it = view_.fonts_.find(key);
    if (it == view_.fonts_.end()) {
      FontSpec spec;
      spec.name = std::get<0>(key);
      spec.size = std::get<1>(key);
      spec.bold = style & kGridBold;
      spec.italic = style & kGridItalic;
      spec.underline = style & kGridUnderline;
      spec.strikeout = style & kGridStrikeOut;
      it = view_.fonts_.emplace(key, controls::ToQFont(spec)).first;
    }
    return it->second;
  }

  // Returns whether an image was drawn; missing, empty or undecodable bytes give false.
  bool Picture(int row, int column, const QRect& rect, int mode) {
    const std::string* bytes = model_.CellPicture(row, column);
    if (!bytes || bytes->empty()) return false;
    // Keyed by content, not by cell, so the same picture in many cells is decoded once.
    const std::size_t key = std::hash<std::string_view>()(*bytes) ^ bytes->size();
    auto it = view_.pictures_.find(key);
    if (it == view_.pictures_.end()) {
      // The cache is emptied before the new entry goes in, so the iterator taken from emplace
      // stays valid. A null image is stored too, which spares decoding bad bytes at each paint.
      if (view_.pictures_.size() > 64) view_.pictures_.clear();  // pictures scrolled away go
      it = view_.pictures_.emplace(key, controls::ImageFromBytes(*bytes)).first;
    }
    const QImage& image = it->second;
    if (image.isNull()) return false;
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    const PictureBox box = PlacePicture(mode, inner.x(), inner.y(), inner.width(), inner.height(),
                                        image.width(), image.height());
    painter_.save();
    // Intersecting keeps the area's clip in force; replacing it would let a half scrolled picture
    // spill over the fixed cells.
    painter_.setClipRect(inner, Qt::IntersectClip);
    if (box.tiled) {
      // QRect::bottom() is the last row inside, hence the + 1. With inner from 10 to 49 and tiles
      // 16 high, rows start at 10, 26 and 42, the last cut by the clip. The step of at least 1
      // keeps the loop ending when a tile has no height or width.
      for (int y = box.y; y < inner.bottom() + 1; y += std::max(1, box.height))
        for (int x = box.x; x < inner.right() + 1; x += std::max(1, box.width))
          painter_.drawImage(QRect(x, y, box.width, box.height), image);
    } else {
      painter_.drawImage(QRect(box.x, box.y, box.width, box.height), image);
    }
    painter_.restore();
    return true;
  }

  void TickBox(const QRect& box, bool ticked) {
    painter_.fillRect(box, Qt::white);
    painter_.setPen(QPen(Colour(0x808080), 1));
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so it is shrunk
    // by one to stay on the box's edge.
    painter_.drawRect(box.adjusted(0, 0, -1, -1));
    if (!ticked) return;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(QPen(Colour(kTickInk), 2));
    QPainterPath mark;
    mark.moveTo(box.left() + 3, box.top() + 6.5);
    mark.lineTo(box.left() + 5.5, box.top() + 9.5);
    mark.lineTo(box.left() + 10, box.top() + 3.5);
    painter_.drawPath(mark);
    painter_.restore();
  }

  void DropArrow(const QRect& rect) {
    // In a cell whose last pixel is 179 the triangle runs from 170 to 177 with its tip at 173,
    // pointing down.
    const int x = rect.right() - 9;
    const int y = rect.center().y() - 1;
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Colour(0x404040));
    const QPoint arrow[] = {QPoint(x, y - 1), QPoint(x + 7, y - 1), QPoint(x + 3, y + 3)};
    painter_.drawPolygon(arrow, 3);
    painter_.restore();
  }

  // 1 is one line from top left to bottom right, 3 adds the opposite one to make a cross, and 2
  // draws two lines from the top left corner, to the middle of the right and bottom edges. Other
  // values draw nothing.
  void Diagonals(const QRect& rect, int kind) {
    if (kind < 1 || kind > 3) return;
    painter_.setPen(QPen(Colour(0x000000), 1));
    if (kind == 1 || kind == 3) painter_.drawLine(rect.topLeft(), rect.bottomRight());
    if (kind == 2) {
      painter_.drawLine(rect.topLeft(), QPoint(rect.right(), rect.center().y()));
      painter_.drawLine(rect.topLeft(), QPoint(rect.center().x(), rect.bottom()));
    }
    if (kind == 3) painter_.drawLine(rect.topRight(), rect.bottomLeft());
  }

  // Style 1 is horizontal lines, 2 vertical, 3 both. Each cell draws its bottom and right edges,
  // on its own last pixels, so neighbours do not double a line.
  void Lines(const QRect& rect) {
    const int style = look_.line_style;
    if (style == 0) return;
    painter_.setPen(QPen(Colour(look_.line_colour), 1));
    if (style == 1 || style == 3) painter_.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (style == 2 || style == 3) painter_.drawLine(rect.topRight(), rect.bottomRight());
  }

  void CursorFrame(const QRect& body) {
    const int row = model_.CursorRow();
    const int column = model_.CursorColumn();
    // No frame while the cursor stands in a fixed row or column, or while the cell is being
    // edited.
    if (row < fixed_rows_ || column < fixed_columns_ || view_.IsEditing()) return;
    const QRect rect = view_.CellRect(row, column);
    if (rect.isNull()) return;
    painter_.save();
    painter_.setClipRect(body);
    painter_.setPen(QPen(Colour(0x000000), 2));
    painter_.setBrush(Qt::NoBrush);
    // The pen is two pixels wide and centred on the outline; the inset of one keeps the frame
    // inside the cell.
    painter_.drawRect(rect.adjusted(1, 1, -1, -1));
    painter_.restore();
  }

  GridView& view_;
  GridModel& model_;
  QPainter& painter_;
  const GridLook& look_;
  int fixed_rows_ = 0;
  int fixed_columns_ = 0;
  bool multi_block_ = false;
  // Holds the selection just when multi_block_ is true.
  CellRange block_;
};

void GridView::paintEvent(QPaintEvent*) {
  GridModel* model = Model();
  QPainter painter(viewport());
  // Cleared before the model is looked at, so a paint without a model leaves an empty record and
  // not the previous one.
  if (recording_) drawn_.clear();
  if (!model) {
    painter.fillRect(viewport()->rect(), Colour(kOutside));
    return;
  }
  GridPainter(*this, *model, painter).Paint();
}

}  // namespace rt::grid
