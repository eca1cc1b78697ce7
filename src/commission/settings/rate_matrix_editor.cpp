/*
 * Unpacks one region cell of the goods grid, whose rates are held as a single text, into an
 * editable list, and packs the list back into that cell. OpenRateMatrixEditor reads the header,
 * kind and content of the goods row, builds the lines and then fills in the rates; SaveRateMatrix
 * checks the rates and joins them. These steps share one numbering: with m second-level items,
 * pair (i, j) stands on grid row i * m + j + 1. A row height of 0 marks a line that does not
 * apply, so the lines must be built before rates are filled in or checked.
 */
#include "commission/settings/rate_matrix_editor.h"

#include <algorithm>
#include <utility>

#include "core/entry_fields.h"
#include "core/text_grid.h"
#include "dialogs/typed_cells.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_print.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr int kFirstColumn = 0, kSecondColumn = 1, kRateColumn = 2;

// The items of one "&"-part of 表头 split at "!"; a missing or empty part has none.
std::vector<std::string> HeaderItems(std::string_view header, std::size_t part) {
  // "红!蓝&S!M" gives 红 and 蓝 for part 0, S and M for part 1.
  const std::vector<std::string> parts = rt::Split(header, "&");
  if (part >= parts.size() || parts[part].empty()) return {};
  return rt::Split(parts[part], "!");
}

// Widths go by bytes, not characters, with a floor of 50: at 7.5 per byte a 6-byte name (45) still
// gets 50, a 10-byte name gets 75.
int NameWidth(const std::vector<std::string>& names, double per_byte) {
  double widest = 50;
  for (const std::string& name : names)
    widest = std::max(widest, static_cast<double>(name.size()) * per_byte);
  return static_cast<int>(widest);
}

}  // namespace

void RateMatrixEditor::Create(rt::HWND parent, rt::GridHandle goods, std::vector<std::string> region_names) {
  // Only the handle is kept: the goods grid belongs to the window, and later reads and writes of
  // its cells go through this handle.
  goods_ = goods;
  regions_ = std::move(region_names);
  图片框2.Create(parent, "图片框2", 0, 0, 260, 400, true);
  const rt::HWND panel = 图片框2.Handle();
  标签1.Create(panel, "标签1", 4, 4, 220, 36, "未选择");
  超级按钮1.Create(panel, "超级按钮1", 234, 2, 20, 20, "×");
  数量编辑表.Create(panel, "数量编辑表", 4, 44, 250, 300);
  图片框1.Create(panel, "图片框1", 4, 350, 250, 40);
  超级按钮7.Create(图片框1.Handle(), "超级按钮7", 4, 4, 70, 30, "保存");
  超级按钮2.Create(图片框1.Handle(), "超级按钮2", 82, 4, 70, 30, "打印");
  超级按钮5.Create(图片框1.Handle(), "超级按钮5", 160, 4, 70, 30, "关闭");
  超级按钮7.On(rt::Event::kClick, [this] { SaveRateMatrix(); });
  超级按钮2.On(rt::Event::kClick, [this] { PrintRateMatrix(); });
  超级按钮1.On(rt::Event::kClick, [this] { Close(); });
  超级按钮5.On(rt::Event::kClick, [this] { Close(); });

  const rt::GridHandle grid = 数量编辑表.Grid();
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 2);
  rt::GridSetEditable(grid, true);
  rt::GridSetCellText(grid, 0, kFirstColumn, "一级参数");
  rt::GridSetCellText(grid, 0, kSecondColumn, "二级参数");
  rt::GridSetCellText(grid, 0, kRateColumn, "提成比例");
  MarkColumnFieldless(数量编辑表, kRateColumn, kFigureBox);
  图片框2.SetVisible(false);
}

// The offsets repeat the proportions used in Create: a 260 × 400 panel gives the 250 × 300 grid,
// the button strip at 350 and the × button at 234 again. The max calls keep a very small panel
// from producing negative sizes.
void RateMatrixEditor::Move(int x, int y, int width, int height) {
  图片框2.Move(x, y, width, height);
  数量编辑表.Move(4, 44, std::max(width - 10, 0), std::max(height - 100, 0));
  图片框1.Move(4, std::max(height - 50, 0), std::max(width - 10, 0), 40);
  超级按钮1.Move(std::max(width - 26, 0), 2);
}

void RateMatrixEditor::ShowCellPlace(int row, int column) {
  if (!图片框2.Visible()) NameCellPlace(row, column);
}

void RateMatrixEditor::NameCellPlace(int row, int column) {
  // Region columns start at 6, so column 8 is regions_[2]. The goods columns before them give a
  // negative index and leave the caption alone.
  const int region = column - kRatesFirstRegionColumn;
  if (region < 0 || region >= static_cast<int>(regions_.size())) return;
  标签1.SetCaption("/商品名称：" + rt::GridCellText(goods_, row, kRatesNameColumn) + "\r\n/当前区域：" +
                   regions_[static_cast<std::size_t>(region)]);
}

void RateMatrixEditor::OpenRateMatrixEditor(int row, int column) {
  const std::string header = rt::GridCellText(goods_, row, kRatesHeaderColumn);
  first_ = HeaderItems(header, 0);
  second_ = HeaderItems(header, 1);
  // The target of a later save is fixed here, so moving the cursor in the goods grid while the
  // panel is open does not redirect it.
  row_ = row;
  column_ = column;
  NameCellPlace(row, column);
  const rt::GridHandle grid = 数量编辑表.Grid();
  // Drops the lines of the goods opened before. A kind that is not listed below keeps just this
  // header row, which SaveRateMatrix recognises by the row count.
  rt::GridSetRowCount(grid, 1);
  const std::string flags = rt::GridCellText(goods_, row, kRatesFlagsColumn);
  const char kind = flags.empty() ? '\0' : flags[0];
  if (kind == '0') {
    图片框2.SetVisible(false);
    return;
  }
  if (kind == '1' || kind == '2') {
    SizeRows();
    if (kind == '1') {
      BuildFullMatrixRows();
    } else {
      BuildListedMatrixRows(rt::GridCellText(goods_, row, kRatesContentColumn));
    }
    // Must follow the row builders: it looks at their row heights to decide which lines may show a
    // rate.
    FillMatrixRates(rt::GridCellText(goods_, row, column));
    // Hides the extra last line that SizeRows adds. With no items the grid has 2 rows, so this
    // hides row 1 and only the header shows.
    rt::GridSetRowHeight(grid, rt::GridRowCount(grid) - 1, 0);
  }
  图片框2.SetVisible(true);
}

void RateMatrixEditor::SizeRows() {
  // One header row, the cell rows and one tail row: 3 first-level and 2 second-level items make 6
  // cells and 8 rows, cells on rows 1 to 6 and the tail on row 7.
  const int cells = static_cast<int>(first_.size() * second_.size());
  rt::GridSetRowCount(数量编辑表.Grid(), cells + 2);
}

void RateMatrixEditor::BuildFullMatrixRows() {
  const rt::GridHandle grid = 数量编辑表.Grid();
  const std::size_t m = second_.size();
  for (std::size_t i = 0; i < first_.size(); ++i) {
    for (std::size_t j = 0; j < m; ++j) {
      const int r = static_cast<int>(i * m + j) + 1;
      // The first-level name is written only on the first line of its block, so a block reads as a
      // group.
      if (j == 0) {
        rt::GridSetCellText(grid, r, kFirstColumn, first_[i]);
        if (first_[i].empty()) rt::GridSetRowHeight(grid, r, 0);
      }
      rt::GridSetCellText(grid, r, kSecondColumn, second_[j]);
      if (second_[j].empty()) rt::GridSetRowHeight(grid, r, 0);
    }
  }
  SetNameWidths(7.5);
}

void RateMatrixEditor::BuildListedMatrixRows(std::string_view content) {
  const rt::GridHandle grid = 数量编辑表.Grid();
  const int n = static_cast<int>(first_.size());
  const int m = static_cast<int>(second_.size());
  // The loops index n rows of m cells, so the split is asked for exactly that shape, taken from
  // the header and not from the content text.
  const TextGrid cells = SplitText2D(content, "&", "!", n, m);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const int r = i * m + j + 1;
      if (j == 0) {
        rt::GridSetCellText(grid, r, kFirstColumn, first_[static_cast<std::size_t>(i)]);
        if (first_[static_cast<std::size_t>(i)].empty()) rt::GridSetRowHeight(grid, r, 0);
      }
      const std::string& cell = cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // The second column shows the text from the content, not the header's second-level item,
      // though SetNameWidths still measures the header items.
      rt::GridSetCellText(grid, r, kSecondColumn, cell);
      // The goods item has no such colour × size cell.
      if (cell.empty()) rt::GridSetRowHeight(grid, r, 0);
    }
  }
  SetNameWidths(8);
}

void RateMatrixEditor::SetNameWidths(double per_byte) {
  const rt::GridHandle grid = 数量编辑表.Grid();
  rt::GridSetColumnWidth(grid, kFirstColumn, NameWidth(first_, per_byte));
  rt::GridSetColumnWidth(grid, kSecondColumn, NameWidth(second_, per_byte));
}

void RateMatrixEditor::FillMatrixRates(std::string_view rates) {
  // A region cell without rates is normal for goods not yet priced there: the lines stay listed,
  // ready for typing, and no error is shown.
  if (rates.empty()) return;
  const int n = static_cast<int>(first_.size());
  const int m = static_cast<int>(second_.size());
  // Rates are stored but the header gives no lines to put them on. The panel still opens, and
  // SaveRateMatrix then leaves the stored text untouched.
  if (n == 0 || m == 0) {
    rt::StandardMessageBox(kMatrixDataError);
    return;
  }
  const TextGrid cells = SplitText2D(rates, "&", "!", n, m);
  const rt::GridHandle grid = 数量编辑表.Grid();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const int r = i * m + j + 1;
      // A rate stored for a hidden line is not carried into the grid, so the next save writes that
      // place blank.
      const bool hidden = rt::GridRowHeight(grid, r) == 0;
      rt::GridSetCellText(
          grid, r, kRateColumn,
          hidden ? std::string() : cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
  }
}

// Hidden lines are read too, so that each rate keeps its place in the text. For 2 × 2 items with
// 0.1, 0.2, 0.3 and 0.4 on rows 1 to 4 the result is "0.1!0.2&0.3!0.4", the shape FillMatrixRates
// splits again.
std::string RateMatrixEditor::RateMatrixFromGrid() const {
  const rt::GridHandle grid = 数量编辑表.Grid();
  const std::size_t m = second_.size();
  TextGrid rates(first_.size(), std::vector<std::string>(m));
  for (std::size_t i = 0; i < first_.size(); ++i)
    for (std::size_t j = 0; j < m; ++j)
      rates[i][j] = rt::GridCellText(grid, static_cast<int>(i * m + j) + 1, kRateColumn);
  return JoinText2D(rates, "&", "!");
}

void RateMatrixEditor::SaveRateMatrix() {
  // Without its cell rows (no items, or a kind the panel does not list) the text would only
  // blank the region's rates.
  const int rows = static_cast<int>(first_.size() * second_.size());
  const rt::GridHandle grid = 数量编辑表.Grid();
  // Tells a built list from a bare header: one cell already needs 3 rows, while an unlisted kind
  // leaves 1.
  if (rows > 0 && rt::GridRowCount(grid) == rows + 2) {
    // A rate is read as the document lines will read it: "2%" would stamp a rate of 2.
    const auto shown = [&](int row, int) { return row <= rows && rt::GridRowHeight(grid, row) != 0; };
    // Hidden lines and the tail line are not checked, as nobody can type there. A refusal returns
    // with the panel open and the goods grid unchanged, so the typed rates can be corrected.
    if (const std::optional<dialogs::CellRefusal> refusal =
            dialogs::ReadFigureCells(grid, 1, {{kRateColumn, FigureKind::kRate, "提成比例", 0.0}}, shown)) {
      rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
      dialogs::FocusRefusedCell(grid, *refusal);
      return;
    }
    rt::GridSetCellText(goods_, row_, column_, RateMatrixFromGrid());
  }
  图片框2.SetVisible(false);
}

void RateMatrixEditor::PrintRateMatrix() {
  const rt::GridHandle grid = 数量编辑表.Grid();
  rt::GridSetPrintTitle(grid, 标签1.Caption(), "黑体", 24);
  rt::GridSetPrintMargin(grid, 1, 100);
  rt::GridSetPrintMargin(grid, 3, 100);
  rt::GridPrintPreview(grid);
}

void RateMatrixEditor::Close() { 图片框2.SetVisible(false); }

}  // namespace tarvin
