/*
 * Runs the goods entry form: it builds the controls, loads one goods item from the view table into
 * them and keeps them in step with the navigator's list and with saves made elsewhere. The
 * navigator's current row decides what is shown, row 0 meaning a new item. LoadFromView fills the
 * controls and records what was loaded in state_ and loaded_typed_state_; later changes are judged
 * against that record, so unsaved edits are merged or given up knowingly. loading_ mutes the check
 * box handlers while the code sets the boxes itself, and writing_ mutes change notices.
 */
#include "goods/windows/goods_editor.h"

#include "core/entry_fields.h"
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods/windows/class_windows.h"
#include "goods/windows/goods_import_window.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/win/win_types.h"

namespace tarvin {

namespace {

constexpr int kLeftPanelWidth = 336;
constexpr int kPanelHeight = 438;
constexpr int kBoxLeft = 80;
constexpr int kBoxWidth = 200;
constexpr int kSideLeft = 284;
constexpr int kRowHeight = 22;
constexpr int kMarkColour = 0x00FFFF;  // yellow: red 255, green 255, blue 0
constexpr int kCellTextsFixed = 5;     // 合计数量, 合计金额, 价格, 总条码, 图片

std::string NumberingSettingsFile(GoodsModule& module) {
  return rt::JoinPath(module.Context().goods_folder, "zovo.ini");
}

}  // namespace

GoodsEditor::GoodsEditor(GoodsNavigator& navigator) : navigator_(navigator) {}

// The common classes window goes first: it holds pointers to this editor's picker trees and
// reloads them on closing, so those trees must still exist. Destroying the form here, with the
// members still alive, also lets the kDestroyed handler use the navigator.
GoodsEditor::~GoodsEditor() {
  common_classes_.reset();
  form.Destroy();
}

GoodsModule& GoodsEditor::Module() { return navigator_.Module(); }
rt::GridHandle GoodsEditor::NavigatorList() const { return navigator_.List(); }

void GoodsEditor::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

bool GoodsEditor::Ask(std::string_view text) {
  return rt::StandardMessageBox(text, rt::kBoxOkCancel, {}, form.Handle()) == rt::kAnswerOk;
}

bool GoodsEditor::Create() {
  form.On(rt::Event::kDestroyed, [this] {
    // An unsaved new item leaves no empty row behind in the list.
    const rt::GridHandle list = NavigatorList();
    const int last = rt::GridRowCount(list) - 1;
    // Only the last row is looked at, and the bound on its index keeps a heading row from being
    // deleted when the list holds no goods.
    if (last >= kNavigatorHeaderRows && rt::GridCellText(list, last, kListCode).empty()) {
      rt::GridDeleteRow(list, last);
      navigator_.SetCurrentRow(-1);
    }
  });
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth,
                    .height = kHeight,
                    .min_button = false,
                    .max_button = false,
                    .owner = navigator_.Handle()})) {
    return false;
  }
  // The order matters: CreatePickers takes its positions from controls of both panels, and
  // DeclareEntryFields and BindKeys work on boxes the earlier calls made.
  CreateLeftPanel();
  CreateRightPanel();
  CreatePickers();
  DeclareEntryFields();
  BindKeys();

  const rt::GridHandle units = 计量明细表.Grid();
  rt::GridSetFixedRows(units, 1);
  rt::GridSetFixedColumns(units, 0);
  rt::GridSetRowCount(units, 1);
  rt::GridSetColumnCount(units, 2);
  rt::GridSetCellText(units, 0, 0, "计量单位");
  rt::GridSetCellText(units, 0, 1, "换算数值");
  rt::GridSetColumnKind(units, 1, rt::kGridColumnNumber);
  rt::GridSetColumnWidth(units, 0, 计量明细表.Width() * 45 / 100);
  rt::GridSetColumnWidth(units, 1, 计量明细表.Width() * 40 / 100);
  总数量表.SetVisible(true);

  goods_changed_ =
      ChangeSubscription(Module().GoodsChanged(),
                         [this](RecordChange change, std::string_view key) { OnGoodsChanged(change, key); });
  // Five fixed texts and two for each warehouse: three warehouses give 5 + 2 * 3 = 11 entries. The
  // size must be set before an item is loaded, because ReadCellTexts takes the number of texts to
  // read from loaded_cell_texts.
  const std::size_t entries = kCellTextsFixed + 2 * Module().Warehouses().size();
  state_.loaded_cell_texts.assign(entries, {});
  state_.working_cell_texts.assign(entries, {});
  LoadPickerTrees();

  const rt::GridHandle range = 范围表.Grid();
  rt::GridSetFixedRows(range, 1);
  rt::GridSetFixedColumns(range, 0);
  rt::GridSetRowCount(range, 2);
  rt::GridSetColumnCount(range, 5);
  FormatGridHeader(range, 1);
  const std::vector<std::string> titles = SplitPieces("数量|金额|价格|货号|描述", "|");
  for (int i = 0; i < 5; ++i) {
    rt::GridSetCellText(range, 0, i, titles[static_cast<std::size_t>(i)]);
    rt::GridSetColumnKind(range, i, rt::kGridColumnCheckBox);
    rt::GridSetColumnWidth(range, i, 50);
  }
  ResetParameterHeads();

  if (navigator_.CurrentRow() == 0) {
    NewGoodsItem();
  } else {
    LoadGoodsItem();
  }
  // "0" in the ini file means manual numbering; a missing entry reads as "1", automatic.
  // ToggleNumberingMode writes the same two values.
  const bool manual =
      rt::TextToNumber(rt::ReadIniItem(NumberingSettingsFile(Module()), "仓库", "编号", "1")) == 0;
  // Without the flag, a click event raised by SetValue would run ToggleNumberingMode and write the
  // setting that was just read.
  loading_ = true;
  选择框1.SetValue(manual ? 1 : 0);
  loading_ = false;
  选择框1.SetCaption(manual ? "手动" : "自动");
  编号框.SetReadOnly(!manual);
  return true;
}

void GoodsEditor::CreateLeftPanel() {
  const rt::HWND window = form.Handle();
  基本参数设置.Create(window, "基本参数设置", 2, 2, kLeftPanelWidth, kPanelHeight, true);
  const rt::HWND panel = 基本参数设置.Handle();
  按钮1.Create(panel, "按钮1", 232, 2, 100, 20, "收缩高级参数");
  按钮1.On(rt::Event::kClick, [this] { ToggleAdvancedPanel(); });
  商品录入条1.Create(panel, "商品录入条1", 4, 26, 328, 26);
  // OnGoodsToolbar goes by position in this list, 0 for 新建 up to 5 for 导入, so a button put in or
  // moved here needs the cases there changed too.
  for (const char* caption : {"新建(&N)", "保存(&N)", "修改(&M)", "删除(&D)", "查找(&F)", "导入(&I)"})
    商品录入条1.AddButton(caption);
  商品录入条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnGoodsToolbar(event.item); });

  const auto caption = [&](rt::Label& label, std::string_view name, std::string_view text, int x, int y) {
    label.Create(panel, name, x, y + 4, 72, 16, text);
  };
  caption(编号标签, "编号标签", "商品编号：", 8, 58);
  编号框.Create(panel, "编号框", kBoxLeft, 58, 180, kRowHeight);
  选择框1.Create(panel, "选择框1", 266, 58, 60, kRowHeight, "自动");
  选择框1.On(rt::Event::kClick, [this] {
    if (!loading_) ToggleNumberingMode();
  });
  caption(名称标签, "名称标签", "商品名称：", 8, 86);
  名称框.Create(panel, "名称框", kBoxLeft, 86, kBoxWidth, 40, {}, {.kind = rt::EditKind::kMultiLine});
  按钮11.Create(panel, "按钮11", kSideLeft, 86, 24, 20, "…");
  按钮11.On(rt::Event::kClick, [this] {
    图片框2.SetVisible(!图片框2.Visible());
    if (图片框2.Visible()) 图片框2.BringToFront();
  });
  按钮12.Create(panel, "按钮12", kSideLeft, 106, 48, 20, "设置");
  // This button and 按钮8 open the same window on the same table; the argument only says which
  // picker tree is to be reloaded when it closes.
  按钮12.On(rt::Event::kClick, [this] { OpenCommonClassesWindow(树型框1); });
  caption(计量标签, "计量标签", "计量单位：", 8, 132);
  计量明细表.Create(panel, "计量明细表", kBoxLeft, 132, kBoxWidth, 90);
  计量明细表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { ShowUnitPicker(); });
  扩展添加.Create(panel, "扩展添加", kSideLeft, 132, 50, kRowHeight, "添加计量");
  扩展添加.On(rt::Event::kClick, [this] { AddUnitRow(); });
  扩展删除.Create(panel, "扩展删除", kSideLeft, 156, 50, kRowHeight, "删除计量");
  扩展删除.On(rt::Event::kClick, [this] { DeleteUnitRow(); });
  按钮8.Create(panel, "按钮8", kSideLeft, 180, 50, kRowHeight, "设置计量");
  按钮8.On(rt::Event::kClick, [this] { OpenCommonClassesWindow(树型框2); });
  caption(分类标签, "分类标签", "所在分类：", 8, 228);
  分类编辑框.Create(panel, "分类编辑框", kBoxLeft, 228, kBoxWidth, kRowHeight, {}, {.read_only = true});
  按钮2.Create(panel, "按钮2", kSideLeft, 228, 50, kRowHeight, "打开");
  按钮2.On(rt::Event::kClick, [this] {
    分类显示框.SetVisible(!分类显示框.Visible());
    if (!分类显示框.Visible()) return;
    // The categories as stored now: the category editor may have renamed, removed or emptied them
    // since this window opened, and a path chosen from an older tree names no category.
    ReloadCategoryChooser();
    分类显示框.BringToFront();
  });
  // The full category path lives in this hidden box, while the read-only 分类编辑框 in the same place
  // shows just its last title. Code that sets one must set the other, or the user sees a category
  // other than the one the path names.
  分类框.Create(panel, "分类框", kBoxLeft, 228, kBoxWidth, kRowHeight);
  分类框.SetVisible(false);
  caption(助记码标签, "助记码标签", "助记码：", 8, 256);
  快捷框.Create(panel, "快捷框", kBoxLeft, 256, kBoxWidth, kRowHeight);
  按钮13.Create(panel, "按钮13", kSideLeft, 256, 50, kRowHeight, "生成");
  按钮13.On(rt::Event::kClick, [this] { 快捷框.SetText(QuickCodeOf(名称框.Text())); });
  caption(上限标签, "上限标签", "报警上限：", 8, 284);
  上限框.Create(panel, "上限框", kBoxLeft, 284, kBoxWidth, kRowHeight, {}, {.kind = rt::EditKind::kDecimal});
  caption(下限标签, "下限标签", "报警下限：", 8, 312);
  报警下限.Create(panel, "报警下限", kBoxLeft, 312, kBoxWidth, kRowHeight, {},
                  {.kind = rt::EditKind::kDecimal});
  caption(停售标签, "停售标签", "是否停售：", 8, 340);
  停售框.Create(panel, "停售框", kBoxLeft, 340, 56, kRowHeight, "停售");
  停售框.On(rt::Event::kClick, [this] {
    if (!loading_) OnStopSaleBoxClicked();
  });
  caption(套件标签, "套件标签", "是否套件：", 150, 340);
  套件框.Create(panel, "套件框", 222, 340, 56, kRowHeight, "套件");
  套件框.On(rt::Event::kClick, [this] {
    if (!loading_) OnKitBoxClicked();
  });
  // The category chooser drops over the boxes below 所在分类.
  分类显示框.Create(panel, "分类显示框", kBoxLeft, 252, kBoxWidth, 160);
  分类显示框.SetVisible(false);
  分类显示框.On(rt::Event::kDoubleClick, [this] {
    const int item = 分类显示框.Selection();
    // A double click beside the items leaves the category and the open chooser as they are.
    if (item < 0) return;
    分类框.SetText(CategoryPathOf(分类显示框, item));
    分类编辑框.SetText(分类显示框.Title(item));
    分类显示框.SetVisible(false);
  });
}

void GoodsEditor::DeclareEntryFields() {
  const std::vector<rt::FieldDesc> goods = BuildGoodsFieldList();
  constexpr std::string_view kGoods = "spk\\spkc";
  LimitToFields(编号框, {{kGoods, goods, "商品编号"}});
  LimitToFields(名称框, {{kGoods, goods, "商品名称"}});
  LimitToFields(快捷框, {{kGoods, goods, "助记码"}});
  LimitToFields(分类框, {{kGoods, goods, "分类"}});
  // A colour is an item of 表头, a size of its row in 内容.
  LimitToFields(编辑框1, {{kGoods, goods, "表头"}, {kGoods, goods, "内容"}}, "参数名称");
  // Column 0 holds the unit names; the figures of column 1 are held to numbers by the column kind
  // set in Create.
  LimitColumnToFields(计量明细表, 0, {{kGoods, goods, "单位"}}, "计量单位");
  MarkFieldless(上限框, kFigureBox);
  MarkFieldless(报警下限, kFigureBox);
}

void GoodsEditor::CreateRightPanel() {
  高级参数设置.Create(form.Handle(), "高级参数设置", 344, 2, 272, kPanelHeight, true);
  const rt::HWND panel = 高级参数设置.Handle();
  范围表.Create(panel, "范围表", 4, 4, 264, 46);
  rt::GridSetEditable(范围表.Grid(), true);
  范围表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) {
    // Row 1 is the only row of ticks, row 0 being the headings. A cancelled edit changes no tick
    // and is passed over.
    if (!event.cancel && event.item == 1) OnRangeTickChanged(event.column);
  });
  综合树型框.Create(panel, "综合树型框", 4, 54, 264, 276);
  综合树型框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // A selection made by the code must not overwrite what the user is typing in 编辑框1; only one
    // made by the user copies the item's title there.
    if (event.cause == rt::kCauseProgram) return;
    const std::string title = 综合树型框.Title(event.item);
    if (!title.empty()) 编辑框1.SetText(title);
  });
  编辑框1.Create(panel, "编辑框1", 4, 336, 120, kRowHeight);
  同级按钮.Create(panel, "同级按钮", 128, 336, 68, kRowHeight, "加同级(&S)");
  同级按钮.On(rt::Event::kClick, [this] { AddSiblingItem(); });
  下级按钮.Create(panel, "下级按钮", 200, 336, 68, kRowHeight, "加下级(&Q)");
  下级按钮.On(rt::Event::kClick, [this] { AddChildItem(); });
  工具条2.Create(panel, "工具条2", 4, 364, 264, 26);
  // The handler gets the position in this list as event.item, so the order must agree with
  // OnHeadToolbar.
  for (const char* caption : {"修改", "删除", "清空", "还原", "导入"}) 工具条2.AddButton(caption);
  工具条2.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnHeadToolbar(event.item); });
  总数量表.Create(form.Handle(), "总数量表", 16, 448, 48, 16);
  总数量表.SetVisible(false);
  rt::GridSetEditable(总数量表.Grid(), false);
}

void GoodsEditor::CreatePickers() {
  const rt::HWND window = form.Handle();
  // The model picker covers the left panel from the code box down.
  规范图片框.Create(window, "规范图片框", 2, 2 + 编号框.Top(), kLeftPanelWidth - 5,
                    kPanelHeight - 综合树型框.Top(), true);
  const rt::HWND model = 规范图片框.Handle();
  型号选择表.Create(model, "型号选择表", 4, 4, 150, 340);
  型号选择表.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // Moving through the classes with the keyboard does not list their values; a selection made in
    // another way, by the program included, does.
    if (event.cause != rt::kCauseKeyboard) ListModelValues();
  });
  列表.Create(model, "列表", 158, 4, 166, 340);
  添加列按钮1.Create(model, "添加列按钮1", 4, 348, 60, kRowHeight, "加同级");
  添加列按钮1.On(rt::Event::kClick, [this] { PickModelValue(false); });
  添加列按钮.Create(model, "添加列按钮", 68, 348, 60, kRowHeight, "加下级");
  添加列按钮.On(rt::Event::kClick, [this] { PickModelValue(true); });
  设置尺码按钮.Create(model, "设置尺码按钮", 132, 348, 70, kRowHeight, "分类设置");
  设置尺码按钮.On(rt::Event::kClick, [this] { OpenColourSizeClasses(); });
  按钮3.Create(model, "按钮3", 300, 348, 24, kRowHeight, "×");
  按钮3.On(rt::Event::kClick, [this] { 规范图片框.SetVisible(false); });
  规范图片框.SetVisible(false);

  // The name picker just under the name box, the unit picker by the units grid.
  图片框2.Create(window, "图片框2", 2 + 名称框.Left(), 2 + 名称框.Top() + 名称框.Height(), kBoxWidth, 180,
                 true);
  树型框1.Create(图片框2.Handle(), "树型框1", 0, 0, kBoxWidth - 2, 154);
  树型框1.On(rt::Event::kDoubleClick, [this] { ChooseNamePart(); });
  按钮7.Create(图片框2.Handle(), "按钮7", kBoxWidth - 28, 156, 24, 20, "×");
  按钮7.On(rt::Event::kClick, [this] { 图片框2.SetVisible(false); });
  图片框2.SetVisible(false);

  // The picker is a child of the form but the grid is a child of the panel, so the panel's offset
  // is added: left 2 + 80 = 82, top 132 + 90 + 2 = 224, just under the units grid. Both figures
  // are kept in members as the picker's left edge and its lowest top.
  unit_picker_left_ = 基本参数设置.Left() + 计量明细表.Left();
  unit_picker_lowest_top_ = 计量明细表.Top() + 计量明细表.Height() + 基本参数设置.Top();
  图片框1.Create(window, "图片框1", unit_picker_left_, unit_picker_lowest_top_, kBoxWidth, 180, true);
  树型框2.Create(图片框1.Handle(), "树型框2", 0, 0, kBoxWidth - 2, 154);
  树型框2.On(rt::Event::kDoubleClick, [this] { ChooseUnitName(); });
  按钮6.Create(图片框1.Handle(), "按钮6", kBoxWidth - 28, 156, 24, 20, "×");
  按钮6.On(rt::Event::kClick, [this] { 图片框1.SetVisible(false); });
  图片框1.SetVisible(false);
}

void GoodsEditor::BindKeys() {
  // Each handler keeps its own copies of the two pointers; a null one ends the chain in that
  // direction. Down leads 上限框, 报警下限, 名称框, 快捷框 and stops there; Up leads the same way back.
  const auto move = [](rt::EditBox& from, rt::EditBox* up, rt::EditBox* down) {
    from.On(rt::Event::kKeyDown, [up, down](rt::ControlEvent& event) {
      if (event.key == static_cast<int>(rt::VK_UP) && up != nullptr) up->SetFocus();
      if (event.key == static_cast<int>(rt::VK_DOWN) && down != nullptr) down->SetFocus();
    });
  };
  move(名称框, &报警下限, &快捷框);
  move(快捷框, &名称框, nullptr);
  move(上限框, nullptr, &报警下限);
  move(报警下限, &上限框, &名称框);
}

void GoodsEditor::LoadPickerTrees() {
  // The loads below share one tree file, so they have to run one after the other. A table that
  // cannot be opened leaves its tree as it is.
  const std::string tree_file = rt::JoinPath(Module().Context().program_folder, kCategoryTreeFile);
  const GoodsTableSet& tables = Module().TableSet();
  if (rt::TableFile* classes = Module().CurrentTable(tables.matrix_classes))
    LoadCategoryTree(型号选择表, *classes, tree_file);
  if (rt::TableFile* categories = Module().CurrentTable(tables.categories))
    LoadCategoryTree(分类显示框, *categories, tree_file);
  // The name picker and the unit picker show the same table, each in its own tree, so a change to
  // the common classes concerns both.
  if (rt::TableFile* common = Module().CurrentTable(tables.common_classes)) {
    LoadCategoryTree(树型框1, *common, tree_file);
    LoadCategoryTree(树型框2, *common, tree_file);
  }
}

bool GoodsEditor::ReloadCategoryChooser() {
  // False means the categories could not be read, which RefuseGoneCategory must be able to tell
  // from a tree that was read and lacks the path.
  rt::TableFile* categories = Module().CurrentTable(Module().TableSet().categories);
  if (categories == nullptr) return false;
  // An emptied table loads nothing over the old items, so they go first.
  分类显示框.Clear();
  return LoadCategoryTree(分类显示框, *categories,
                          rt::JoinPath(Module().Context().program_folder, kCategoryTreeFile));
}

// Gives true when the path is refused, with the message already shown. An empty path passes, as
// does one that cannot be checked. The check reloads the chooser from the table and compares whole
// paths, so a category of the same title under another parent does not count as a match.
bool GoodsEditor::RefuseGoneCategory(const std::string& path) {
  // A tree that cannot be read proves nothing; the category windows say it is damaged.
  if (path.empty() || !ReloadCategoryChooser()) return false;
  for (int item = 0; item < 分类显示框.Count(); ++item)
    if (CategoryPathOf(分类显示框, item) == path) return false;
  Show("所在分类“" + path + "”已不存在，请点“打开”重新选择分类", rt::kBoxQuestion);
  return true;
}

void GoodsEditor::OpenColourSizeClasses() {
  const GoodsTableSet& tables = Module().TableSet();
  ColourSizeClassWindow window(Module(), tables.matrix_classes, tables.matrix_values, &型号选择表);
  if (window.Create(form.Handle())) window.ShowModal();
}

void GoodsEditor::OpenCommonClassesWindow(rt::TreeBox& picker) {
  // Open already (from this picker or the other): what was typed there and not saved stays.
  if (common_classes_ != nullptr && common_classes_->form.Exists())
    return common_classes_->ShowAgain(&picker);
  // A closed window's object is still held here. It is released before the new one is built, so
  // that the two never exist side by side.
  common_classes_.reset();
  common_classes_ = std::make_unique<CommonClassWindow>(
      GoodsTreeTableAccess(Module(), Module().TableSet().common_classes), &picker, "公共参数分类设置");
  if (common_classes_->Create()) common_classes_->form.Show();
}

void GoodsEditor::LoadGoodsItem() {
  图片框1.SetVisible(false);
  图片框2.SetVisible(false);
  规范图片框.SetVisible(false);
  const int row = navigator_.CurrentRow();
  // Row 0 stands for no stored item, and the editor keeps its contents. The returns further down
  // come after ClearGoodsEditor and so leave an empty editor.
  if (row == 0) return;
  ClearGoodsEditor();
  if (rt::GridCellText(NavigatorList(), row, kListCode).empty()) return;
  rt::TableFile* view = Module().CurrentTable(Module().TableSet().view);
  if (view == nullptr || !view->Goto(ViewRecordOfRow(row))) return;
  LoadFromView(*view);
}

// Expects the table to stand on the wanted record and the editor to have been cleared. The loaded_
// fields are set before RestoreParameterHeads, which has no arguments and must find them in place.
void GoodsEditor::LoadFromView(rt::TableFile& view_table) {
  rt::TableFile* view = &view_table;
  state_.loaded_code = view->ReadText("商品编号");
  state_.loaded_view_record = view->RecordNumber();
  // Kept whole so that TakeStoredCellTexts can tell a save that changed only the per-cell texts
  // from one that changed the goods entry itself.
  state_.loaded_entry = ReadGoodsEntry(*view);
  const std::string category = view->ReadText("分类");
  分类框.SetText(category);
  分类编辑框.SetText(LastPathTitle(category));
  编号框.SetText(view->ReadText("商品编号"));
  名称框.SetText(view->ReadText("商品名称"));
  快捷框.SetText(view->ReadText("助记码"));
  上限框.SetText(view->ReadText("库存上限"));
  报警下限.SetText(view->ReadText("库存下限"));
  state_.units_text = view->ReadText("单位");
  LoadUnitsGrid(state_.units_text);
  state_.loaded_flags = view->ReadText("扩展方式");
  state_.loaded_header = view->ReadText("表头");
  // 表头 holds the row items first and the column items second, parted by the row separator; pieces
  // are counted from 1.
  state_.loaded_row_items = SplitTextItem(state_.loaded_header, 1, kMatrixRowSeparator);
  state_.loaded_column_items = SplitTextItem(state_.loaded_header, 2, kMatrixRowSeparator);
  state_.loaded_cell_texts = ReadCellTexts(*view);
  const ExtensionFlags flags = ExtensionFlags::Parse(state_.loaded_flags);
  state_.loaded_content.clear();
  if (flags.Flag(1) == '1') {
    // A full matrix lists its shared column items in 表头; the tree and the quantity grid take them
    // by position, so the next modify stores the item in the listed form.
    const TextGrid names = MatrixCellNames(flags, state_.loaded_header, view->ReadText("内容"));
    state_.loaded_content = JoinText2D(names, kMatrixRowSeparator, kMatrixCellSeparator);
    std::vector<std::string> positions;
    // The first cell of a row is not a column item, hence the minus one: a first row of four cells
    // gives the positions 1, 2 and 3. An empty grid gives width 0 and no positions.
    const std::size_t width = names.empty() || names.front().empty() ? 0 : names.front().size() - 1;
    for (std::size_t p = 1; p <= width; ++p) positions.push_back(std::to_string(p));
    state_.loaded_column_items = JoinTextArray(positions, kMatrixCellSeparator);
    state_.loaded_header =
        state_.loaded_row_items + std::string(kMatrixRowSeparator) + state_.loaded_column_items;
  } else if (flags.Flag(1) != '0' && flags.Flag(1) != '\0') {
    state_.loaded_content = view->ReadText("内容");
  }
  RestoreParameterHeads();
  loading_ = true;
  停售框.SetValue(flags.Flag(7) == '1' ? 1 : 0);
  套件框.SetValue(flags.Flag(8) == '1' ? 1 : 0);
  loading_ = false;
  ShowMarkColour(停售框);
  ShowMarkColour(套件框);
  state_.new_item_mode = false;
  // Taken last, once the controls hold the loaded values. Taken earlier, the rest of the loading
  // would count as unsaved edits.
  loaded_typed_state_ = TypedState();
}

std::vector<std::string> GoodsEditor::ReadCellTexts(const rt::TableFile& view) const {
  std::vector<std::string> texts(state_.loaded_cell_texts.size());
  std::size_t entry = 0;
  for (const char* field : {"合计数量", "合计金额", "价格", "总条码", "图片"})
    if (entry < texts.size()) texts[entry++] = view.ReadText(field);
  // Warehouse fields follow the fixed ones: entry 5 reads field kGoodsFixedFieldCount + 1, entry 6
  // the one after it.
  for (; entry < texts.size(); ++entry)
    texts[entry] = view.ReadText(kGoodsFixedFieldCount + static_cast<int>(entry) - 4);
  return texts;
}

// Flattens what the user can type or tick into one list of texts. Unit rows and tree nodes add
// entries of their own, so an added or deleted one changes the list's length and shows up in a
// plain comparison with loaded_typed_state_.
std::vector<std::string> GoodsEditor::TypedState() const {
  std::vector<std::string> state = {分类框.Text(),
                                    编号框.Text(),
                                    名称框.Text(),
                                    快捷框.Text(),
                                    上限框.Text(),
                                    报警下限.Text(),
                                    std::to_string(停售框.Value()),
                                    std::to_string(套件框.Value())};
  const rt::GridHandle units = 计量明细表.Grid();
  // Row 0 is the heading and is left out.
  for (int row = 1; row < rt::GridRowCount(units); ++row)
    for (int column = 0; column < 2; ++column) state.push_back(rt::GridCellText(units, row, column));
  for (const bool tick : Ticks()) state.emplace_back(tick ? "1" : "0");
  for (const HeadNode& node : TreeNodes())
    state.push_back(node.title + "|" + std::to_string(node.level) + "|" + std::to_string(node.companion));
  return state;
}

bool GoodsEditor::HasUnsavedEdits() const {
  // The per-cell texts are not part of TypedState and are compared on their own, working copy
  // against loaded copy.
  return TypedState() != loaded_typed_state_ || state_.working_cell_texts != state_.loaded_cell_texts;
}

// Merges a save made elsewhere into the unsaved edits. With "5" loaded and untouched here, a
// stored "7" is taken over; with "6" typed here and "5" still stored, the "6" stays. A text
// changed on both sides makes it return false, even when both now read the same, and the caller
// then reloads the item. False also when the record is gone or its goods entry differs from the
// loaded one.
bool GoodsEditor::TakeStoredCellTexts() {
  rt::TableFile* view = Module().CurrentTable(Module().TableSet().view);
  const int record = view != nullptr ? FindGoodsByCode(*view, state_.loaded_code) : 0;
  if (record == 0 || !view->Goto(record) || ReadGoodsEntry(*view) != state_.loaded_entry) return false;
  const std::vector<std::string> stored = ReadCellTexts(*view);
  std::vector<std::string>& working = state_.working_cell_texts;
  std::vector<std::string>& loaded = state_.loaded_cell_texts;
  if (working.size() != loaded.size()) return false;
  // The whole list is checked before a text is written, so a refusal leaves both copies untouched.
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (working[i] != loaded[i] && stored[i] != loaded[i]) return false;
  // Must be worked out before the loop below, which makes loaded equal to stored and so wipes out
  // the difference.
  const bool quantities_taken = !loaded.empty() && working[0] == loaded[0] && stored[0] != loaded[0];
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (working[i] == loaded[i]) working[i] = stored[i];
    loaded[i] = stored[i];
  }
  // New quantities are laid out again under the row and column heads now in the grid, which may
  // hold unsaved changes, and the totals follow from them. With no grid laid out there is nothing
  // to refresh.
  if (quantities_taken && (quantity_.RowCount() > 0 || quantity_.ColumnCount() > 0)) {
    quantity_ = LayOutHeadMatrix(working[0], quantity_.rows, quantity_.columns);
    SetColumnTotals(quantity_);
    ShowQuantityGrid();
  }
  return true;
}

void GoodsEditor::ShowMarkColour(rt::CheckBox& box) {
  box.SetBackColour(box.Value() == 1 ? kMarkColour : rt::kNoColour);
}

void GoodsEditor::NewGoodsItem() {
  ClearGoodsEditor();
  const rt::GridHandle list = NavigatorList();
  // Under manual numbering the item needs a row in the list at once. A current row still without a
  // code is used again, so pressing 新建 repeatedly does not pile up empty rows. Under automatic
  // numbering ProposeGoodsCode takes over.
  if (选择框1.Value() == 1) {
    const int rows = rt::GridRowCount(list);
    const int current = navigator_.CurrentRow();
    if (rows == kNavigatorHeaderRows) {
      navigator_.SetCurrentRow(rt::GridAppendRow(list));
    } else if (current != 0 && rt::GridCellText(list, current, kListCode).empty()) {
      navigator_.SetCurrentRow(current);
    } else {
      navigator_.SetCurrentRow(rt::GridAppendRow(list));
    }
  } else {
    ProposeGoodsCode();
  }
  // A path still empty at this point becomes the category the navigator stands in.
  if (分类框.Text().empty()) {
    分类框.SetText(navigator_.CurrentCategoryPath());
    分类编辑框.SetText(LastPathTitle(navigator_.CurrentCategoryPath()));
  }
  // From here OnGoodsChanged ignores notices, since a new item has no stored record to reload.
  // LoadFromView ends this mode.
  state_.new_item_mode = true;
}

void GoodsEditor::ClearGoodsEditor() {
  for (rt::EditBox* box : {&编号框, &快捷框, &上限框, &报警下限, &名称框, &分类框, &分类编辑框})
    box->SetText("");
  loading_ = true;
  停售框.SetValue(0);
  套件框.SetValue(0);
  loading_ = false;
  ShowMarkColour(停售框);
  ShowMarkColour(套件框);
  列表.Clear();
  rt::GridSetRowCount(计量明细表.Grid(), 1);
  ResetParameterHeads();
  std::string flags = state_.loaded_flags;
  // Only offsets 0, 2, 4, 6 and 8 are set to 0 and the rest is kept: "1,1,1,1,1,1" becomes
  // "0,0,0,0,0,1". A shorter text is handled as far as it goes.
  for (std::size_t i = 0; i < 10 && i < flags.size(); i += 2) flags[i] = '0';
  state_.loaded_flags = flags;
  state_.loaded_row_items.clear();
  state_.loaded_column_items.clear();
  state_.loaded_header.clear();
  state_.loaded_content.clear();
  // The texts are emptied but the vector keeps its size, which ReadCellTexts relies on for the
  // next item.
  for (std::string& text : state_.loaded_cell_texts) text.clear();
  state_.loaded_code.clear();
  state_.loaded_entry = {};
  state_.loaded_view_record = 0;
}

void GoodsEditor::OnGoodsChanged(RecordChange change, std::string_view key) {
  // Notices that come while writing_ is set are passed over, as are those for a closed form, a new
  // item or an empty editor.
  if (writing_ || !form.Exists() || state_.new_item_mode || state_.loaded_code.empty()) return;
  // kMany names no single item, so it counts as touching the loaded one whatever the key.
  if (change != RecordChange::kMany && key != state_.loaded_code) return;
  if (HasUnsavedEdits()) {
    // The stock sheet's save rewrites only the per-cell texts: the typed edits stay over them.
    if (change == RecordChange::kWritten && TakeStoredCellTexts()) return;
    Show("商品“" + state_.loaded_code + "”已在其他窗口保存，本窗口尚未修改保存的内容将放弃，商品重新读入",
         rt::kBoxExclamation);
  }
  ReloadLoadedItem();
}

void GoodsEditor::ReloadLoadedItem() {
  rt::TableFile* view = Module().CurrentTable(Module().TableSet().view);
  // The item is looked up by its code, not by loaded_view_record, as the record number may have
  // shifted. The lookup comes before ClearGoodsEditor, which empties loaded_code.
  const int record = view != nullptr ? FindGoodsByCode(*view, state_.loaded_code) : 0;
  if (record == 0 || !view->Goto(record)) {
    // Gone: the editor shows what the list now shows.
    if (navigator_.CurrentRow() == 0) {
      // LoadGoodsItem returns at once on row 0 without clearing, so the vanished item has to be
      // cleared here.
      ClearGoodsEditor();
    } else {
      LoadGoodsItem();
    }
    return;
  }
  ClearGoodsEditor();
  LoadFromView(*view);
}

void GoodsEditor::OnGoodsToolbar(int index) {
  switch (index) {
    case 0:
      NewGoodsItem();
      break;
    case 1:
      分类框.SetFocus();
      SaveGoodsItem();
      break;
    case 2:
      if (Ask("即将修改商品，原商品将被替换，请确认操作！")) {
        分类框.SetFocus();
        ModifyGoodsItem();
      }
      break;
    case 3:
      DeleteGoodsItem();
      break;
    case 5: {
      // The import fills the code and category of a new item under automatic numbering.
      选择框1.SetValue(0);
      // The new item is prepared first, so the import window opens over an emptied editor with its
      // code already proposed.
      NewGoodsItem();
      GoodsImportWindow import_window(Module(), navigator_);
      if (import_window.Create(form.Handle())) import_window.ShowModal();
      break;
    }
    default:
      break;  // 查找 does nothing
  }
}

void GoodsEditor::ToggleNumberingMode() {
  const bool manual = 选择框1.Value() == 1;
  选择框1.SetCaption(manual ? "手动" : "自动");
  编号框.SetReadOnly(!manual);
  rt::WriteIniItem(NumberingSettingsFile(Module()), "仓库", "编号", manual ? "0" : "1");
}

void GoodsEditor::ToggleAdvancedPanel() {
  // The button's caption is the only record of whether the panel is open, so the two texts must
  // match here and where the button is created.
  const bool open = 按钮1.Caption() == "打开高级参数";
  按钮1.SetCaption(open ? "收缩高级参数" : "打开高级参数");
  // The width changes by 628 - 338 = 290 and the left edge moves by the same amount the other way,
  // so the right edge of the window stays where it was.
  const int shift = open ? -290 : 290;
  form.Move(form.Left() + shift, form.Top(), open ? 628 : 338, form.Height());
}

}  // namespace tarvin
