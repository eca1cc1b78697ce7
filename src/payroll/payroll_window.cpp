#include "payroll/payroll_window.h"

#include <algorithm>
#include <map>

#include "accounting/chart/voucher_line.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/step_number.h"
#include "core/table_signals.h"
#include "core/typed_figure.h"
#include "dialogs/window_routines.h"
#include "payroll/account_set_window.h"
#include "payroll/auto_fill_window.h"
#include "payroll/employee_adder.h"
#include "payroll/employee_picker.h"
#include "payroll/pay_slip_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_import_window.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_statistics_window.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr rt::ARGB kWhite = 0xC8FFFFFF;  // white at alpha 200
constexpr int kGridTop = 138;
constexpr int kListWidth = 150;
constexpr const char* kStatusCaptions[] = {"所属时间：", "", "工资人数：", "", "应发金额：", "",
                                           "应扣金额：", "", "实发金额：", ""};

// The window a slot holds while it is open, else null.
template <typename Window>
Window* OpenOrNull(const std::unique_ptr<Window>& slot) {
  return slot && slot->IsOpen() ? slot.get() : nullptr;
}

// One window at a time: the open one comes to the front, else a new one is made.
template <typename Window>
void OpenOne(std::unique_ptr<Window>& slot, PayrollWindow& payroll, PayrollModule& module) {
  if (Window* open = OpenOrNull(slot)) {
    open->form.Show();
    return;
  }
  slot.reset();
  slot = std::make_unique<Window>(payroll, module);
  slot->Create();
}

}  // namespace

PayrollWindow::PayrollWindow(ui::UiInstance& payroll_ui, PayrollModule& module)
    : host(payroll_ui.Ui()),
      banner(payroll_ui.Ui()),
      header(payroll_ui.Ui()),
      status{ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()),
             ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()),
             ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()), ui::UiLabel(payroll_ui.Ui()),
             ui::UiLabel(payroll_ui.Ui())},
      帐套管理(payroll_ui.Ui()),
      工资统计(payroll_ui.Ui()),
      打印设置(payroll_ui.Ui()),
      自动填数(payroll_ui.Ui()),
      工资导入(payroll_ui.Ui()),
      打印工资(payroll_ui.Ui()),
      打印工资条(payroll_ui.Ui()),
      保存(payroll_ui.Ui()),
      添加行(payroll_ui.Ui()),
      删除行(payroll_ui.Ui()),
      清空数据(payroll_ui.Ui()),
      year_caption(payroll_ui.Ui()),
      year_box(payroll_ui.Ui()),
      帐套列表(payroll_ui.Ui()),
      月份列表(payroll_ui.Ui()),
      ui_(payroll_ui),
      module_(module) {}

PayrollWindow::~PayrollWindow() {
  auto_fill_.reset();
  account_sets_.reset();
  adder_.reset();
  statistics_.reset();
  pay_slips_.reset();
  form.Destroy();
}

PayrollStatisticsWindow* PayrollWindow::Statistics() { return OpenOrNull(statistics_); }

void PayrollWindow::OpenStatistics() { OpenOne(statistics_, *this, module_); }

PaySlipWindow* PayrollWindow::PaySlips() { return OpenOrNull(pay_slips_); }

void PayrollWindow::OpenPaySlips() {
  // Each press shows the grid as it is now.
  pay_slips_.reset();
  pay_slips_ = std::make_unique<PaySlipWindow>();
  pay_slips_->Create(Grid(), PeriodText());
}

PayrollEmployeeAdder* PayrollWindow::Adder() { return OpenOrNull(adder_); }

AccountSetWindow* PayrollWindow::AccountSets() { return OpenOrNull(account_sets_); }

void PayrollWindow::OpenAccountSets() { OpenOne(account_sets_, *this, module_); }

void PayrollWindow::RemoveAccountSet(const std::string& name) {
  const int row = 帐套列表.FindRowByText(name);
  if (row >= 1) 帐套列表.DeleteRow(row);
}

AutoFillWindow* PayrollWindow::AutoFill() { return OpenOrNull(auto_fill_); }

std::string PayrollWindow::ProgramFolder() const { return module_.Context().program_folder; }

bool PayrollWindow::Create() {
  if (!form.Create(kPayrollWindowTitle, kPayrollWindowTitle, {.width = kWidth, .height = kHeight}))
    return false;
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kPayrollWindowTitle, "skin\\bk\\3.jpg");
  host.OnResized([this] { LayoutPayrollWindow(); });
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  host.Attach(form.Handle(), {.skin = skin,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMaximiseButton |
                                            ui::kFrameMinimiseButton | dialogs::kSkinCaptionButton,
                              .skin_stretch = 1});
  host.ConfigureCaptionButton(ui::kCaptionSkin, 2, 0, std::string(dialogs::kSkinButtonTip));
  CreateElements(skin);

  const rt::DateTime today = rt::Today();
  year_box.Content(std::to_string(today.Year()));
  编辑框1.SetText(year_box.Content());
  月份列表.CurrentRow(today.Month());
  shown_month_ = today.Month();
  ShowPeriod();
  LoadAccountSetList();
  if (帐套列表.RowCount() > 0) {
    帐套列表.CurrentRow(1);
    LoadSelectedPayrollMonth();
  }
  LayoutPayrollWindow();
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  form.Show();
  host.RedrawElement();
  return true;
}

void PayrollWindow::CreateElements(const std::string& skin) {
  const rt::HWND w = form.Handle();
  banner.Create(w, 0, 32, kWidth, 100, skin);
  header.Create(w, "", 16, 39, kWidth - 339, 30,
                {.text_colour = kWhite,
                 .font_name = "黑体",
                 .font_size = 22.0f,
                 .font_style = rt::FontStyleBold,
                 .alignment = 0,
                 .text_effect = 3});
  const int status_x[] = {16, 86, 214, 284, 354, 424, 494, 564, 634, 704};
  for (int i = 0; i < 10; ++i)
    status[i].Create(w, kStatusCaptions[i], status_x[i], kHeight - 28, i == 1 ? 128 : 70, 28,
                     {.text_effect = 3});
  ui::IconTile* tiles[] = {&帐套管理, &工资统计, &打印设置};
  const char* tile_captions[] = {"帐套管理", "工资统计", "打印设置"};
  for (int i = 0; i < 3; ++i) {
    // The icons resolve against the program folder; the current folder is never changed.
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tiles[i]->Create(w, tile_captions[i], 0, 32, 94, 80,
                     {.icon_bytes = icon,
                      .icon_above = true,
                      .text_colour = kWhite,
                      .font_size = 16.0f,
                      .text_effect = 3});
  }
  ui::UiButton* commands[] = {&自动填数, &工资导入, &打印工资, &打印工资条, &保存};
  const char* command_captions[] = {"自动填数", "工资导入", "打印工资", "打印工资条", "保存"};
  for (int i = 0; i < 5; ++i)
    commands[i]->Create(w, command_captions[i], 16 + 88 * i, 110, 88, 22, {.font_size = 13.0f});
  ui::UiButton* row_commands[] = {&添加行, &删除行, &清空数据};
  const char* row_captions[] = {"添加行", "删除行", "清空数据"};
  for (int i = 0; i < 3; ++i)
    row_commands[i]->Create(w, row_captions[i], 0, 116, 80, 20,
                            {.text_colour = kWhite, .font_size = 12.0f, .text_effect = 2});
  year_caption.Create(w, "年度", -39, 110, 39, 22,
                      {.text_colour = ui::ColorToArgb(0x000000, 200),
                       .gradient_mode = 1,
                       .background1 = ui::ColorToArgb(0xECECEC, 100),
                       .background2 = ui::ColorToArgb(0xFF8800, 100),
                       .font_size = 12.0f,
                       .font_style = rt::FontStyleBold,
                       .alignment = 1,
                       .text_effect = 3});
  year_box.Create(w, "", -80, 700, 80, 20,
                  {.text_colour = ui::ColorToArgb(0x000000, 200),
                   .background = ui::ColorToArgb(0xECECEC, 200),
                   .font_size = 12.0f,
                   .font_style = rt::FontStyleBold,
                   .frame = ui::ColorToArgb(0xFF8800, 220)});
  MarkFieldless(year_box, kFigureBox);  // the year, under 编辑框1
  帐套列表.Create(
      w, -160, 0, kListWidth, 0,
      {.text_colour = ui::ColorToArgb(0x000000, 160), .header_colour = ui::ColorToArgb(0xFF8800, 120)});
  帐套列表.InsertColumn(" 帐套 ", {.width = kListWidth, .alignment = 1});
  月份列表.Create(
      w, -160, 0, kListWidth, 0,
      {.text_colour = ui::ColorToArgb(0x000000, 200), .header_colour = ui::ColorToArgb(0xFF8800, 200)});
  月份列表.InsertColumn(" 月份 ", {.width = kListWidth, .alignment = 1});
  for (int month = 1; month <= 12; ++month)
    月份列表.InsertRow(std::to_string(month), {.text_colour = ui::ColorToArgb(0x000000, 220)});
  工资表.Create(w, "工资表", 8, 136, kWidth - 174, kHeight - 166);
  // A pay cell takes a figure only; what it keeps is money text, so nothing typed can hold the
  // separators of the stored month or read back as another amount.
  工资表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& event) {
    if (!IsEmployeeRow(Grid(), event.item) || !IsPayItemColumn(Grid(), event.column)) return;
    std::string refusal;
    if (ReadPayCellText(Grid(), event.item, event.column, event.text, refusal)) return;
    event.cancel = true;
    Say(refusal);
    工资表.SetFocus();
  });
  工资表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) {
    const rt::GridHandle grid = Grid();
    if (!event.cancel && IsEmployeeRow(grid, event.item) && IsPayItemColumn(grid, event.column)) {
      std::string refusal;
      const std::string typed = rt::GridCellText(grid, event.item, event.column);
      if (const auto text = ReadPayCellText(grid, event.item, event.column, typed, refusal);
          text && *text != typed)
        rt::GridSetCellText(grid, event.item, event.column, *text);
    }
    RefreshPayrollTotals();
  });
  编辑框1.Create(w, "编辑框1", 0, 0, 80, 20);
  编辑框1.SetVisible(false);
  MarkFieldless(编辑框1, kFigureBox);  // the year, over its box
  编辑框1.On(rt::Event::kChanged, [this] { year_box.Content(编辑框1.Text()); });
  编辑框1.On(rt::Event::kWheel, [this](rt::ControlEvent& event) { YearBoxWheel(event.value); });
}

void PayrollWindow::LayoutPayrollWindow() {
  if (!form.Exists()) return;
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  banner.Move(std::nullopt, std::nullopt, static_cast<float>(w));
  header.Move(std::nullopt, std::nullopt, static_cast<float>(std::max(0, w - 339)));
  for (ui::UiLabel& label : status) label.Move(std::nullopt, static_cast<float>(h - 28));
  ui::IconTile* tiles[] = {&帐套管理, &工资统计, &打印设置};
  for (int i = 0; i < 3; ++i) tiles[i]->Move(static_cast<float>(w - 290 + 80 * i));
  // Right-aligned, yet never over the command buttons: on an 800-pixel screen 添加行 took 保存's clicks.
  const int row_left = std::max(w - 420, 16 + 88 * 5);
  ui::UiButton* row_commands[] = {&添加行, &删除行, &清空数据};
  for (int i = 0; i < 3; ++i) row_commands[i]->Move(static_cast<float>(row_left + 80 * i));
  const int grid_height = std::max(0, h - kGridTop - 30);
  工资表.Move(8, kGridTop, std::max(0, w - 174), grid_height);
  const int list_left = w - kListWidth - 8;
  const int list_height = std::max(0, grid_height / 2 - 12);
  帐套列表.Move(static_cast<float>(list_left), static_cast<float>(kGridTop), static_cast<float>(kListWidth),
                static_cast<float>(list_height));
  const int caption_top = kGridTop + list_height;
  year_caption.Move(static_cast<float>(list_left), static_cast<float>(caption_top), kListWidth / 2.0f, 20.0f);
  year_box.Move(static_cast<float>(list_left + kListWidth / 2), static_cast<float>(caption_top),
                kListWidth / 2.0f, 20.0f);
  编辑框1.Move(year_box.Left(), year_box.Top(), year_box.Width(), year_box.Height());
  year_box.SetZOrder(1);
  月份列表.Move(static_cast<float>(list_left), static_cast<float>(caption_top + 24),
                static_cast<float>(kListWidth), static_cast<float>(list_height));
}

void PayrollWindow::OnClick(std::int32_t key, std::int32_t kind) {
  const rt::BusyCursor busy;
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) ChangeSkin();
    return;
  }
  if (kind == 2) {
    const ui::UiButton* buttons[] = {&自动填数, &工资导入, &打印工资, &打印工资条,
                                     &保存,     &添加行,   &删除行,   &清空数据};
    for (int i = 0; i < 8; ++i)
      if (key == buttons[i]->Key()) return RunPayrollCommand(i + 1);
  }
  // Tile 3 has no command.
  if (kind == 7 && key == 帐套管理.Key()) return OpenAccountSets();
  if (kind == 7 && key == 工资统计.Key()) return OpenStatistics();
  if (kind == 8 && (key == 帐套列表.Key() || key == 月份列表.Key())) return LoadSelectedPayrollMonth();
  if (kind == 9 && key == year_box.Key()) ShowYearEditor();
}

void PayrollWindow::ShowYearEditor() {
  编辑框1.SetText(year_box.Content());
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  // The year is typed where it shows: Tab on the surface must not reach the box hidden beneath.
  covered_box_.Cover(year_box);
}

void PayrollWindow::ChangeSkin() {
  const std::string skin = dialogs::PickWindowSkin(ProgramFolder(), kPayrollWindowTitle);
  host.SetBackground({.skin = skin});
  banner.SetImage(skin);
}

void PayrollWindow::YearBoxWheel(int steps) { 编辑框1.SetText(StepNumberText(编辑框1.Text(), steps, 0)); }

std::string PayrollWindow::ChosenSet() {
  const int row = 帐套列表.CurrentRow();
  return row >= 1 && row <= 帐套列表.RowCount() ? 帐套列表.CellText(row, 1) : std::string();
}

std::string PayrollWindow::PeriodText() {
  return Year() + "年" + std::to_string(ChosenMonth()) + "月份工资表";
}

void PayrollWindow::ShowPeriod() {
  const std::string period = PeriodText();
  header.SetText(period);
  status[1].SetText(period);
}

std::optional<int> PayrollWindow::TypedYear() {
  const TypedFigure year = ReadTypedFigure(Year(), FigureKind::kYear);
  if (year) {
    // The box shows the year as it is stored and keyed: " 2025" becomes "2025".
    const std::string digits = std::to_string(year.Int());
    if (Year() != digits) {
      编辑框1.SetText(digits);
      year_box.Content(digits);
    }
    return year.Int();
  }
  Say(TypedFigureRefusal("年度", year));
  ShowYearEditor();
  return std::nullopt;
}

int PayrollWindow::Say(std::string_view text, int kind, int icon, std::string_view title) {
  return SayOver(box_owner_ != 0 && rt::IsWindow(box_owner_) ? box_owner_ : form.Handle(), text, kind, icon,
                 title);
}

int PayrollWindow::SayOver(rt::HWND owner, std::string_view text, int kind, int icon,
                           std::string_view title) {
  return ui::ShowMessageBox(ui_.Ui(), owner, text, {.kind = kind, .title = std::string(title), .icon = icon});
}

void PayrollWindow::LoadAccountSetList() {
  帐套列表.Clear();
  rt::TableFile sets;
  const rt::ScopedSecret password = module_.TablePassword();
  const bool read = sets.Open(module_.AccountSetsPath(), password.View());
  if (read)
    for (bool more = sets.First(); more; more = sets.Next()) 帐套列表.InsertRow(sets.ReadText("帐套"));
  rt::GridClear(Grid());
  rt::GridSetRowCount(Grid(), 2);
  added_rows_.clear();
  shown_set_.clear();
  // No month is shown: the auto-fill column and the slips of the last one would take the emptied grid.
  auto_fill_.reset();
  pay_slips_.reset();
  if (!read) Say(UnreadText(TableUnread(module_.AccountSetsPath()), "帐套不能列出"));
}

bool PayrollWindow::ShowUnreadMonth(const ReadResult& unread) {
  // Neither the month shown before nor an empty layout may stand for the month asked for: a save
  // would write it over what could not be read.
  unread_month_ = unread.Reason();
  built_ = {};
  added_rows_.clear();
  ClearPayrollColumnSums(Grid());
  rt::GridClear(Grid());
  rt::GridSetRowCount(Grid(), 2);
  layout_ = {};
  auto_fill_.reset();
  pay_slips_.reset();
  ShowStatus();
  Say(UnreadText(unread, "工资表没有载入"));
  return false;
}

void PayrollWindow::LoadSelectedPayrollMonth() {
  // The stored 年 is the year as four digits: " 2025" finds 2025, "2025年" finds nothing and is said.
  const std::optional<int> year = TypedYear();
  if (!year) {
    // The grid still holds the month shown before: the lists go back to it, so 保存 never writes
    // that month under the set or month the refused click chose.
    帐套列表.CurrentRow(shown_set_.empty() ? 0 : 帐套列表.FindRowByText(shown_set_));
    月份列表.CurrentRow(shown_month_);
    return;
  }
  if (!BuildPayrollMonthGrid(std::to_string(*year), std::to_string(ChosenMonth()), ChosenSet())) return;
  shown_set_ = ChosenSet();
  shown_month_ = ChosenMonth();
}

bool PayrollWindow::BuildPayrollMonthGrid(const std::string& year, const std::string& month,
                                          const std::string& set_name) {
  if (帐套列表.CurrentRow() < 1 || set_name.empty()) {
    Say("请在帐套表中选择一个帐套");
    return false;
  }
  const rt::GridHandle grid = Grid();
  ClearPayrollColumnSums(grid);
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile months;
  rt::TableFilter key;
  key.Equals("年", year).Equals("月", month).Equals("帐套", set_name);
  std::string heading, stored_names, data;
  if (!months.Open(module_.MonthsPath(), password.View()))
    return ShowUnreadMonth(TableUnread(module_.MonthsPath()));
  const bool stored = months.Find(key);
  if (!stored && !rt::TableLastError().empty()) return ShowUnreadMonth(TableUnread(module_.MonthsPath()));
  if (stored) {
    heading = months.ReadText("表头");
    stored_names = heading.substr(0, heading.find('&'));
    data = months.ReadText("数据");
  }
  // A stored month without employee rows and without data (the shipped set's first month) is laid
  // out from the set, as a month not yet stored: its staff appear, and a save updates the stored
  // record. A month saved without employees holds its 累计 row and opens as saved.
  if (stored && (!SplitPayrollList(stored_names, "!").empty() || !rt::Trim(data).empty())) {
    const std::size_t amp = heading.find('&');
    const std::string items = amp == std::string::npos ? std::string() : heading.substr(amp + 1);
    layout_ =
        LayoutSavedPayrollGrid(grid, stored_names, items, data, rt::TextToInt(months.ReadText("分割号")));
    built_ = {true, set_name, year, month, SplitPayrollList(stored_names, "!")};
  } else {
    months.Close();
    rt::TableFile sets;
    rt::TableFilter by_name;
    by_name.Equals("帐套", set_name);
    std::string names, additions, deductions;
    if (!sets.Open(module_.AccountSetsPath(), password.View()))
      return ShowUnreadMonth(TableUnread(module_.AccountSetsPath()));
    if (sets.Find(by_name)) {
      names = sets.ReadText("姓名");
      additions = sets.ReadText("加方");
      deductions = sets.ReadText("减方");
    } else if (!rt::TableLastError().empty()) {
      return ShowUnreadMonth(TableUnread(module_.AccountSetsPath()));
    }
    // Either list may be empty; joined as they stand, a set of deductions only had a nameless item.
    const std::string items = deductions.empty()  ? additions
                              : additions.empty() ? deductions
                                                  : additions + "!" + deductions;
    layout_ =
        LayoutEmptyPayrollGrid(grid, names, items, static_cast<int>(SplitPayrollList(additions, "!").size()));
    built_ = {false, set_name, year, month, SplitPayrollList(names, "!")};
  }
  FinishPayrollGrid(grid);
  added_rows_.assign(PayrollNames(grid).size(), AddedRow{});
  unread_month_.clear();
  ShowPeriod();
  ShowStatus();
  // What was opened on the last month belongs to it: the auto-fill column is that month's item,
  // and slips left open show this month under its own title and columns, never its figures under
  // the last one's.
  auto_fill_.reset();
  if (PaySlips() != nullptr) OpenPaySlips();
  return true;
}

std::optional<std::vector<std::string>> PayrollWindow::BuiltNamesNow() const {
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile table;
  rt::TableFilter key;
  key.Equals("帐套", built_.set);
  if (built_.month) key.Equals("年", built_.year).Equals("月", built_.month_number);
  if (!table.Open(built_.month ? module_.MonthsPath() : module_.AccountSetsPath(), password.View()) ||
      !table.Find(key))
    return std::nullopt;
  if (!built_.month) return SplitPayrollList(table.ReadText("姓名"), "!");
  const std::string heading = table.ReadText("表头");
  return SplitPayrollList(heading.substr(0, heading.find('&')), "!");
}

void PayrollWindow::FollowNamesRenamedElsewhere() {
  if (built_.set.empty()) return;
  std::map<std::string, std::string> renamed;
  // A list of another length was rewritten by more than a rename: its rows keep their names.
  if (const std::optional<std::vector<std::string>> now = BuiltNamesNow();
      now && now->size() == built_.names.size()) {
    for (std::size_t i = 0; i < now->size(); ++i)
      if ((*now)[i] != built_.names[i]) renamed.emplace(built_.names[i], (*now)[i]);
    built_.names = *now;
  }
  std::optional<RosterNames> roster;
  if (std::any_of(added_rows_.begin(), added_rows_.end(),
                  [](const AddedRow& r) { return !r.number.empty(); }))
    roster = RosterNames::Read(module_);
  const rt::GridHandle grid = Grid();
  for (int row = 2; IsEmployeeRow(grid, row); ++row) {
    const std::size_t at = static_cast<std::size_t>(row - 2);
    AddedRow* added = at < added_rows_.size() && !added_rows_[at].number.empty() ? &added_rows_[at] : nullptr;
    // An added row is found by its number: a namesake built from the source is not renamed with it.
    std::string now;
    if (added == nullptr) {
      if (const auto found = renamed.find(rt::GridCellText(grid, row, 0)); found != renamed.end())
        now = found->second;
    } else if (std::string found;
               roster && roster->Find(added->number, added->name, found) == RosterNames::Reach::kFound) {
      // One her number no longer finds alone keeps the name she was added under, as one deleted.
      if (found != added->name) now = added->name = found;
    }
    if (!now.empty()) rt::GridSetCellText(grid, row, 0, now);
  }
}

void PayrollWindow::EmployeeRowAdded(int row, const std::string& number, const std::string& name) {
  const std::size_t at = static_cast<std::size_t>(std::max(row - 2, 0));
  if (added_rows_.size() < at) added_rows_.resize(at);
  added_rows_.insert(added_rows_.begin() + static_cast<std::ptrdiff_t>(at), AddedRow{number, name});
}

void PayrollWindow::ShowStatus() {
  const PayrollTotals totals = ReadPayrollTotals(Grid(), layout_.additions);
  status[3].SetText(std::to_string(totals.employees));
  status[5].SetText(MoneyText(totals.additions));
  status[7].SetText(MoneyText(totals.deductions));
  status[9].SetText(totals.net);
}

void PayrollWindow::RefreshPayrollTotals() {
  RecalcPayrollRow(Grid(), rt::GridCursorRow(Grid()), layout_.additions);
  RecalculateToCents(Grid(), rt::GridRowCount(Grid()) - 1);
  ShowStatus();
}

void PayrollWindow::RunPayrollCommand(int n) {
  const rt::GridHandle grid = Grid();
  switch (n) {
    case 1:
      // Only an employee's pay-item cell says which column to fill.
      if (!IsPayItemColumn(grid, rt::GridCursorColumn(grid)) ||
          !IsEmployeeRow(grid, rt::GridCursorRow(grid))) {
        Say("请将光标置于工资表对应列中", 0, ui::kIconInformation, "系统提示");
        return;
      }
      auto_fill_.reset();
      auto_fill_ = std::make_unique<AutoFillWindow>(*this, module_);
      auto_fill_->Create(rt::GridCursorColumn(grid), rt::GridCellText(grid, 1, rt::GridCursorColumn(grid)));
      return;
    case 2: {
      PayrollImportWindow import(*this);
      if (import.Create()) import.form.ShowModal();
      return;
    }
    case 3:
      FollowNamesRenamedElsewhere();
      return PrintPayrollTable();
    case 4:
      FollowNamesRenamedElsewhere();
      return OpenPaySlips();
    case 5: {
      if (rt::GridRowCount(grid) < 2) return;
      // What was typed is checked before the question, which then names the year that is saved.
      const std::optional<int> year = CheckedSaveInputs();
      if (!year) return;
      if (Say("将要保存" + std::to_string(*year) + "年" + std::to_string(ChosenMonth()) +
                  "的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。",
              ui::kBoxCancelConfirm, 0, "请认真核对时间") == ui::kAnswerConfirm)
        SavePayrollMonth();
      return;
    }
    case 6:
      return OpenOne(adder_, *this, module_);
    case 7:
      return DeletePayrollRow();
    case 8:
      return ClearPayrollData();
    default:
      return;
  }
}

void PayrollWindow::PrintPayrollTable() {
  // The grid's two header rows are editable-looking cells, not fixed rows; table printing takes
  // its titles from the fixed rows and its records from below them, and fetches every record
  // before it returns, so the rows are fixed for the print alone.
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  rt::GridSetFixedRows(grid, 2);
  module_.TablePrinting().TablePrintOpen("工资表", "",
                                         "时间：" + Year() + "年" + std::to_string(ChosenMonth()) + "月", "",
                                         "帐套：" + ChosenSet(), 2, 工资表.Handle(), grid, 2, "", "");
  rt::GridSetFixedRows(grid, 0);
  rt::GridMoveCursor(grid, row, column);
}

void PayrollWindow::DeletePayrollRow() {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  // Any cell of an employee's row chooses the employee, the name and 合计 included.
  if (!IsEmployeeRow(grid, row)) {
    Say("请选择要删除的职工姓名！", 0, ui::kIconInformation);
    return;
  }
  // Only 是 deletes: 否, Esc and the close box keep the row.
  if (Say("将要删除" + rt::GridCellText(grid, row, 0) + "本月帐户，继续操作吗？", ui::kBoxNoYes) !=
      ui::kAnswerYes)
    return;
  ClearPayrollColumnSums(grid);
  rt::GridDeleteRow(grid, row);
  if (static_cast<std::size_t>(row - 2) < added_rows_.size())
    added_rows_.erase(added_rows_.begin() + (row - 2));
  FinishPayrollGrid(grid);
  ShowStatus();
}

void PayrollWindow::ClearPayrollData() {
  const rt::GridHandle grid = Grid();
  for (int r = 2; r < rt::GridRowCount(grid); ++r)
    for (int c = 1; c < rt::GridColumnCount(grid); ++c) rt::GridSetCellText(grid, r, c, "");
}

std::optional<PayrollWindow::PayrollAccounts> PayrollWindow::SetAccounts(const std::string& set_name,
                                                                         std::string& unread) const {
  PayrollAccounts accounts;
  rt::TableFile sets;
  rt::TableFilter by_name;
  by_name.Equals("帐套", set_name);
  const rt::ScopedSecret password = module_.TablePassword();
  // An unread set is no set without accounts: its month would be posted to 管理费用/工资.
  const bool read = sets.Open(module_.AccountSetsPath(), password.View());
  const bool found = read && sets.Find(by_name);
  if (!read || (!found && !rt::TableLastError().empty())) {
    unread = UnreadText(TableUnread(module_.AccountSetsPath()), "工资未保存");
    return std::nullopt;
  }
  if (found) {
    accounts.general = sets.ReadText("总账科目");
    accounts.detail = sets.ReadText("明细科目");
  }
  return accounts;
}

std::optional<int> PayrollWindow::CheckedSaveInputs() {
  if (rt::Trim(Year()).empty() || ChosenMonth() < 1) {
    Say("请填写时间");
    return std::nullopt;
  }
  const std::optional<int> year = TypedYear();
  if (!year) return std::nullopt;
  if (!unread_month_.empty()) {
    Say(unread_month_ + "，不能保存");
    return std::nullopt;
  }
  FollowNamesRenamedElsewhere();
  if (ChosenSet().empty()) {
    Say("请选择帐套");
    return std::nullopt;
  }
  // A set designed before its account was renamed or deleted would post to no account of the chart.
  std::string refusal;
  const std::optional<PayrollAccounts> accounts = SetAccounts(ChosenSet(), refusal);
  if (accounts) {
    const rt::ScopedSecret password = module_.TablePassword();
    refusal = PayrollAccountRefusal(module_.Context().accounting_folder, password.View(), accounts->general,
                                    accounts->detail);
  }
  if (!refusal.empty()) {
    Say(refusal);
    return std::nullopt;
  }
  if (const std::optional<PayCellRefusal> refused = NormalisePayCells(Grid(), layout_.additions)) {
    Say(refused->message);
    rt::GridMoveCursor(Grid(), refused->row, refused->column);
    工资表.SetFocus();
    return std::nullopt;
  }
  ShowStatus();
  return year;
}

void PayrollWindow::SavePayrollMonth() {
  const std::optional<int> year = CheckedSaveInputs();
  if (!year) return;
  const std::string set_name = ChosenSet();
  const rt::GridHandle grid = Grid();
  const int rows = rt::GridRowCount(grid);
  const int columns = rt::GridColumnCount(grid);
  PayrollMonthSave save;
  save.payroll_table = module_.MonthsPath();
  save.voucher_table = module_.VouchersPath();
  save.backup_folder = module_.ScratchFolder();
  save.帐套 = set_name;
  save.年 = std::to_string(*year);
  save.月 = std::to_string(ChosenMonth());
  save.数据 = PayrollGridToText(grid);
  std::string refusal;
  const std::optional<std::string> heading = PayrollHeaderText(grid, layout_, &refusal);
  if (!heading) {
    Say(refusal);
    return;
  }
  save.表头 = *heading;
  save.additions = layout_.additions;
  const PayrollTotals totals = ReadPayrollTotals(grid, layout_.additions);
  save.应发 = totals.additions;
  save.应扣 = totals.deductions;
  // The voucher books the net as its cent, whatever the grid's sum kept.
  save.amount = Cents(rt::TextToNumber(rt::GridCellText(grid, rows - 1, columns - 1)));
  const std::optional<PayrollAccounts> accounts = SetAccounts(set_name, refusal);
  if (!accounts) {
    Say(refusal);
    return;
  }
  save.总账科目 = accounts->general;
  save.明细科目 = accounts->detail;
  save.operator_name = module_.Context().operator_name;
  save.today_day = rt::Today().Day();
  PayrollSaveOutcome outcome;
  std::string failure;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    outcome = SavePayrollMonthRecord(save, password.View(), {}, &failure);
  }
  switch (outcome) {
    case PayrollSaveOutcome::kSaved:
      // The month is stored now, under the grid's names.
      built_ = {true, set_name, save.年, save.月, PayrollNames(grid)};
      module_.Signals().NotifyWritten(StoredTable::kPayrollMonths, {set_name});
      Say("保持成功");
      return;
    case PayrollSaveOutcome::kDuplicateMonth:
      Say("该月工资记录重复，请检查");
      return;
    case PayrollSaveOutcome::kNoVoucherNumber:
      Say(kVoucherNumbersFull);
      return;
    case PayrollSaveOutcome::kFailed:
      Say(FailureText(failure, "保存失败"), 0, ui::kIconError);
      return;
  }
}

}  // namespace tarvin
