/*
 * Drives the report centre window: it lists statement templates, computes the picked one into the
 * grid 会计报表, and prints that grid or opens an attachment's preview. Period text is typed in 编辑框1,
 * copied into the drawn box behind it and parsed by ReadPeriodBoxes before anything is computed.
 * Compute records the template name, period, source and file stamps, and StatementFor compares
 * them before a print to decide whether the grid still holds. Create has to run first, since it
 * builds the frame, then the drawn elements, then the real controls that lie over them.
 */
#include "accounting/reports/windows/report_centre_window.h"

#include <utility>
#include <vector>

#include "accounting/reports/report_evaluation.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/windows/statement_frame.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/step_number.h"
#include "core/typed_figure.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/print_settings.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// The computed statement takes typing for the print only: nothing typed there is stored.
constexpr std::string_view kComputedCell = "a computed statement cell, printed as shown and stored nowhere";

// Pixels from the top of the client area. The period row runs from 108 to 130, inside the banner
// (32 to 132) and 8 above the grid.
constexpr int kGridTop = 138;
constexpr int kPeriodTop = 108;
constexpr int kBoxHeight = 22;
// Each caption is also a file name: PickAttachment appends ".grf" to the row's text, so renaming
// an entry here changes the file it opens.
const char* const kAttachments[] = {"经管人员一览表", "帐户目录"};

}  // namespace

// Only binds the elements to the shared Ui; no window exists until Create.
ReportCentreWindow::ReportCentreWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : host(accounting_ui.Ui()),
      banner(accounting_ui.Ui()),
      title(accounting_ui.Ui()),
      彩色打印(accounting_ui.Ui()),
      自定打印(accounting_ui.Ui()),
      打印设置(accounting_ui.Ui()),
      YearBox(accounting_ui.Ui()),
      MonthBox(accounting_ui.Ui()),
      DayBox(accounting_ui.Ui()),
      SourceBox(accounting_ui.Ui()),
      年标签(accounting_ui.Ui()),
      月标签(accounting_ui.Ui()),
      日标签(accounting_ui.Ui()),
      数据来源标签(accounting_ui.Ui()),
      报表标题(accounting_ui.Ui()),
      报表附件(accounting_ui.Ui()),
      ui_(accounting_ui),
      module_(module) {}

ReportCentreWindow::~ReportCentreWindow() {
  // The viewer lets go of the report, and the host and elements outlive the attachment.
  form.Destroy();
}

std::string ReportCentreWindow::ProgramFolder() const { return module_.Context().program_folder; }

// The template table is ensured before anything lists it, and the controls are built before the
// dates and the list that go into them. Returns false only when the frame cannot be created; a
// failed template listing is told to the user and the window still opens.
bool ReportCentreWindow::Create() {
  EnsureReportTemplateTable(module_);
  if (!CreateStatementFrame(
          form, host, ProgramFolder(), kReportCentreTitle, 900, 640,
          [this](std::int32_t key, std::int32_t kind) { OnClick(key, kind); },
          [this] { LayoutReportCentre(); })) {
    return false;
  }
  CreateElements();
  CreateControls();
  const rt::DateTime today = rt::Today();
  SetBoxText(1, std::to_string(today.Year()));
  SetBoxText(2, std::to_string(today.Month()));
  SetBoxText(3, std::to_string(today.Day()));
  LoadTemplateList();
  // Item 0 is 总分类账, which Source() reads as the summary journal.
  组合框1.SetListIndex(0);
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  // Places everything for the size the window has after the toggle; the coordinates given at
  // creation are mostly provisional.
  LayoutReportCentre();
  host.RedrawElement();
  return true;
}

void ReportCentreWindow::CreateElements() {
  const rt::HWND w = form.Handle();
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kReportCentreTitle, "skin\\bk\\3.jpg");
  banner.Create(w, 0, 32, 900, 100, skin);
  title.Create(w, "Tarvin软件财务报告中心", 16, 39, 561, 30,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 255), .font_name = "黑体", .font_size = 22.0f});
  // Tile order is shared by three places: icon files 1.png to 3.png, the offsets in
  // LayoutReportCentre and the tile numbers of RunReportCentreTile.
  ui::IconTile* tiles[] = {&彩色打印, &自定打印, &打印设置};
  const char* captions[] = {"彩色打印", "自定打印", "打印设置"};
  for (int i = 0; i < 3; ++i) {
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tiles[i]->Create(w, captions[i], 0, 32, 80, 70,
                     {.icon_bytes = icon, .icon_above = true, .text_colour = ui::ColorToArgb(0xFFFFFF, 230)});
  }
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230), .alignment = 4};
  ui::UiLabel* labels[] = {&年标签, &月标签, &日标签, &数据来源标签};
  const char* texts[] = {"年", "月", "日", "数据来源"};
  for (int i = 0; i < 4; ++i) {
    // The period boxes stand at x = 8, 128 and 248 with their labels at 72, 192 and 312. The
    // fourth pair is turned round: its label takes 368 to 428 and its box starts at 432.
    PeriodBox(i + 1)->Create(w, " ", 8 + i * 120 + (i == 3 ? 64 : 0), kPeriodTop, i == 3 ? 96 : 60,
                             kBoxHeight);
    // 数据来源 stands before its box, the period labels after theirs.
    labels[i]->Create(w, texts[i], i == 3 ? 8 + i * 120 : 72 + i * 120, kPeriodTop, i == 3 ? 60 : 40,
                      kBoxHeight, caption);
  }
  // The drawn boxes take no typing themselves: 编辑框1 writes into the first three, and 组合框1 covers
  // the fourth.
  for (int i = 1; i <= 4; ++i) {
    PeriodBox(i)->InputMode(ui::kEditReadOnly);
    MarkFieldless(*PeriodBox(i), kShownOnly);
  }
  报表标题.Create(w, 0, kGridTop, 150, 300);
  报表标题.InsertColumn(" 报表标题 ", {.width = 145});
  报表附件.Create(w, 0, kGridTop + 306, 150, 150);
  报表附件.InsertColumn(" 报表附件 ", {.width = 145});
  for (const char* attachment : kAttachments) 报表附件.InsertRow(attachment);
  报表标题.OnSelect([this](std::int32_t row) {
    rt::BusyCursor wait;
    PickTemplate(row);
  });
  报表附件.OnSelect([this](std::int32_t row) {
    rt::BusyCursor wait;
    PickAttachment(row);
  });
}

void ReportCentreWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  会计报表.Create(w, "会计报表", 8, kGridTop, 700, 400);
  MarkStatementCells(会计报表, kComputedCell);
  组合框1.Create(w, "组合框1", 0, kPeriodTop, 96, kBoxHeight);
  // The order of the items matters, because Source() goes by index and not by text.
  组合框1.AddItem("总分类账");
  组合框1.AddItem("凭证");
  编辑框1.Create(w, "编辑框1", 8, kPeriodTop + 1, 52, kBoxHeight - 2);
  MarkFieldless(编辑框1, kFigureBox);  // a period number, over its box
  编辑框1.SetVisible(false);
  查询显示器1.Create(w, "查询显示器1", 0, 0, 10, 10);
  查询显示器1.SetVisible(false);
  // 编辑框1 is only the place to type. The value is kept in the period box it lies over, and that box
  // is what BoxText reads.
  编辑框1.On(rt::Event::kChanged, [this] {
    if (ui::UiEditBox* box = PeriodBox(current_box_)) box->Content(编辑框1.Text());
  });
  编辑框1.On(rt::Event::kWheel, [this](rt::ControlEvent& event) { OnPeriodWheel(event.value); });
  for (rt::Control* over : std::initializer_list<rt::Control*>{&组合框1, &编辑框1}) over->BringToFront();
}

// Fits the parts to the client area. At a width of 900 the grid takes 8 to 734 and the lists 742
// to 892, leaving a margin of 8 on both sides.
void ReportCentreWindow::LayoutReportCentre() {
  // The frame may ask for a layout before CreateControls has made the grid; there is nothing to
  // place yet.
  if (!会计报表.Exists()) return;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  const int grid_height = height - kGridTop - 8;
  会计报表.Move(8, kGridTop, width - 174, grid_height);
  banner.Move(std::nullopt, std::nullopt, static_cast<float>(width));
  title.Move(std::nullopt, std::nullopt, static_cast<float>(width - 339));
  ui::IconTile* tiles[] = {&彩色打印, &自定打印, &打印设置};
  for (int i = 0; i < 3; ++i) tiles[i]->Move(static_cast<float>(width - 290 + 80 * i));
  const float list_left = static_cast<float>(width - 158);
  // The lists share the grid's height two to one, less a gap of 6. A client height of 640 gives a
  // grid of 494, so this list is 323 high and the attachments start 329 below the grid's top.
  报表标题.Move(list_left, static_cast<float>(kGridTop), 150.0f, static_cast<float>(grid_height * 2 / 3 - 6));
  报表附件.Move(list_left, static_cast<float>(kGridTop + grid_height * 2 / 3), 150.0f,
                static_cast<float>(grid_height / 3));
  // Keeps the left edge ClickPeriodBox gave it. The three period boxes are equally wide, so the
  // year box's width serves whichever one is being edited.
  编辑框1.Move(编辑框1.Left(), kPeriodTop + 1, static_cast<int>(YearBox.Width()) - 8, kBoxHeight - 2);
  组合框1.Move(static_cast<int>(SourceBox.Left()), kPeriodTop, static_cast<int>(SourceBox.Width()),
               kBoxHeight);
}

// Kind 1 goes to the skin change, and the banner is redrawn only when that returns an image. Other
// kinds are matched by element key against the tiles and the period boxes.
void ReportCentreWindow::OnClick(std::int32_t key, std::int32_t kind) {
  if (kind == 1) {
    if (const auto skin = ChangeStatementSkin(host, ProgramFolder(), kReportCentreTitle, key))
      banner.SetImage(*skin);
    return;
  }
  const ui::IconTile* tiles[] = {&彩色打印, &自定打印, &打印设置};
  for (int i = 0; i < 3; ++i) {
    if (key == tiles[i]->Key()) RunReportCentreTile(i + 1);
  }
  for (int i = 1; i <= 3; ++i) {
    if (key == PeriodBox(i)->Key()) ClickPeriodBox(i);
  }
}

void ReportCentreWindow::LoadTemplateList() {
  if (const ReadResult listed = ListTemplateNames(module_, 报表标题); !listed)
    Say(UnreadText(listed, "报表列表不能列出"));
  // Leaves one row in the grid, also when the listing failed, so no statement shows before a
  // template is picked.
  rt::GridSetRowCount(会计报表.Grid(), 1);
}

// Rows outside the list and rows without a name are ignored. A refused period returns before
// Compute, so the statement already shown stays as it was.
void ReportCentreWindow::PickTemplate(int row) {
  if (row < 1 || row > 报表标题.RowCount()) return;
  const std::string name = 报表标题.CellText(row, 1);
  if (name.empty()) return;
  const std::optional<ReportPeriod> period = ReadPeriodBoxes();
  if (!period) return;
  Compute(name, *period);
}

// The name is kept and computed_ cleared before evaluating. After a failure the name therefore
// remains without a period, and the next print tries the computation again.
bool ReportCentreWindow::Compute(const std::string& name, ReportPeriod period) {
  computed_name_ = name;
  computed_.reset();
  // Taken before the evaluation reads the books. A write that lands during the reading then makes
  // the stamps differ at the next StatementFor, which computes again; stamps taken afterwards
  // would hide that write.
  std::vector<rt::FileStamp> stamps = StatementStamps(module_, name, Source());
  const ReadResult evaluated = EvaluateReport(module_, 会计报表.Grid(), name, Source(), period);
  MarkStatementCells(会计报表, kComputedCell);
  if (!evaluated) {
    Say(UnreadText(evaluated, "报表未计算"));
    return false;
  }
  computed_ = ComputedFor{period, Source(), std::move(stamps)};
  return true;
}

// Stops at the first refusal, year before month, so one message is shown and 编辑框1 lies over the
// box it names.
std::optional<ReportPeriod> ReportCentreWindow::ReadPeriodBoxes() {
  const TypedFigure year = ReadTypedFigure(BoxText(1), FigureKind::kYear);
  if (!year) {
    Refuse(1, TypedFigureRefusal("年", year));
    return std::nullopt;
  }
  const TypedFigure month = ReadTypedFigure(BoxText(2), FigureKind::kMonth);
  if (!month) {
    Refuse(2, TypedFigureRefusal("月", month));
    return std::nullopt;
  }
  return ReportPeriod{*year, *month};
}

void ReportCentreWindow::Say(std::string_view text) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm});
}

// The message comes first, so the focus ClickPeriodBox sets is not lost to the message box.
void ReportCentreWindow::Refuse(int box, std::string_view text) {
  Say(text);
  ClickPeriodBox(box);
}

// Reuses the grid only when year, month, source and stamps all agree. With March computed and 4 in
// the month box, the month differs and the same template is computed for April. The stamps are
// gathered last, only once the cheaper tests have passed.
bool ReportCentreWindow::StatementFor(ReportPeriod period) {
  // Nothing picked yet: the grid is empty and names no period.
  if (computed_name_.empty()) return true;
  if (computed_ && computed_->period.year == period.year && computed_->period.month == period.month &&
      computed_->source == Source() &&
      computed_->stamps == StatementStamps(module_, computed_name_, Source())) {
    return true;
  }
  return Compute(computed_name_, period);
}

// The viewer is stopped before the report it may be showing is reset, and is started again only
// after a successful load. A failed load leaves it stopped and tells a missing file from one that
// could not be read.
void ReportCentreWindow::PickAttachment(int row) {
  if (row < 1 || row > 报表附件.RowCount()) return;
  查询显示器1.Stop();
  attachment_.Reset();
  查询显示器1.SetReport(&attachment_);
  const std::string path = rt::JoinPath(module_.ProgramArea("grf"), 报表附件.CellText(row, 1) + ".grf");
  if (!attachment_.LoadFromFile(path)) {
    Say(UnreadText(FileUnread(path, rt::FileExists(path) ? attachment_.LastError() : "文件不存在"),
                   "附件不能显示"));
    return;
  }
  查询显示器1.Start();
  attachment_preview_ = attachment_.PrintPreview();
}

// Both print tiles need a readable period and a current statement. The settings tile prints
// nothing, so it checks neither.
void ReportCentreWindow::RunReportCentreTile(int tile) {
  const dialogs::GridRef grid{form.Handle(), 会计报表.Grid()};
  const std::string section(kReportCentreTitle);
  switch (tile) {
    case 1: {
      const std::optional<ReportPeriod> period = ReadPeriodBoxes();
      if (!period || !StatementFor(*period)) return;
      // The statement's name heads its colour print unless the section keeps a title of its own.
      dialogs::ApplyGridPrintSetup(grid, computed_name_, rt::JoinPath(ProgramFolder(), "zovo.ini"),
                                   "会计报表");
      break;
    }
    case 2: {
      const std::optional<ReportPeriod> period = ReadPeriodBoxes();
      if (!period) return;
      // Read against the year and month just accepted, and before StatementFor, so a refused day
      // costs no computing.
      const TypedFigure day =
          ReadTypedDay(BoxText(3), static_cast<int>(period->year), static_cast<int>(period->month));
      if (!day) {
        Refuse(3, TypedFigureRefusal("日", day));
        return;
      }
      if (!StatementFor(*period)) return;
      // The date line as numbers, so "05" prints as 5, without a leading zero.
      const std::string date = rt::NumberToText(period->year) + "年" + rt::NumberToText(period->month) +
                               "月" + rt::NumberToText(*day) + "日";
      // Orientation 0 leaves the report's own default when no page setup is stored.
      module_.Print().table_print.TablePrintOpen("", "", "核算单位：" + module_.Context().shop_name, date, "",
                                                 0, grid.window, grid.grid, 1, module_.UnitTable("zovo.ini"),
                                                 section);
      break;
    }
    case 3: {
      std::vector<std::string> widths;
      module_.Print().print_settings.PrintSettingsOpen(module_.UnitTable("zovo.ini"), section, section, {},
                                                       widths, grid, 0);
      break;
    }
    default:
      break;
  }
}

// Numbered from 1, with 4 for the data source; other numbers give null, which callers test for.
ui::UiEditBox* ReportCentreWindow::PeriodBox(int index) {
  ui::UiEditBox* boxes[] = {&YearBox, &MonthBox, &DayBox, &SourceBox};
  return index >= 1 && index <= 4 ? boxes[index - 1] : nullptr;
}

// Serves the three typed boxes only; number 4 or one out of range gives an empty string.
std::string ReportCentreWindow::BoxText(int index) {
  ui::UiEditBox* box = index <= 3 ? PeriodBox(index) : nullptr;
  return box ? rt::Trim(box->Content()) : std::string();
}

void ReportCentreWindow::SetBoxText(int index, std::string_view text) {
  if (ui::UiEditBox* box = index <= 3 ? PeriodBox(index) : nullptr) box->Content(std::string(text));
}

// An index other than 0, no selection included, reads as vouchers.
ReportSource ReportCentreWindow::Source() const {
  return 组合框1.ListIndex() == 0 ? ReportSource::kSummaryJournal : ReportSource::kVouchers;
}

void ReportCentreWindow::ClickPeriodBox(int index) {
  ui::UiEditBox* box = index <= 3 ? PeriodBox(index) : nullptr;
  if (box == nullptr) return;
  // Set before the text below, because the change handler writes to current_box_. Going from the
  // year to a month of 3, the old index would let "3" overwrite the year.
  current_box_ = index;
  编辑框1.SetText(BoxText(index));
  编辑框1.Move(static_cast<int>(box->Left()), 编辑框1.Top(), 编辑框1.Width(), 编辑框1.Height());
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  编辑框1.SetSelStart(0);
  // With the whole text selected, the first key typed replaces it.
  编辑框1.SetSelLength(static_cast<int>(编辑框1.Text().size()));
}

void ReportCentreWindow::OnPeriodWheel(int steps) {
  // The last argument is 0 for the year and 31 for both month and day; a month is judged as a
  // month only when ReadPeriodBoxes reads it.
  编辑框1.SetText(StepNumberText(编辑框1.Text(), steps, current_box_ == 1 ? 0 : 31));
}

void RegisterReportCentrePrintOptions(SettingsOptionRegistry& registry) {
  // The file and section must stay the ones RunReportCentreTile passes, or the declared options
  // would not be those its settings and print use.
  dialogs::DeclarePrintSettingsOptions(registry, kReportCentreTitle, "zovo.ini", kReportCentreTitle,
                                       std::string(kReportCentreTitle) + " 打印");
}

}  // namespace tarvin
