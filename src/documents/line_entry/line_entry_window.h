#pragma once
// The line-entry window (form 3): the modal goods-detail window over the document window in which
// the operator enters the document's lines. It works on its own line grid 单据编辑表, filled from
// the module's content text; saving writes the lines into the draft under edit and closes it, and
// closing in any way hands the lines, the header controls and the hot keys back to the document
// window. No caption; every control a named member under the system's name.
//
// EntryBusyFlag is the period of 时钟1: 0 idle, 500 while a category is listed or a lookup runs,
// 1000 during a cell edit. The wait window watches it and closes once it is 0.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "documents/doc_texts.h"
#include "documents/window/fold_state.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "runtime/table/table.h"

namespace tarvin {

class DocumentsModule;
class DocumentWindow;

// The search mode of 综合框, held as 综合标's caption.
namespace quick_mode {
inline constexpr int kArticleCode = 1;  // 货号
inline constexpr int kQuickCode = 2;    // 快捷
inline constexpr int kName = 3;         // 名称
inline constexpr int kGoodsCode = 4;    // 编号
}  // namespace quick_mode

// Busy values of EntryBusyFlag.
inline constexpr int kEntryIdle = 0;
inline constexpr int kEntryListing = 500;
inline constexpr int kEntryEditing = 1000;

// The 14 columns of 明细导航表 (GoodsNavigatorRow), by goods field; 10 and 11 are the document
// warehouse's stock pair, 13 the picture.
inline constexpr int kEntryNavigatorColumns = 14;

class LineEntryWindow {
 public:
  LineEntryWindow(DocumentsModule& module, DocumentWindow& document);
  ~LineEntryWindow();
  LineEntryWindow(const LineEntryWindow&) = delete;
  LineEntryWindow& operator=(const LineEntryWindow&) = delete;

  // Makes the form over the document window; its creation runs LineEntryLoad.
  bool Create();
  void ShowModal();

  // ---- load and close ----
  void LineEntryLoad();
  void ShowEntryHotKeyCaptions();
  void InitGoodsNavigator();
  // Expands a category with sub-categories, lists the goods of a leaf.
  void OpenSelectedCategory();
  void ListCategoryGoods();
  void ApplyDetailLayout(int layout);

  // ---- commands ----
  void OnEntryHotKey(int id);
  void ShowQuickSearch(int mode);
  // Writes the lines into the draft under edit and closes the window; false (window open, lines
  // kept) when the write failed, no draft carries the number or the cell being typed into refused
  // its text.
  bool SaveEntryLines();
  void RunEntryCommand(int command);
  void DeleteEntryLine();
  void ShowGoodsDetail(std::string_view detail_text);

  // ---- matrix cells, duplicates, total ----
  // 0 when the line at `row` stays; 1 when another line has the same 实际编号 (key), goods code,
  // row and column and the user did not answer 是 to "单据存在，需要重复添加吗": the line at
  // `row` is then deleted.
  int ConfirmDuplicateLine(std::string_view key, int row);
  // 合计标签 shows the sum of the lines' amounts.
  void ShowLinesTotal();

  // ---- commission of a sales line ----
  // Column 30 (one rate per region) or 32 (rate matrices) of the line from the goods' rate row.
  // An unreadable tcb.edb leaves the line as it was, and says so.
  void StampCommissionRate(int row);
  void SayRatesUnread(const ReadResult& read);
  // True, said in a box, when the rates apply (a staff member, the scheme by region and goods)
  // and the sales regions could not be read: the line is then left unrated.
  bool RegionsUnreadForRates();
  // Column 30 from column 32 for the line's cell (x, y).
  void PickMatrixCommissionRate(int row, int x, int y);
  // A kit line's components from its component list in column 16: columns 17, 27, 28, 30 and 21,
  // all emptied when the list is malformed.
  void ExpandKitLine(int row);

  // ---- editing a line (events of 单据编辑表) ----
  // The cursor cell made read-only or editable by its column, then the line's detail.
  void OnLineCursorMoved();
  // An edit begins: the busy flag, the goods check, the choices of the column, the total without
  // the line. False refuses the edit (busy, or the check refused); the edit's end still follows.
  bool OnLineEditBegin();
  // The edit of (row, column) ended; `cancelled` when nothing was written (Esc, a refused edit).
  void LineCellEditDone(int row, int column, bool cancelled);
  // False refuses the edit; a line without a unit or a kit without its contents is deleted.
  bool CheckLineGoods(int row);
  void FillCellChoices(std::string_view flag, const std::vector<std::string>& choices, int column,
                       bool unit_column);
  void FillMatrixSizeChoices(std::string_view second_names, int n);
  void FillDiscountChoices();
  void OnLineWheel(int step);
  void OnLineColourChanged(std::string_view text);
  // The text typed into a quantity, price or discount cell must read as its figure; false, with
  // the refusal shown and the cursor on the cell, when it does not (the cell keeps its text).
  bool AcceptLineFigure(int row, int column, std::string_view text);
  void OnLineKeyDown(int key);
  // Colour (3) or size (4) typed on row r: the line's cell on that axis, and once both are known
  // its key, barcode, values and detail. False when the line was deleted (a declined duplicate).
  bool ApplyMatrixAxisEdit(int a, int r, int own, int other, const std::vector<std::string>& titles);

  // ---- goods lookup from 综合框 ----
  // The character event of 综合框: Enter looks up by the mode in 综合标, the quote key goes to 按钮1.
  void DispatchQuickLookup(int character);
  void LookupByArticleNumber();
  // The first goods whose field (商品名称 or 商品编号) equals the value exactly.
  void LookupByField(std::string_view field, std::string_view value);
  // Starts line `r`, filled from the current goods record, of a colour × size item (flag 1 `kind`),
  // its colour and size left to the grid's editing; closes the goods table. False when the goods'
  // unit is refused (ApplyLineUnits said so).
  bool StartMatrixLine(rt::TableFile& goods, int r, std::string_view kind);

  // ---- barcode table ----
  // The per-cell article codes of the goods whose field (组合框1) equals 编辑框1's text.
  void ShowBarcodeTable();

  // ---- goods navigator ----
  // The goods of the navigator's current row as a new line (Enter or a double click on the row).
  void AddLineFromNavigator();

  // ---- input boxes ----
  void OnQuickBoxChanged();
  // Lists the goods whose 助记码 begins with 综合框's text (stopped goods left out) in 明细导航表.
  void ListGoodsByQuickCode();

  // ---- layout and panels ----
  void LayoutLineEntry();
  void ToggleGoodsPanel();
  void ToggleDetailLayout();

  int EntryBusyFlag() const { return 时钟1.Interval(); }
  void SetEntryBusyFlag(int value) { 时钟1.SetInterval(value); }
  const std::string& HelpFile() const { return help_file_; }
  int HelpContext() const { return help_context_; }
  const std::string& SelectedCategoryPath() const { return selected_category_path_; }
  // The five run-time copies of 超级按钮2 (删除行, 保存, 帮助, 详情, 退出).
  rt::Button& CommandButton(int t) { return *command_buttons_[static_cast<std::size_t>(t - 1)]; }

  rt::Form 明细窗体;
  rt::GroupBox 单据编辑框;
  rt::GridControl 单据编辑表;
  rt::PictureBox 处理图片框;
  rt::Label 标签14;
  rt::TreeBox 明细分类框;
  rt::GridControl 明细导航表;
  rt::Button 明细收啦;
  rt::PictureBox 合计图片框;
  rt::Label 合计标题标签;
  rt::Label 合计标签;
  rt::Label 计量标签;
  rt::Button 超级按钮2;
  rt::GroupBox 快捷分组框;
  rt::Label 综合标;
  rt::EditBox 综合框;
  rt::Button 按钮1;
  rt::Button 超级按钮1;
  rt::GroupBox 快捷条码框;
  rt::GridControl 条码表;
  rt::PictureBox 图片框2;
  rt::ComboBox 组合框1;
  rt::EditBox 编辑框1;
  rt::Button 条码钮;
  rt::Button 条码钮1;
  rt::Panel 详情框;
  rt::PictureBox 图片框3;
  rt::RichTextBox 超级编辑框1;
  rt::TabControl 高级选择夹1;
  rt::RichTextBox 超级编辑框2;
  rt::RichTextBox 超级编辑框3;
  rt::RichTextBox 超级编辑框4;
  rt::Button 按钮4;
  rt::Button 按钮3;
  rt::Label 明细快捷框;
  rt::Timer 时钟1;
  rt::PictureBox 图片框1;
  rt::Label 明细标签;
  rt::Button 按钮2;
  rt::Button 保存明细按钮;

 private:
  void CreateControls();
  void CreateGoodsPanel(rt::HWND f);
  void CreateQuickSearch(rt::HWND f);
  void CreateDetailPanel(rt::HWND f);
  void BindEvents();
  void BindInputKeys();
  void BindLineGridEvents();
  // The cursor cell of 单据编辑表 made read-only or editable by its column; false when the
  // cursor sits on 单价 of a customer return (the detail is not refreshed there).
  bool ApplyCursorCellRules();
  // Lookup steps: the busy flag and wait window; the refusal by area; the line's goods fields;
  // units (false: the line is gone); values by type (false: the line is gone): the one routine
  // the lookups, the navigator and a matrix cell's choice use for price, cost, rate, a kit's
  // components and a sales line's starting 单价 round2(基本单价 × 换算).
  bool BeginLookup();
  // Opens spkc.edb for a lookup or the barcode table; false, the busy flag cleared and the table
  // named in a box, when it cannot be read.
  bool OpenGoodsForLookup(rt::TableFile& goods);
  bool RefusedForDocument(std::string_view flags, bool focus_box);
  void FillLineFromGoods(const rt::TableFile& goods, int row, bool with_titles);
  bool ApplyLineUnits(int row);
  bool ApplyLineValues(int row, int x, int y);
  // A kit sold whose components (`components`, its list or its cell's) hold a stopped item: the line
  // goes and the box names the component. True when refused.
  bool RefusedStoppedComponent(int row, std::string_view components);
  void MakeCommandButtons();
  void OnEntryCommandButton(rt::HWND button);
  void LineEntryClosed();
  // The left side after a panel change: line area, grid, barcode area, bottom line.
  void LayoutLineArea();
  std::string ZovoPath() const;
  std::string CspzPath() const;

  DocumentsModule& module_;
  DocumentWindow& document_;
  std::vector<std::unique_ptr<rt::Button>> command_buttons_;
  std::string selected_category_path_;
  bool closed_ = false;
  bool loading_ = false;
  bool quick_listing_running_ = false;
  bool edit_marked_busy_ = false;  // this edit set EntryBusyFlag, so its end clears it
  // Goods number and warning of the stock-data warnings shown: each edit of a line runs the
  // check, and the warning is news only once.
  std::set<std::string> warned_gaps_;
  // The row an edit began on and its line then, put back when the edit gives a figure out of range.
  int edit_row_ = 0;
  DocLine edit_line_before_;
  bool quick_listing_restart_ = false;  // program selections of the tree at load open nothing
  std::string help_file_;
  int help_context_ = 0;
  std::vector<std::string> quantity_choices_;  // "1" … "100"
  PanelFoldState fold_{"明细"};                // 处理图片框
};

// The navigator's 14 goods fields in column order, with the stock pair of the document's warehouse.
std::vector<std::string> NavigatorFields(std::string_view warehouse_code);

// An empty matrix text shaped by a text's first two rows: (items of row 1) + 1 rows of (items of
// row 2) + 1 cells, each row ending in a single space; empty for an empty text.
std::string BuildBlankMatrixText(std::string_view text);

// EntryButtonCaptions: the captions of the five command buttons, in command order.
std::vector<std::string> EntryButtonCaptions();

// The document window's line-entry hook: opens the window modally and returns when it closed.
void OpenLineEntryWindow(DocumentWindow& document);

}  // namespace tarvin
