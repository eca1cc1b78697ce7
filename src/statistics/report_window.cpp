/*
 * Shows the statistics in two grids lying on each other, the goods grid as level 1 and the detail
 * grid as level 2, steered by a navigator window. Create works in a fixed order: form, host,
 * elements, grids, report template, then the navigator. A double click on a goods row goes through
 * DrillDown to the navigator, which copies that item's lines and fills the detail; Return goes
 * back to level 1. The level kept in state_ by ShowLevel tells Print and Return which grid they
 * deal with.
 */
#include "statistics/report_window.h"

#include <array>
#include <string>
#include <vector>

#include "core/report_template.h"
#include "dialogs/print_settings.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_fills.h"
#include "statistics/stats_report.h"
#include "statistics/stats_views.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace {

constexpr int kDesignedWidth = 1024;
constexpr int kDesignedHeight = 497;
constexpr int kButtonWidth = 92;
constexpr int kButtonHeight = 28;
constexpr int kButtonTop = 68;
constexpr int kTitleTop = 32;
constexpr int kTitleHeight = 32;
constexpr std::string_view kDefaultSkin = "skin\\bk\\3.jpg";
constexpr std::string_view kPrintSection = "商品统计表";

const ui::UiLabelOptions TitleOptions(float size) {
  return {.text_colour = ui::ColorToArgb(0xFFFFFF, 255),
          .font_name = "黑体",
          .font_size = size,
          .font_style = 1,
          .alignment = 1,
          .text_effect = 3};
}

}  // namespace

// state_ and the elements are declared before navigator_, so they exist when the navigator is
// given this window; keep that order in the class.
ReportWindow::ReportWindow(ui::UiInstance& statistics_ui, StatisticsModule& module, StatsViewState state)
    : host(statistics_ui.Ui()),
      banner(statistics_ui.Ui()),
      title_label(statistics_ui.Ui()),
      category_title(statistics_ui.Ui()),
      打印(statistics_ui.Ui()),
      打印设置(statistics_ui.Ui()),
      打开面板(statistics_ui.Ui()),
      返回(statistics_ui.Ui()),
      module_(module),
      state_(std::move(state)),
      navigator_(module, *this) {}

ReportWindow::~ReportWindow() {
  // The host and the elements must outlive the window's attachment.
  form.Destroy();
}

bool ReportWindow::Create() {
  // Closing is refused until the navigator is loaded.
  form.On(rt::Event::kMayClose, [this](rt::ControlEvent& event) { event.cancel = !navigator_.Loaded(); });
  form.On(rt::Event::kDestroyed, [this] { OnDestroyed(); });
  if (!form.Create("统计", kReportWindowTitle, {.width = kDesignedWidth, .height = kDesignedHeight}))
    return false;
  const std::string& folder = module_.Context().program_folder;
  const std::string skin = dialogs::ReadWindowSkin(folder, kReportWindowTitle, kDefaultSkin);
  host.Attach(form.Handle(),
              {.skin = skin,
               .theme_colour = 0xFFFFFF,
               .frame_bits = ui::kFrameIcon | ui::kFrameCloseButton | ui::kFrameMaximiseButton |
                             ui::kFrameMinimiseButton | dialogs::kSkinCaptionButton,
               .background_mode = 0});
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  host.OnResized([this] { Layout(); });
  host.ConfigureCaptionButton(dialogs::kSkinCaptionButton, 2, 0, std::string(dialogs::kSkinButtonTip));
  CreateElements();
  banner.SetImage(skin, false);
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  Layout();
  // Provisional size: SetUpDetailGrid already runs SetColumnWidths, which also touches this grid,
  // before SetUpGoodsGrid gives it its twelve columns.
  rt::GridSetRowCount(销售统计表.Grid(), 1);
  rt::GridSetColumnCount(销售统计表.Grid(), 10);
  SetUpDetailGrid();
  销售统计表.BringToFront();
  SetUpGoodsGrid();
  // The handlers read the category title, the axis captions and the detail grid when the report
  // runs, not now, so a preview shows the detail as it stands at that moment.
  report_.ConnectEvents({.Initialize =
                             [this] {
                               SetStatsReportParameters(report_, module_.Context().axis_captions.vertical,
                                                        module_.Context().axis_captions.horizontal,
                                                        category_title.SetText(), 明细统计表.Grid());
                             },
                         .FetchRecord = [this] { FetchStatsReportRecords(report_, 明细统计表.Grid()); }});
  // Without its template the window is given up. The navigator has not been created at this point,
  // yet destroying the form still leads to its Destroy through OnDestroyed.
  if (const TemplateLoad load = LoadReportTemplate(folder, report_, StatsReportTemplate()); !load) {
    rt::StandardMessageBox(load.Reason(), rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
    form.Destroy();
    return false;
  }
  form.Show();
  if (navigator_.Create(form.Handle())) navigator_.PlaceIn(form);
  host.RedrawElement();
  return true;
}

// The positions given here are provisional; Layout, which Create calls after maximising, sets the
// final ones. The form must exist already, since its handle is the parent and its client width is
// measured.
void ReportWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  const int width = form.ClientWidth();
  banner.Create(window, 0, kTitleTop, width, 64, {});
  title_label.Create(window, "商品综合统计", 0, kTitleTop, width, kTitleHeight, TitleOptions(22.0f));
  category_title.Create(window, "分类标题", 0, kButtonTop, width - 380, 28, TitleOptions(18.0f));
  int i = 0;
  // The order must match kCaptions, and Layout goes through the same order to place the buttons.
  for (ui::UiButton* button : {&打印, &打印设置, &打开面板, &返回}) {
    static constexpr std::array<std::string_view, 4> kCaptions = {"打印", "打印设置", "打开面板", "返回"};
    button->Create(window, kCaptions[static_cast<std::size_t>(i)], width - 272 + 88 * i, kButtonTop,
                   kButtonWidth, kButtonHeight);
    ++i;
  }
  销售统计表.Create(window, "销售统计表", 8, 96, width - 16, 200);
  明细统计表.Create(window, "明细统计表", 8, 96, width - 16, 200);
  销售统计表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { DrillDown(); });
}

void ReportWindow::Layout() {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  banner.Move(0, 26, width);
  title_label.Move(0, std::nullopt, width);
  int i = 0;
  // The buttons stand 88 apart and are 92 wide, so neighbours overlap by 4. At a client width of
  // 1024 they start at 664, 752, 840 and 928, and the last ends at 1020.
  for (ui::UiButton* button : {&打印, &打印设置, &打开面板, &返回}) button->Move(width - 360 + 88 * i++);
  // With the sizes from CreateElements this is 32 + 32 + 28 + 4 = 96, the top the grids were
  // created with. The title label has to be moved first, because the grids take their width from
  // it.
  const int top = title_label.Top() + title_label.Height() + 打印.Height() + 4;
  const int grid_width = title_label.Width() - 16;
  const int grid_height = std::max(0, height - top - 8);
  销售统计表.Move(8, top, grid_width, grid_height);
  明细统计表.Move(8, top, grid_width, grid_height);
  // The first layout can come before the goods grid has columns; the widths are then set by the
  // grid set-up.
  if (rt::GridColumnCount(销售统计表.Grid()) > 0) SetColumnWidths();
  navigator_.PlaceIn(form);
  banner.SetZOrder(2);
}

void ReportWindow::SetUpGoodsGrid() {
  const rt::GridHandle grid = 销售统计表.Grid();
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 12);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  SetGoodsGridTitles(grid, 12, module_.Context().axis_captions);
  rt::GridSetAlignment(grid, 0, 0, 0, 10, 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, 10, 1);
  SetColumnWidths();
}

// Three fixed rows: the first two are merged across all columns and the third holds the titles.
// The two axis titles come from the module's captions, not from fixed text.
void ReportWindow::SetUpDetailGrid() {
  const rt::GridHandle grid = 明细统计表.Grid();
  rt::GridSetRowCount(grid, 3);
  rt::GridSetColumnCount(grid, 13);
  rt::GridSetFixedRows(grid, 3);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridMerge(grid, 0, 0, 0, 12);
  rt::GridMerge(grid, 1, 0, 1, 12);
  const auto& captions = module_.Context().axis_captions;
  const std::array<std::string_view, 13> titles = {"序号",
                                                   "商品编号",
                                                   "商品名称",
                                                   captions.vertical,
                                                   captions.horizontal,
                                                   "数量",
                                                   "单位",
                                                   "均价",
                                                   "金额",
                                                   "成本",
                                                   "利润",
                                                   "编号",
                                                   "名称"};
  for (int c = 0; c < 13; ++c) rt::GridSetCellText(grid, 2, c, titles[static_cast<std::size_t>(c)]);
  SetColumnWidths();
}

void ReportWindow::SetColumnWidths() {
  const rt::GridHandle goods = 销售统计表.Grid();
  // The unit ranking's narrower grid keeps the widths its fill gave it.
  if (rt::GridColumnCount(goods) >= 9)
    SetGoodsGridWidths(goods, 销售统计表.Width(), rt::GridColumnCount(goods));
  // The detail columns take a share of 55 % of the grid, re-applied at every resize.
  const int e = static_cast<int>(明细统计表.Width() * 0.55);
  // Percentages of e, with 0 hiding a column: the goods code and the last two columns are carried
  // in the grid but not seen. A grid 1000 wide gives e = 550, so the first column gets 550 * 5 /
  // 100 = 27 and the name column 88.
  static constexpr std::array<int, 13> kDetailPercent = {5, 0, 16, 12, 12, 10, 8, 9, 9, 9, 9, 0, 0};
  const rt::GridHandle detail = 明细统计表.Grid();
  // Purchase statistics hide cost and profit (columns 9 and 10) by width alone; the columns stay,
  // so the column numbers are the same in both modes.
  const bool purchase = state_.mode == StatisticsMode::kPurchase;
  for (int c = 0; c < std::min(rt::GridColumnCount(detail), 13); ++c) {
    const bool hidden = purchase && (c == 9 || c == 10);
    rt::GridSetColumnWidth(detail, c, hidden ? 0 : e * kDetailPercent[static_cast<std::size_t>(c)] / 100);
  }
}

// Both grids stay visible at the same place and only their stacking changes. A level other than 2
// brings up the goods grid, and the level is stored as given.
void ReportWindow::ShowLevel(int level) {
  state_.report_view_level = level;
  (level == 2 ? 明细统计表 : 销售统计表).BringToFront();
}

// Kind 1 is a click on a caption button, whose key must first be turned into its code; other kinds
// are compared with the keys of the four buttons.
void ReportWindow::OnClick(std::int32_t key, std::int32_t kind) {
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) PickSkin();
    return;
  }
  if (key == 打印.Key()) Print();
  if (key == 打印设置.Key()) PrintSettings();
  if (key == 打开面板.Key()) TogglePanel();
  if (key == 返回.Key()) Return();
}

std::string ReportWindow::PrintSettingsFile() const {
  return rt::JoinPath(module_.Context().sales_folder, "zovo.ini");
}

// The detail goes through the report and its template. The goods grid goes through the table
// print, with the period, object and scope texts taken from the view state.
void ReportWindow::Print() {
  if (state_.report_view_level == 2) {
    report_.PrintPreview(false);
    return;
  }
  module_.Print().table_print.TablePrintOpen(category_title.SetText(), state_.report_period_text,
                                             "对象：" + state_.report_object_text, "",
                                             "范围：" + state_.report_scope_text, 1, form.Handle(),
                                             销售统计表.Grid(), 2, PrintSettingsFile(), kPrintSection);
}

// Uses the same file and section as the goods grid's branch of Print, so what is saved here is
// what that print finds.
void ReportWindow::PrintSettings() {
  std::vector<std::string> widths;
  module_.Print().print_settings.PrintSettingsOpen(PrintSettingsFile(), kPrintSection, "", {}, widths,
                                                   {form.Handle(), 销售统计表.Grid()}, 1);
}

// Hides the navigator instead of destroying it, so it can be shown again without being created
// anew. Before it is loaded the button does nothing.
void ReportWindow::TogglePanel() {
  if (!navigator_.Loaded()) return;
  if (navigator_.form.Visible()) {
    navigator_.form.Hide();
  } else {
    navigator_.form.Show();
  }
}

void ReportWindow::Return() {
  if (state_.report_view_level == 2) {
    ShowLevel(1);
    return;
  }
  rt::StandardMessageBox("到顶了！", rt::kBoxInformation | rt::kBoxTopmost, {}, form.Handle());
}

// The background and the banner show the same picture, as in Create, so both are changed together.
void ReportWindow::PickSkin() {
  const std::string skin = dialogs::PickWindowSkin(module_.Context().program_folder, kReportWindowTitle);
  host.SetBackground({.skin = skin});
  banner.SetImage(skin);
}

void ReportWindow::DrillDown() {
  const rt::GridHandle grid = 销售统计表.Grid();
  const int rows = rt::GridRowCount(grid);
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the title and the last row the total: with 12 rows, rows 1 to 10 are accepted. Fewer
  // than nine columns means the unit ranking, which has no goods rows to open.
  if (rt::GridColumnCount(grid) < 9 || row < 1 || row >= rows - 1) return;
  const std::string code = rt::GridCellText(grid, row, 1);
  const std::string name = rt::GridCellText(grid, row, 2);
  const StatsTablePaths& paths = navigator_.Paths();
  const rt::ScopedSecret password = module_.TablePassword();
  {
    // The inner block ends the goods table's life before CopyGoodsItemLines runs. If the table
    // does not open or the code is not found, the axis combos keep their contents and the detail
    // is still tried.
    rt::TableFile goods;
    rt::TableFilter of_code;
    of_code.Equals("商品编号", rt::Value(code));
    if (goods.Open(paths.lskj, password.View()) && goods.First() && goods.Find(of_code)) {
      navigator_.AxisCombosFill(goods.ReadText("表头"));
    }
  }
  // Checked before the texts are changed, so a failed copy leaves the object and scope texts
  // describing the view already shown.
  if (!navigator_.CopyGoodsItemLines(code)) return;
  // The state texts and the navigator's labels are set to the single item before FillDetail runs.
  state_.report_object_text = "指定商品";
  state_.report_scope_text = name;
  navigator_.名称标签.SetCaption(name);
  navigator_.查询编号标签.SetCaption(code);
  navigator_.FillDetail(ParameterOrder::kColourFirst);
}

// Runs whichever way the form goes, by the user, the destructor or a failed Create, so the
// navigator does not outlast its window.
void ReportWindow::OnDestroyed() { navigator_.Destroy(); }

// Declares the options under the file name and section that Print and PrintSettings use; the three
// have to stay in step.
void RegisterStatisticsPrintOptions(SettingsOptionRegistry& registry) {
  dialogs::DeclarePrintSettingsOptions(registry, "统计", "zovo.ini", kPrintSection,
                                       std::string("统计") + " 打印");
}

}  // namespace tarvin
