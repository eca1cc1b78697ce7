#pragma once
// The business document window "商品单据" (form 1). It owns its controls as named members, under
// the system's names, and works on the module's DocumentState, which outlives it. Line entry,
// checkout, posting, printing and preferences call the routines below and read and set the window
// through its small accessors, not its controls; the window's own parts use the controls.
//
// Grids are label/value grids where the system says so (基本表, 窗底表, 查询表: labels in the even
// columns, values in the odd column to their right); cells are (row, column) from 0. Messages go
// through the run time's standard message box with no title.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/doc_workflow.h"
#include "documents/documents_entry.h"
#include "documents/drafts.h"
#include "documents/line_arithmetic.h"
#include "documents/party_info.h"
#include "documents/stamps.h"
#include "documents/window/doc_layout.h"
#include "documents/window/fold_state.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/table/table.h"
#include "runtime/win/win_types.h"

namespace tarvin {

// Pages of 综合选择夹.
namespace doc_page {
inline constexpr int kHeader = 0;    // 基本表 and its buttons
inline constexpr int kCustomer = 1;  // 查询表
inline constexpr int kSupplier = 2;  // 上次单据框, 电话标签, 最高限额标签, 已挂金额标签
inline constexpr int kOrders = 3;    // 期内表格, 过期表格
inline constexpr int kInspection = 4;  // 待验表格, 退回表格
inline constexpr int kCheckout = 5;    // the checkout amounts
}  // namespace doc_page

// Buttons of 单据工具条 by index (2, 6 and 9 are separators).
namespace doc_button {
inline constexpr int kWorkflow = 0;
inline constexpr int kExecute = 1;
inline constexpr int kLines = 3;
inline constexpr int kPrint = 4;
inline constexpr int kReceipt = 5;
inline constexpr int kModify = 7;
inline constexpr int kDelete = 8;
inline constexpr int kSettings = 10;
inline constexpr int kHelp = 11;
}  // namespace doc_button

class HistorySummaryWindow;
struct ExecutedDocument;

class DocumentWindow {
 public:
  explicit DocumentWindow(DocumentsModule& module);
  ~DocumentWindow();
  DocumentWindow(const DocumentWindow&) = delete;
  DocumentWindow& operator=(const DocumentWindow&) = delete;

  // Makes the form, owned by `owner`, with every control; its creation runs LoadDocumentWindow.
  bool Create(rt::HWND owner);
  // Shows the form modally; returns when it is closed.
  void ShowModal();

  DocumentsModule& Module() { return module_; }
  DocumentState& State() { return module_.State(); }

  // ---- load (creation event) ----
  void LoadDocumentWindow();
  void ReadDocumentSettings();

  // ---- type, captions, clearing, dates ----
  // Applies the current entry of 单据类型框 as the document type and empties the window.
  void ApplyDocType();
  void SetDocTypeCaptions();
  // The caption and the labels that name the header's lines (party, warehouse, staff, deposit,
  // freight) as the type prints them; SetDocTypeCaptions's first step, and an executed document's
  // own when it is shown.
  void ShowDocTypeLabels(int type);
  // Empties the window but its date, maker and hot-key line (posting's UpdateDocToolbar(0, 0)).
  void ClearDocumentWindow();
  // The date boxes and the year's table paths from the document date 基本表 (0,5).
  void ResetDocumentWindow();
  // 基本表 (0,5) shows the date boxes' date again (a box that holds no date leaves it).
  void ShowBoxesDate();
  void OnYearBoxChanged();
  void ShowStamps(Stamp finance, Stamp warehouse, std::optional<Stamp> execution = std::nullopt);

  // ---- lines and totals ----
  // The arithmetic of one line of either line grid; shows "没有此单据" for a type without one.
  // False, the row as it was and kFigureOutOfRange shown, when a figure of the line would be out
  // of range.
  bool RecomputeDocLine(rt::GridHandle grid, int row, int edited_column);
  // Says why a line was not recomputed ("没有此单据", kFigureOutOfRange); false only for a line
  // past the limit, which stays as it was.
  bool SayLineOutcome(LineOutcome outcome);
  // Totals of 物流高级表 into 窗底表 (0,1) and (0,3) and the total boxes.
  void SumDocLines();
  void BuildReconciliationHint();
  // The document discount 窗底表 (1,3) into every line, each line recomputed. False, every line
  // as it was and kFigureOutOfRange shown, when a line would come out past the limit.
  bool ApplyDiscountToLines();
  // 物流高级表 into the module's content text, and back.
  void SerializeDocLines();
  void FillLinesFromContent();
  std::string BuildDocHeaderText();
  // SplitCommission of a rate list for the document's customer and association.
  std::string SplitCommission(std::string_view rate_list);

  // ---- party and warehouse ----
  void SearchPartiesByQuickCode();
  void HideQuickSearch();
  void TogglePartyList();
  void ChooseListedParty();
  void LoadCustomerInfo(int record);
  void OpenWarehouseList();
  void ChooseCounterpartWarehouse();
  // Refuses, with its reason, another warehouse for a document that already has lines.
  bool WarehouseChangeRefused(const std::string& code);
  // The choose handling of 变动列表框, by PopupListMode.
  void PopupListChosen();

  // ---- header and bottom grids ----
  void OnHeaderCursorMoved(int row, int column);
  void OnHeaderEditRequested(int row, int column);
  void OnHeaderEditBegin(int row, int column);
  void OnHeaderDoubleClick();
  void OnHeaderCellDone(int row, int column);
  void OnBottomCellDone(int row, int column);
  // The text typed into a cell of 窗底表 or 基本表, before it is kept: the freight must read as an
  // amount and the discount as a rate (blank is 1), a typed document number must fit its field,
  // the document date must be a real day (an order's expiry too, or blank); a refusal cancels the
  // change, says why and leaves the cursor on the cell.
  void OnBottomCellTyped(rt::ControlEvent& e);
  void OnHeaderCellTyped(rt::ControlEvent& e);
  // The freight cell and, when it is enabled, the deposit box read as amounts before a draft or
  // document is written, each kept as the number it reads as; false, with the refusal shown and
  // the focus on the box, when one is refused.
  bool ReadTypedHeaderFigures();
  void OnCurrencyChanged();
  // Writes the window's document into its draft; the outcome is left in TableStepOk.
  void SaveDraftFromWindow();

  // ---- numbering, drafts, line entry ----
  // The number the document is executed under, or the refusal the window says (CheckDocNumber of
  // doc_numbering.h); writes nothing.
  CheckedDocNumber CheckDocNumber();
  // Stores the document as a draft before line entry opens; false when it cannot, with the reason
  // in `refusal` when it is one the window says (the day has no serial left).
  bool StoreDraftBeforeEntry(std::string* refusal = nullptr);
  void OpenLineEntry();
  // What closing the line-entry window undoes and refreshes: the header controls usable again, the
  // lines filled from the content text, totals, hint, and the hot keys back.
  void LineEntryClosed();
  // Opens the document whose number stands in 正在编辑单据框; false, said and the window cleared,
  // when its table cannot be read or the number is no longer pending.
  bool LoadStoredDocument();
  // Puts the area's newest plain draft into 正在编辑单据框 and 基本表 (0,3); false when there is none.
  bool ReopenLatestDraft();
  // After a posting: the pending lists refreshed, the window emptied and the area's default type
  // applied for the next document.
  void ResetForNextDocument();

  // ---- toolbar and execution ----
  // The toolbar's click (button index); the line grid's double click; the drop-down of button 4.
  void DocToolbarCommand(int index);
  void DocToolbarDropDown(int index);
  void OnLineGridDoubleClick();
  // Checks the document and hands it to checkout (types 1, 2, 4, 5, 8, 9; orders as 2 and 5) or to
  // posting with the hint text (7, 10, 11, 12). The number is written only at the hand-over.
  void ExecuteDocument();
  // 账单打印 (menu, button 4, hot key 8) and the workflow's print: the report of the document
  // shown, with the hint it shows (窗底表 2,1).
  void PrintDocument();
  // False, with the cursor on the line's name column, at the first line without a cell or a name.
  bool CheckLinesComplete();
  // What the header's texts would be refused for at posting (a cell longer than its field, an item
  // of 综合 holding its separator), said before execution; empty when they may be stored.
  std::string HeaderTextsRefusal();
  // Checkout tells the window it closed; unposted, the order's type and number come back.
  void CheckoutClosed(bool posted);
  bool CheckoutOpen() const { return module_.State().checkout.Open(); }
  // An executed document is on screen (OpenExecutedDocument): a read-only view, so no handler
  // writes a draft, and the party, staff, association and discount choices do nothing.
  bool ViewingExecuted() const { return viewing_executed_; }
  // Button 7: the document saved into its draft and an order's deposit entry kept in step, in one
  // change; "修改成功" or "数据库操作失败".
  void ModifyDocument();

  // ---- pending lists and workflow ----
  void InitPendingListColumns();
  // False, the lists emptied, when the draft table cannot be read.
  bool RefreshOrderLists();
  bool RefreshApprovalLists();
  // The refresh buttons: either pair of lists refilled, or why the draft table cannot be read.
  void RefreshPendingLists(bool approval_lists);
  // Moves the document on screen to the next state of the caption of button 0 (an order's deposit
  // entry with it), reports and clears the window.
  void ApplyWorkflowAction();
  // "处理成功", or the table that failed and why (`failure`) before "单据处理失败".
  void ReportWorkflowResult(std::string_view failure);
  // A failed write of the draft under edit with `sync`: the table that refuses and why, then `word`.
  std::string DraftWriteFailure(const std::optional<DepositSync>& sync, std::string_view word);
  void RemoveFromDraftList();
  // Deletes the first data row whose column 1 holds the number; false when there is none.
  bool RemoveListRow(rt::GridControl& grid, std::string_view number);
  void OpenFromInTermList();
  void OpenFromExpiredList();
  void OpenFromInspectionList();
  void OpenFromReturnedList();
  void OpenAssociationList();
  // Button 8: confirmation, then the record, its list rows and an order's deposit entry go in one
  // change.
  void DeletePendingDocument(const std::string& number);

  // ---- staff and commission ----
  // 经手按钮: the staff list under the staff cell (a second click hides it).
  void OpenStaffList();
  void ChooseStaff();
  void ChooseAssociation();
  void ClearLineCommission();
  // After a staff or association change on a sales document under the scheme by region and goods:
  // the discount, every line's rate and commission, the totals and the draft. kNotRated when it
  // did not apply (no lines, another scheme, another mode); kUnread, said and with nothing changed,
  // when the rate table cannot be read.
  enum class Rerating { kNotRated, kRated, kUnread };
  Rerating RecomputeDocumentCommission();
  // After a staff or association choice that re-rated nothing: the lines carry the discount the
  // window shows, and the totals and the draft follow the lines and the header.
  void LinesFollowChoice();
  // The staff, association and discount cells a choice changes, to put back when its re-rating is
  // refused.
  struct StaffChoiceCells {
    std::string staff, association, discount;
  };
  StaffChoiceCells TakeStaffChoiceCells();
  void FollowStaffChoice(const StaffChoiceCells& before);
  void RestampCommissionRates(rt::TableFile& rates);
  // A kit line's components and its own rate re-rated from the open rate table; a component without
  // a rate row leaves the line as it was.
  void RerateKitLine(rt::TableFile& rates, int row, const CommissionRegion& region);
  // 提成金额 = round(提成比例 × 金额, 2).
  void StampLineCommission(int row);

  // ---- hot keys ----
  // The legend "快捷键：  单据类别/F1 …" in 窗底表 (3,2), with the key names of zovo.ini's 物流名.
  void DocHotKeyCaptions();
  // The key whose id was reported runs its command; nothing while checkout is open.
  void OnDocHotKey(int id);

  // ---- queries and the executed view ----
  // Toggles the numbers of the selector's current type in the result list: removed, then added
  // again from the table when the type is ticked (the period only for the year table).
  void QueryDocNumbersByType(const std::string& table, rt::TickListBox& selector, rt::ItemControl& results,
                             bool use_period);
  void OnStoredTypeChecked();
  void OnPendingTypeChecked();
  void CheckQueryDatesSameYear();
  void OpenPendingFromHistory();
  // The ticked current entry of 查询结果框 shown read-only from the year table.
  void OpenExecutedDocument();
  // Fills the window from the year table's record; gives its six checkout amounts.
  std::vector<std::string> ShowExecutedDocument(const ExecutedDocument& document);

  // Long work: 时钟1 set and the wait window's busy cursor over the window until EndLongStep; false,
  // with nothing started, while another long step runs.
  bool BeginLongStep();
  void EndLongStep();

  // ---- summaries ----
  // The print buttons of the pending lists: 0 期内表格, 1 过期表格, 2 待验表格, 3 退回表格, each
  // printed with the rows it shows under its title.
  void PrintPendingLists(int list);
  // 选择框1: every query result takes its tick; the caption says what the next click does.
  void ToggleAllQueryResults();
  // 批量按钮: the history summary of the ticked results, over the line area, not modal.
  void OpenBatchSummary();
  // The help file and topic the load set for the window.
  const std::string& HelpFile() const { return help_file_; }
  int HelpContext() const { return help_context_; }

  // The open history summary, null before the first.
  HistorySummaryWindow* Summary() { return summary_.get(); }

  // ---- layout ----
  // The resize event: every control placed from the client size and the fold state.
  void LayoutDocumentWindow();
  // 分隔条1 let go at `y`: the grids above and below it follow.
  void MoveDocumentSplitter(int y);
  // 收啦按钮: folds or unfolds the side panel and keeps the state in cspz.ini.
  void ToggleSidePanel();

  // ---- cells ----
  std::string HeaderCell(int row, int column) { return rt::GridCellText(基本表.Grid(), row, column); }
  std::string BottomCell(int row, int column) { return rt::GridCellText(窗底表.Grid(), row, column); }
  std::string QueryCell(int row, int column) { return rt::GridCellText(查询表.Grid(), row, column); }
  void SetHeaderCell(int row, int column, std::string_view text) {
    rt::GridSetCellText(基本表.Grid(), row, column, text);
  }
  void SetBottomCell(int row, int column, std::string_view text) {
    rt::GridSetCellText(窗底表.Grid(), row, column, text);
  }
  void SetQueryCell(int row, int column, std::string_view text) {
    rt::GridSetCellText(查询表.Grid(), row, column, text);
  }
  bool HasLines() { return rt::GridRowCount(物流高级表.Grid()) > 1; }
  // The date part of a date cell of 基本表 (0,5 the document date, 1,5 an order's expiry); the
  // empty date when the cell holds no date.
  rt::DateTime CellDate(int row, int column);

  // ---- what line entry, checkout, posting, printing and preferences read and set ----
  // The controls stay public for the tests that drive them; other windows go through these.
  rt::HWND Handle() { return 商品单据.Handle(); }
  bool Exists() { return 商品单据.Exists(); }
  std::string Caption() { return 商品单据.Caption(); }
  int ClientWidth() { return 商品单据.ClientWidth(); }
  int Left() { return 商品单据.Left(); }
  int Top() { return 商品单据.Top(); }
  rt::HWND HotKeyLabel() { return 热键标签.Handle(); }
  // The toolbar is off while line entry or checkout is open.
  void EnableToolbar(bool enabled) { 单据工具条.SetEnabled(enabled); }
  void FocusDocType() { 单据类型框.SetFocus(); }
  // The line grid 物流高级表 (row 0 holds the titles) and the height of the line area below it.
  rt::GridHandle LineGrid() { return 物流高级表.Grid(); }
  std::string LineCell(int row, int column) { return rt::GridCellText(物流高级表.Grid(), row, column); }
  void SetLineCell(int row, int column, std::string_view text) {
    rt::GridSetCellText(物流高级表.Grid(), row, column, text);
  }
  int LineCount() { return rt::GridRowCount(物流高级表.Grid()) - 1; }
  int CurrentLineRow() { return rt::GridCursorRow(物流高级表.Grid()); }
  int LineGridWidth() { return 物流高级表.Width(); }
  int LineAreaHeight() { return 物流高级表.Height() + 窗底表.Height(); }
  // The top of the line grid below the splitter, in client coordinates.
  int LineAreaTop() { return 物流高级表.Top() + 分隔条1.Height(); }
  // The query's period "<from>-<to>" and the ticked numbers of 查询结果框.
  std::string QueryPeriodText() { return 日期框1.Value().ToDateText() + "-" + 日期框2.Value().ToDateText(); }
  // The year table 查询结果框's numbers were listed from, which opens and sums them.
  std::string QueryResultsTable() const;
  std::vector<std::string> TickedQueryResults() {
    std::vector<std::string> numbers;
    for (int i = 0; i < 查询结果框.Count(); ++i)
      if (查询结果框.Ticked(i)) numbers.push_back(查询结果框.ItemText(i));
    return numbers;
  }
  // The boxes' texts.
  DocDateBoxes DateBoxes() { return {年编辑框.Text(), 月编辑框.Text(), 日编辑框.Text()}; }
  // The date the document on screen is printed under: an executed one's own (shown in 基本表
  // 0,5), otherwise the boxes', which the next document takes.
  DocDateBoxes DocumentDateBoxes();
  std::string EditingNumber() { return 正在编辑单据框.Text(); }
  std::string CurrencyUnit() { return 货币单位框.Text(); }
  // The deposit the draft, its ledger entry, checkout and posting take: the deposit as booked
  // (窗底表 1,1) while 定金金额框 still shows it converted into another currency, else the box.
  std::string DepositText();
  std::string ProfitText() { return 毛利润框.Text(); }
  std::string CommissionText() { return 提成总数.Text(); }
  std::string StockCostText() { return 库存成本框.Text(); }
  std::string OriginalAmountText() { return 原始金额框.Text(); }
  std::string LastDocumentText() { return 上次单据框.Text(); }
  std::string CreditUsedText() { return 已挂金额标签.Caption(); }
  std::string SupplierPhoneText() { return 电话标签.Caption(); }
  // The amount boxes 应收金额 … 积分金额 of the last checkout.
  ReceiptAmounts Amounts() {
    return {应收金额.Text(), 现收金额.Text(), 挂账金额.Text(),
            赠送金额.Text(), 储卡金额.Text(), 积分金额.Text()};
  }
  // The customer's points rule: the labels 元, 分, 到元 and 到分.
  std::array<std::string, 4> PointsRule() {
    return {元.Caption(), 分.Caption(), 到元.Caption(), 到分.Caption()};
  }

  // ---- controls ----
  rt::Form 商品单据;
  rt::PictureBox 欢迎图片框;
  rt::Toolbar 单据工具条;
  rt::TabControl 综合选择夹;
  rt::GridControl 基本表;
  rt::Button 单位按钮;
  rt::Button 仓库按钮;
  rt::Button 经手按钮;
  rt::Button 关联按钮;
  rt::EditBox 单位快捷框;
  rt::Label 外形框1;
  rt::Label 外形框2;
  rt::Panel 审核图片框;
  rt::PictureBox 财务图章;
  rt::PictureBox 仓库图章;
  rt::PictureBox 执行图章;
  rt::GridControl 查询表;
  rt::EditBox 上次单据框;
  rt::Label 电话标签;
  rt::Label 最高限额标签;
  rt::Label 已挂金额标签;
  rt::GridControl 期内表格;
  rt::Label 过期标签;
  rt::GridControl 过期表格;
  rt::Button 刷新按钮;
  rt::Button 打印按钮;
  rt::Button 过期打印按钮;
  rt::GridControl 待验表格;
  rt::Label 退回标签;
  rt::GridControl 退回表格;
  rt::Button 刷新按钮1;
  rt::Button 打印按钮1;
  rt::Button 打印按钮2;
  rt::EditBox 应收金额;
  rt::EditBox 积分金额;
  rt::EditBox 储卡金额;
  rt::EditBox 挂账金额;
  rt::EditBox 赠送金额;
  rt::EditBox 现收金额;
  rt::Splitter 分隔条1;
  rt::GridControl 物流高级表;
  rt::GridControl 窗底表;
  rt::ComboBox 货币单位框;
  rt::EditBox 定金金额框;
  rt::Label 标签1;
  rt::ListBox 单据类型框;
  rt::TabControl 处理面板;
  rt::DateBox 日期框1;
  rt::DateBox 日期框2;
  rt::TickListBox 草稿类别选择框;
  rt::PictureBox 导入图片;
  rt::TickListBox 查询结果框;
  rt::Button 批量按钮;
  rt::CheckBox 选择框1;
  rt::TickListBox 查询条件框;
  rt::ListBox 历史单据组合框;
  rt::Button 收啦按钮;
  rt::Panel 外形框4;
  rt::EditBox 年编辑框;
  rt::EditBox 月编辑框;
  rt::EditBox 日编辑框;
  rt::EditBox 正在编辑单据框;
  rt::EditBox 库存成本框;
  rt::EditBox 毛利润框;
  rt::EditBox 原始金额框;
  rt::EditBox 提成总数;
  rt::Label 附加降比;
  rt::Label 元;
  rt::Label 分;
  rt::Label 到元;
  rt::Label 到分;
  rt::Label 热键标签;
  rt::ListBox 单位列表框;
  rt::ListBox 单位变仓库框;
  rt::ListBox 变动列表框;
  rt::ListBox 记录列表框;
  rt::Timer 时钟1;

 private:
  // Construction (document_window.cpp).
  void CreateControls();
  void CreateHeaderPage();
  void CreateListPages();
  void CreateSidePanel();
  void CreateFootStrip();
  // Which table fields each box and grid column's text reaches (core/entry_fields.h).
  void DeclareEntryFields();
  void BindEvents();
  void BuildMenus();

  // Layout (document_window_layout.cpp).
  DocWindowGeometry ReadGeometry();
  void ApplyGeometry(const DocWindowGeometry& geometry);
  std::string CspzPath() const;

  // Load steps (document_window_load.cpp).
  // False, said with the file, when cksz.edb cannot be read: no list of an earlier read is offered.
  bool LoadDocWarehouses();
  // cksz.edb as it reads now (a rename in 仓库增减 shows at once); nothing when it does not open.
  std::optional<WarehouseTable> CurrentWarehouses();
  void LoadPartyNames();
  void LoadCurrencies();
  void FillDocTypeLists();
  void LabelDocGrids();
  void LockBottomGrid();
  void LabelCustomerInfo();
  void ApplyDefaultDocType();
  void CallHook(const DocumentHooks::Hook& hook);

  // Party steps (document_window_party.cpp).
  void ApplyListedCustomer();
  // The stored record of a party the list names; 0, with a message, when it was deleted since.
  int ListedPartyRecord(const std::string& name);
  // The party list names suppliers for the document's type (in the purchase area, and the supplier
  // types the warehouse books or opens).
  bool PartyIsSupplier();
  // Shows supplier record `record` as the party; false (查询表 (0,1) "默认") when there is none.
  bool ApplySupplier(int record, std::string_view name);
  void ApplyChosenUnit();
  // After a party choice on a document with lines: a changed discount goes into the lines, the
  // totals and the draft, and the lines take the commission rates of the customer's region.
  void ReapplyChangedDiscount();
  // True when every line's 折扣 is `discount`.
  bool LinesCarryDiscount(double discount);

  // Drafts (document_window_drafts.cpp).
  DraftValues WindowDraftValues();
  bool AddDraft(const std::string& number, std::string* refusal);
  bool RenameDraft(const std::string& number, std::string* refusal);
  // The deposit sync of a save of the draft under `editing` as `number`: an entry may be added
  // only for an order taken (its record past the draft state). 修改 and 商品明细's rename both take it.
  std::optional<DepositSync> DraftSaveDepositSync(const std::string& editing, const std::string& number);
  // After a save stored the draft under edit as `number`: the window and its lists show the stored
  // number (修改 and 商品明细's rename alike).
  void ShowStoredNumber(const std::string& editing, const std::string& number);
  // Nothing when the day has no serial left or a holder of numbers cannot be read (`refusal` says which).
  std::optional<std::string> NewDraftNumber(std::string* refusal);
  // The number a typed 基本表 (0,3) stands for in the draft table: the type's code in front
  // unless it begins with it.
  std::string TypedDraftNumber();
  // The number a save gives the draft under edit: the number cell, a number newly typed there with
  // the type's code in front (TypedDraftNumber).
  std::string DraftNumberShown();
  // Why a number typed for a draft cannot be kept: longer than the executed document's field or a
  // serial past the typed bound; nothing when it can.
  std::optional<std::string> TypedNumberRefusal(const std::string& number);
  void RestoreStoredHeader(const std::vector<std::string>& items);
  // The type of the pending document under 正在编辑单据框: its number's code, else the list
  // position of header item 1.
  int StoredDocType(const std::vector<std::string>& items);
  // The party cell of a reopened document: the name its stored code has now, else the stored name.
  std::string StoredPartyName(const std::string& code, const std::string& stored);
  // Another window may have executed or deleted the pending document on screen, or renamed or
  // deleted a warehouse it chose, since it was shown. Why the draft under 正在编辑单据框 is gone
  // (DraftNotOpenedText), nothing while it is there.
  std::optional<std::string> DraftGoneText();
  // An order goes to checkout with the deposit its draft and ledger booked, which checkout counts
  // as paid: another typed in the box and not saved by 修改 is refused, saying both ways on.
  std::optional<std::string> UnbookedDepositRefusal();
  // True while the draft under edit is there; else false with DraftGoneText in `refusal`.
  bool DraftStillPending(std::string* refusal);
  // A chosen warehouse renamed or deleted since, in posting's words (ChosenWarehouseRefusal);
  // empty when every one stands. Checked before every write of the draft.
  std::string StaleWarehouseRefusal();

  // Workflow (document_window_workflow.cpp).
  void AppendListRow(rt::GridControl& grid, const std::vector<std::string>& cells);
  void AppendOrderRow(const PendingDocument& document);
  void AppendInspectionRow(const PendingDocument& document);
  void AppendReturnedRow(const PendingDocument& document, std::string_view hint, std::string_view reason);
  // The deposit entry of the order on screen; nothing for other types or without a deposit.
  // An order's deposit as the box holds it, with its entry's ledger, for a write that keeps both in
  // step; nothing for other types.
  std::optional<DepositSync> OrderDepositSync(const std::string& number, bool may_add);
  std::string LedgerOf(int type) const;
  void OpenFromList(rt::GridControl& grid);
  // Staff (document_window_staff.cpp): 变动列表框 under a header button, filled for `mode`.
  void ShowPopupList(const rt::Control& button, int mode, const std::vector<std::string>& items);
  bool ChoseLastPopupItem();

  // Where a control of any page stands in the form's client area (the pop-up lists are the form's).
  rt::RECT FormRect(const rt::Control& control);
  // Sets a list's current entry without running its choose handler.
  void SelectListEntry(rt::ItemControl& list, int index);
  // The run time's standard message box with an OK button, the icon and no title.
  void ShowMessage(std::string_view text, int icon);
  // The freight cell's label without its colon ("运费" when the type shows none).
  std::string FreightLabel();

  DocumentsModule& module_;
  std::vector<std::unique_ptr<rt::Label>> captions_;  // captions of boxes that have no name of their own
  bool choosing_by_program_ = false;
  bool viewing_executed_ = false;
  std::string converted_deposit_;  // what OnCurrencyChanged last put into 定金金额框
  std::string results_table_;      // see QueryResultsTable
  std::string help_file_;          // <run dir>\软件说明\物流说明.hlp
  int help_context_ = 0;
  // 单位按钮, 仓库按钮 and 关联按钮 as the type had them when line entry opened.
  std::array<bool, 3> buttons_before_entry_{true, true, false};
  std::unique_ptr<HistorySummaryWindow> summary_;
  PanelFoldState fold_{"营业"};  // 处理面板
};

}  // namespace tarvin
