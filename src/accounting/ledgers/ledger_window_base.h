#pragma once
// What the three ledger windows (总分类账, 三栏明细账, 多栏帐薄打印) share: the custom-drawn host
// with its skin under the window's title, the top band, the title, the three period boxes with
// 编辑框1 laid over the box being edited, the icon tiles, and the report object shown in the
// viewer 查询显示器1 with its template loaded through LoadReportTemplate. Each window derives from
// it, adds its own lists and commands, and fills the report's parameters and records in
// InitializeReport and FetchReportRecords.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/ledger_templates.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// The report's print-job title of every ledger.
inline constexpr std::string_view kLedgerReportTitle = "Tarvin软件表格打印";

// The ten header values as the report's parameters; with opening sums, 累计借 and 累计贷 start
// from them.
void SetLedgerHeaderParameters(rt::report::Report& report, const LedgerHeader& header,
                               const OpeningSums* cumulative = nullptr);
// Posts the lines as the report's records 月 … 贷方金额.
void PostLedgerLines(rt::report::Report& report, const LedgerLines& lines);

class LedgerWindowBase {
 public:
  struct Look {
    std::string_view caption;             // the form's caption and the skin's key
    std::string_view title;               // the custom-drawn title
    std::vector<std::string_view> tiles;  // captions, icons skin\rs\1.png …
    int tile_top = 32;
    int box_top = 100;
    LedgerTemplateKind kind = LedgerTemplateKind::kGeneral;
  };
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  LedgerWindowBase(ui::UiInstance& accounting_ui, AccountingModule& module, Look look);
  virtual ~LedgerWindowBase();
  LedgerWindowBase(const LedgerWindowBase&) = delete;
  LedgerWindowBase& operator=(const LedgerWindowBase&) = delete;

  // Builds the window hidden, its elements and lists, and shows the debit-side template with no
  // line. False when the form cannot be made or the template does not load (the window is gone).
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The period boxes: 1 the year, 2 the first month, 3 the last month.
  std::string BoxText(int index);
  void SetBoxText(int index, std::string_view text);
  LedgerPeriod Period();
  // The boxes read as a typed year and two months, the first not after the last, as the period
  // the ledger is computed for (texts rewritten as the numbers read: "06" is "6"). An empty box
  // says "没有填列时间"; a refusal names the box. Either is said through Refuse and leaves 编辑框1
  // over the box; nullopt then.
  std::optional<LedgerPeriod> ReadPeriod();
  int EditedBox() const { return edited_box_; }
  // A click on period box `index`: 编辑框1 takes its place and text, shows and takes the focus.
  void EditPeriodBox(int index);
  // 编辑框1's change: its text goes into the box being edited.
  void CopyOverlayText();
  // The wheel over 编辑框1: no cap for the year, 31 for either month.
  void StepOverlay(int notches);

  // Resets the report, connects its events, sets the title and loads the side's template. False,
  // with the viewer stopped, when the template does not load.
  bool LoadLedgerTemplate(bool debit_side);
  // Hands the report to the viewer and starts it, which builds it once.
  void ShowLedgerReport();
  void SetHeaderParameters(const LedgerHeader& header, const OpeningSums* cumulative = nullptr) {
    SetLedgerHeaderParameters(report, header, cumulative);
  }
  void PostLedgerLines(const LedgerLines& lines) { tarvin::PostLedgerLines(report, lines); }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture band;
  ui::UiLabel title;
  ui::UiLabel 年标签, 月标签, 到标签, 止月标签;
  ui::UiEditBox 年框, 起月框, 止月框;
  std::deque<ui::IconTile> tiles;
  rt::EditBox 编辑框1;
  ui::CoveredBox covered_box_;  // the period box 编辑框1 lies over
  rt::report::ReportViewer 查询显示器1;
  rt::report::Report report;

 protected:
  // The window's own elements, controls and events, made after the shared ones.
  virtual void CreateOwn() = 0;
  // Tile `index` (0-based) clicked.
  virtual void OnTile(int index) = 0;
  // Any other element clicked (lists); the key of the element.
  virtual void OnElement(std::int32_t key) { (void)key; }
  // The layout of the window's own elements, given the client size and the viewer's place.
  virtual void LayOutOwn(int width, int height) = 0;
  virtual void InitializeReport() = 0;
  virtual void FetchReportRecords() = 0;
  // The viewer's left, top, width and height for a client size; the window's list sits right.
  virtual int ListWidth() const = 0;
  virtual int ViewerTop() const { return 128; }

  void Say(std::string_view text, int icon = 0);
  // How the window says a refused period: its own message box (the instance's by default).
  virtual void Refuse(std::string_view text) { Say(text); }
  std::string UnitName() const { return module_.Context().shop_name; }
  std::string ProgramFolder() const { return module_.Context().program_folder; }
  ui::UiInstance& Ui() { return ui_; }
  AccountingModule& Module() { return module_; }
  void LayOut();
  // Lets the viewer go and destroys the form; a derived window's destructor calls it first, while
  // its own elements still exist.
  void DestroyWindow();

 private:
  void OnClick(std::int32_t key, std::int32_t kind);

  ui::UiInstance& ui_;
  AccountingModule& module_;
  Look look_;
  int edited_box_ = 1;
};

}  // namespace tarvin
