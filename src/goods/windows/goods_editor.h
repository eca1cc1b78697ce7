#pragma once
// The goods editor "商品属性录入" (window 18): a plain run-time form, owned by the goods navigator
// and docked at its right edge, that shows and edits one goods item: code, name, quick code,
// category, units, alarm limits, the stop-sale and kit marks, the range ticks and the parameter
// heads (row items, each with its own column items). It loads the navigator's current row and then
// keeps that item's code: 修改 rewrites the record of that code (never the row that is current
// now), and a "goods changed" notice for it reloads the editor (unsaved edits stay over a rewrite
// of the item's stock texts alone, and are said before they go otherwise); once the item is
// deleted the editor follows the list. 保存, 修改 and 删除 keep spkc.edb, the navigator's view table and
// list, and tcb.edb in step (goods_changes.h).
//
// The parameter tree's items carry their companion numbers (a row item's ordinal, a column item's
// position in its row) as their item values; the quantity grid 总数量表 shows `quantity_`, the
// head matrix that head edits reshape together with the working cell texts (head_matrix.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/change_signal.h"
#include "goods/goods_changes.h"
#include "goods/goods_record.h"
#include "goods/head_matrix.h"
#include "goods/parameter_heads.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class GoodsNavigator;
class CommonClassWindow;
class GoodsModule;
// What the editor keeps of the item it shows (GoodsEditorState).
struct GoodsEditorState {
  bool new_item_mode = false;
  // The item loaded: its code (the key every write finds it by) and its stored values.
  std::string loaded_code;
  GoodsEntry loaded_entry;
  int loaded_view_record = 0;  // where the view table held it at load
  std::string loaded_flags = "0|0|0|0|0|0|0|0";
  std::string working_flags;
  std::string row_items_text;
  std::string column_items_text;
  std::string loaded_header;
  std::string loaded_row_items;
  std::string loaded_column_items;
  std::string loaded_content;
  std::string content_text;
  std::vector<std::string> loaded_cell_texts;
  std::vector<std::string> working_cell_texts;
  std::string units_text;
  int has_heads = 0;
  // The heads renamed since the item was loaded (GoodsEditor::NoteHeadRename).
  std::vector<HeadRename> head_renames;
};

class GoodsEditor {
 public:
  static constexpr int kWidth = 627;
  static constexpr int kHeight = 475;
  static constexpr const char* kCaption = "商品属性录入";

  explicit GoodsEditor(GoodsNavigator& navigator);
  ~GoodsEditor();
  GoodsEditor(const GoodsEditor&) = delete;
  GoodsEditor& operator=(const GoodsEditor&) = delete;

  // Creates the window hidden, owned by the navigator, and shows the navigator's current item (a
  // new item when none is current). False when the form cannot be made.
  bool Create();

  // Shows the navigator's current row (nothing when none is current).
  void LoadGoodsItem();
  void NewGoodsItem();
  void ClearGoodsEditor();
  // 商品录入条1's buttons by index: 新建, 保存, 修改, 删除, 查找, 导入.
  void OnGoodsToolbar(int index);
  void ToggleNumberingMode();
  void ToggleAdvancedPanel();

  void SaveGoodsItem();
  void ModifyGoodsItem();
  void DeleteGoodsItem();
  void ProposeGoodsCode();

  // The parameter tree's commands.
  void AddSiblingItem();
  void AddChildItem();
  // 工具条2's buttons by index: 修改, 删除, 清空, 还原, 导入.
  void OnHeadToolbar(int index);

  // Units of measure.
  void AddUnitRow();
  void DeleteUnitRow();

  const GoodsEditorState& State() const { return state_; }
  // The item's range ticks as 范围表 shows them.
  RangeTicks Ticks() const;
  void SetTick(int i, bool ticked);
  // The parameter tree as nodes (title, level, companion number).
  HeadNodes TreeNodes() const;
  const HeadMatrix& QuantityMatrix() const { return quantity_; }

  rt::Form form;
  rt::Panel 基本参数设置;
  rt::Panel 高级参数设置;
  rt::Button 按钮1;
  rt::Toolbar 商品录入条1;
  rt::Label 编号标签, 名称标签, 计量标签, 分类标签, 助记码标签, 上限标签, 下限标签, 停售标签, 套件标签;
  rt::EditBox 编号框;
  rt::CheckBox 选择框1;
  rt::EditBox 名称框;
  rt::Button 按钮11;
  rt::Button 按钮12;
  rt::GridControl 计量明细表;
  rt::Button 扩展添加, 扩展删除, 按钮8;
  rt::EditBox 分类编辑框;
  rt::Button 按钮2;
  rt::TreeBox 分类显示框;
  rt::EditBox 分类框;
  rt::EditBox 快捷框;
  rt::Button 按钮13;
  rt::EditBox 上限框;
  rt::EditBox 报警下限;
  rt::CheckBox 停售框;
  rt::CheckBox 套件框;
  rt::GridControl 范围表;
  rt::TreeBox 综合树型框;
  rt::EditBox 编辑框1;
  rt::Button 同级按钮, 下级按钮;
  rt::Toolbar 工具条2;
  rt::Panel 规范图片框;
  rt::TreeBox 型号选择表;
  rt::ListBox 列表;
  rt::Button 添加列按钮1, 添加列按钮, 设置尺码按钮, 按钮3;
  rt::Panel 图片框1;
  rt::TreeBox 树型框2;
  rt::Button 按钮6;
  rt::Panel 图片框2;
  rt::TreeBox 树型框1;
  rt::Button 按钮7;
  rt::GridControl 总数量表;

 private:
  // Whether a colour or size typed into 编辑框1 fits the lines' field; says why not.
  bool HeadItemFits(const std::string& text);
  // Whether an item under `parent` (-1: the row items) other than `except` names the same head as
  // `text` (SameHeadTitle).
  bool HeadNameTaken(int parent, const std::string& text, int except = -1) const;
  // Whether head item `item` may take the name `text`: not empty, no sibling's; says why not.
  bool HeadRenameIsFree(int item, const std::string& text);
  void CreateLeftPanel();
  void CreateRightPanel();
  // Which table fields each box and grid column's text reaches (core/entry_fields.h).
  void DeclareEntryFields();
  void CreatePickers();
  void BindKeys();
  void LoadPickerTrees();
  // The category chooser 分类显示框 read again from the category table; false when it cannot be.
  bool ReloadCategoryChooser();
  // A category path that no category of the table has any more (renamed or deleted in the
  // category editor since it was offered): true, and the box says so. An empty path is unfiled.
  bool RefuseGoneCategory(const std::string& path);
  void OpenColourSizeClasses();
  void OpenCommonClassesWindow(rt::TreeBox& picker);
  void Show(std::string_view text, int flags);
  bool Ask(std::string_view text);
  GoodsModule& Module();
  rt::GridHandle NavigatorList() const;

  // Heads (goods_editor_heads.cpp).
  void ResetParameterHeads();
  void RestoreParameterHeads();
  void FillParameterTree(const HeadNodes& nodes);
  void ShowQuantityGrid();
  void ReadHeadTexts();
  void AddRowItem(const std::string& text);
  void AddColumnItem(const std::string& text, int row_item);
  // Stock the loaded item holds in a row item (position 0) or one of its cells: in the quantity
  // grid or in any warehouse's quantities or amounts.
  bool HoldsStock(int ordinal, int position) const;
  // A head of the stored item is a key: a row item (position 0) or one of its cells holding stock,
  // or named by a pending line, is not deleted; true (and the reason shown) when it is refused.
  bool RefuseHeldHead(int ordinal, int position);
  // A renamed head's lines follow it at the save (CellFieldPlan::head_renames): the renames are kept
  // by the stored titles, and forgotten with a head deleted. The stored colour of the row titled
  // `colour` now; whether the stored heads have the head; the rename of the head titled `now` to `to`,
  // refused (the reason shown) onto a title the stored item has for another head not renamed away
  // (deleted since), whose lines would become this one's; a head deleted.
  std::string StoredColour(const std::string& colour) const;
  bool StoredHeadsHave(const CellTitles& head) const;
  bool NoteHeadRename(const CellTitles& now, const std::string& to);
  void ForgetHeadRenames(const CellTitles& now);
  // The titles of a row item (position 0: colour only) or one of its cells in the tree; none when
  // no row item has the ordinal.
  std::optional<CellTitles> HeadAt(int ordinal, int position) const;
  // A kit that takes a cell of the stored item under `head` (every cell for an empty colour) by
  // its place: true (and the reason shown) when that refuses a delete. The kits follow any other
  // head change when the item is saved.
  bool RefuseKitCell(const CellTitles& head);
  void DeleteRowItem(int ordinal);
  void DeleteColumnItem(int ordinal, int position);
  void OnRangeTickChanged(int column);
  void OnKitBoxClicked();
  void OnStopSaleBoxClicked();
  void ListModelValues();
  void PickModelValue(bool as_child);
  void ShowMarkColour(rt::CheckBox& box);
  HeadShape CurrentShape() const;

  // Units (goods_editor_units.cpp).
  std::vector<UnitOfMeasure> UnitRows() const;
  void LoadUnitsGrid(std::string_view text);
  void ShowUnitPicker();
  void ChooseUnitName();
  void ChooseNamePart();

  // Shows the current record of the view table and keeps its code.
  void LoadFromView(rt::TableFile& view);
  // A "goods changed" notice: the loaded item rewritten elsewhere is read again; once it is gone
  // the editor follows the list. Typed work is not dropped unsaid: with unsaved edits, a rewrite of
  // the item's per-cell texts alone (the stock sheet's save) is taken under them; any other says
  // the edits go before the item is read again.
  void OnGoodsChanged(RecordChange change, std::string_view key);
  void ReloadLoadedItem();
  // What the operator can change in the window, as texts (boxes, units, ticks, marks, heads).
  std::vector<std::string> TypedState() const;
  bool HasUnsavedEdits() const;
  // The stored item's per-cell texts taken as loaded, keeping every box, tick and head as typed;
  // the texts head edits reshaped stay. False, nothing changed, when the stored item differs in
  // more than those texts or a reshaped text changed under the edit.
  bool TakeStoredCellTexts();
  // Reads the per-cell texts of the view table's current record (LoadedCellTexts order).
  std::vector<std::string> ReadCellTexts(const rt::TableFile& view) const;

  // Writing (goods_editor_save.cpp).
  // The typed boxes read before a save or modify writes anything: the quick code within its
  // field, the stock limits as whole numbers and the unit factors as quantities, each kept as the
  // number it reads as; false, the refusal shown and the focus on the box or cell, when one is not.
  bool ReadTypedBoxes();
  GoodsEntry EntryFromControls(const std::string& flags) const;
  std::string BlankMatrixText() const;
  // Whether the code, were the item plain, is an article code of another item than own_code.
  bool PlainCodeSellsAnother(rt::TableFile& goods, const std::string& code,
                             const std::string& own_code) const;
  // A matrix item's head texts into the state, and its blank matrix; a plain one clears the
  // content text and gets no matrix.
  std::string TakeHeadTexts(const HeadNodes& nodes, bool matrix);
  void RefreshNavigatorRow(int row, const std::string& flags);

  GoodsNavigator& navigator_;
  GoodsEditorState state_;
  HeadMatrix quantity_;
  // Program changes of the tick boxes raise their click events; these must not act on them.
  bool loading_ = false;
  // Set while the editor's own write runs: its notice is no news to the editor.
  bool writing_ = false;
  ChangeSubscription goods_changed_;
  // TypedState as the last load left it.
  std::vector<std::string> loaded_typed_state_;
  // Left edge and lowest top of the unit picker.
  int unit_picker_left_ = 0;
  int unit_picker_lowest_top_ = 0;
  // Open without owner beside the editor; goes with it.
  std::unique_ptr<CommonClassWindow> common_classes_;
};

}  // namespace tarvin
