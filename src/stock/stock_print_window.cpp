/*
 * Lets the operator pick a warehouse option, a goods range and, where the range needs one, an
 * item, then previews one of three reports. Create builds the controls, fills the lists from the
 * module, wires the events and last prepares the print job. The three buttons go through Preview,
 * which takes the list positions as a StockPrintChoices, has them checked and only then passes
 * mode and choices to the job. 名称框 and 列表框1 are filled in one pass over the goods table, so an
 * index means the same goods item in both.
 */
#include "stock/stock_print_window.h"

#include "runtime/table/table.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

StockPrintWindow::StockPrintWindow(ui::UiInstance& goods_ui, GoodsModule& module,
                                   std::function<std::string()> current_code, bool axes_swapped,
                                   CategoryRoutines categories)
    : goods_ui_(goods_ui),
      module_(module),
      current_code_(std::move(current_code)),
      axes_swapped_(axes_swapped),
      categories_(std::move(categories)),
      job_(module) {}

// The form goes in the destructor's body, while the controls and job_ that the handlers reach
// through `this` still exist.
StockPrintWindow::~StockPrintWindow() { form.Destroy(); }

bool StockPrintWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption,
                   {.width = 546,
                    .height = 383,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = owner})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  标签1.Create(window, "标签1", 8, 8, 160, 24, "选择仓库");
  选择仓库框.Create(window, "选择仓库框", 8, 32, 160, 80);
  for (const char* item : kWarehouseOptions) 选择仓库框.AddItem(item);
  仓库列表框.Create(window, "仓库列表框", 8, 120, 160, 160);
  标签2.Create(window, "标签2", 192, 8, 160, 24, "选择商品范围");
  方法列表框.Create(window, "方法列表框", 192, 32, 160, 80);
  for (const char* item : kGoodsRanges) 方法列表框.AddItem(item);
  名称框.Create(window, "名称框", 192, 120, 336, 160);
  列表框1.Create(window, "列表框1", 384, 120, 144, 160);
  树型框1.Create(window, "树型框1", 192, 120, 336, 160);
  按钮2.Create(window, "按钮2", 144, 304, 80, 32, "打印库存");
  按钮1.Create(window, "按钮1", 232, 304, 80, 32, "打印标签");
  按钮3.Create(window, "按钮3", 320, 304, 80, 32, "打印价格");

  for (const WarehouseListRow& row : module_.Warehouses()) 仓库列表框.AddItem(row.name);
  // The routines may be unset: the tree then stays unfilled, and Choices leaves in_category unset.
  if (categories_.load_tree) categories_.load_tree(module_, 树型框1);
  if (rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods)) {
    // One pass fills both lists, so row n of 名称框 and row n of 列表框1 come from the same record.
    // Sorting or filtering only one of them would print the wrong goods.
    for (bool more = goods->First(); more; more = goods->Next()) {
      列表框1.AddItem(goods->ReadText("商品编号"));
      名称框.AddItem(goods->ReadText("商品名称"));
    }
  }
  // The three pickers start disabled; the two kChosen handlers enable the one that the chosen
  // option needs.
  仓库列表框.SetEnabled(false);
  名称框.SetEnabled(false);
  树型框1.SetEnabled(false);

  选择仓库框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) { OnWarehouseOptionChosen(event.item); });
  方法列表框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) { OnGoodsRangeChosen(event.item); });
  // Choices reads the goods code from 列表框1, so a name picked here must move that list's selection
  // along.
  名称框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) { 列表框1.SetListIndex(event.item); });
  按钮2.On(rt::Event::kClick, [this] { PrintStock(); });
  按钮1.On(rt::Event::kClick, [this] { PrintLabels(); });
  按钮3.On(rt::Event::kClick, [this] { PrintPrices(); });
  if (job_.Prepare()) return true;
  ui::ShowMessageBox(goods_ui_.Ui(), owner, job_.Failure().Reason());
  return false;
}

// Only item 0 clears the picked warehouse; any other item keeps the selection and just sets
// whether the list can be used.
void StockPrintWindow::OnWarehouseOptionChosen(int item) {
  仓库列表框.SetEnabled(item == 1);
  if (item == 0) 仓库列表框.SetListIndex(-1);
}

// 名称框 and 树型框1 fill the same rectangle, so the one the range needs is raised as well as enabled.
// Range 3 also drops the picked item from both parallel lists, so that Choices gives no chosen
// code.
void StockPrintWindow::OnGoodsRangeChosen(int item) {
  if (item == 0 || item == 3) {
    树型框1.SetEnabled(false);
    名称框.SetEnabled(false);
  }
  if (item == 1) {
    名称框.BringToFront();
    名称框.SetEnabled(true);
  }
  if (item == 2) {
    树型框1.BringToFront();
    树型框1.SetEnabled(true);
  }
  if (item == 3) {
    名称框.SetListIndex(-1);
    列表框1.SetListIndex(-1);
  }
}

StockPrintChoices StockPrintWindow::Choices() const {
  StockPrintChoices choices;
  choices.warehouse_option = 选择仓库框.ListIndex();
  choices.warehouse = 仓库列表框.ListIndex();
  choices.range = 方法列表框.ListIndex();
  choices.current_code = current_code_ ? current_code_() : std::string();
  const int chosen = 列表框1.ListIndex();
  choices.chosen_code = chosen >= 0 ? 列表框1.ItemText(chosen) : std::string();
  const int item = 树型框1.Selection();
  // Without a selected node or either routine no filter is set, and in_category stays empty for
  // the check to see.
  if (categories_.path_of && categories_.in_category && item >= 0) {
    const std::string path = categories_.path_of(树型框1, item);
    // The filter holds its own copies of the path and the routine, so it doesn't depend on this
    // window or on a later change of the tree's selection.
    const auto in_category = categories_.in_category;
    choices.in_category = [path, in_category](std::string_view field) { return in_category(field, path); };
  }
  choices.axes_swapped = axes_swapped_;
  return choices;
}

// Checks the choices before the job sees them: a refused choice leaves the job's earlier mode and
// choices as they were.
void StockPrintWindow::Preview(StockPrintMode mode) {
  StockPrintChoices choices = Choices();
  const std::string message = CheckStockPrintChoices(mode, choices);
  if (!message.empty()) {
    ui::ShowMessageBox(goods_ui_.Ui(), form.Handle(), message);
    return;
  }
  // Mode and choices must both be in the job before PrintPreview builds the report from them.
  job_.SetMode(mode);
  job_.SetChoices(std::move(choices));
  const rt::HWND preview = job_.Main().PrintPreview();
  if (!job_.Failure()) {
    // Built with the templates it had: not what was asked for, so nothing shows.
    if (preview != 0) rt::DestroyWindow(preview);
    ui::ShowMessageBox(goods_ui_.Ui(), form.Handle(), job_.Failure().Reason());
  }
  // Asked last, after any message box, because closing the form ends the window that owns the box.
  if (job_.CloseRequested()) form.Close();
}

}  // namespace tarvin
