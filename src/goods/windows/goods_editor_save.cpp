// The goods editor's writing commands: 保存, 修改 and 删除, and the automatic goods code. The
// checks and messages are here; goods_changes.h writes the three tables together.
#include <cmath>

#include "core/entry_fields.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "dialogs/typed_cells.h"
#include "goods/category_path.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_history.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "goods/goods_units.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kNumberTolerance = 1e-7;
constexpr double kLargestLimit = 2147483647;
constexpr const char* kModifiedItemGone = "指定的修改对象不存在，请先保存";
constexpr const char* kDuplicateOnModify = "编号重复。请修改。";
constexpr const char* kQuantityWithoutHeads = "管理范围勾选了数量，请先添加参数";

}  // namespace

// A plain item's code is its article code, and the counter sells the first item holding an article
// code: one another item holds already would sell that item.
bool GoodsEditor::PlainCodeSellsAnother(rt::TableFile& goods, const std::string& code,
                                        const std::string& own_code) const {
  return TreeNodes().empty() && GoodsCodeClashOf(goods, code, own_code, GoodsCodeUse::kPlainGoodsCode) ==
                                    GoodsCodeClash::kArticleCode;
}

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
  // A code the executed documents hold stays their item's, even once that item is deleted.
  const auto in_history = [this](std::string_view candidate) {
    const KeyUse use = GoodsCodeInHistory(Module().Context(), candidate);
    return use.held || !use.read;
  };
  const rt::GridHandle list = NavigatorList();
  const std::string prefix = navigator_.CategoryCodePath();
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  if (rt::GridRowCount(list) == kNavigatorHeaderRows) {
    // An empty category may carry the number of one deleted before, whose goods kept their codes
    // under the parent: "101" after it passes over theirs.
    编号框.SetText(goods != nullptr ? FreeGoodsCode(*goods, prefix + "101", 5, in_history) : prefix + "101");
    navigator_.SetCurrentRow(rt::GridAppendRow(list));
    if (编号框.Text().empty()) Show("系统不能自动编号，请你手工输入编号", rt::kBoxOk);
    return;
  }
  const int last = rt::GridRowCount(list) - 1;
  if (!rt::GridCellText(list, last, kListCode).empty()) rt::GridAppendRow(list);
  const int rows = rt::GridRowCount(list);
  navigator_.SetCurrentRow(rows - 1);
  // Goods of sub-categories are listed too; their codes carry a longer prefix.
  std::vector<std::string> own_codes;
  for (int r = kNavigatorHeaderRows; r < rows; ++r)
    if (rt::GridCellText(list, r, kListCategory) == navigator_.CurrentCategoryPath())
      own_codes.push_back(rt::GridCellText(list, r, kListCode));
  const std::string code =
      goods != nullptr ? FreeGoodsCode(*goods, FirstCategoryCode(prefix, own_codes, rows + 98), 5, in_history)
                       : "";
  编号框.SetText(code);
  if (code.empty()) Show("系统不能自动编号，请你手工输入编号", rt::kBoxOk);
}

bool GoodsEditor::ReadTypedBoxes() {
  if (const std::optional<TextLimit> limit = TooLong("助记码", 快捷框.Text(), kQuickCodeLength)) {
    Show(TooLongMessage(*limit), rt::kBoxQuestion);
    快捷框.SetFocus();
    return false;
  }
  // The limits are whole pieces; an empty box is no limit (0).
  for (rt::EditBox* box : {&上限框, &报警下限}) {
    TypedFigure figure = ReadTypedFigure(box->Text(), FigureKind::kWholeNumber, 0.0);
    // The record keeps them as 32-bit whole numbers.
    if (figure && std::fabs(*figure) > kLargestLimit) figure = {std::nullopt, "数值超出范围，请重新输入"};
    if (!figure) {
      Show(TypedFigureRefusal(box == &上限框 ? "库存上限" : "库存下限", figure), rt::kBoxQuestion);
      box->SetFocus();
      return false;
    }
  }
  // A unit's name goes into every sold line's 单位 and a kit's texts: cut there, the line would
  // count in no unit. The lines find the factor by that name, so a name given twice would count in
  // the first's.
  const rt::GridHandle units = 计量明细表.Grid();
  const rt::FieldDeclaration unit_names = rt::GridColumnFieldBinding(units, 0);
  for (int r = 1; r < rt::GridRowCount(units); ++r) {
    const std::string name = rt::GridCellText(units, r, 0);
    if (const std::string fault = EntryTextFault(unit_names, name); !fault.empty()) {
      Show(fault, rt::kBoxQuestion);
      dialogs::FocusRefusedCell(units, {r, 0, {}});
      return false;
    }
    for (int earlier = 1; !name.empty() && earlier < r; ++earlier) {
      if (rt::GridCellText(units, earlier, 0) != name) continue;
      Show("计量单位“" + name + "”重复，请修改", rt::kBoxQuestion);
      dialogs::FocusRefusedCell(units, {r, 0, {}});
      return false;
    }
  }
  // A factor typed "1,000" would be kept in the units text and read back as 1.
  if (const std::optional<dialogs::CellRefusal> refusal =
          dialogs::ReadFigureCells(计量明细表.Grid(), 1, {{1, FigureKind::kMeasure, "换算", 0.0}})) {
    Show(refusal->message, rt::kBoxQuestion);
    dialogs::FocusRefusedCell(计量明细表.Grid(), *refusal);
    return false;
  }
  // A sold line counts quantity × factor pieces: a factor below zero would put pieces back at every
  // sale, and the lines take a factor of 0 for 1, selling a box as one piece.
  for (int r = 1; r < rt::GridRowCount(units); ++r) {
    const std::string factor = rt::GridCellText(units, r, 1);
    if (factor.empty() || rt::TextToNumber(factor) > kUnitFactorTolerance) continue;
    Show(kUnitFactorRefusal, rt::kBoxQuestion);
    dialogs::FocusRefusedCell(units, {r, 1, {}});
    return false;
  }
  for (rt::EditBox* box : {&上限框, &报警下限})
    if (const TypedFigure figure = ReadTypedFigure(box->Text(), FigureKind::kWholeNumber))
      box->SetText(rt::NumberToText(*figure));
  return true;
}

void GoodsEditor::SaveGoodsItem() {
  if (!state_.new_item_mode) return Show("商品条目存在，请使用修改操作", rt::kBoxCritical);
  const std::string code = 编号框.Text();
  if (code.empty()) return Show("商品编号不能空", rt::kBoxQuestion);
  if (const std::string fault = GoodsCodeNameFault(code, 名称框.Text()); !fault.empty())
    return Show(fault, rt::kBoxQuestion);
  if (!ReadTypedBoxes()) return;
  const std::vector<UnitOfMeasure> units = UnitRows();
  if (units.empty()) return Show("请添加计量单位", rt::kBoxQuestion);
  if (套件框.Value() == 1) SetTick(1, false);
  if (分类框.Text().empty()) 分类框.SetText(navigator_.CurrentCategoryPath());
  if (RefuseGoneCategory(分类框.Text())) return;
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  if (goods != nullptr &&
      GoodsCodeClashOf(*goods, code, {}, GoodsCodeUse::kGoodsCode) != GoodsCodeClash::kNone)
    return Show("编号重复，请修改", rt::kBoxQuestion);
  if (goods != nullptr && PlainCodeSellsAnother(*goods, code, code))
    return Show(ArticleCodeHeldRefusal(code), rt::kBoxQuestion);
  if (units.size() > 1 && !CheckUnitFactors(units)) Show("计量之间的换算数值必须有一个为1", rt::kBoxQuestion);
  state_.units_text = BuildUnitsText(units);
  if (state_.units_text.empty()) return Show("必须填写单位！", rt::kBoxInformation);

  const HeadNodes nodes = TreeNodes();
  if (UntitledHeadEndsARow(nodes)) return Show(kUntitledHeadRefusal, rt::kBoxQuestion);
  state_.has_heads = nodes.empty() ? 0 : 2;
  const RangeTicks ticks = Ticks();
  const std::string flags =
      BuildExtensionFlags(ticks, static_cast<int>(units.size()), 停售框.Value() == 1, 套件框.Value() == 1);
  if (ticks[0] && state_.has_heads == 0) return Show(kQuantityWithoutHeads, rt::kBoxQuestion);
  const std::string blank = TakeHeadTexts(nodes, state_.has_heads == 2);
  const CellFieldPlan plan{
      .ticks = ticks, .kit = 套件框.Value() == 1, .plain = state_.has_heads == 0, .blank = blank};
  // The new item takes the list's last row (its view record is the last one); the row is there
  // before the write, so the navigator's notice finds it.
  const rt::GridHandle list = NavigatorList();
  int row = rt::GridRowCount(list) - 1;
  const bool appended = row < kNavigatorHeaderRows || !rt::GridCellText(list, row, kListCode).empty();
  if (appended) row = rt::GridAppendRow(list);
  const GoodsWriteResult result = AddGoodsItem(Module(), EntryFromControls(flags), plan);
  if (result.outcome != GoodsWriteOutcome::kDone) {
    if (appended) rt::GridDeleteRow(list, row);
    if (!result.refusal.empty()) return Show(result.refusal, rt::kBoxQuestion);
    return Show(FailureText(result.table_error, "保存失败"), rt::kBoxCritical);
  }
  RefreshNavigatorRow(row, flags);
  navigator_.SetCurrentRow(row);
  state_.new_item_mode = false;
  // From now on the editor holds the stored item by its code.
  state_.loaded_code = code;
  ReloadLoadedItem();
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
  if (!ReadTypedBoxes()) return;
  units = UnitRows();
  if (navigator_.CurrentRow() == 0 || state_.loaded_code.empty())
    return Show("没有指定修改对象，请先保存", rt::kBoxCritical);
  if (分类框.Text().empty()) 分类框.SetText(navigator_.CurrentCategoryPath());
  // An item kept where it was filed is not held up by a category changed since.
  if (分类框.Text() != state_.loaded_entry.category && RefuseGoneCategory(分类框.Text())) return;
  const HeadNodes nodes = TreeNodes();
  if (UntitledHeadEndsARow(nodes)) return Show(kUntitledHeadRefusal, rt::kBoxQuestion);
  state_.has_heads = nodes.empty() ? 0 : 2;
  const std::string blank = TakeHeadTexts(nodes, Ticks()[0]);
  // The item is the one loaded, found by its code; the list's current row may show another.
  const std::string old_code = state_.loaded_code;
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  const int record = goods != nullptr ? FindGoodsByCode(*goods, old_code) : 0;
  if (record == 0) return Show(kModifiedItemGone, rt::kBoxCritical);
  if (GoodsCodeClashOf(*goods, code, old_code, GoodsCodeUse::kGoodsCode) != GoodsCodeClash::kNone)
    return Show(kDuplicateOnModify, rt::kBoxCritical);
  // An item already sold by its unchanged code is not held up by a clash made elsewhere.
  const bool sold_by_code = code == old_code && !ExtensionFlags::Parse(state_.loaded_entry.flags).IsMatrix();
  if (!sold_by_code && PlainCodeSellsAnother(*goods, code, old_code))
    return Show(ArticleCodeHeldRefusal(code), rt::kBoxCritical);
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
                           .cell_texts = state_.working_cell_texts,
                           .loaded_cell_texts = state_.loaded_cell_texts,
                           .head_renames = state_.head_renames};
  writing_ = true;
  const GoodsWriteResult result =
      RewriteGoodsItem(Module(), old_code, state_.loaded_entry, EntryFromControls(flags), plan,
                       {.goods = record, .view = state_.loaded_view_record});
  writing_ = false;
  switch (result.outcome) {
    case GoodsWriteOutcome::kDone:
      break;
    case GoodsWriteOutcome::kNotFound:
      return Show(kModifiedItemGone, rt::kBoxCritical);
    case GoodsWriteOutcome::kDuplicate:
      return Show(kDuplicateOnModify, rt::kBoxCritical);
    case GoodsWriteOutcome::kStockHidden:
      return Show(WithWayForward("该商品还有库存数量，不能取消数量管理", kGoodsStockWayForward),
                  rt::kBoxCritical);
    case GoodsWriteOutcome::kStockOfKit:
      return Show(WithWayForward("该商品还有库存数量或金额，不能设为套件", kGoodsStockWayForward),
                  rt::kBoxCritical);
    case GoodsWriteOutcome::kHeld:  // a head that holds stock or a pending line: the box names it
      return Show(result.refusal, rt::kBoxCritical);
    case GoodsWriteOutcome::kHeldByKit:  // a delete's outcome only
    case GoodsWriteOutcome::kFailed:
      return Show(FailureText(result.table_error, "修改失败"), rt::kBoxCritical);
  }
  // The list's rows of the item were refreshed by the notice; the editor shows what is stored now.
  state_.loaded_code = code;
  ReloadLoadedItem();
  Show("修改成功", rt::kBoxQuestion);
}

void GoodsEditor::DeleteGoodsItem() {
  const rt::GridHandle list = NavigatorList();
  const int row = navigator_.CurrentRow();
  if (row == 0) return Show("没有选择删除对象", rt::kBoxQuestion);
  if (!Ask("即将删除" + 名称框.Text() + "，请确认操作。")) return;
  // Only the loaded item, which the question names, is deleted: a code typed over it or into a new
  // item may be another stored item's.
  const std::string code =
      !state_.new_item_mode && 编号框.Text() == state_.loaded_code ? state_.loaded_code : std::string();
  // The navigator takes the deleted item's rows off its list on the notice, and the editor and the
  // docked sheet follow its current row.
  const GoodsWriteResult result = code.empty() ? GoodsWriteResult{GoodsWriteOutcome::kNotFound, {}, {}}
                                               : tarvin::DeleteGoodsItem(Module(), code);
  if (result.outcome == GoodsWriteOutcome::kFailed)
    return Show(FailureText(result.table_error, "删除失败"), rt::kBoxCritical);
  // A kit, its stock or a pending document holds the item: the box names it.
  if (result.outcome == GoodsWriteOutcome::kHeldByKit || result.outcome == GoodsWriteOutcome::kHeld)
    return Show(result.refusal, rt::kBoxCritical);
  if (result.outcome == GoodsWriteOutcome::kNotFound) {
    // A loaded item whose code was typed over is still stored: nothing was deleted.
    const int current = navigator_.CurrentRow();
    const bool stored_row = current != 0 && !rt::GridCellText(list, current, kListCode).empty();
    if (stored_row && !state_.new_item_mode) {
      // The typed code is not the loaded item's: say which and how to delete the one meant.
      if (code.empty())
        return Show(
            WithWayForward(
                "编号框中的“" + 编号框.Text() + "”不是选中商品的编号“" + state_.loaded_code + "”，删除失败",
                "请把编号改回“" + state_.loaded_code + "”，或在商品列表中重新选中要删除的商品后再删除"),
            rt::kBoxCritical);
      return Show(FailureText("商品“" + code + "”已不在商品表中", "删除失败"), rt::kBoxCritical);
    }
    // An unsaved item: its empty row goes.
    if (current != 0 && !stored_row) {
      rt::GridDeleteRow(list, current);
      const int last = rt::GridRowCount(list) - 1;
      navigator_.MoveToRow(last < kNavigatorHeaderRows ? -1 : std::min(current, last));
    }
  }
  if (navigator_.CurrentRow() == 0) ClearGoodsEditor();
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
