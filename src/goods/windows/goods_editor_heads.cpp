// The goods editor's right panel: range ticks, the parameter tree and the quantity grid, and the
// reshaping of the item's stored cell texts when its heads change.
#include <algorithm>
#include <cmath>

#include "core/entry_fields.h"
#include "goods/category_tree.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "goods/head_keys.h"
#include "goods/kit_cells.h"
#include "goods/matrix_text.h"
#include "goods/windows/goods_editor.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"

namespace tarvin {

namespace {

// A grid quantity counts as stock only when its size is above this, so a rounding remainder such
// as 0.00000001 does not keep a head from being deleted.
constexpr double kHeadNumberTolerance = 1e-7;

HeadMatrix EmptyQuantityMatrix() { return LayOutHeadMatrix({}, {}, {}); }

// The node index of the row item with the ordinal, -1 when none has it.
int RowItemWithOrdinal(const HeadNodes& nodes, int ordinal) {
  // Only row items are searched, because a column item carries a companion number too. With 红 (1),
  // S (1), M (2), 蓝 (2) in the tree, ordinal 2 gives node index 3 for 蓝, not index 2 for M.
  for (int index : RowItemIndexes(nodes))
    if (nodes[static_cast<std::size_t>(index)].companion == ordinal) return index;
  return -1;
}

}  // namespace

bool GoodsEditor::HeadItemFits(const std::string& text) {
  // A colour or size is a cell of the matrix texts and goes into every sold line's 颜色 or 尺码 and
  // a kit's texts: cut there, it names another item, and a separator of any of them splits it.
  const std::string fault = EntryTextFault(编辑框1.FieldBinding(), text);
  if (fault.empty()) return true;
  Show(fault, rt::kBoxOk);
  编辑框1.SetFocus();
  return false;
}

// Sold lines and postings find a cell by its titles with every space removed (SameHeadTitle): a
// title that differs from a sibling's only by spaces names the same colour or size to them.
bool GoodsEditor::HeadNameTaken(int parent, const std::string& text, int except) const {
  // Only items under the same parent compete, so S may stand under both 红 and 蓝. Passing the item
  // itself as `except` lets a rename keep its own name.
  for (int k = 0; k < 综合树型框.Count(); ++k)
    if (k != except && 综合树型框.Parent(k) == parent && SameHeadTitle(综合树型框.Title(k), text))
      return true;
  return false;
}

// Stock windows and sold lines find a cell by its colour and size: an item renamed to its
// sibling's name would share that sibling's cells, and one renamed to nothing hides its cells from
// the stock sheet, whose next save empties them.
bool GoodsEditor::HeadRenameIsFree(int item, const std::string& text) {
  if (text.empty()) {
    Show("请填写参数名称", rt::kBoxOk);
    编辑框1.SetFocus();
    return false;
  }
  // The item is left out of its own comparison, so a change of spaces alone in its title is
  // accepted.
  if (!HeadNameTaken(综合树型框.Parent(item), text, item)) return true;
  Show("名称重复！", rt::kBoxCritical);
  return false;
}

// The ticks are read from row 1 of the grid, columns 0 to 4. No second copy is kept here, so what
// SetTick writes is what this returns.
RangeTicks GoodsEditor::Ticks() const {
  RangeTicks ticks{};
  for (int i = 0; i < 5; ++i) ticks[static_cast<std::size_t>(i)] = rt::GridCellTicked(范围表.Grid(), 1, i);
  return ticks;
}

void GoodsEditor::SetTick(int i, bool ticked) { rt::GridSetCellLogical(范围表.Grid(), 1, i, ticked); }

// Node k is tree item k. Callers rely on this when they pass an index found in the nodes back to
// the tree as an item.
HeadNodes GoodsEditor::TreeNodes() const {
  HeadNodes nodes;
  for (int k = 0; k < 综合树型框.Count(); ++k)
    nodes.push_back({综合树型框.Title(k), 综合树型框.Level(k), 综合树型框.Value(k)});
  return nodes;
}

// Rebuilds the tree from a flat list in which each row item must come before its own column items:
// a column item goes under the last row item added. 红, S, M, 蓝, L puts S and M under 红 and L under
// 蓝.
void GoodsEditor::FillParameterTree(const HeadNodes& nodes) {
  综合树型框.Clear();
  int row_item = -1;
  for (const HeadNode& node : nodes) {
    const int item = 综合树型框.AddItem(node.level == 1 ? -1 : row_item, node.title);
    综合树型框.SetValue(item, node.companion);
    if (node.level == 1) row_item = item;
  }
  // The node indexes serve as item indexes here because the tree was emptied first and filled in
  // the order of the list.
  for (int index : RowItemIndexes(nodes)) 综合树型框.Expand(index);
}

HeadShape GoodsEditor::CurrentShape() const { return {quantity_.rows, quantity_.columns}; }

// Redraws the whole grid from `quantity_`, so every change of the matrix has to be followed by
// this call to be seen.
void GoodsEditor::ShowQuantityGrid() {
  const rt::GridHandle grid = 总数量表.Grid();
  const int rows = quantity_.RowCount();
  const int columns = quantity_.ColumnCount();
  rt::GridClear(grid);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 1);
  // One extra row and column hold the head titles and one more of each the totals. Two row items
  // and three positions give 4 rows by 5 columns, with 累计 in row 3 and 合计 in column 4.
  rt::GridSetRowCount(grid, rows + 2);
  rt::GridSetColumnCount(grid, columns + 2);
  for (int c = 0; c < columns; ++c)
    rt::GridSetCellText(grid, 0, c + 1, quantity_.columns[static_cast<std::size_t>(c)]);
  for (int r = 0; r < rows; ++r)
    rt::GridSetCellText(grid, r + 1, 0, quantity_.rows[static_cast<std::size_t>(r)]);
  if (rows > 0 || columns > 0) {
    rt::GridSetCellText(grid, rows + 1, 0, "累计");
    rt::GridSetCellText(grid, 0, columns + 1, "合计");
  }
  for (std::size_t r = 0; r < quantity_.cells.size(); ++r)
    for (std::size_t c = 0; c < quantity_.cells[r].size(); ++c)
      rt::GridSetCellText(grid, static_cast<int>(r) + 1, static_cast<int>(c) + 1, quantity_.cells[r][c]);
}

// Both texts come from the matrix and not from the tree, so the matrix has to be reshaped before
// this is called.
void GoodsEditor::ReadHeadTexts() {
  state_.row_items_text = JoinTextArray(quantity_.rows, kMatrixCellSeparator);
  state_.column_items_text = JoinTextArray(quantity_.columns, kMatrixCellSeparator);
}

void GoodsEditor::ResetParameterHeads() {
  综合树型框.Clear();
  state_.head_renames.clear();
  std::string flags = state_.loaded_flags;
  // The flags are single digits parted by "|", so they stand at the even places. Places 0 to 8 are
  // the first five, and only these are zeroed: "1|1|0|0|0|1|0|0" becomes "0|0|0|0|0|1|0|0".
  for (std::size_t i = 0; i < 10 && i < flags.size(); i += 2) flags[i] = '0';
  state_.working_flags = flags;
  for (int i = 0; i < 5; ++i) SetTick(i, false);
  state_.row_items_text.clear();
  state_.column_items_text.clear();
  // The texts are emptied but the list keeps its length, since each place in it stands for one
  // particular text and the length is passed on to CellTextsInUse.
  for (std::string& text : state_.working_cell_texts) text.clear();
  quantity_ = EmptyQuantityMatrix();
  ShowQuantityGrid();
  state_.has_heads = 0;
}

// Puts the heads back from the copies kept at load, without reading the table again. The noted
// renames go as well, because the tree shows the stored titles once more.
void GoodsEditor::RestoreParameterHeads() {
  state_.working_flags = state_.loaded_flags;
  state_.head_renames.clear();
  const RangeTicks ticks = LoadRangeTicks(state_.working_flags);
  for (int i = 0; i < 5; ++i) SetTick(i, ticks[static_cast<std::size_t>(i)]);
  state_.row_items_text = state_.loaded_row_items;
  state_.column_items_text = state_.loaded_column_items;
  state_.working_cell_texts = state_.loaded_cell_texts;
  state_.content_text = state_.loaded_content;
  // The tree is built from the stored header and the content text, so the content has to be put
  // back before this step.
  FillParameterTree(BuildParameterTree(state_.loaded_header, state_.content_text));
  const char kind = ExtensionFlags::Parse(state_.working_flags).Flag(1);
  // Only these two kinds get a quantity matrix. The test for an empty list also guards the read of
  // its first text, which holds the quantities.
  if ((kind == '1' || kind == '2') && !state_.working_cell_texts.empty()) {
    quantity_ = LayOutHeadMatrix(state_.working_cell_texts[0],
                                 SplitPieces(state_.row_items_text, kMatrixCellSeparator),
                                 SplitPieces(state_.column_items_text, kMatrixCellSeparator));
    SetColumnTotals(quantity_);
  } else {
    quantity_ = EmptyQuantityMatrix();
  }
  ShowQuantityGrid();
  state_.has_heads = 综合树型框.Count() > 0 ? 2 : 0;
}

void GoodsEditor::AddSiblingItem() {
  const std::string text = 编辑框1.Text();
  if (text.empty()) {
    Show("请填写参数名称", rt::kBoxOk);
    编辑框1.SetFocus();
    return;
  }
  if (!HeadItemFits(text)) return;
  if (套件框.Value() == 1) {
    Show("套件暂不支持高级参数", rt::kBoxOk);
    综合树型框.Clear();
    return;
  }
  if (综合树型框.Count() == 0) {
    AddRowItem(text);
  } else {
    // With nothing selected the first item serves as the reference. It is a row item, so the new
    // item becomes a row item too.
    if (综合树型框.Selection() < 0) 综合树型框.SetSelection(0);
    const int current = 综合树型框.Selection();
    if (HeadNameTaken(综合树型框.Parent(current), text)) {
      Show("名称重复！", rt::kBoxCritical);
      return;
    }
    if (综合树型框.Level(current) == 1) {
      AddRowItem(text);
    } else {
      // A column item joins the row item of the selected one. AddColumnItem leaves the head texts
      // to its caller, while AddRowItem reads them itself.
      AddColumnItem(text, 综合树型框.Parent(current));
      ReadHeadTexts();
    }
  }
  编辑框1.SetText("");
  编辑框1.SetFocus();
  // Leaves an item selected after the first one is added, so that AddChildItem has a parent to
  // work on.
  if (综合树型框.Selection() < 0) 综合树型框.SetSelection(0);
}

void GoodsEditor::AddChildItem() {
  const std::string text = 编辑框1.Text();
  const int current = 综合树型框.Selection();
  if (current < 0) {
    Show("请选择上一层级", rt::kBoxOk);
    return;
  }
  // Cells are found by their colour and size: an untitled one has no name to be found by.
  if (text.empty()) {
    Show("请填写参数名称", rt::kBoxOk);
    编辑框1.SetFocus();
    return;
  }
  if (!HeadItemFits(text)) return;
  // The selected item is the parent here, so the name is compared with its children and not with
  // its siblings.
  if (HeadNameTaken(current, text)) {
    Show("名称重复！", rt::kBoxCritical);
    return;
  }
  // The tree has two levels only: a column item takes no children.
  if (综合树型框.Level(current) == 1) AddColumnItem(text, current);
  ReadHeadTexts();
  编辑框1.SetText("");
  编辑框1.SetFocus();
}

// Adds the row to the tree, the matrix and the working cell texts in one go. The three must stay
// in step, because a row item's ordinal is also its row number in the other two.
void GoodsEditor::AddRowItem(const std::string& text) {
  // Counted before the item is added: with two row items present the new one gets ordinal 3.
  const int ordinal = static_cast<int>(RowItemIndexes(TreeNodes()).size()) + 1;
  const int item = 综合树型框.AddItem(-1, text);
  综合树型框.SetValue(item, ordinal);
  InsertRowBeforeTotals(quantity_, text);
  if (!state_.new_item_mode) SetColumnTotals(quantity_);
  // Which texts take the row depends on the flags stored at load, not on the ticks as they stand
  // now. The column count is unchanged by a new row, so it can be read after the matrix has grown.
  InsertRowInCellTexts(state_.working_cell_texts,
                       CellTextsInUse(state_.loaded_flags, state_.working_cell_texts.size()),
                       quantity_.ColumnCount());
  ReadHeadTexts();
  ShowQuantityGrid();
  state_.has_heads = 2;
}

// Columns are positions shared by all row items, so the matrix widens only when this row item
// becomes wider than every other. If 红 has S and M and the matrix is 2 wide, adding L to 红 makes a
// third column titled "3"; a first size under 蓝 fits into column 1 and widens nothing.
void GoodsEditor::AddColumnItem(const std::string& text, int row_item) {
  const int positions = quantity_.ColumnCount();
  const int item = 综合树型框.AddItem(row_item, text);
  // Counted after the item is in the tree, so the count is also the new item's position.
  const int width = ColumnItemCount(TreeNodes(), row_item);
  综合树型框.SetValue(item, width);
  if (width > positions) {
    const std::string title = std::to_string(positions + 1);
    // The cell texts still have the old shape, so it must be taken before the matrix gets its new
    // column.
    const HeadShape before = CurrentShape();
    InsertColumnBeforeTotals(quantity_, title);
    InsertColumnInCellTexts(state_.working_cell_texts,
                            CellTextsInUse(state_.loaded_flags, state_.working_cell_texts.size()), before,
                            title);
  }
  综合树型框.Expand(row_item);
  ShowQuantityGrid();
  state_.has_heads = 2;
}

bool GoodsEditor::HoldsStock(int ordinal, int position) const {
  // Position 0 asks about the whole row. For a single cell the absolute value is tested, so a
  // quantity of -2 counts as stock just as 2 does.
  const bool in_grid = position == 0
                           ? RowHasData(quantity_, ordinal)
                           : std::fabs(CellNumber(quantity_, ordinal, position)) > kHeadNumberTolerance;
  return in_grid || CellTextsHoldStock(state_.working_cell_texts,
                                       CellTextsInUse(state_.loaded_flags, state_.working_cell_texts.size()),
                                       ordinal, position);
}

// The numbers are looked up in the tree as it stands, so after a rename these are the new titles.
// The size stays empty when position is 0 or no column item has that position.
std::optional<CellTitles> GoodsEditor::HeadAt(int ordinal, int position) const {
  const int row = RowItemWithOrdinal(TreeNodes(), ordinal);
  if (row < 0) return std::nullopt;
  CellTitles head{综合树型框.Title(row), {}};
  if (position > 0)
    for (int child : 综合树型框.Children(row))
      if (综合树型框.Value(child) == position) head.size = 综合树型框.Title(child);
  return head;
}

bool GoodsEditor::RefuseKitCell(const CellTitles& head) {
  if (state_.new_item_mode || state_.loaded_code.empty()) return false;
  rt::TableFile* goods = Module().CurrentTable(Module().TableSet().goods);
  if (goods == nullptr) return false;
  // The kits are compared with the item as stored, so the flags, header and content come from the
  // load and not from the edited heads.
  const StockSnapshot stored{
      ExtensionFlags::Parse(state_.loaded_flags), state_.loaded_header, state_.loaded_content, {}};
  const std::optional<KitCellLoss> taken =
      KitTakingCell(*goods, state_.loaded_code, stored, [&head](const CellTitles& cell) {
        // An empty size takes in the whole row: 红 alone matches 红/S and 红/M, while 红 with S
        // matches only 红/S.
        return head.colour.empty() || (SameHeadTitle(cell.colour, head.colour) &&
                                       (head.size.empty() || SameHeadTitle(cell.size, head.size)));
      });
  if (!taken) return false;
  Show(KitCellRefusal(*taken), rt::kBoxCritical);
  return true;
}

bool GoodsEditor::RefuseHeldHead(int ordinal, int position) {
  if (state_.new_item_mode || state_.loaded_code.empty()) return false;
  const std::optional<CellTitles> found = HeadAt(ordinal, position);
  if (!found) return false;
  const CellTitles& head = *found;
  // Deleted with pieces or a value, a cell's stock would leave the goods with no document while the
  // books keep its value.
  if (HoldsStock(ordinal, position)) {
    Show(HeadStockRefusal(head), rt::kBoxCritical);
    return true;
  }
  // A pending line finds its cell by these titles when it is posted.
  const std::optional<HeldCell> held =
      FirstHeldCell(Module().Context(), state_.loaded_code, [&head, position](const CellTitles& cell) {
        // For a row item any size under the colour holds it; for a column item both titles must
        // agree.
        return SameHeadTitle(cell.colour, head.colour) &&
               (position == 0 || SameHeadTitle(cell.size, head.size));
      });
  if (!held) return false;
  Show(HeldCellRefusal(state_.loaded_code, *held), rt::kBoxCritical);
  return true;
}

std::string GoodsEditor::StoredColour(const std::string& colour) const {
  // Only renames of row items are looked at, the ones with no size in `from`. After 红 was renamed
  // to 大红, asking for 大红 gives 红; a colour not renamed comes back unchanged.
  for (const HeadRename& r : state_.head_renames)
    if (r.from.size.empty() && r.to.colour == colour) return r.from.colour;
  return colour;
}

bool GoodsEditor::StoredHeadsHave(const CellTitles& head) const {
  if (state_.new_item_mode || state_.loaded_code.empty()) return false;
  const GoodsEntry& stored = state_.loaded_entry;
  // The search runs over the entry as loaded, so heads added or renamed in the tree since then do
  // not count. Row 0 or column 0 in the answer means that the title was not found.
  const MatrixPosition at =
      CellOfTitles(ExtensionFlags::Parse(stored.flags), stored.header, stored.content, head);
  return at.row != 0 && (head.size.empty() || at.column != 0);
}

// Keeps one entry per renamed head, from its stored titles to its latest one. Renaming 红 to 大红 and
// then to 深红 leaves the single entry 红 to 深红, and renaming it back to 红 removes the entry. The
// caller must set the tree's title only after this returns true.
bool GoodsEditor::NoteHeadRename(const CellTitles& now, const std::string& to) {
  const bool size = !now.size.empty();
  const std::string colour = StoredColour(now.colour);
  // A size is found by its colour's stored title and its own current one. Its entry therefore
  // still matches after the colour above it has been renamed.
  auto noted = std::find_if(state_.head_renames.begin(), state_.head_renames.end(), [&](const HeadRename& r) {
    return size ? !r.from.size.empty() && r.from.colour == colour && r.to.size == now.size
                : r.from.size.empty() && r.to.colour == now.colour;
  });
  const std::string stored_title = noted == state_.head_renames.end() ? (size ? now.size : now.colour)
                                   : size                             ? noted->from.size
                                                                      : noted->from.colour;
  const CellTitles onto = size ? CellTitles{colour, to} : CellTitles{to, {}};
  // A return to the stored title, or a change of its spaces alone, skips this test. A stored title
  // whose own head has been renamed is free here: once 红 has become 大红, 蓝 may pass as 红.
  if (!SameHeadTitle(stored_title, to) && StoredHeadsHave(onto) &&
      !HeadRenamedAway(state_.head_renames, onto)) {
    Show("名称重复！", rt::kBoxCritical);
    return false;
  }
  // Nor onto a title a head deleted in an earlier save left its lines under.
  const CellTitles from =
      noted != state_.head_renames.end() ? noted->from : CellTitles{colour, size ? now.size : std::string()};
  // Only a head of the stored item can have lines to carry over, so one added since the load skips
  // this search.
  if (!SameHeadTitle(stored_title, to) && StoredHeadsHave(from)) {
    const GoodsEntry& stored = state_.loaded_entry;
    const StockSnapshot heads{ExtensionFlags::Parse(stored.flags), stored.header, stored.content, {}};
    if (const std::optional<std::string> kept =
            KeptHeadRefusal(Module().Context(), state_.loaded_code, heads,
                            {from, size ? CellTitles{{}, to} : CellTitles{to, {}}})) {
      Show(*kept, rt::kBoxCritical);
      return false;
    }
  }
  if (noted != state_.head_renames.end()) {
    (size ? noted->to.size : noted->to.colour) = to;
    // With the stored title back there is nothing for the lines to follow. `stored_title` is a
    // copy, so neither the assignment above nor the erase changes it.
    if (SameHeadTitle(stored_title, to)) state_.head_renames.erase(noted);
    return true;
  }
  // A head added since the load is not noted, nor is a title that differs from the stored one only
  // by spaces, since lines are matched without spaces.
  if (StoredHeadsHave(from) && !SameHeadTitle(stored_title, to))
    state_.head_renames.push_back({from, size ? CellTitles{{}, to} : CellTitles{to, {}}});
  return true;
}

void GoodsEditor::ForgetHeadRenames(const CellTitles& now) {
  // Translated before the erase, because StoredColour reads the very list that is about to shrink.
  const std::string colour = StoredColour(now.colour);
  std::erase_if(state_.head_renames, [&](const HeadRename& r) {
    // Size renames keep the stored colour too, so forgetting a row item also drops the renames of
    // all its sizes.
    if (now.size.empty()) return r.from.colour == colour;
    return !r.from.size.empty() && r.from.colour == colour && r.to.size == now.size;
  });
}

void GoodsEditor::DeleteRowItem(int ordinal) {
  const std::optional<CellTitles> head = HeadAt(ordinal, 0);
  // Both refusals come before the first change, so a refused delete leaves tree, matrix, texts and
  // noted renames as they were.
  if ((head && RefuseKitCell(*head)) || RefuseHeldHead(ordinal, 0)) return;
  if (head) ForgetHeadRenames(*head);
  const int index = RowItemWithOrdinal(TreeNodes(), ordinal);
  if (index < 0) return;
  // Width and shape are taken while the row is still there; the steps below need both.
  const int width = ColumnItemCount(TreeNodes(), index);
  const HeadShape before = CurrentShape();
  综合树型框.DeleteItem(index);
  const HeadNodes remaining = TreeNodes();
  // The number of columns that no remaining row item needs. With widths 3 and 1, deleting the
  // wider row gives up 2 columns; deleting the narrower one gives up 0.
  const int surplus = std::max(0, width - WidestRowWidth(remaining));
  if (ordinal >= 1 && ordinal <= quantity_.RowCount()) RemoveMatrixRow(quantity_, ordinal, surplus);
  RemoveRowFromCellTexts(state_.working_cell_texts,
                         CellTextsInUse(state_.loaded_flags, state_.working_cell_texts.size()), before,
                         ordinal, surplus);
  ReadHeadTexts();
  int next = 1;
  // Closes the gap in the ordinals so that they equal the matrix rows again: after row 2 of 3 is
  // deleted, the old 3 becomes 2.
  for (int row : RowItemIndexes(remaining)) 综合树型框.SetValue(row, next++);
  ShowQuantityGrid();
  state_.has_heads = 综合树型框.Count() > 0 ? 2 : 0;
}

void GoodsEditor::DeleteColumnItem(int ordinal, int position) {
  const std::optional<CellTitles> head = HeadAt(ordinal, position);
  if ((head && RefuseKitCell(*head)) || RefuseHeldHead(ordinal, position)) return;
  if (head) ForgetHeadRenames(*head);
  const HeadNodes nodes = TreeNodes();
  const int row = RowItemWithOrdinal(nodes, ordinal);
  if (row < 0) return;
  // The last column goes only if this row alone needs it. With widths 3 and 2, a delete in the
  // first row narrows the matrix; with 3 and 3 it stays 3 wide.
  const bool drop = IsOnlyWidestRow(nodes, row);
  const HeadShape before = CurrentShape();
  // The row's later cells move one place left over the deleted one, so deleting the first of S, M,
  // L brings M to column 1 and L to column 2. Other rows keep their cells where they are.
  if (ordinal >= 1 && ordinal <= quantity_.RowCount() && position >= 1 && position <= quantity_.ColumnCount())
    ShiftRowCellsLeft(quantity_, drop, ordinal, position);
  RemoveColumnFromCellTexts(state_.working_cell_texts,
                            CellTextsInUse(state_.loaded_flags, state_.working_cell_texts.size()), before,
                            drop, ordinal, position);
  for (int child : 综合树型框.Children(row)) {
    if (综合树型框.Value(child) == position) {
      综合树型框.DeleteItem(child);
      // Deleting changes the tree's item indexes, so the loop stops here and the children are read
      // afresh below.
      break;
    }
  }
  // The later column items move down by one, in step with the cells shifted left above.
  for (int child : 综合树型框.Children(row))
    if (综合树型框.Value(child) > position) 综合树型框.SetValue(child, 综合树型框.Value(child) - 1);
  ReadHeadTexts();
  ShowQuantityGrid();
}

void GoodsEditor::OnHeadToolbar(int index) {
  const int current = 综合树型框.Selection();
  switch (index) {
    case 0:
      if (current < 0) {
        Show("请选择要修改的名称！", rt::kBoxCritical);
        return;
      }
      if (!HeadItemFits(编辑框1.Text()) || !HeadRenameIsFree(current, 编辑框1.Text())) return;
      // The lines that name the head's cells, sold or pending, follow it at the save.
      if (const std::optional<CellTitles> head =
              综合树型框.Level(current) == 1
                  ? HeadAt(综合树型框.Value(current), 0)
                  : HeadAt(综合树型框.Value(综合树型框.Parent(current)), 综合树型框.Value(current));
          head && !NoteHeadRename(*head, 编辑框1.Text()))
        return;
      // Set only now, since HeadAt and NoteHeadRename had to see the old title.
      综合树型框.SetTitle(current, 编辑框1.Text());
      if (综合树型框.Level(current) == 1) ReadHeadTexts();
      break;
    case 1:
      if (current < 0) {
        Show("请选择删除对象！", rt::kBoxCritical);
        return;
      }
      if (综合树型框.Level(current) == 1) {
        DeleteRowItem(综合树型框.Value(current));
      } else {
        DeleteColumnItem(综合树型框.Value(综合树型框.Parent(current)), 综合树型框.Value(current));
      }
      ReadHeadTexts();
      break;
    case 2:
      // Empty titles stand for every cell, so one kit that takes any cell of the item stops the
      // clearing.
      if (综合树型框.Count() > 0 && RefuseKitCell({})) return;
      ResetParameterHeads();
      break;
    case 3:
      RestoreParameterHeads();
      break;
    case 4:
      if (Ticks()[0]) {
        规范图片框.SetVisible(true);
        规范图片框.BringToFront();
      } else {
        Show("请将管理范围中数量勾选", rt::kBoxOk);
      }
      break;
    default:
      break;
  }
}

void GoodsEditor::OnRangeTickChanged(int column) {
  // For an item that is not a kit the tick simply stays in the grid, where Ticks reads it.
  if (套件框.Value() != 1 || column < 0 || column > 4) return;
  Show("套件暂不支持扩展参数", rt::kBoxOk);
  SetTick(column, false);
  综合树型框.Clear();
}

void GoodsEditor::OnKitBoxClicked() {
  // Unticking the box does nothing here and brings no heads back; RestoreParameterHeads does that.
  if (套件框.Value() != 1 || 综合树型框.Count() == 0) return;
  Show("套件暂不支持高级参数", rt::kBoxOk);
  综合树型框.Clear();
  for (int i = 0; i < 5; ++i) SetTick(i, false);
  // The heads go with the tree, so the kit stores the empty header "&" and no quantity grid.
  state_.row_items_text.clear();
  state_.column_items_text.clear();
  quantity_ = EmptyQuantityMatrix();
  ShowQuantityGrid();
}

void GoodsEditor::OnStopSaleBoxClicked() { ShowMarkColour(停售框); }

void GoodsEditor::ListModelValues() {
  // Emptied before the checks, so selecting a class that has subclasses leaves no values of the
  // previous class on show.
  列表.Clear();
  const int item = 型号选择表.Selection();
  if (item < 0 || 型号选择表.HasChildren(item)) return;
  const std::string path = ClassPathOf(型号选择表);
  rt::TableFile* values = Module().CurrentTable(Module().TableSet().matrix_values);
  if (values == nullptr) return;
  // The whole table is walked and each record whose 一 equals the selected class path gives its 二
  // to the list, in table order.
  for (bool more = values->First(); more; more = values->Next())
    if (values->ReadText("一") == path) 列表.AddItem(values->ReadText("二"));
  if (列表.Count() > 0) {
    列表.SetFocus();
    列表.SetListIndex(0);
  }
}

void GoodsEditor::PickModelValue(bool as_child) {
  const int index = 列表.ListIndex();
  if (index < 0) return;
  // The value goes through the entry box as if typed, so the add methods apply the same checks to
  // it.
  编辑框1.SetText(列表.ItemText(index));
  if (as_child) {
    AddChildItem();
  } else {
    AddSiblingItem();
  }
  // Moves on to the next value so that repeated picks work down the list. The last value stays
  // selected.
  if (index < 列表.Count() - 1) 列表.SetListIndex(index + 1);
}

}  // namespace tarvin
