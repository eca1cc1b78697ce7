/*
 * Lists the goods of a category chosen in the left tree, or goods whose category is no leaf of
 * that tree, and writes the ticked ones into a leaf chosen in the right tree. Both uses share one
 * grid, and listing_category_ tells them apart: the adjustment works by staged row number and
 * needs it true, while the repair works by goods codes read from the grid. The interval of 时钟1
 * doubles as the busy flag that turns away a second start. A successful write marks the goods as
 * adjusted in the module, and the closing handler reads that mark.
 */
#include "goods/windows/recategorise_window.h"

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/table/table.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace {

constexpr int kBusyInterval = 500;
constexpr const char* kHint =
    "说明：选现行分类，出分类中商品，在商品表勾选“要调整的商品”，选择好要改成的类，点“执行调整”完成。"
    "再选现行分类，可以测试调整";

}  // namespace

RecategoriseWindow::RecategoriseWindow(ui::UiInstance& goods_ui, GoodsModule& module,
                                       std::function<void()> reset_opener)
    : host(goods_ui.Ui()),
      执行调整(goods_ui.Ui()),
      现行分类(goods_ui.Ui()),
      要改成的分类(goods_ui.Ui()),
      module_(module),
      reset_opener_(std::move(reset_opener)) {}

// Destroying the form in the body lets the kDestroyed handler run while module_ and reset_opener_
// still exist, since members go only after the body.
RecategoriseWindow::~RecategoriseWindow() { form.Destroy(); }

bool RecategoriseWindow::Create(rt::HWND owner) {
  // The mark is kept by the module, so it can already be set when this window opens.
  form.On(rt::Event::kDestroyed, [this] {
    if (module_.GoodsAdjusted() && reset_opener_) reset_opener_();
  });
  if (!form.Create(kCaption, kCaption,
                   {.width = 1024, .height = 524, .border = rt::FormBorder::kFixed, .owner = owner}))
    return false;
  std::string skin;
  rt::ReadFileBytes(NextSkinPicturePath(module_.Context().program_folder), skin);
  host.Attach(form.Handle(), {.skin = skin, .theme_colour = 0xFFFFFF, .frame_bits = ui::kFrameCloseButton});
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    if (kind == 2 && key == 执行调整.Key()) RunCategoryAdjustment();
  });
  CreateControls();
  // Without the category table both trees stay empty and the window still opens.
  if (rt::TableFile* categories = module_.CurrentTable(module_.TableSet().categories)) {
    const std::string tree_file = rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile);
    LoadCategoryTree(左树型框, *categories, tree_file);
    LoadCategoryTree(右树型框, *categories, tree_file);
  }
  host.RedrawElement();
  return true;
}

void RecategoriseWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  const ui::UiLabelOptions white{.text_colour = ui::ColorToArgb(0xFFFFFF)};
  现行分类.Create(window, "现行分类", 8, 32, 240, 20, white);
  要改成的分类.Create(window, "要改成的分类", 768, 32, 240, 20, white);
  执行调整.Create(window, "执行调整", 822, 442, 136, 40, {.text_colour = ui::ColorToArgb(0x000000, 180)});

  左树型框.Create(window, "左树型框", 8, 56, 240, 368);
  左树型框.On(rt::Event::kSelectionChanged,
              [this](rt::ControlEvent& event) { ChooseCurrentCategory(event.cause); });
  右树型框.Create(window, "右树型框", 768, 56, 240, 368);
  右树型框.On(rt::Event::kSelectionChanged,
              [this](rt::ControlEvent& event) { ChooseTargetCategory(event.cause); });

  商品表.Create(window, "商品表", 256, 32, 504, 368);
  const rt::GridHandle grid = 商品表.Grid();
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetCellText(grid, 0, 0, "商品编号");
  rt::GridSetCellText(grid, 0, 1, "商品名称");
  rt::GridSetCellText(grid, 0, 2, "是否调整选择");
  // Integer division gives 161, 226 and 90, which leaves 27 of the grid's 504 free.
  rt::GridSetColumnWidth(grid, 0, 504 * 32 / 100);
  rt::GridSetColumnWidth(grid, 1, 504 * 45 / 100);
  rt::GridSetColumnWidth(grid, 2, 504 * 18 / 100);
  FormatGridHeader(grid, 1);
  rt::GridSetColumnKind(grid, 2, rt::kGridColumnCheckBox);
  // Nothing typed over a listed item is stored: the repair looks the code up, the name only shows.
  MarkColumnFieldless(商品表, 0, "a goods code the repair looks up");
  MarkColumnFieldless(商品表, 1, kShownOnly);

  状态条1.Create(window, "状态条1", 256, 404, 392, 20);
  // Parts 0 and 2 keep their captions; the two tree handlers write the chosen titles into parts 1
  // and 3.
  状态条1.SetParts({90, 100, 110});
  状态条1.SetPartText(0, "当前分类是：");
  状态条1.SetPartText(2, "调整后的分类是：");
  按钮2.Create(window, "按钮2", 648, 404, 48, 20, "全选");
  按钮3.Create(window, "按钮3", 704, 404, 48, 20, "全取消");
  检查按钮.Create(window, "检查按钮", 8, 432, 72, 24, "检查错误");
  检查按钮1.Create(window, "检查按钮1", 88, 432, 72, 24, "修复错误");
  // Enabled by a check that finds goods, and disabled again by a successful repair.
  检查按钮1.SetEnabled(false);
  按钮2.On(rt::Event::kClick, [this] { SetAllAdjustMarks(true); });
  按钮3.On(rt::Event::kClick, [this] { SetAllAdjustMarks(false); });
  检查按钮.On(rt::Event::kClick, [this] { CheckMisfiledGoods(); });
  检查按钮1.On(rt::Event::kClick, [this] { RepairMisfiledGoods(); });
  透明标签1.Create(window, "透明标签1", 16, 472, 768, 24, kHint, {.transparent = true});
  时钟1.Create(window, "时钟1", 0);
}

// The interval is what Busy() reads, so each BusyOn needs its BusyOff: a return between them would
// leave the window refusing further work.
void RecategoriseWindow::BusyOn() {
  时钟1.SetInterval(kBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
}

void RecategoriseWindow::BusyOff() { 时钟1.SetInterval(0); }

void RecategoriseWindow::Show(std::string_view text, int icon) {
  rt::StandardMessageBox(text, icon, {}, form.Handle());
}

// Cutting the grid to its header drops old rows with their ticks. Appending in order puts goods[0]
// in row 1, goods[1] in row 2, which keeps grid rows equal to staging records.
void RecategoriseWindow::ListGoods(const std::vector<ListedGoods>& goods) {
  const rt::GridHandle grid = 商品表.Grid();
  rt::GridSetRowCount(grid, 1);
  for (const ListedGoods& item : goods) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, item.code);
    rt::GridSetCellText(grid, row, 1, item.name);
  }
}

// Restages the goods for the newly chosen category. If staging fails the grid keeps only its
// header, so there is no row to tick.
void RecategoriseWindow::ChooseCurrentCategory(int cause) {
  if (cause == rt::kCauseKeyboard || Busy()) return;
  BusyOn();
  rt::GridSetRowCount(商品表.Grid(), 1);
  const int item = 左树型框.Selection();
  current_path_ = CategoryPathOf(左树型框, item);
  状态条1.SetPartText(1, item >= 0 ? 左树型框.Title(item) : std::string());
  std::vector<ListedGoods> goods;
  if (StageCategoryGoods(module_, current_path_, goods)) ListGoods(goods);
  listing_category_ = true;
  BusyOff();
}

// Only shows the title. The target itself is read from the tree by TargetChosen when a write
// starts.
void RecategoriseWindow::ChooseTargetCategory(int cause) {
  if (cause == rt::kCauseKeyboard) return;
  const int item = 右树型框.Selection();
  状态条1.SetPartText(3, item >= 0 ? 右树型框.Title(item) : std::string());
}

void RecategoriseWindow::SetAllAdjustMarks(bool tick) {
  const rt::GridHandle grid = 商品表.Grid();
  for (int r = 1; r < rt::GridRowCount(grid); ++r) rt::GridSetCellLogical(grid, r, 2, tick);
}

// Accepts a leaf only, because goods filed under a category with children would count as misfiled
// in the next check. target_path is written on success alone.
bool RecategoriseWindow::TargetChosen(std::string& target_path) {
  const int target = 右树型框.Selection();
  if (target >= 0 && 右树型框.HasChildren(target)) {
    Show("请选择调整后的分类的最小层级", rt::kBoxQuestion);
    return false;
  }
  if (target < 0) {
    Show("没有选择调整后的分类", rt::kBoxQuestion);
    return false;
  }
  target_path = CategoryPathOf(右树型框, target);
  return true;
}

void RecategoriseWindow::RunCategoryAdjustment() {
  const rt::BusyCursor cursor;
  // After 检查错误 the rows are no longer the staged goods: nothing to adjust until a category is
  // chosen again.
  if (Busy() || !listing_category_) return;
  if (左树型框.Selection() < 0) {
    Show("没有选择现行分类", rt::kBoxQuestion);
    return;
  }
  std::string target_path;
  if (!TargetChosen(target_path)) return;
  BusyOn();
  const rt::GridHandle grid = 商品表.Grid();
  // Row numbers stand for staging records here: ticks in rows 2 and 5 pass {2, 5}. Sorting or
  // removing grid rows after staging would move the wrong goods.
  std::vector<int> ticked;
  for (int r = 1; r < rt::GridRowCount(grid); ++r)
    if (rt::GridCellTicked(grid, r, 2)) ticked.push_back(r);
  const CategoryWriteResult result = AdjustStagedGoods(module_, current_path_, ticked, target_path, fault_);
  BusyOff();
  // listing_category_ stays true on failure, so the same ticks can be run again.
  if (!result.done) {
    Show(FailureText(result.table_error, "调整失败"), rt::kBoxCritical);
    return;
  }
  module_.SetGoodsAdjusted();
  // The rows are no longer the staged goods (they were moved): a second run would stage them twice.
  listing_category_ = false;
  Show("调整完成！", rt::kBoxInformation);
}

// Replaces the staged list with goods whose category matches no leaf path of the left tree. The
// flag is cleared because these rows have no staging records behind them, so the adjustment must
// not take their row numbers.
void RecategoriseWindow::CheckMisfiledGoods() {
  if (Busy()) return;
  BusyOn();
  const rt::GridHandle grid = 商品表.Grid();
  rt::GridSetRowCount(grid, 1);
  listing_category_ = false;
  std::vector<std::string> leaves;
  for (int k = 0; k < 左树型框.Count(); ++k)
    if (!左树型框.HasChildren(k)) leaves.push_back(CategoryPathOf(左树型框, k));
  ListGoods(ListMisfiledGoods(module_, leaves));
  BusyOff();
  if (leaves.empty()) return;
  // The header is a row too: a row count of 4 means 3 goods found.
  const int found = rt::GridRowCount(grid) - 1;
  if (found < 1) {
    Show("没有错误", rt::kBoxOk);
    return;
  }
  Show("共找到" + std::to_string(found) +
           "条分类错误的商品，请选择表格中商品，并选择一个调整后的分类，执行分类调整",
       rt::kBoxOk);
  检查按钮1.SetEnabled(true);
  执行调整.Value(1);
}

void RecategoriseWindow::RepairMisfiledGoods() {
  const rt::GridHandle grid = 商品表.Grid();
  if (rt::GridRowCount(grid) < 2) {
    Show("没有可修复的对象", rt::kBoxOk);
    return;
  }
  if (Busy()) return;
  std::string target_path;
  if (!TargetChosen(target_path)) return;
  BusyOn();
  // Codes are collected instead of row numbers, since the misfiled rows do not correspond to
  // staging records.
  std::vector<std::string> codes;
  for (int r = 1; r < rt::GridRowCount(grid); ++r)
    if (rt::GridCellTicked(grid, r, 2)) codes.push_back(rt::GridCellText(grid, r, 0));
  const CategoryWriteResult result = RepairGoodsCategory(module_, codes, target_path);
  BusyOff();
  if (!result.done) {
    Show(FailureText(result.table_error, "修复失败"), rt::kBoxCritical);
    return;
  }
  module_.SetGoodsAdjusted();
  // The repaired rows stay listed, so another check has to find goods before the repair can run
  // again.
  检查按钮1.SetEnabled(false);
  执行调整.Value(0);
  Show("修复完成！", rt::kBoxInformation);
}

}  // namespace tarvin
