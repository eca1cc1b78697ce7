// The goods editor's writing commands: 保存, 修改 and 删除, and the automatic goods code. The
// checks and messages are here; goods_changes.h writes the three tables together.
#include <cmath>

#include "goods/category_path.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "goods/goods_units.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"

namespace tarvin {

namespace {

constexpr double kNumberTolerance = 1e-7;
constexpr const char* kQuantityWithoutHeads = "管理范围勾选了数量，请先添加参数";

}  // namespace

GoodsEntry GoodsEditor::EntryFromControls(const std::string& flags) const {
  return {.category = 分类框.Text(),
          .code = 编号框.Text(),
          .name = 名称框.Text(),
          .quick_code = 快捷框.Text(),
          .upper_limit = 上限框.Text(),
          .lower_limit = 报警下限.Text(),
          .flags = flags,
          .units = state_.units_text,
          .header = state_.row_items_text + std::string(kMatrixRowSeparator) + state_.column_items_text,
          .content = state_.content_text};
}

std::string GoodsEditor::BlankMatrixText() const {
  // The empty texts take the shape of the stored 内容: one row per row item and the 累计 row, one
  // cell per position and the 合计 cell.
  return EmptyMatrixLike(state_.content_text);
}

void GoodsEditor::RefreshNavigatorRow(int row, const std::string& flags) {
  const GoodsEntry entry = EntryFromControls(flags);
  WriteNavigatorRow(
      NavigatorList(), row,
      {entry.category, entry.code, entry.name, entry.quick_code, flags, entry.units, entry.header});
}

void GoodsEditor::ProposeGoodsCode() {
  const rt::GridHandle list = NavigatorList();
  const std::string prefix = navigator_.CategoryCodePath();
  if (rt::GridRowCount(list) == kNavigatorHeaderRows) {
    编号框.SetText(prefix + "101");
    navigator_.SetCurrentRow(rt::GridAppendRow(list));
    return;
  }
  const int last = rt::GridRowCount(list) - 1;
  if (!rt::GridCellText(list, last, kListCode).empty()) rt::GridAppendRow(list);
  const int rows = rt::GridRowCount(list);
  navigator_.SetCurrentRow(rows - 1);
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  const std::string code = goods != nullptr ? FreeGoodsCode(*goods, prefix + std::to_string(rows + 98)) : "";
  编号框.SetText(code);
  if (code.empty()) Show("系统不能自动编号，请你手工输入编号", rt::kBoxOk);
}

void GoodsEditor::SaveGoodsItem() {
  if (!state_.new_item_mode) return Show("商品条目存在，请使用修改操作", rt::kBoxCritical);
  const std::string code = 编号框.Text();
  if (code.empty()) return Show("商品编号不能空", rt::kBoxQuestion);
  if (const std::string fault = GoodsCodeNameFault(code, 名称框.Text()); !fault.empty())
    return Show(fault, rt::kBoxQuestion);
  const std::vector<UnitOfMeasure> units = UnitRows();
  if (units.empty()) return Show("请添加计量单位", rt::kBoxQuestion);
  if (套件框.Value() == 1) SetTick(1, false);
  if (分类框.Text().empty()) 分类框.SetText(navigator_.CurrentCategoryPath());
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  if (goods != nullptr && GoodsCodeInUse(*goods, code)) return Show("编号重复，请修改", rt::kBoxQuestion);
  if (units.size() > 1 && !CheckUnitFactors(units)) Show("计量之间的换算数值必须有一个为1", rt::kBoxQuestion);
  state_.units_text = BuildUnitsText(units);
  if (state_.units_text.empty()) return Show("必须填写单位！", rt::kBoxInformation);

  const HeadNodes nodes = TreeNodes();
  state_.has_heads = nodes.empty() ? 0 : 2;
  const RangeTicks ticks = Ticks();
  const std::string flags =
      BuildExtensionFlags(ticks, static_cast<int>(units.size()), 停售框.Value() == 1, 套件框.Value() == 1);
  if (ticks[0] && state_.has_heads == 0) return Show(kQuantityWithoutHeads, rt::kBoxQuestion);
  const std::string blank = TakeHeadTexts(nodes, state_.has_heads == 2);
  const CellFieldPlan plan{
      .ticks = ticks, .kit = 套件框.Value() == 1, .plain = state_.has_heads == 0, .blank = blank};
  const GoodsWriteResult result = AddGoodsItem(Module(), EntryFromControls(flags), plan);
  if (result.outcome != GoodsWriteOutcome::kDone)
    return Show(result.table_error + "，保存失败", rt::kBoxCritical);

  // The new item takes the list's last row (its view record is the last one).
  const rt::GridHandle list = NavigatorList();
  int row = rt::GridRowCount(list) - 1;
  if (row < kNavigatorHeaderRows || !rt::GridCellText(list, row, kListCode).empty())
    row = rt::GridAppendRow(list);
  RefreshNavigatorRow(row, flags);
  navigator_.SetCurrentRow(row);
  state_.new_item_mode = false;
  Show("保存完成", rt::kBoxQuestion);
}

void GoodsEditor::ModifyGoodsItem() {
  const rt::GridHandle list = NavigatorList();
  if (rt::GridRowCount(list) == kNavigatorHeaderRows)
    return Show("没有指定修改对象，请先保存", rt::kBoxCritical);
  if (state_.new_item_mode) return Show("数据尚未保存！", rt::kBoxInformation);
  std::vector<UnitOfMeasure> units = UnitRows();
  if (units.empty()) return Show("请添加计量单位", rt::kBoxQuestion);
  const std::string code = 编号框.Text();
  if (code.empty()) return Show("商品编号不能空", rt::kBoxQuestion);
  if (const std::string fault = GoodsCodeNameFault(code, 名称框.Text()); !fault.empty())
    return Show(fault, rt::kBoxQuestion);
  const int row = navigator_.CurrentRow();
  if (row == 0) return Show("没有指定修改对象，请先保存", rt::kBoxCritical);
  if (分类框.Text().empty()) 分类框.SetText(navigator_.CurrentCategoryPath());
  const HeadNodes nodes = TreeNodes();
  state_.has_heads = nodes.empty() ? 0 : 2;
  const std::string blank = TakeHeadTexts(nodes, Ticks()[0]);
  const std::string old_code = rt::GridCellText(list, row, kListCode);
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  const int record = goods != nullptr ? FindGoodsByCode(*goods, old_code) : 0;
  if (record == 0) return Show("指定的修改对象不存在，请先保存", rt::kBoxCritical);
  if (GoodsCodeInUse(*goods, code, record)) return Show("编号重复。请修改。", rt::kBoxCritical);
  if (套件框.Value() == 1) SetTick(1, false);
  if (units.size() > 1 && !CheckUnitFactors(units)) Show("计量之间的换算数值必须有一个为1", rt::kBoxQuestion);
  state_.units_text = BuildUnitsText(units);
  if (state_.units_text.empty()) return Show("没有添加计量单位，修改失败！", rt::kBoxInformation);
  const RangeTicks ticks = Ticks();
  const std::string flags =
      BuildExtensionFlags(ticks, static_cast<int>(units.size()), 停售框.Value() == 1, 套件框.Value() == 1);
  if (ticks[0] && state_.has_heads == 0) return Show(kQuantityWithoutHeads, rt::kBoxQuestion);

  const CellFieldPlan plan{.ticks = ticks,
                           .kit = 套件框.Value() == 1,
                           .plain = state_.has_heads == 0,
                           .blank = blank,
                           .cell_texts = state_.working_cell_texts};
  const GoodsWriteResult result =
      RewriteGoodsItem(Module(), record, ViewRecordOfRow(row), old_code, EntryFromControls(flags), plan);
  if (result.outcome == GoodsWriteOutcome::kNotFound)
    return Show("指定的修改对象不存在，请先保存", rt::kBoxCritical);
  if (result.outcome != GoodsWriteOutcome::kDone) return Show("修改失败", rt::kBoxCritical);
  RefreshNavigatorRow(row, flags);
  Show("修改成功", rt::kBoxQuestion);
}

void GoodsEditor::DeleteGoodsItem() {
  const rt::GridHandle list = NavigatorList();
  const int row = navigator_.CurrentRow();
  if (row == 0) return Show("没有选择删除对象", rt::kBoxQuestion);
  if (!Ask("即将删除" + 名称框.Text() + "，请确认操作。")) return;
  const std::string code = 编号框.Text();
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  const double stock = goods != nullptr ? StockOnHand(*goods, code) : 0;
  if (std::fabs(stock) > kNumberTolerance && !Ask("发现该条商品有数量，如果一定要删除，请按确认，否则按取消"))
    return;
  const GoodsWriteResult result = tarvin::DeleteGoodsItem(Module(), code);
  if (result.outcome == GoodsWriteOutcome::kFailed) return Show("删除失败", rt::kBoxCritical);

  // The rows of the deleted view records go; so does the current row when it is an unsaved one.
  int current = row;
  for (auto record = result.view_records.rbegin(); record != result.view_records.rend(); ++record) {
    const int gone = RowOfViewRecord(*record);
    rt::GridDeleteRow(list, gone);
    if (gone < current) --current;
  }
  if (result.view_records.empty() && rt::GridCellText(list, current, kListCode).empty())
    rt::GridDeleteRow(list, current);
  const int last = rt::GridRowCount(list) - 1;
  if (last < kNavigatorHeaderRows) {
    ClearGoodsEditor();
    navigator_.SetCurrentRow(-1);
  } else {
    navigator_.SetCurrentRow(std::min(current, last));
    LoadGoodsItem();
  }
  Show("删除成功", rt::kBoxQuestion);
}

std::string GoodsEditor::TakeHeadTexts(const HeadNodes& nodes, bool matrix) {
  if (!matrix) {
    state_.content_text.clear();
    return {};
  }
  const HeadTexts texts = BuildHeadContentText(nodes, quantity_.columns);
  state_.content_text = texts.content;
  state_.row_items_text = texts.row_items;
  state_.column_items_text = texts.column_items;
  return BlankMatrixText();
}

}  // namespace tarvin
