/*
 * Drives the editing of kit compositions over four grids: the kit list, the edit grid of
 * components, and, for a matrix kit, a quantity grid with a smaller preview of it. LoadKitList
 * fills the list, OpenKit remembers the chosen kit, and the other edits work on that kit. A plain
 * kit's composition is the edit grid itself; a matrix kit keeps one component list per quantity
 * cell, put there by ComposeKitCell. Nothing reaches the goods table before SaveKitList or
 * SaveKitMatrix, which both write 合计数量 through WriteComposition in one write group.
 */
#include "stock/kit_composer.h"

#include <cmath>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/step_number.h"
#include "dialogs/grid_header_builder.h"
#include "dialogs/typed_cells.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_import.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/kit_list.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace lc = kit_list_column;
namespace ec = kit_edit_column;

namespace {

constexpr char kIncomplete[] = "表中数据填列不完整，不能添加";
// Stands in the item and choice cells of a component that has no row or column items. RowRepeating
// tests the row choices for it, so the text is a marker as well as a label.
constexpr char kKitComprehensive[] = "综合";
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The first character of 扩展方式 with leading blanks removed: the goods item's matrix kind.
std::string KindOf(std::string_view flags) { return rt::Left(rt::TrimLeft(flags), 1); }

}  // namespace

std::string KitComponentGoneRefusal(std::string_view code) {
  return WithWayForward("组件“" + std::string(code) + "”已改号或删除，套件不能保存", kKitReopenWayForward);
}

std::string KitComposer::Cell(int row, int column) const {
  return rt::GridCellText(grids_.edit, row, column);
}

void KitComposer::SetCell(int row, int column, std::string_view text) {
  rt::GridSetCellText(grids_.edit, row, column, text);
}

// Lays out the edit and kit lists with only their header row. The edit grid has eleven columns but
// titles for five; the rest carry the working data of a row, such as its choices and indexes.
void KitComposer::InitGrids() {
  rt::GridSetColumnCount(grids_.edit, 11);
  rt::GridSetRowCount(grids_.edit, 1);
  rt::GridSetFixedRows(grids_.edit, 1);
  const std::string titles = "商品编号，商品名称，" + module_.VerticalAxisCaption() + "，" +
                             module_.HorizontalAxisCaption() + "，数量";
  const std::vector<std::string> split = SplitPieces(titles, "，");
  // An axis caption containing “，” would yield more than five pieces; the bound keeps the surplus
  // out of the untitled columns.
  for (std::size_t c = 0; c < split.size() && c < 5; ++c)
    rt::GridSetCellText(grids_.edit, 0, static_cast<int>(c), split[c]);
  FormatGridHeader(grids_.edit, 2);

  rt::GridSetColumnCount(grids_.list, 6);
  rt::GridSetRowCount(grids_.list, 1);
  rt::GridSetFixedRows(grids_.list, 1);
  // Column 0 is the kit's code: a cell to click and open the kit from, not a row title.
  rt::GridSetFixedColumns(grids_.list, 0);
  const char* const list_titles[] = {"商品编号", "商品名称", "范围", "数据", "横向", "纵向"};
  for (int c = 0; c < 6; ++c) rt::GridSetCellText(grids_.list, 0, c, list_titles[c]);
  // The tick is data too: LoadKitList sets it from 扩展方式 and OpenKit reads it back to decide
  // between a plain and a matrix kit.
  rt::GridSetColumnKind(grids_.list, lc::kRange, rt::kGridColumnCheckBox);
}

// Copies the kits of the goods table into the view table and makes one list row from each copied
// record. AddKitComponent takes its record number from the same view table, so such a number holds
// only while that table keeps the contents it was taken from.
ReadResult KitComposer::LoadKitList() {
  rt::GridSetRowCount(grids_.list, 1);
  // An unread goods table leaves its working copies unmade: the goods table is what to name.
  const GoodsTableSet& set = module_.TableSet();
  if (module_.CurrentTable(set.goods) == nullptr) return TableUnread(set.goods);
  rt::TableFile* scratch = module_.CurrentTable(set.view);
  if (scratch == nullptr || !scratch->RemoveAll()) return TableUnread(set.view);
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::Selection kits(
      [](const rt::TableFile& goods) { return ExtensionFlags::Parse(goods.ReadText("扩展方式")).IsKit(); });
  if (!scratch->AppendFrom(set.goods, password.View(), kits)) {
    const ReadResult unread = TableUnread(set.goods);
    // Part of the kits may have been appended before the failure; they are removed so that the
    // view table does not pass for a full selection.
    scratch->RemoveAll();
    return unread;
  }
  for (bool more = scratch->First(); more; more = scratch->Next()) {
    const int row = rt::GridAppendRow(grids_.list);
    const std::string header = scratch->ReadText("表头");
    rt::GridSetCellText(grids_.list, row, lc::kCode, scratch->ReadText("商品编号"));
    rt::GridSetCellText(grids_.list, row, lc::kName, scratch->ReadText("商品名称"));
    rt::GridSetCellLogical(grids_.list, row, lc::kRange,
                           ExtensionFlags::Parse(scratch->ReadText("扩展方式")).IsMatrix());
    rt::GridSetCellText(grids_.list, row, lc::kData, scratch->ReadText("合计数量"));
    // 表头 holds the row items first and the column items second, parted by kMatrixRowSeparator.
    // OpenKit joins the two again to build a blank matrix.
    rt::GridSetCellText(grids_.list, row, lc::kRowItems, SplitTextItem(header, 1, kMatrixRowSeparator));
    rt::GridSetCellText(grids_.list, row, lc::kColumnItems, SplitTextItem(header, 2, kMatrixRowSeparator));
  }
  return ReadResult::Loaded();
}

// Keeps row 0, the header, so component rows start at 1.
void KitComposer::EmptyEditGrid() { rt::GridSetRowCount(grids_.edit, 1); }

int KitComposer::AppendEditRow() {
  // The code and name are the goods picked and the items come from their lists: only the
  // quantity takes typing.
  const int row = rt::GridAppendRow(grids_.edit);
  rt::GridSetReadOnly(grids_.edit, row, ec::kCode, row, ec::kColumnItem, true);
  return row;
}

// Makes a list row the open kit and shows its composition. A row outside the list changes nothing,
// so the kit opened before stays open. The edit grid is emptied in either case; a matrix kit fills
// it only when a cell's components are shown or picked.
void KitComposer::OpenKit(int list_row) {
  if (list_row < 1 || list_row >= rt::GridRowCount(grids_.list)) return;
  open_row_ = list_row;
  // The code, not the list row, finds the record again when saving; the row serves only to refresh
  // the list's copy of the composition.
  open_code_ = rt::GridCellText(grids_.list, list_row, lc::kCode);
  open_matrix_ = rt::GridCellTicked(grids_.list, list_row, lc::kRange);
  EmptyEditGrid();
  rt::GridClear(grids_.preview);
  rt::GridSetRowCount(grids_.preview, 1);
  rt::GridSetColumnCount(grids_.preview, 1);
  // The list was read when the window opened; the kit's stored composition is what it holds now (a
  // component renamed since has its new code there).
  std::string composition = rt::GridCellText(grids_.list, list_row, lc::kData);
  // FindGoodsByCode leaves the table on the record it finds, so the read below is of this kit. If
  // the table or the record is not there, the list's own text is used.
  if (rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods);
      goods != nullptr && FindGoodsByCode(*goods, open_code_) != 0) {
    composition = goods->ReadText("合计数量");
    rt::GridSetCellText(grids_.list, list_row, lc::kData, composition);
  }
  if (!open_matrix_) {
    LoadKitComponents(composition);
    return;
  }
  rt::GridClear(grids_.quantity);
  rt::GridSetRowCount(grids_.quantity, 1);
  rt::GridSetColumnCount(grids_.quantity, 1);
  // A kit never composed opens with its heads' cells empty: line entry refuses it until a cell
  // here holds a list, so this window must offer them.
  const std::string heads = rt::GridCellText(grids_.list, list_row, lc::kRowItems) +
                            std::string(kMatrixRowSeparator) +
                            rt::GridCellText(grids_.list, list_row, lc::kColumnItems);
  if (composition.empty()) composition = BlankMatrixFromHeader(heads);
  // A composition of one blank stops here with both grids at a single cell, and SaveKitMatrix then
  // treats the kit as having no cells.
  if (composition == " ") return;
  dialogs::BuildGridHeader(
      0, grids_.quantity, composition, "套餐组", dialogs::kHeaderPlain, kMatrixRowSeparator,
      kMatrixCellSeparator, rt::GridCellText(grids_.list, list_row, lc::kRowItems),
      rt::GridCellText(grids_.list, list_row, lc::kColumnItems), kMatrixCellSeparator, 0, 0);
  // The preview is the quantity grid without its 累计 row and 合计 column.
  const int rows = rt::GridRowCount(grids_.quantity) - 1;
  const int columns = rt::GridColumnCount(grids_.quantity) - 1;
  // With 3 row items and 4 column items the quantity grid is 5 × 6 and the preview 4 × 5. Only the
  // last row and column are dropped, so a cell has the same coordinates in both grids, which
  // ComposeKitCell and ClearKitCell rely on.
  rt::GridSetRowCount(grids_.preview, rows);
  rt::GridSetColumnCount(grids_.preview, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::string text = rt::GridCellText(grids_.quantity, r, c);
      if (r == 0 || c == 0) {
        rt::GridSetCellText(grids_.preview, r, c, text);
      } else if (!rt::TrimRight(text).empty()) {
        // The preview shows only that a cell is filled; the component list itself stays in the
        // quantity grid. "有数据" marks cells filled on opening, "有合成" those composed since.
        rt::GridSetCellText(grids_.preview, r, c, "有数据");
        rt::GridSetBackColour(grids_.preview, r, c, r, c, kKitMarkColour);
      }
    }
  }
}

// Adds the goods at `record` of the view table as a new component row, with its quantity still
// empty. For a matrix kit a preview cell must be chosen first, since the rows are meant for that
// cell.
KitMessage KitComposer::AddKitComponent(int record) {
  if (!HasOpenKit()) return {"请在套餐列表中选择一条套餐商品"};
  if (open_matrix_ && (rt::GridCursorRow(grids_.preview) < 1 || rt::GridCursorColumn(grids_.preview) < 1))
    return {"请在合成总表中选择填列的单元格"};
  rt::TableFile* scratch = module_.CurrentTable(module_.TableSet().view);
  if (record < 1 || scratch == nullptr || !scratch->Goto(record)) return {};
  // The row is added only after the record is reached, so a failed Goto leaves no half-filled row.
  const int row = AppendEditRow();
  SetCell(row, ec::kCode, scratch->ReadText("商品编号"));
  SetCell(row, ec::kName, scratch->ReadText("商品名称"));
  SetCell(row, ec::kContent, scratch->ReadText("内容"));
  SetCell(row, ec::kKind, KindOf(scratch->ReadText("扩展方式")));
  const std::vector<std::string> header = SplitPieces(scratch->ReadText("表头"), kMatrixRowSeparator);
  // Fewer than two parts in 表头 means goods without row and column items. Their indexes are set to
  // 综合 at once, so EditRowsComplete then waits only for the quantity.
  if (header.size() < 2) {
    for (int column : {ec::kRowChoices, ec::kColumnChoices, ec::kRowIndex, ec::kColumnIndex})
      SetCell(row, column, kKitComprehensive);
  } else {
    SetCell(row, ec::kRowChoices, header[0]);
    // Column choices depend on the row item, so they stay empty until ApplyChoice has a row item
    // to look them up by.
    SetCell(row, ec::kColumnChoices, {});
  }
  rt::GridMoveCursor(grids_.edit, row, ec::kRowItem);
  // Goods without items are whole once picked: picked twice, the second is the repeat a choice meets.
  return header.size() < 2 ? CheckKitDuplicate(row, ec::kRowItem) : KitMessage{};
}

// Gives the items to offer for a row-item or column-item cell, and none for other columns. It also
// writes: when there is nothing to offer, the cell becomes 综合 with index 0, which EditRowsComplete
// accepts as filled.
std::vector<std::string> KitComposer::ChoicesFor(int row, int column) {
  if (row < 1 || (column != ec::kRowItem && column != ec::kColumnItem)) return {};
  const bool row_item = column == ec::kRowItem;
  std::vector<std::string> items =
      SplitPieces(Cell(row, row_item ? ec::kRowChoices : ec::kColumnChoices), kMatrixCellSeparator);
  if (items.empty()) {
    SetCell(row, column, kKitComprehensive);
    SetCell(row, row_item ? ec::kRowIndex : ec::kColumnIndex, "0");
  }
  return items;
}

// 内容 holds one piece per row item, each listing that row's column items; `k` counts from 0. With k
// = 1 the text needs at least two pieces and the second becomes the column choices.
void KitComposer::SetColumnChoices(int row, int k) {
  const std::vector<std::string> content = SplitPieces(Cell(row, ec::kContent), kMatrixRowSeparator);
  if (Cell(row, ec::kKind) != "0" && static_cast<int>(content.size()) >= k + 1) {
    SetCell(row, ec::kColumnChoices, content[static_cast<std::size_t>(k)]);
    return;
  }
  // Goods of kind 0, or with no piece for this row item, become a component without items. This
  // also replaces the row index that ApplyChoice has just written.
  for (int column : {ec::kRowItem, ec::kColumnItem, ec::kRowChoices, ec::kColumnChoices})
    SetCell(row, column, kKitComprehensive);
  SetCell(row, ec::kRowIndex, "1");
  SetCell(row, ec::kColumnIndex, "1");
}

// Enters item `k` of the list from ChoicesFor. `k` counts from 0 while the stored indexes count
// from 1, so the first item is stored as 1. Answers false only for an empty column item, leaving
// the row as it was.
bool KitComposer::ApplyChoice(int row, int column, int k, const std::string& text, KitMessage& message) {
  if (row < 1) return true;
  if (column == ec::kRowItem) {
    SetCell(row, ec::kRowIndex, std::to_string(k + 1));
    // Choosing the same row item again keeps the column item. A different one clears it, because
    // its index counts within the old row's list; the empty index keeps the row incomplete until a
    // new column item is chosen.
    if (text != Cell(row, ec::kRowItem)) {
      for (int cleared : {ec::kColumnItem, ec::kColumnChoices, ec::kColumnIndex}) SetCell(row, cleared, {});
      SetColumnChoices(row, k);
    }
  } else if (column == ec::kColumnItem) {
    if (text.empty()) return false;
    SetCell(row, ec::kColumnIndex, std::to_string(k + 1));
  }
  SetCell(row, column, text);
  // The check may delete this very row, so the row number must not be used for it after this call.
  message = CheckKitDuplicate(row, column);
  return true;
}

// Finds the topmost other row that is the same component, or −1. The same code with indexes 2/3
// and 2/4 is two components; with 2/3 twice it is one.
int KitComposer::RowRepeating(int row) const {
  const int rows = rt::GridRowCount(grids_.edit);
  for (int other = 1; other < rows; ++other) {
    if (other == row) continue;
    if (Cell(other, ec::kCode) != Cell(row, ec::kCode)) continue;
    // Goods without items are one component whatever their indexes read (综合 as picked or
    // loaded, 1 once chosen); others are one when both indexes, which the list stores, agree.
    if (Cell(row, ec::kRowChoices) == kKitComprehensive ||
        (Cell(other, ec::kRowIndex) == Cell(row, ec::kRowIndex) &&
         Cell(other, ec::kColumnIndex) == Cell(row, ec::kColumnIndex)))
      return other;
  }
  return -1;
}

// Deletes `row`, the one just added or changed, when another row is the same component, and moves
// the cursor to the row that stays.
KitMessage KitComposer::CheckKitDuplicate(int row, int column) {
  if (row < 1 || row >= rt::GridRowCount(grids_.edit)) return {};
  const int other = RowRepeating(row);
  if (other < 1) return {};
  rt::GridDeleteRow(grids_.edit, row);
  // Deleting a row moves those below it up by one: with row 2 deleted and its twin at 5, the twin
  // is now at 4.
  rt::GridMoveCursor(grids_.edit, other > row ? other - 1 : other, column);
  return {"商品重复"};
}

// The check before saving or composing. Unlike CheckKitDuplicate it deletes nothing, since both
// rows may hold quantities; it puts the cursor on the lower row and leaves the choice to the user.
std::optional<KitMessage> KitComposer::RepeatedComponent() {
  // Whatever path put a row twice in the grid, the list stores each component once.
  for (int row = 1; row < rt::GridRowCount(grids_.edit); ++row) {
    const int other = RowRepeating(row);
    // Covers −1, no repeat, and a twin higher up, so a pair is named from its upper row.
    if (other <= row) continue;
    rt::GridMoveCursor(grids_.edit, other, ec::kCode);
    return KitMessage{"商品重复：第" + std::to_string(other) + "行与第" + std::to_string(row) +
                          "行是同一商品的同一规格，请删除其中一行后再保存",
                      48};
  }
  return std::nullopt;
}

// Only the sign of `delta` counts, and zero steps down. A cell that cannot be read as a figure is
// left alone.
void KitComposer::StepKitQuantity(int row, int column, int delta) {
  if (row < 1 || column != ec::kQuantity || row >= rt::GridRowCount(grids_.edit)) return;
  // From what the cell reads as typed: "1,200" steps to 1201.
  const std::optional<double> stepped = StepTypedFigure(Cell(row, column), delta > 0 ? 1 : -1);
  if (!stepped) return;
  // Stepping leaves whole pieces and never goes below zero: a result of 3.5 is written as 3, one
  // of −1 as 0.
  double quantity = std::trunc(*stepped);
  if (quantity < 0) quantity = 0;
  SetCell(row, column, rt::NumberToText(quantity));
}

void KitComposer::DeleteKitRow(int row) {
  const int rows = rt::GridRowCount(grids_.edit);
  if (row < 1 || row >= rows) return;
  const int column = rt::GridCursorColumn(grids_.edit);
  rt::GridDeleteRow(grids_.edit, row);
  const int last = rt::GridRowCount(grids_.edit) - 1;
  // The cursor stays at the same place, now the following row, or goes to the new last row:
  // deleting row 3 of 3 puts it on 2. With only the header left it is not moved.
  if (last >= 1) rt::GridMoveCursor(grids_.edit, std::min(row, last), column);
}

// A positive `delta` moves up and any other down, one row a call whatever its size, stopping at
// the first and last kit.
void KitComposer::ScrollKitList(int delta) {
  const int row = rt::GridCursorRow(grids_.list);
  const int last = rt::GridRowCount(grids_.list) - 1;
  if (row < 1 || last < 1) return;
  const int next = delta > 0 ? std::max(row - 1, 1) : std::min(row + 1, last);
  rt::GridMoveCursor(grids_.list, next, 0);
}

// The name and the item texts are not required, only what identifies and counts a component. A
// grid without rows is complete, so a kit can be saved with no components.
bool KitComposer::EditRowsComplete() const {
  for (int row = 1; row < rt::GridRowCount(grids_.edit); ++row)
    for (int column : {ec::kCode, ec::kRowIndex, ec::kColumnIndex, ec::kQuantity})
      if (Cell(row, column).empty()) return false;
  return true;
}

// Turns the component rows into the stored list text. Column choices are parted by
// kMatrixCellSeparator, which also parts the cells of a matrix text, so a list meant for a
// quantity cell is made without them.
std::string KitComposer::EditGridList(bool with_choices) const {
  std::vector<KitComponent> rows;
  for (int row = 1; row < rt::GridRowCount(grids_.edit); ++row)
    rows.push_back({Cell(row, ec::kCode), Cell(row, ec::kRowIndex), Cell(row, ec::kColumnIndex),
                    Cell(row, ec::kQuantity), Cell(row, ec::kColumnChoices)});
  return FormatKitComponentList(rows, with_choices);
}

// Writes `text` as the open kit's 合计数量 and says how it ended. The kit and its components are
// looked up inside the write group, so a refusal rolls back with nothing stored. failure_ is set
// for kFailed and gone_component_ for kComponentGone; the save methods build their messages from
// them.
KitComposer::WriteResult KitComposer::WriteComposition(const std::string& text) {
  const std::string& path = module_.TableSet().goods;
  rt::TableFile* goods = module_.CurrentTable(path);
  failure_ = goods == nullptr ? TableUnread(path).Reason() : std::string();
  if (goods == nullptr) return WriteResult::kFailed;
  if (!goods->Begin()) {
    failure_ = TableUnwritten(path);
    return WriteResult::kFailed;
  }
  const auto refused = [this, goods, &path](WriteResult result) {
    // The reason is taken down before the rollback. The other results have messages of their own
    // and need none.
    if (result == WriteResult::kFailed) failure_ = TableUnwritten(path);
    goods->Rollback();
    return result;
  };
  if (FindGoodsByCode(*goods, open_code_) == 0) return refused(WriteResult::kNoRecord);
  // The components were read when the kit was opened: one renamed or deleted since (another window,
  // a rename that followed the stored kit) is found gone inside the write, and nothing is saved.
  gone_component_.clear();
  // The walk is used only to visit the component rows of a plain list or of every matrix cell; its
  // result is dropped. Blank codes are passed over, and the first code not found is kept for the
  // message.
  MapKitComponentRows(text, open_matrix_, [&](std::string_view row) -> std::optional<std::string> {
    const std::string code = ParseKitComponent(row).code;
    if (gone_component_.empty() && !rt::Trim(code).empty() && FindGoodsByCode(*goods, code) == 0)
      gone_component_ = code;
    return std::nullopt;
  });
  if (!gone_component_.empty()) return refused(WriteResult::kComponentGone);
  // The component lookups above moved the table to other records. Without finding the kit again,
  // the composition would be written into the goods item looked up last.
  if (FindGoodsByCode(*goods, open_code_) == 0 || !goods->Write("合计数量", rt::Value(text)))
    return refused(WriteResult::kFailed);
  if (!goods->Commit()) {
    failure_ = TableUnwritten(path);
    return WriteResult::kFailed;
  }
  // The list's copy and the listeners are updated only after the commit, so neither shows a
  // composition the table does not hold.
  rt::GridSetCellText(grids_.list, open_row_, lc::kData, text);
  module_.GoodsChanged().Notify(RecordChange::kWritten, open_code_);
  return WriteResult::kWritten;
}

std::optional<KitMessage> KitComposer::RefusedQuantity() {
  // The lines read a component's quantity as a number: "1,5" or "2件" would sell 1 or 2 pieces, and
  // "-1" would put a piece back into stock with every kit sold.
  const std::optional<dialogs::CellRefusal> refusal = dialogs::ReadFigureCells(
      grids_.edit, 1, {{ec::kQuantity, FigureKind::kQuantity, "数量", std::nullopt, true}});
  if (!refusal) return std::nullopt;
  dialogs::FocusRefusedCell(grids_.edit, *refusal);
  return KitMessage{refusal->message, 48};
}

// Saves a plain kit from the edit grid; with no open kit or a matrix one it does nothing and gives
// an empty message. Completeness is checked first, so the repeat check compares rows whose indexes
// are filled.
KitMessage KitComposer::SaveKitList() {
  if (!HasOpenKit() || open_matrix_) return {};
  if (!EditRowsComplete()) return {kIncomplete, 16};
  if (const std::optional<KitMessage> refused = RepeatedComponent()) return *refused;
  if (const std::optional<KitMessage> refused = RefusedQuantity()) return *refused;
  switch (WriteComposition(EditGridList(true))) {
    case WriteResult::kWritten:
      return {ButtonTwoCaption() + "成功！", 32};
    case WriteResult::kNoRecord:
      return {"记录不存在"};
    case WriteResult::kComponentGone:
      return {KitComponentGoneRefusal(gone_component_), 16};
    case WriteResult::kFailed:
      break;
  }
  return {FailureText(failure_, "保存失败"), 16};
}

// Puts the edit grid's components into one cell of the open matrix kit, replacing what the cell
// held. The goods table is not touched until SaveKitMatrix.
KitMessage KitComposer::ComposeKitCell(int preview_row, int preview_column) {
  if (preview_row < 1 || preview_column < 1) return {"没有选择添加数据的行列"};
  const int rows = rt::GridRowCount(grids_.quantity);
  const int columns = rt::GridColumnCount(grids_.quantity);
  // The last row and column of the quantity grid are totals. In a 5 × 6 grid, row 4 and column 5
  // therefore take no components.
  if ((rows >= 3 && preview_row >= rows - 1) || (columns >= 3 && preview_column >= columns - 1)) return {};
  if (!EditRowsComplete()) return {kIncomplete, 16};
  if (const std::optional<KitMessage> refused = RepeatedComponent()) return *refused;
  if (const std::optional<KitMessage> refused = RefusedQuantity()) return *refused;
  rt::GridSetCellText(grids_.quantity, preview_row, preview_column, EditGridList(false));
  rt::GridSetCellText(grids_.preview, preview_row, preview_column, "有合成");
  rt::GridSetBackColour(grids_.preview, preview_row, preview_column, preview_row, preview_column,
                        kKitMarkColour);
  return {};
}

// Empties the cell in both grids: the quantity grid is what gets saved, the preview what the user
// sees. The edit grid keeps its rows, so they can still be composed into another cell.
void KitComposer::ClearKitCell(int preview_row, int preview_column) {
  if (preview_row < 1 || preview_column < 1) return;
  rt::GridSetCellText(grids_.preview, preview_row, preview_column, {});
  rt::GridSetCellText(grids_.quantity, preview_row, preview_column, {});
  rt::GridSetBackColour(grids_.preview, preview_row, preview_column, preview_row, preview_column, kWhite);
}

// Saves all cells of a matrix kit as one text. Quantities and repeats were checked as each cell
// was composed, so rows still in the edit grid and not composed are not part of what is saved.
KitMessage KitComposer::SaveKitMatrix() {
  if (!HasOpenKit() || !open_matrix_) return {};
  // A kit opened with an empty composition has no cells: it stays empty.
  const bool has_cells = rt::GridRowCount(grids_.quantity) > 1 && rt::GridColumnCount(grids_.quantity) > 1;
  const std::string text =
      has_cells ? GridToMatrixText(grids_.quantity, kMatrixRowSeparator, kMatrixCellSeparator, false)
                : std::string();
  switch (WriteComposition(text)) {
    case WriteResult::kWritten:
      return {"保存成功", 32};
    case WriteResult::kNoRecord:
      return {"记录不存在"};
    case WriteResult::kComponentGone:
      return {KitComponentGoneRefusal(gone_component_), 16};
    case WriteResult::kFailed:
      break;
  }
  return {FailureText(failure_, "保存失败"), 16};
}

// Brings a cell's list back into the edit grid, replacing the rows there; rows not yet composed
// are lost.
void KitComposer::ShowCellComponents(int preview_row, int preview_column) {
  const std::string text = rt::GridCellText(grids_.quantity, preview_row, preview_column);
  if (rt::TrimRight(text).empty()) {
    EmptyEditGrid();
    return;
  }
  LoadKitComponents(text);
}

// Rebuilds the edit rows from a stored list, which holds codes, indexes and quantities; names,
// items and choices are looked up in the goods table. For indexes 2 and 3, the row shows the
// second row item and the third column item of the second piece of 内容.
void KitComposer::LoadKitComponents(std::string_view text) {
  EmptyEditGrid();
  rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods);
  for (const KitComponent& component : ParseKitComponentList(text)) {
    const int row = AppendEditRow();
    SetCell(row, ec::kCode, component.code);
    SetCell(row, ec::kRowIndex, component.row_index);
    SetCell(row, ec::kColumnIndex, component.column_index);
    SetCell(row, ec::kQuantity, component.quantity);
    // A component whose goods are not found keeps its stored values and stays visible without a
    // name. WriteComposition refuses to save while such a code is in the list.
    if (goods == nullptr || FindGoodsByCode(*goods, component.code) == 0) continue;
    SetCell(row, ec::kName, goods->ReadText("商品名称"));
    const std::string content = goods->ReadText("内容");
    SetCell(row, ec::kContent, content);
    SetCell(row, ec::kKind, KindOf(goods->ReadText("扩展方式")));
    const std::vector<std::string> header = SplitPieces(goods->ReadText("表头"), kMatrixRowSeparator);
    if (header.size() < 2) {
      for (int column : {ec::kRowItem, ec::kColumnItem, ec::kRowChoices, ec::kColumnChoices})
        SetCell(row, column, kKitComprehensive);
      continue;
    }
    SetCell(row, ec::kRowChoices, header[0]);
    const int r = rt::TextToInt(component.row_index);
    const std::vector<std::string> row_items = SplitPieces(header[0], kMatrixCellSeparator);
    // An index outside the item list shows 综合, but the stored index stays in its own cell and is
    // saved unchanged unless an item is chosen.
    SetCell(row, ec::kRowItem,
            r >= 1 && r <= static_cast<int>(row_items.size()) ? row_items[static_cast<std::size_t>(r - 1)]
                                                              : kKitComprehensive);
    const std::vector<std::string> rows_of_content = SplitPieces(content, kMatrixRowSeparator);
    // Without a piece of 内容 for this row item there are no column items to look up, so the column
    // cells stay empty.
    if (r < 1 || static_cast<int>(rows_of_content.size()) < r) continue;
    const std::string& choices = rows_of_content[static_cast<std::size_t>(r - 1)];
    SetCell(row, ec::kColumnChoices, choices);
    const int c = rt::TextToInt(component.column_index);
    const std::vector<std::string> column_items = SplitPieces(choices, kMatrixCellSeparator);
    SetCell(row, ec::kColumnItem,
            c >= 1 && c <= static_cast<int>(column_items.size())
                ? column_items[static_cast<std::size_t>(c - 1)]
                : std::string());
  }
}

}  // namespace tarvin
