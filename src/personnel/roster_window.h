#pragma once
// The roster window "花名册" of the personnel instance: the banner, the title "职工花名册", the query
// description and the count, eight tiles (新建, 修改, 删除, 打印, 打印设置, 查询, 表格扩展,
// 列调整), five links (设置栏目, 设置卡片, 设置部门, 设置选填内容, 应用扩展) with the menus 设置项目
// and 唤醒, and the viewer 人事显示器 showing the roster report.
//
// It keeps what its child windows share: the roster mode (1 the whole of hmc.edb, 2 the query
// result lsk\lssj.edb), the query description, the page setup and the editor mode. The record
// editor, the query window and the birthday reminder open beside it, not modal, one of each; the
// setting windows open modal through the module's openers and the viewer is refreshed after them,
// so a designer save shows its new columns at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/page_setup_text.h"
#include "personnel/employee_records.h"
#include "runtime/controls/form.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class PersonnelModule;
class RecordEditorWindow;
class RosterQueryWindow;
class BirthdayReminderWindow;

inline constexpr std::string_view kRosterWindowTitle = "花名册";
inline constexpr std::string_view kRosterTitleText = "职工花名册";
inline constexpr std::string_view kPersonnelSkinKey = "子窗";
inline constexpr std::string_view kPersonnelDefaultSkin = "skin\\bk\\3.jpg";

enum class RosterMode { kWholeRoster = 1, kQueryResult = 2 };

class SettingsOptionRegistry;
// What 打印设置 saves for 花名册: the page setup its print applies.
void RegisterRosterPrintOptions(SettingsOptionRegistry& registry);

class RosterWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr int kViewerTop = 138;

  RosterWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~RosterWindow();
  RosterWindow(const RosterWindow&) = delete;
  RosterWindow& operator=(const RosterWindow&) = delete;

  // Builds the window (default card files, 字段名, page setup, the report) maximised over the work
  // area and shows it. False when the form could not be made.
  bool Create();
  rt::HWND Handle() const { return form.Handle(); }
  bool IsOpen() const { return form.Exists(); }

  // Tiles 1 to 8 and links 1 to 5, as a click runs them.
  void RosterCommand(int tile);
  void OpenPersonnelSubWindow(int link);
  void ChangeSkin();
  void LayOutRosterWindow();

  // What the child windows share.
  RosterMode Mode() const { return mode_; }
  void SetMode(RosterMode mode) { mode_ = mode; }
  // hmc.edb in mode 1, the query result in mode 2.
  std::string SourceTable() const;
  std::string QueryResultTable() const;
  std::string QueryDescription() { return description.SetText(); }
  void SetQueryDescription(std::string_view text);
  // After a designer save: a query result made before it keeps the old fields, and a card loaded
  // from it would write a renamed field back empty, and the report, filling its columns by
  // position, would show values under other titles; the whole roster shows instead.
  void LeaveStaleQueryResult();
  std::string CountText() { return count.SetText(); }
  std::string TitleText() { return title.SetText(); }
  bool EditsNewRecord() const { return new_record_; }
  const dialogs::PageSetupItems& PageSetup() const { return page_setup_; }
  // 边距文本 of section 花名册 again, cut or padded to ten items.
  void ReadPageSetup();
  // Runs the report's events again and keeps the selected row; the open editor follows it.
  void RefreshRoster();
  // The records the viewer's row (from 0) shows: its roster record, read from the query result's
  // kRosterRecordField in mode 2 (-1 when there is no such row or field: nothing is found by it).
  RosterRow RowRecord(int row);
  // The viewer's selected row from 0, -1 when none.
  int SelectedRow() const { return 人事显示器.SelectedRow(); }
  void SelectRow(int row) { 人事显示器.SelectRow(row); }
  int RowCount() const { return 人事显示器.RowCount(); }
  // Says something in the personnel message box over this window (kind 0 unless given).
  int Say(std::string_view text, int icon = 0, int kind = 0);

  RecordEditorWindow* Editor();
  RosterQueryWindow* Query();
  BirthdayReminderWindow* Birthday();
  PersonnelModule& Module() { return module_; }
  ui::UiInstance& Ui() { return ui_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title, description, count;
  ui::IconTile 新建, 修改, 删除, 打印, 打印设置, 查询, 表格扩展, 列调整;
  ui::UiButton 设置栏目, 设置卡片, 设置部门, 设置选填内容, 应用扩展;
  rt::report::ReportViewer 人事显示器;
  rt::report::Report roster_report;

 private:
  void CreateElements(const std::string& skin);
  void CreateMenus();
  void BuildReport();
  void InitRosterReport();
  void FillRosterReport();
  void OnClick(std::int32_t key, std::int32_t kind);
  void OnRowActivated();
  void OnSelectionChanged();
  void OpenEditor(bool new_record);
  void DeleteSelectedRecord();
  void PrintRoster();
  void OpenPrintSettings();
  void OpenQueryWindow();
  void OpenSortedReport();
  void OpenBirthdayReminder();
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  PersonnelModule& module_;
  RosterMode mode_ = RosterMode::kWholeRoster;
  bool new_record_ = false;
  // Why the last fill found no table; said once the viewer has finished building.
  std::string fill_error_;
  dialogs::PageSetupItems page_setup_;
  std::unique_ptr<RecordEditorWindow> editor_;
  std::unique_ptr<RosterQueryWindow> query_;
  std::unique_ptr<BirthdayReminderWindow> birthday_;
};

}  // namespace tarvin
