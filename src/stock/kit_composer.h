#pragma once
// What the kit window (套餐合成导航, window 14) does with its grids, apart from the window: the kit
// list, the edit grid of one component list, and for matrix kits the quantity grid (one list per
// cell of the kit's own matrix) with its preview. It works on grid handles, so tests drive it with
// grids that have no window.
//
// The kit opened last is remembered (its code, list row and whether it is a matrix kit): button 2's
// mode, the checks of adding a component, both saves and the list's 数据 cell follow it, whatever
// row of the list is current, and its record is found by its code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "goods/goods_entry.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// Columns of the kit list (套餐导航表) and the edit grid (套餐编辑表).
namespace kit_list_column {
inline constexpr int kCode = 0, kName = 1, kRange = 2, kData = 3, kRowItems = 4, kColumnItems = 5;
}
namespace kit_edit_column {
inline constexpr int kCode = 0, kName = 1, kRowItem = 2, kColumnItem = 3, kQuantity = 4, kRowChoices = 5,
                     kColumnChoices = 6, kRowIndex = 7, kColumnIndex = 8, kContent = 9, kKind = 10;
}
inline constexpr std::uint32_t kKitMarkColour = 55512;  // RGB(216, 216, 0)

struct KitGrids {
  rt::GridHandle list = 0;      // 套餐导航表
  rt::GridHandle edit = 0;      // 套餐编辑表
  rt::GridHandle quantity = 0;  // 数量编辑表
  rt::GridHandle preview = 0;   // 预览表
};

// A message box the window shows: text and icon (0 none, 16 error, 32 question).
struct KitMessage {
  std::string text;
  int icon = 0;
  bool empty() const { return text.empty(); }
};

// What a save says of a component whose code no goods item has any more (renamed or deleted since
// the kit was opened), with the way forward: the kit opened again reads its stored components.
inline constexpr std::string_view kKitReopenWayForward = "请在套餐列表中重新打开该套件后再修改";
std::string KitComponentGoneRefusal(std::string_view code);

class KitComposer {
 public:
  KitComposer(GoodsModule& module, KitGrids grids) : module_(module), grids_(grids) {}
  // The grids of a window made after the composer.
  void SetGrids(KitGrids grids) { grids_ = grids; }

  // Header rows and columns of the kit list and the edit grid (titles with the axis captions).
  void InitGrids();
  // The kits of the goods table, in table order, through the scratch table; the table that could
  // not be read or refilled when it fails (the list then shows its header only).
  ReadResult LoadKitList();

  // Opens the kit of that list row (none for the header or beyond the list): a plain kit's list
  // into the edit grid, a matrix kit's composition into the quantity grid and its preview (an
  // empty composition as its heads' empty cells; heads without rows or columns leave no cells).
  void OpenKit(int list_row);
  bool HasOpenKit() const { return !open_code_.empty(); }
  const std::string& OpenKitCode() const { return open_code_; }
  bool OpenKitIsMatrix() const { return open_matrix_; }
  // "添加" for a matrix kit (and before any kit is opened), "保存" for a plain one.
  std::string ButtonTwoCaption() const { return HasOpenKit() && !open_matrix_ ? "保存" : "添加"; }

  // Appends the goods of scratch record `record` (the picker's row) as a component row and makes
  // its row-item cell current. Refused with a message when no kit is open, or for a matrix kit
  // with no preview cell current.
  KitMessage AddKitComponent(int record);

  // The choices a double click on an edit cell offers: the row items (column 2) or the column
  // items of the chosen row item (column 3). None offered: the cell becomes "综合" with index "0".
  std::vector<std::string> ChoicesFor(int row, int column);
  // Item k (from 0) with text t chosen for the cell; "商品重复" when the row now repeats another
  // (the row is removed). An empty column item changes nothing (returns false: the list stays).
  bool ApplyChoice(int row, int column, int k, const std::string& text, KitMessage& message);
  // The row against every other row (RowRepeating): a repeat is removed and
  // "商品重复" said. Every path that completes or edits a row (a choice, a pick of goods without
  // items, an edited quantity) runs it.
  KitMessage CheckKitDuplicate(int row, int column);
  // A wheel turn over a quantity cell: +1 away from the operator, −1 towards, whole, never below 0.
  void StepKitQuantity(int row, int column, int delta);
  void DeleteKitRow(int row);
  // Wheel over the kit list: one kit row down (towards the operator) or up, column 0.
  void ScrollKitList(int delta);

  // Button 2 "保存": the edit grid as a plain kit's list into the open kit's 合计数量.
  KitMessage SaveKitList();
  // Button 2 "添加": the edit grid as one cell's list into the quantity grid's cell of the
  // preview's current cell (not the 累计 row or 合计 column).
  KitMessage ComposeKitCell(int preview_row, int preview_column);
  // Button 3: empties that cell in both grids.
  void ClearKitCell(int preview_row, int preview_column);
  // Button 4: the quantity grid as the open matrix kit's 合计数量.
  KitMessage SaveKitMatrix();
  // A double click on a preview cell: its list into the edit grid.
  void ShowCellComponents(int preview_row, int preview_column);
  // A composition text into the edit grid, one row per piece; a short piece or an unknown code
  // gives a row with what it has.
  void LoadKitComponents(std::string_view text);

 private:
  enum class WriteResult { kWritten, kNoRecord, kComponentGone, kFailed };
  WriteResult WriteComposition(const std::string& text);
  bool EditRowsComplete() const;
  // Another data row holding the same component (code, row and column index), or -1.
  int RowRepeating(int row) const;
  // Both list writes (保存, 添加) refuse a component on two rows (the cursor on the later one).
  std::optional<KitMessage> RepeatedComponent();
  // The edit grid's quantities read as typed figures, each kept as its number; the refusal (the
  // cursor on the cell) as the message to show, or none.
  std::optional<KitMessage> RefusedQuantity();
  std::string EditGridList(bool with_choices) const;
  void EmptyEditGrid();
  // A new last row of the edit grid, its cells but the quantity read-only.
  int AppendEditRow();
  void SetColumnChoices(int row, int k);
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, std::string_view text);

  GoodsModule& module_;
  KitGrids grids_;
  std::string open_code_;
  std::string gone_component_;  // the code a refused save found gone
  std::string failure_;         // a failed save's table and reason
  int open_row_ = 0;
  bool open_matrix_ = false;
};

}  // namespace tarvin
