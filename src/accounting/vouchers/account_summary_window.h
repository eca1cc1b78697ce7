#pragma once
// The account summary window "科目汇总表" of the accounting instance: the period and range boxes
// typed through 编辑框1, seven tiles, the month list 列表框1, the saved summaries 列表框2, the
// signature boxes and the report viewer 查询显示器1; the report's events are the window's
// InitSummaryReport and FetchSummaryRecords.
//
// The window keeps the last computation that reached its end; 保存 and 修改 store exactly that,
// and refuse with "请先汇总" when there is none (a stopped computation is discarded, and choosing
// a saved summary only shows it). 删除 acts on the saved summary chosen in the list.
//
// The boxes are read as typed figures (account_summary.h); a refusal names the box and lays 编辑框1
// over it. The saved summaries listed belong to the period they were listed for: choosing one
// shows that period's summary, whatever the year box says by then.
#include <optional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/vouchers/account_summary.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kAccountSummaryTitle = "科目汇总表";
// The year-end window opens through this named opener of the module once a library registers it.
inline constexpr std::string_view kYearEndWindow = "年末余额结转";

class SettingsOptionRegistry;
// What 打印设置 saves for 科目汇总表: the page setup its print applies.
void RegisterAccountSummaryPrintOptions(SettingsOptionRegistry& registry);

class AccountSummaryWindow {
 public:
  AccountSummaryWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~AccountSummaryWindow();
  AccountSummaryWindow(const AccountSummaryWindow&) = delete;
  AccountSummaryWindow& operator=(const AccountSummaryWindow&) = delete;

  // Builds the window hidden. False, after "尚未创建本年凭证，因此也不能汇总", when the unit has no
  // pz.edb, or when the template does not load.
  bool Create();
  void ShowModal() { form.ShowModal(); }

  // Tiles 1 to 7: 打印, 打印设置, 修改, 删除, 保存, 汇总, 年末结转.
  void RunSummaryCommand(int tile);
  // The number boxes 1 to 5 (年度, 月份, 从第, 到第, 汇): a click on one.
  void ClickNumberBox(int index);
  void OnNumberEditWheel(int steps);
  void OnMonthChosen(int index);    // an item of 列表框1, from 0
  void ShowSavedSummary(int line);  // a line of 列表框2, from 0
  void LayoutAccountSummaryWindow();
  // The report's preview of tile 1; 0 when none opened.
  rt::HWND PrintPreview();

  std::string BoxText(int index);
  void SetBoxText(int index, std::string_view text);
  const std::optional<ComputedSummary>& Computed() const { return computed_; }
  int RowsPerPage() const { return rows_per_page_; }
  rt::report::Report& SummaryReport() { return report_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title;
  ui::UiLabel VoucherCountLabel;
  ui::IconTile 打印, 打印设置, 修改, 删除, 保存, 汇总, 年末结转;
  ui::UiLabel 年度标签, 月份标签, 从第标签, 到第标签, 汇标签, 号标签;
  ui::UiEditBox YearBox, MonthBox, FromNumberBox, ToNumberBox, SummaryNumberBox;
  ui::UiLabel 主管标签, 出纳标签, 审核标签, 制单标签;
  rt::ListBox 列表框2;
  rt::EditBox 编辑框1;
  ui::CoveredBox covered_box_;  // the number box 编辑框1 lies over
  rt::ListBox 列表框1;
  rt::EditBox 电子主管框, 电子出纳框, 电子审核框, 电子制单框;
  rt::report::ReportViewer 查询显示器1;

 private:
  void CreateElements();
  void CreateControls();
  void BindEvents();
  bool Load();
  void OnClick(std::int32_t key, std::int32_t kind);
  // The year, month, number and signature boxes as a computation reads them.
  SummaryRequest BoxTexts();
  void Compute();
  // 保存 and 修改 store the last finished computation: false, after its message, when there is none
  // or a box has changed since it.
  bool StoresWhatTheBoxesSay();
  void Save();
  void Replace();
  // Puts the summary just stored into 列表框2 when it lists its month, in place of its old line.
  void ListStoredSummary();
  void Delete();
  void OpenPrintSettings();
  void ReadPageSetup();
  void ApplySummaryPageSetup();
  void InitSummaryReport();
  void FetchSummaryRecords();
  // The voucher count and the saved summaries of a year and month.
  void CountVouchers(double year, double month);
  void ListSummaries(double year, double month);
  void Say(std::string_view text, int icon = 0);
  std::string ProgramFolder() const;
  std::string SettingsFile() const;
  ui::UiEditBox* NumberBox(int index);

  ui::UiInstance& ui_;
  AccountingModule& module_;
  std::string journal_path_;
  std::string scratch_path_;  // lsk\科目汇总.edb
  std::string view_path_;     // lsk\查询.edb
  int current_box_ = 1;
  int voucher_count_ = 0;
  int report_source_ = 1;  // 1 the computed summary, 2 a saved one
  int rows_per_page_ = 0;
  bool listing_ = false;  // the program moves the list's selection
  std::vector<std::string> page_items_;
  std::optional<ComputedSummary> computed_;
  // The boxes the summary in 科目汇总.edb was computed from: its printed heading, whatever the
  // boxes were changed to since.
  std::optional<SummaryRequest> computed_heading_;
  std::optional<SummaryKey> chosen_key_;
  SummaryKey listed_period_;  // the year and month 列表框2 lists
  rt::report::Report report_;
};

}  // namespace tarvin
