#pragma once
// The report centre "报表管理" of the accounting instance: the unit's statement templates and the
// two attachment reports, the period boxes 年, 月 and 日 typed through 编辑框1, the data source
// 组合框1 and the grid 会计报表 that shows the computed statement and prints it three ways.
// Picking a template computes it; a new period or data source alone does not, but a print always
// shows the books as they are, for the period in the boxes: printing under another period or
// source, or after the books or the design were written, computes the statement again first. The period boxes
// are read as a typed year, month and day; a refusal names the box and leaves 编辑框1 over it, and nothing is
// computed or printed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/reports/account_terms.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/files/file_identity.h"
#include "runtime/grid/grid_control.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kReportCentreTitle = "报表管理";

class SettingsOptionRegistry;
// What 打印设置 saves for 报表管理: the page setup its print applies.
void RegisterReportCentrePrintOptions(SettingsOptionRegistry& registry);

class ReportCentreWindow {
 public:
  ReportCentreWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~ReportCentreWindow();
  ReportCentreWindow(const ReportCentreWindow&) = delete;
  ReportCentreWindow& operator=(const ReportCentreWindow&) = delete;

  // Builds the window hidden: makes bbzt.edb with the four standard names when missing, lists
  // the templates and sets today's date into the period boxes.
  bool Create();
  void ShowModal() { form.ShowModal(); }

  // Tiles 1 to 3: 彩色打印, 自定打印, 打印设置.
  void RunReportCentreTile(int tile);
  // A row of 报表标题 (from 1): computes that template for the period and source shown.
  void PickTemplate(int row);
  // A row of 报表附件 (from 1): its report template from grf, in the print preview.
  void PickAttachment(int row);
  // Period box 1 to 3 clicked; the wheel over 编辑框1 (towards the operator lowers the number).
  void ClickPeriodBox(int index);
  void OnPeriodWheel(int steps);
  void LayoutReportCentre();

  std::string BoxText(int index);
  // The 年 and 月 boxes read as a year and a month; a refusal is said (nullopt).
  std::optional<ReportPeriod> ReadPeriodBoxes();
  // The template the grid shows and the period and source it was computed for; empty before a
  // template is picked.
  const std::string& ComputedTemplate() const { return computed_name_; }
  void SetBoxText(int index, std::string_view text);
  ReportSource Source() const;
  // The attachment's preview; 0 when none opened.
  rt::HWND AttachmentPreview() const { return attachment_preview_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title;
  ui::IconTile 彩色打印, 自定打印, 打印设置;
  ui::UiEditBox YearBox, MonthBox, DayBox, SourceBox;
  ui::UiLabel 年标签, 月标签, 日标签, 数据来源标签;
  ui::UiItemView 报表标题, 报表附件;
  rt::GridControl 会计报表;
  rt::ComboBox 组合框1;
  rt::EditBox 编辑框1;
  rt::report::ReportViewer 查询显示器1;

 private:
  void CreateElements();
  void CreateControls();
  void OnClick(std::int32_t key, std::int32_t kind);
  void LoadTemplateList();
  std::string ProgramFolder() const;
  ui::UiEditBox* PeriodBox(int index);
  // Computes `name` into the grid for `period` and the chosen source; a failure to read the books
  // is said and leaves no period computed.
  bool Compute(const std::string& name, ReportPeriod period);
  // Before a print: the statement computed again when `period` or the source differ from what it
  // shows, or its design or a table of its figures was written since (a voucher saved in the
  // period shown). False, with the reason said, when the books cannot be read.
  bool StatementFor(ReportPeriod period);
  void Say(std::string_view text);
  void Refuse(int box, std::string_view text);

  ui::UiInstance& ui_;
  AccountingModule& module_;
  int current_box_ = 1;
  std::string computed_name_;
  struct ComputedFor {
    ReportPeriod period;
    ReportSource source;
    std::vector<rt::FileStamp> stamps;  // of what it was computed from, taken before it was read
  };
  std::optional<ComputedFor> computed_;
  rt::report::Report attachment_;
  rt::HWND attachment_preview_ = 0;
};

}  // namespace tarvin
