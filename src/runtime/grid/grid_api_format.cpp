// Public grid calls: merges, fonts, colours, alignment, lines, margins and the grid's look.
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::CellColour;
using grid::CellFormat;
using grid::CellRange;
using grid::GridModel;
using grid::WithBlock;
using grid::WithGrid;

namespace {

// Answered by GridCellMargin for a cell whose format holds a negative margin, meaning none of its
// own.
inline constexpr int kDefaultMargin = 2;

// Changes the format of every cell of a block.
template <typename Change>
bool FormatBlock(GridHandle grid, int top, int left, int bottom, int right, Change change) {
  return WithBlock(grid, top, left, bottom, right,
                   [&](GridModel& g, const CellRange& range) { return g.ApplyFormat(range, change); });
}

// Wraps one cell as a range whose edges coincide, so it takes the same ApplyFormat path as a
// block. The && stops before ApplyFormat when the cell is outside the grid, and the result is
// false.
template <typename Change>
bool FormatCell(GridHandle grid, int row, int column, Change change) {
  return WithGrid(grid, false, [&](GridModel& g) {
    return g.InGrid(row, column) && g.ApplyFormat(CellRange{row, column, row, column}, change);
  });
}

// Returns the address of the field inside the given look, so one mapping serves reading, writing
// and fetching a default. The pointer is good only while that look exists.
std::uint32_t* ColourSetting(grid::GridLook& look, GridColour role) {
  switch (role) {
    case GridColour::kLines:
      return &look.line_colour;
    case GridColour::kBackground:
      return &look.back_colour;
    case GridColour::kText:
      return &look.text_colour;
    case GridColour::kHighlight:
      return &look.highlight_colour;
    case GridColour::kHeader:
      return &look.header_colour;
    case GridColour::kSelectionText:
      return &look.selection_text_colour;
  }
  // Reached when the role is a number cast to GridColour that matches none of the cases. Callers
  // have to test for null before using the result.
  return nullptr;
}

}  // namespace

bool GridMerge(GridHandle grid, int top, int left, int bottom, int right) {
  return WithBlock(grid, top, left, bottom, right,
                   [](GridModel& g, const CellRange& range) { return g.Merge(range); });
}
bool GridSplit(GridHandle grid, int row, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.Split(row, column); });
}
GridBlock GridMergedRange(GridHandle grid, int row, int column) {
  return WithGrid(grid, GridBlock{}, [&](GridModel& g) {
    // Three outcomes: outside the grid gives an empty GridBlock, a merged cell gives the whole
    // merge, and a plain cell gives itself. Cell (4, 2) without a merge returns 4, 2, 4, 2, in the
    // order top, left, bottom, right.
    if (!g.InGrid(row, column)) return GridBlock{};
    const CellRange* merged = g.Merges().Find(row, column);
    return merged ? GridBlock{merged->top, merged->left, merged->bottom, merged->right}
                  : GridBlock{row, column, row, column};
  });
}

bool GridSetFontName(GridHandle grid, int top, int left, int bottom, int right, std::string_view name) {
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.font_name = std::string(name); });
}
bool GridSetFontSize(GridHandle grid, int top, int left, int bottom, int right, int size) {
  if (size <= 0 || size > grid::kMaxFontSize) return false;
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.font_size = size; });
}
bool GridSetFontStyle(GridHandle grid, int top, int left, int bottom, int right, int style) {
  // Unknown bits are dropped rather than refused. The result replaces the old style, so setting
  // italic on a bold cell leaves it italic only; pass both bits to keep both.
  const int bits = style & (kGridBold | kGridItalic | kGridUnderline | kGridStrikeOut);
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.font_style = bits; });
}
std::string GridCellFontName(GridHandle grid, int row, int column) {
  return WithGrid(grid, std::string(), [&](GridModel& g) {
    // Asks the model for the font name instead of reading the field in the cell's format, and only
    // for cells inside the grid.
    return g.InGrid(row, column) ? g.FontName(row, column) : std::string();
  });
}
int GridCellFontSize(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.InGrid(row, column) ? g.FontSize(row, column) : 0; });
}
int GridCellFontStyle(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.FormatAt(row, column).font_style; });
}

bool GridSetTextColour(GridHandle grid, int top, int left, int bottom, int right, std::uint32_t colour) {
  // The colour goes through CellColour before it is stored, whereas the grid-wide colours in
  // GridSetColour are masked on the spot.
  return FormatBlock(grid, top, left, bottom, right,
                     [&](CellFormat& f) { f.text_colour = CellColour(colour); });
}
bool GridSetBackColour(GridHandle grid, int top, int left, int bottom, int right, std::uint32_t colour) {
  return FormatBlock(grid, top, left, bottom, right,
                     [&](CellFormat& f) { f.back_colour = CellColour(colour); });
}
std::uint32_t GridCellTextColour(GridHandle grid, int row, int column) {
  // The fallback is written 0u so that its type matches the colour. Zero is also an ordinary
  // colour value, so it doesn't prove that the cell was missing.
  return WithGrid(grid, 0u,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.TextColour(row, column) : 0u; });
}
std::uint32_t GridCellBackColour(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0u,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.BackColour(row, column) : 0u; });
}

bool GridSetAlignment(GridHandle grid, int top, int left, int bottom, int right, int alignment) {
  if (alignment < 1 || alignment > 3) return false;
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.alignment = alignment; });
}
int GridCellAlignment(GridHandle grid, int row, int column) {
  return WithGrid(grid, -1, [&](GridModel& g) { return g.Alignment(row, column); });
}

bool GridSetDiagonals(GridHandle grid, int row, int column, int kind) {
  // Zero is refused because it is the value GridRemoveDiagonals stores for a cell without
  // diagonals.
  if (kind < 1 || kind > 3) return false;
  return FormatCell(grid, row, column, [&](CellFormat& f) { f.diagonals = kind; });
}
bool GridRemoveDiagonals(GridHandle grid, int row, int column) {
  return FormatCell(grid, row, column, [](CellFormat& f) { f.diagonals = 0; });
}
int GridCellDiagonals(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.FormatAt(row, column).diagonals; });
}

bool GridSetBorders(GridHandle grid, int top, int left, int bottom, int right, int mask) {
  // A mask of 0 is valid and is passed on like any other. Values above kGridBorderAll are refused,
  // not trimmed as font style bits are.
  if (mask < 0 || mask > kGridBorderAll) return false;
  // Borders go through SetBorders with the whole range, not through FormatBlock, so the model
  // handles the block's edges itself.
  return WithBlock(grid, top, left, bottom, right,
                   [&](GridModel& g, const CellRange& range) { return g.SetBorders(range, mask); });
}
int GridCellBorders(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.FormatAt(row, column).borders : 0; });
}

bool GridSetCellRole(GridHandle grid, int top, int left, int bottom, int right, int role) {
  if (role < 0 || role > 2) return false;
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.role = role; });
}
int GridCellRole(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.FormatAt(row, column).role : 0; });
}
bool GridSetCellPictureMode(GridHandle grid, int top, int left, int bottom, int right, int mode) {
  // The cell modes have a gap: 0, 1 and 3 are accepted and 2 is not. The column call,
  // GridSetColumnPictureMode, takes 1 to 5 instead.
  if (mode != 0 && mode != 1 && mode != 3) return false;
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.picture_mode = mode; });
}
int GridCellPictureMode(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.PictureModeAt(row, column) : 0; });
}
bool GridSetDisplayScale(GridHandle grid, int percent) {
  if (percent < 0 || percent > grid::kMaxDisplayScale) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    g.Look().display_scale = percent;
    return true;
  });
}
int GridDisplayScale(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.Look().display_scale; });
}

bool GridSetMargin(GridHandle grid, int top, int left, int bottom, int right, int margin) {
  // Negative margins are refused, as a negative number in the format means that the cell has no
  // margin of its own. Once a margin is set, this call can replace it but not return the cell to
  // that state.
  if (margin < 0 || margin > grid::kMaxMargin) return false;
  return FormatBlock(grid, top, left, bottom, right, [&](CellFormat& f) { f.margin = margin; });
}
int GridCellMargin(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) {
    if (!g.InGrid(row, column)) return 0;
    const int own = g.FormatAt(row, column).margin;
    // Zero counts as a real margin: a stored 0 returns 0, while a stored -1 returns 2.
    return own >= 0 ? own : kDefaultMargin;
  });
}

// Both colours are stored whatever the mode, including 0, so each call replaces the earlier pair.
bool GridSetZebra(GridHandle grid, int mode, std::uint32_t odd_colour, std::uint32_t even_colour) {
  if (mode < 0 || mode > 2) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    g.Look().zebra = mode;
    // Keeps the low 24 bits and drops the top byte: 0x12345678 becomes 0x345678.
    g.Look().zebra_odd = odd_colour & 0xFFFFFF;
    g.Look().zebra_even = even_colour & 0xFFFFFF;
    return true;
  });
}

int GridLineStyle(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.Look().line_style; });
}
bool GridSetLineStyle(GridHandle grid, int style) {
  if (style < 0 || style > 3) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    g.Look().line_style = style;
    return true;
  });
}
std::uint32_t GridColourOf(GridHandle grid, GridColour role) {
  return WithGrid(grid, 0u, [&](GridModel& g) {
    const std::uint32_t* setting = ColourSetting(g.Look(), role);
    // An unknown role reads as 0, the same as a colour of 0, while GridSetColour refuses such a
    // role outright.
    return setting ? *setting : 0u;
  });
}
bool GridSetColour(GridHandle grid, GridColour role, std::uint32_t colour) {
  return WithGrid(grid, false, [&](GridModel& g) {
    std::uint32_t* setting = ColourSetting(g.Look(), role);
    if (!setting) return false;
    // A fresh look supplies the built-in value for the role. The colour is compared with
    // kGridDefaultColour before masking, because a masked value might no longer match it. The role
    // has already been found once, so the second lookup can't return null.
    grid::GridLook defaults;
    *setting = colour == kGridDefaultColour ? *ColourSetting(defaults, role) : colour & 0xFFFFFF;
    return true;
  });
}
bool GridSetDefaultFont(GridHandle grid, std::string_view name, int size) {
  // Name and size are checked together before either is written, so a refused call never leaves a
  // new name beside the old size.
  if (name.empty() || size <= 0 || size > grid::kMaxFontSize) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    g.Look().font_name = std::string(name);
    g.Look().font_size = size;
    return true;
  });
}

}  // namespace rt
