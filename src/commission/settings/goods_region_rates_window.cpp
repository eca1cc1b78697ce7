/*
 * Shows goods with one rate cell per sales region, lets the rates be edited singly, in batch or in
 * a matrix panel, and saves them to tcb.edb. Create loads the regions first, since their count
 * fixes the columns of both grids. The rows come from a working copy named by shown_: all goods
 * when category_ is empty, else the chosen category's. A save checks the figures, writes them into
 * that copy and then changes tcb.edb by the same choice. After a failed write the copy is taken
 * again, and all_goods_current_ tells whether the copy of all goods may be reused.
 */
#include "commission/settings/goods_region_rates_window.h"

#include <algorithm>

#include "commission/settings/goods_region_rates.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/tree_table.h"
#include "dialogs/typed_cells.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

constexpr int kHeaderRows = kGoodsRateHeaderRows;
constexpr int kCategoryColumn = 0, kCodeColumn = 1;
constexpr int kRegionWidth = 90, kTickWidth = 40;
// All goods and the chosen category have separate working tables, so showing a category leaves the
// copy of all goods as it was.
constexpr std::string_view kAllGoodsTable = "lszk.edb";
constexpr std::string_view kCategoryTable = "tcfl.edb";
constexpr std::string_view kBackupTable = "tcbbf.edb";

}  // namespace

// The handlers from BindEvents capture this, so the form goes before the members they use.
GoodsRegionRatesWindow::~GoodsRegionRatesWindow() { 按商品与区域制定提成比例.Destroy(); }

std::string GoodsRegionRatesWindow::CommissionFile(std::string_view name) const {
  return rt::JoinPath(module_.Context().commission_folder, name);
}

std::string GoodsRegionRatesWindow::ScratchFile(std::string_view name) const {
  return rt::JoinPath(module_.ProgramArea("lsk"), name);
}

bool GoodsRegionRatesWindow::Create() {
  // Without its regions the grid has no rate columns, and a save would empty every goods' list.
  if (!LoadRegions()) {
    rt::StandardMessageBox(UnreadText(TableUnread(RegionsFile()), "读取销售区域失败"), rt::kBoxCritical);
    return false;
  }
  rt::Form& form = 按商品与区域制定提成比例;
  if (!form.Create("按商品与区域制定提成比例", "按商品与区域制定提成比例",
                   {.width = kWidth, .height = kHeight}))
    return false;
  const rt::HWND window = form.Handle();
  工具条1.Create(window, "工具条1", 0, 0, kWidth, 36);
  for (const char* caption : {"保存(&B)", "打印(&D)"}) 工具条1.AddButton(caption);
  工具条1.AddButton("", {}, rt::ToolButtonStyle::kSeparator);
  for (const char* caption : {"全部打开(&A)", "批量输入(&R)", "导出"}) 工具条1.AddButton(caption);
  商品表.Create(window, "商品表", 0, 40, 600, 500);
  商品大类标签.Create(window, "商品大类标签", 610, 40, 180, 20, "商品分类");
  分类框.Create(window, "分类框", 610, 62, 180, 480);
  说明栏.Create(window, "说明栏", 0, 574, kWidth, 22,
                "  数据填列方法：在表格中直接编辑，2个点填0.02,5%填0.05，依此类推。");
  图片框3.Create(window, "图片框3", 0, 470, 600, 70, true);
  批量表.Create(图片框3.Handle(), "批量表", 2, 2, 520, 40);
  按钮1.Create(图片框3.Handle(), "按钮1", 2, 44, 90, 24, "批量填列");
  超级按钮3.Create(图片框3.Handle(), "超级按钮3", 576, 2, 20, 20, "×");
  // Starts hidden; 批量输入 toggles it and 超级按钮3 closes it.
  图片框3.SetVisible(false);

  // ScratchFile puts the working tables in this folder, so it is made before the copies below.
  rt::CreateFolder(module_.ProgramArea("lsk"));
  LoadCategories();
  // The view of all goods works on its own copy; the backup is kept for whoever looks for it.
  all_goods_current_ = rt::CopyTableFiles(CommissionFile("tcb.edb"), ScratchFile(kAllGoodsTable));
  rt::CopyTableFiles(CommissionFile("tcb.edb"), ScratchFile(kBackupTable));
  LayOutGoodsGrid();
  LayOutBatchGrid();
  矩阵面板.Create(window, 商品表.Grid(), regions_);
  BindEvents();
  // Comes last, as it places the controls and sizes the grid columns made above.
  Layout();
  return true;
}

std::string GoodsRegionRatesWindow::RegionsFile() const {
  return rt::JoinPath(module_.Context().customer_folder, "fqsz.edb");
}

void GoodsRegionRatesWindow::LoadCategories() {
  rt::TableFile categories;
  const std::string path = rt::JoinPath(module_.Context().goods_folder, "spxl.edb");
  // Not fatal: without the tree the window still opens, and 全部打开 can show the goods.
  if (!categories.Open(path, module_.TablePassword().View())) {
    rt::StandardMessageBox(UnreadText(TableUnread(path), "商品分类不能列出"), rt::kBoxCritical);
    return;
  }
  dialogs::LoadExpandedTree(分类框, categories,
                            rt::JoinPath(module_.Context().program_folder, "spk\\spfl.dat"));
}

bool GoodsRegionRatesWindow::LoadRegions() {
  regions_.clear();
  rt::TableFile table;
  if (!table.Open(RegionsFile(), module_.TablePassword().View()) || table.RecordCount() < 0) return false;
  // Record order gives each region its place in every rate list. Sorting or skipping regions here
  // would put rates under the wrong region.
  for (bool more = table.First(); more; more = table.Next()) regions_.push_back(table.ReadText(2));
  // Set even when the table has no records: it tells a readable empty table from one never read,
  // and the save insists on it.
  regions_read_ = true;
  return true;
}

void GoodsRegionRatesWindow::LayOutGoodsGrid() {
  const rt::GridHandle grid = 商品表.Grid();
  const int r = Regions();
  const int tick = ExtensionColumn();
  // Six goods columns, one per region, the tick and the hidden rate list. Three regions make 11
  // columns: goods in 0 to 5, regions in 6 to 8, the tick in 9 and the list in 10.
  rt::GridSetColumnCount(grid, r + 8);
  rt::GridSetRowCount(grid, kHeaderRows);
  rt::GridSetFixedRows(grid, kHeaderRows);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, true);
  const struct {
    int column;
    const char* title;
  } merged[] = {
      {kCategoryColumn, "分类"}, {kCodeColumn, "商品编号"}, {kRatesNameColumn, "商品名称"}, {tick, "扩展"}};
  for (const auto& [column, title] : merged) {
    rt::GridSetCellText(grid, 0, column, title);
    rt::GridMerge(grid, 0, column, 1, column);
  }
  // With no regions the tick stands in the first region column, and the range to merge would end
  // before it starts.
  if (r > 0) {
    rt::GridSetCellText(grid, 0, kRatesFirstRegionColumn, "提成比例");
    rt::GridMerge(grid, 0, kRatesFirstRegionColumn, 0, tick - 1);
  }
  // The save writes the rates alone, read as figures and joined into the memo 提成比例.
  for (int column : {kCodeColumn, kRatesNameColumn})
    MarkColumnFieldless(商品表, column, "shows the goods item; the save writes its rates alone");
  for (int i = 0; i < r; ++i) {
    rt::GridSetCellText(grid, 1, kRatesFirstRegionColumn + i, regions_[static_cast<std::size_t>(i)]);
    rt::GridSetColumnWidth(grid, kRatesFirstRegionColumn + i, kRegionWidth);
    MarkColumnFieldless(商品表, kRatesFirstRegionColumn + i, kFigureBox);
  }
  rt::GridSetColumnKind(grid, tick, rt::kGridColumnCheckBox);
  rt::GridSetColumnWidth(grid, tick, kTickWidth);
  // Zero width hides these columns but keeps their texts: ExtensionEdited reads the flags, and the
  // last column holds the list of a row rated per matrix cell.
  for (int column : {kCategoryColumn, kRatesFlagsColumn, kRatesHeaderColumn, kRatesContentColumn, tick + 1})
    rt::GridSetColumnWidth(grid, column, 0);
}

void GoodsRegionRatesWindow::LayOutBatchGrid() {
  const rt::GridHandle grid = 批量表.Grid();
  const int tick = ExtensionColumn();
  // Same column numbers as the goods grid, so FillBatch can copy column to column and Layout can
  // take over the widths. The columns without a use here are hidden below.
  rt::GridSetColumnCount(grid, Regions() + 8);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetFixedRows(grid, 0);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, true);
  rt::GridSetCellText(grid, 0, kCodeColumn, "提成比例批量填列");
  rt::GridSetCellText(grid, 0, kRatesNameColumn, "在对应分区位置填列数据");
  for (int column :
       {kCategoryColumn, kRatesFlagsColumn, kRatesHeaderColumn, kRatesContentColumn, tick, tick + 1})
    rt::GridSetColumnWidth(grid, column, 0);
  // Only the region columns take rates.
  rt::GridSetReadOnly(grid, 0, 0, 0, kRatesContentColumn, true);
  rt::GridSetReadOnly(grid, 0, tick, 0, tick + 1, true);
  for (int column = kRatesFirstRegionColumn; column < tick; ++column)
    MarkColumnFieldless(批量表, column, kFigureBox);
}

void GoodsRegionRatesWindow::BindEvents() {
  rt::Form& form = 按商品与区域制定提成比例;
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    module_.Context().help.Request({"提成说明", 1});
  });
  form.On(rt::Event::kResized, [this] { Layout(); });
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { Command(event.item); });
  // A selection moved with the keys only browses the tree.
  分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    if (event.cause == rt::kCauseMouse) SelectCategory(event.item);
  });
  商品表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) {
    // A cancelled edit changed no tick, and the header rows have none to act on.
    if (!event.cancel && event.column == ExtensionColumn() && event.item >= kHeaderRows)
      ExtensionEdited(event.item);
  });
  商品表.On(rt::GridEvent(rt::kGridCursorMoved),
            [this](rt::ControlEvent& event) { 矩阵面板.ShowCellPlace(event.item, event.column); });
  商品表.On(rt::GridEvent(rt::kGridDoubleClick), [this](rt::ControlEvent& event) {
    // The matrix opens only from a region cell of a ticked goods row. In an unticked row the same
    // cell holds one plain rate and is edited in place.
    const bool region = event.column >= kRatesFirstRegionColumn && event.column < ExtensionColumn();
    if (region && event.item >= kHeaderRows && RowTicked(event.item))
      矩阵面板.OpenRateMatrixEditor(event.item, event.column);
  });
  按钮1.On(rt::Event::kClick, [this] { FillBatch(); });
  超级按钮3.On(rt::Event::kClick, [this] { 图片框3.SetVisible(false); });
}

void GoodsRegionRatesWindow::Command(int index) {
  switch (index) {
    case kSaveButton:
      return SaveGoodsRegionRates();
    case kPrintButton:
      return PrintGoodsRates();
    case kOpenAllButton:
      return OpenAll();
    case kBatchButton:
      return ToggleBatchPanel();
    case kExportButton:
      return ExportGoodsRates();
    default:
      return;
  }
}

void GoodsRegionRatesWindow::Layout() {
  const rt::Form& form = 按商品与区域制定提成比例;
  const int cw = form.ClientWidth();
  const int ch = form.ClientHeight();
  const int side = 190;
  // The lower bounds here and below keep sizes and positions from going negative when the window
  // is very small.
  const int grid_width = std::max(cw - side, 100);
  const int grid_height = std::max(ch - 40 - 26, 100);
  工具条1.Move(0, 0, cw, 36);
  商品表.Move(0, 40, grid_width, grid_height);
  商品大类标签.Move(grid_width + 6, 40, side - 10, 20);
  分类框.Move(grid_width + 6, 62, side - 10, std::max(grid_height - 22, 40));
  说明栏.Move(0, ch - 24, cw, 22);
  // Lies over the bottom 74 of the goods grid instead of shrinking it. A client area of 800 by 600
  // gives a grid of 610 by 534, and the panel then starts at 500.
  图片框3.Move(0, 40 + grid_height - 74, grid_width, 74);
  批量表.Move(2, 2, std::max(grid_width - 30, 40), 40);
  超级按钮3.Move(std::max(grid_width - 24, 0), 2);
  // Wider than the side strip: at a client width of 800 it starts at 520 and covers the category
  // tree and the right edge of the grid.
  矩阵面板.Move(std::max(cw - 280, 0), 40, 280, grid_height);

  const rt::GridHandle goods = 商品表.Grid();
  rt::GridSetColumnWidth(goods, kCodeColumn, grid_width / 10);
  rt::GridSetColumnWidth(goods, kRatesNameColumn, grid_width * 16 / 100);
  // Every batch cell stands under its region.
  const rt::GridHandle batch = 批量表.Grid();
  // Must follow the goods widths set above, because it copies them. Columns hidden there stay
  // hidden here; the tick, visible in the goods grid, is forced to zero.
  for (int column = 0; column < rt::GridColumnCount(batch); ++column)
    rt::GridSetColumnWidth(batch, column,
                           column == ExtensionColumn() ? 0 : rt::GridColumnWidth(goods, column));
}

void GoodsRegionRatesWindow::SelectCategory(int item) {
  rt::BusyCursor busy;
  // Set before the rates are shown, as the copy selects by this path and a later save replaces by
  // it.
  category_ = dialogs::CategoryPathOf(分类框, item);
  ShowCategoryRates();
}

void GoodsRegionRatesWindow::ShowCategoryRates() {
  const std::string table = ScratchFile(kCategoryTable);
  // Copied anew at each choice, so the rows show what was saved last. Edits not yet saved go with
  // the old rows.
  if (CopyCategoryGoodsRates(CommissionFile("tcb.edb"), table, module_.TablePassword().View(), category_)) {
    FillGoodsRates(table);
    return;
  }
  // No stale rows of another category may be shown, or saved over this one.
  ShowNoRates();
}

void GoodsRegionRatesWindow::OpenAll() {
  分类框.SetSelection(-1);
  // To the save and to ReloadShownRates an empty path means all goods.
  category_.clear();
  ShowAllRates();
}

// Reuses the copy made earlier while it is current. A save of all goods goes through this very
// copy, so the two still agree afterwards; a category save has to refresh it.
void GoodsRegionRatesWindow::ShowAllRates() {
  // A copy that failed after a category save would bring back the rates saved before it.
  if (!all_goods_current_)
    all_goods_current_ = rt::CopyTableFiles(CommissionFile("tcb.edb"), ScratchFile(kAllGoodsTable));
  if (all_goods_current_) {
    FillGoodsRates(ScratchFile(kAllGoodsTable));
    return;
  }
  ShowNoRates();
}

void GoodsRegionRatesWindow::ReloadShownRates() {
  // The working copy may hold rows of the refused save: taken again from tcb.edb.
  if (category_.empty()) {
    // Forces ShowAllRates to copy again; the category branch needs no flag, as it copies every
    // time.
    all_goods_current_ = false;
    ShowAllRates();
  } else {
    ShowCategoryRates();
  }
}

void GoodsRegionRatesWindow::FillGoodsRates(std::string_view table_path) {
  // The panel edits a cell of the rows that go now.
  矩阵面板.Close();
  // Set before the fill, because ShowNoRates must be able to clear it again when the fill fails.
  shown_ = std::string(table_path);
  if (!FillGoodsRateGrid(商品表.Grid(), table_path, module_.TablePassword().View(), Regions())) ShowNoRates();
}

void GoodsRegionRatesWindow::ShowNoRates() {
  // The working tables are copies of tcb.edb: what they could not give, tcb.edb could not.
  const std::string reason = UnreadText(TableUnread(CommissionFile("tcb.edb")), "读取提成比例失败");
  矩阵面板.Close();
  rt::GridSetRowCount(商品表.Grid(), kHeaderRows);
  // With no table named and no goods rows left, SaveGoodsRegionRates returns at once, so an unread
  // view cannot replace stored rates.
  shown_.clear();
  rt::StandardMessageBox(reason, rt::kBoxCritical);
}

void GoodsRegionRatesWindow::SetRowRegionsReadOnly(int row, bool read_only) {
  // The goods item's own cells stay read-only: no save stores them.
  rt::GridSetReadOnly(商品表.Grid(), row, kRatesFirstRegionColumn, row, ExtensionColumn() - 1, read_only);
}

bool GoodsRegionRatesWindow::RowTicked(int row) const {
  return rt::GridCellTicked(商品表.Grid(), row, ExtensionColumn());
}

// Runs once the edit has ended, so the grid already holds the new tick. Ticking locks the row's
// region cells, leaving them to the matrix panel, and unticking opens them for plain rates.
void GoodsRegionRatesWindow::ExtensionEdited(int row) {
  const std::string flags = rt::GridCellText(商品表.Grid(), row, kRatesFlagsColumn);
  // Flags beginning with "0" rule a matrix out, so the tick just set is taken back and the cells
  // stay open.
  if (flags.starts_with("0")) {
    // No matrix: one rate per region only.
    rt::GridSetCellLogical(商品表.Grid(), row, ExtensionColumn(), false);
    SetRowRegionsReadOnly(row, false);
    return;
  }
  SetRowRegionsReadOnly(row, RowTicked(row));
}

void GoodsRegionRatesWindow::ToggleBatchPanel() { 图片框3.SetVisible(!图片框3.Visible()); }

// Serves both grids, whose region columns have the same numbers. The region's name is part of each
// label, which tells columns of the same kind apart.
std::vector<dialogs::FigureColumn> GoodsRegionRatesWindow::RegionRateColumns() const {
  std::vector<dialogs::FigureColumn> columns;
  for (int i = 0; i < Regions(); ++i)
    columns.push_back({kRatesFirstRegionColumn + i, FigureKind::kRate,
                       "提成比例（" + regions_[static_cast<std::size_t>(i)] + "）", 0.0});
  return columns;
}

void GoodsRegionRatesWindow::FillBatch() {
  const rt::GridHandle goods = 商品表.Grid();
  const rt::GridHandle batch = 批量表.Grid();
  // Every goods row would take what the batch cell says: it must read as a rate first.
  if (const std::optional<dialogs::CellRefusal> refusal =
          dialogs::ReadFigureCells(batch, 0, RegionRateColumns())) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(batch, *refusal);
    return;
  }
  for (int row = kHeaderRows; row < rt::GridRowCount(goods); ++row) {
    // A ticked row holds a list of rates in each region cell, which one batch rate would
    // overwrite.
    if (RowTicked(row)) continue;
    for (int column = kRatesFirstRegionColumn; column < ExtensionColumn(); ++column) {
      const std::string rate = rt::GridCellText(batch, 0, column);
      // An empty batch cell leaves its region alone, so one region can be filled without touching
      // the others.
      if (!rate.empty()) rt::GridSetCellText(goods, row, column, rate);
    }
  }
}

// Checks, writes the working copy, then replaces in tcb.edb, in that order: a refused figure
// touches no table, and a failure in the working copy is found before tcb.edb is opened for the
// change.
void GoodsRegionRatesWindow::SaveGoodsRegionRates(const AppendProbe& probe) {
  const rt::GridHandle grid = 商品表.Grid();
  const int rows = rt::GridRowCount(grid) - kHeaderRows;
  // Returns without a message when there is nothing to store.
  if (rows <= 0 || shown_.empty() || !regions_read_) return;
  // The lines read each rate as a number: "2%" would be a rate of 2. Rows rated per matrix cell
  // were read in the matrix panel.
  if (const std::optional<dialogs::CellRefusal> refusal = dialogs::ReadFigureCells(
          grid, kHeaderRows, RegionRateColumns(), [this](int row, int) { return !RowTicked(row); })) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(grid, *refusal);
    return;
  }
  // Joined once, so the working copy and the hidden list column get the same texts.
  const std::vector<GoodsRateRow> records = GoodsRateRowsOf(grid, Regions());
  const rt::ScopedSecret password = module_.TablePassword();
  // Reaches only the working copy. On failure the reload shows the rates of tcb.edb again, and the
  // edits in the grid are lost.
  if (!WriteRatesToScratch(shown_, password.View(), records)) {
    rt::StandardMessageBox(FailureText(TableUnwritten(shown_), "保存数据失败"));
    ReloadShownRates();
    return;
  }
  // Brings the hidden list of each per-cell row in line with what was written: record 0 belongs to
  // grid row 2, below the two header rows.
  for (int k = 0; k < rows; ++k)
    if (records[static_cast<std::size_t>(k)].per_cell)
      rt::GridSetCellText(grid, k + kHeaderRows, ExtensionColumn() + 1,
                          records[static_cast<std::size_t>(k)].rates);
  const std::string tcb = CommissionFile("tcb.edb");
  // The choice must match how shown_ was filled. Replacing everything from a category's copy would
  // remove all other goods from tcb.edb.
  const bool saved = category_.empty()
                         ? ReplaceAllGoodsRates(tcb, shown_, password.View(), probe)
                         : ReplaceCategoryGoodsRates(tcb, shown_, password.View(), category_, probe);
  if (!saved) {
    rt::StandardMessageBox(FailureText(TablesUnopened({tcb, shown_}, password.View()), "保存失败！"),
                           rt::kBoxCritical);
    ReloadShownRates();
    return;
  }
  // The view of all goods shows what tcb.edb now holds.
  if (!category_.empty()) all_goods_current_ = rt::CopyTableFiles(tcb, ScratchFile(kAllGoodsTable));
  rt::StandardMessageBox("保存成功！", rt::kBoxInformation);
}

void GoodsRegionRatesWindow::PrintGoodsRates() {
  dialogs::ApplyGridPrintSetup({按商品与区域制定提成比例.Handle(), 商品表.Grid()}, "销售提成表",
                               CommissionFile("zovo.ini"), "销售提成表");
}

void GoodsRegionRatesWindow::ExportGoodsRates() {
  rt::FileDialogOptions options;
  options.title = "导出";
  options.filter = "所有文件(*.*)|*.*";
  options.owner = 按商品与区域制定提成比例.Handle();
  rt::SaveFileDialog(options);
}

}  // namespace tarvin
