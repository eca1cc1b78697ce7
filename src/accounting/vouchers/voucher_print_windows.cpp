/*
 * Two dialogs over the same unit's vouchers: one keeps the print layout, the other prints. The
 * settings dialog loads the layout from zovo.ini into its boxes and, on saving, checks the figures
 * and fixed names, joins the layout into one comma-separated text and commits it. The print dialog
 * copies the wanted voucher lines into a working table and opens the report on that table with the
 * same INI file. It does so for a range of months at once, or for single vouchers, where a month
 * must first be queried so that its numbers can be ticked.
 */
#include "accounting/vouchers/voucher_print_windows.h"

#include <limits>
#include <set>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_report.h"
#include "core/composed_text.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/settings_change.h"
#include "core/step_number.h"
#include "core/text_limits.h"
#include "dialogs/page_setup_text.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/printer.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::string_view kSettingsTitle = "打印设置";
constexpr std::string_view kPrintTitle = "凭证打印";
// Grey marks a size box whose value comes from the chosen paper, white one that the operator may
// type in.
constexpr rt::Colour kLightGrey = 0xECECEC;
constexpr rt::Colour kWhite = 0xFFFFFF;

bool Blank(const std::string& text) { return rt::IsBlank(text); }

// Both windows are fixed dialogs of the same kind with caption labels beside their boxes.
bool CreateDialogForm(rt::Form& form, std::string_view title, int width, int height) {
  return form.Create(title, title,
                     {.width = width,
                      .height = height,
                      .border = rt::FormBorder::kFixed,
                      .min_button = false,
                      .max_button = false});
}

void AddLabel(std::deque<rt::Label>& labels, rt::HWND window, std::string_view caption, int x, int y,
              int width) {
  // A deque does not move its elements when it grows at the end, so labels already created keep
  // their addresses. The caption sits 3 lower than the box beside it: at y = 16 it spans 19 to 39
  // within a box from 16 to 40.
  labels.emplace_back().Create(window, "标签", x, y + 3, width, 20, caption);
}

void SayIn(ui::UiInstance& ui, rt::HWND owner, std::string_view text, int icon) {
  ui::ShowMessageBox(ui.Ui(), owner, text, {.kind = ui::kBoxConfirm, .icon = icon});
}

}  // namespace

VoucherPrintSettingsWindow::VoucherPrintSettingsWindow(ui::UiInstance& accounting_ui,
                                                       const AccountingModule& module)
    : ui_(accounting_ui), module_(module), settings_file_(module.UnitTable("zovo.ini")) {}

VoucherPrintSettingsWindow::~VoucherPrintSettingsWindow() { form.Destroy(); }

void VoucherPrintSettingsWindow::Say(std::string_view text, int icon) {
  SayIn(ui_, form.Handle(), text, icon);
}

// Builds the controls, connects their events and only then loads the stored values. It returns
// false only when the form itself cannot be created.
bool VoucherPrintSettingsWindow::Create() {
  if (!CreateDialogForm(form, kSettingsTitle, 601, 372)) return false;
  const rt::HWND w = form.Handle();
  const auto label = [&](std::string_view caption, int x, int y, int width) {
    AddLabel(labels_, w, caption, x, y, width);
  };
  // The name given to a box matters beyond the window: for the three signature boxes it is also
  // the key under which the INI file keeps the text.
  struct Box {
    rt::EditBox* box;
    const char* name;
    const char* caption;
    int x, y;
  };
  label("纸型", 16, 16, 50);
  纸张.Create(w, "纸张", 70, 16, 120, 24);
  // These names serve only when the printer reports no papers of its own; otherwise the list is
  // replaced further down.
  纸张.SetItems({"A3", "A4", "A5", "B4", "B5", "自定义"});
  label("宽度                厘米", 200, 16, 160);
  纸宽.Create(w, "纸宽", 240, 16, 70, 24, {}, {.kind = rt::EditKind::kDecimal});
  label("高度                厘米", 370, 16, 160);
  纸高.Create(w, "纸高", 410, 16, 70, 24, {}, {.kind = rt::EditKind::kDecimal});
  label("方向：", 16, 50, 50);
  间隔.Create(w, "间隔", 70, 50, 120, 24);
  间隔.SetItems({"纵向", "横向"});
  const Box margins[] = {{&上, "上", "上：", 200, 50},    {&下, "下", "下：", 330, 50},
                         {&左, "左", "左：", 200, 84},    {&右, "右", "右：", 330, 84},
                         {&眉, "眉", "页眉：", 200, 118}, {&脚, "脚", "页脚：", 330, 118}};
  for (const Box& box : margins) {
    label(box.caption, box.x, box.y, 50);
    box.box->Create(w, box.name, box.x + 50, box.y, 70, 24);
  }
  label("打印方式：", 16, 84, 70);
  方式框.Create(w, "方式框", 90, 84, 100, 24);
  方式框.SetItems({"分页套打", "分割套打", "整页打印"});
  label("分割：", 16, 118, 50);
  分割框.Create(w, "分割框", 90, 118, 100, 24);
  label("字体：", 16, 152, 50);
  字体框.Create(w, "字体框", 90, 152, 100, 24);
  按钮3.Create(w, "按钮3", 196, 152, 30, 24, "...");
  label("颜色：", 240, 152, 50);
  颜色框.Create(w, "颜色框", 290, 152, 100, 24);
  颜色框.SetItems({"天蓝色", "墨绿色"});
  label("每页行数：", 400, 152, 70);
  每页行.Create(w, "每页行", 470, 152, 60, 24);
  默认.Create(w, "默认", 16, 190, 140, 28, "恢复边距默认值");
  选择框1.Create(w, "选择框1", 16, 240, 160, 24, "不固定填列表尾");
  const Box names[] = {{&主管, "主管", "会计主管", 180, 240},
                       {&出纳, "出纳", "出纳", 330, 240},
                       {&审核, "审核", "审核", 460, 240}};
  for (const Box& box : names) {
    label(box.caption, box.x, box.y, 60);
    box.box->Create(w, box.name, box.x + 60, box.y, 70, 24);
  }
  // These are the same boxes that ReadFigureBoxes checks on saving; a figure box added to one list
  // belongs in the other too.
  for (rt::EditBox* box : {&纸宽, &纸高, &上, &下, &左, &右, &眉, &脚, &分割框, &每页行})
    MarkFieldless(*box, kFigureBox);
  // The font is kept in the unit's INI file alone; the fixed names go from there onto every new
  // voucher, so each takes no more than its voucher field holds.
  MarkFieldless(字体框, kIniSetting);
  for (const Signature& name : Signatures())
    LimitToFields(*name.box, {{"hsk\\pz", VoucherLineFields(), name.field}});
  保存.Create(w, "保存", 380, 320, 90, 30, "保存");
  按钮2.Create(w, "按钮2", 490, 320, 90, 30, "退出");
  纸张.On(rt::Event::kChosen, [this] { OnVoucherPaperChosen(); });
  方式框.On(rt::Event::kChosen, [this] { OnModeChosen(); });
  选择框1.On(rt::Event::kClick, [this] { OnFixedClicked(); });
  按钮3.On(rt::Event::kClick, [this] { ChooseFont(); });
  默认.On(rt::Event::kClick, [this] { RestoreVoucherPrintDefaults(); });
  保存.On(rt::Event::kClick, [this] { SaveVoucherPrintSettings(); });
  按钮2.On(rt::Event::kClick, [this] { form.Close(); });

  // The items are addressed by position, 0 to 14, in the order ComposedText writes them.
  items_ = ReadVoucherPrintSetup(settings_file_, kVoucherPrintSetup);
  if (const std::vector<std::string> papers = rt::PrinterPaperNames(); !papers.empty()) {
    // The custom entry goes in front of the printer's names because OnVoucherPaperChosen unlocks
    // the size boxes for that text alone.
    std::vector<std::string> listed = {"自定义"};
    listed.insert(listed.end(), papers.begin(), papers.end());
    纸张.SetItems(listed);
  }
  ShowItems(items_);
  // ShowItems leaves this box out so that restoring the defaults does not touch it, hence the
  // separate step.
  每页行.SetText(items_[14]);
  const bool fixed = rt::ReadIniItem(settings_file_, kVoucherPrintSection, "固定", "否") == "是";
  选择框1.SetValue(fixed);
  // Called directly so that the caption and the locks of the name boxes agree with the value just
  // loaded, without waiting for a click.
  OnFixedClicked();
  if (fixed) {
    for (rt::EditBox* box : {&主管, &出纳, &审核})
      box->SetText(rt::ReadIniItem(settings_file_, kVoucherPrintSection, box->Name(), ""));
  }
  return true;
}

// A custom paper unlocks width and height and puts back the size held in items_; a named paper
// locks them and fills them from the size table.
void VoucherPrintSettingsWindow::OnVoucherPaperChosen() {
  const std::string paper = 纸张.Text();
  const bool custom = paper == "自定义";
  for (rt::EditBox* box : {&纸宽, &纸高}) {
    box->SetReadOnly(!custom);
    box->SetBackColour(custom ? kWhite : kLightGrey);
  }
  if (custom) {
    纸宽.SetText(items_[8]);
    纸高.SetText(items_[9]);
    return;
  }
  // The flag is false for 纵向, index 0, and true for 横向, index 1; it is also true when no direction
  // is chosen, as the index is then -1.
  const dialogs::PaperSizeTexts size = dialogs::PaperSizeTable(paper, 间隔.ListIndex() != 0);
  纸宽.SetText(size.width);
  纸高.SetText(size.height);
}

// Dividing lines matter only for 分割套打, index 1. In the other modes the box is locked but keeps its
// text, which is still saved.
void VoucherPrintSettingsWindow::OnModeChosen() { 分割框.SetReadOnly(方式框.ListIndex() != 1); }

void VoucherPrintSettingsWindow::OnFixedClicked() {
  const bool fixed = 选择框1.Value() != 0;
  选择框1.SetCaption(fixed ? "固定填列表尾" : "不固定填列表尾");
  // Not fixed, 保存 keeps the stored names: a name typed then would be said saved and kept nowhere.
  for (rt::EditBox* box : {&主管, &出纳, &审核}) box->SetReadOnly(!fixed);
}

// An empty box is given 仿宋 before the dialog opens, so that name stays even when the dialog is
// cancelled. Only the font's name is taken from the choice.
void VoucherPrintSettingsWindow::ChooseFont() {
  if (字体框.Text().empty()) 字体框.SetText("仿宋");
  rt::FontChoice choice;
  choice.font.name = 字体框.Text();
  if (rt::FontDialog(&choice, form.Handle())) 字体框.SetText(choice.font.name);
}

// Puts items 0 to 13 into their boxes, so the list must hold at least 14. The positions are those
// of ComposedText; a change of order in one has to be made in the other, or stored layouts land in
// the wrong boxes.
void VoucherPrintSettingsWindow::ShowItems(const std::vector<std::string>& items) {
  // The order left, right, top, bottom, header, footer is that of items 0 to 5, not that of the
  // boxes on the form.
  rt::EditBox* texts[] = {&左, &右, &上, &下, &眉, &脚};
  for (int i = 0; i < 6; ++i) texts[i]->SetText(items[i]);
  间隔.SetListIndex(rt::TextToInt(items[6]));
  纸张.SetText(items[7]);
  纸宽.SetText(items[8]);
  纸高.SetText(items[9]);
  // An empty item clears the selection instead of being read as a number, as 0 would choose the
  // first mode.
  方式框.SetListIndex(items[10].empty() ? -1 : rt::TextToInt(items[10]));
  分割框.SetText(items[11]);
  字体框.SetText(items[12]);
  颜色框.SetListIndex(items[13].empty() ? -1 : rt::TextToInt(items[13]));
}

// More than the margins is put back: paper, size, direction, mode, dividing lines, font and colour
// return as well. Nothing is stored until the settings are saved.
void VoucherPrintSettingsWindow::RestoreVoucherPrintDefaults() {
  // The defaults the report prints with when nothing is stored; 每页行 stays as it is.
  ShowItems(rt::Split(kVoucherPrintSetup, ","));
}

// Joins the boxes into the one text stored for the layout. A list without a choice is written as
// -1, which ShowItems turns back into no choice.
std::optional<std::string> VoucherPrintSettingsWindow::ComposedText(std::string* refusal) {
  // Figures are stored without spaces, so "1 0" is the 10 it has always been; the paper and the
  // font are names and stay as chosen ("Microsoft YaHei").
  const auto figure = [](const rt::EditBox& box) { return dialogs::RemoveSpaces(box.Text()); };
  const std::vector<std::string> items = {figure(左),
                                          figure(右),
                                          figure(上),
                                          figure(下),
                                          figure(眉),
                                          figure(脚),
                                          std::to_string(间隔.ListIndex()),
                                          纸张.Text(),
                                          figure(纸宽),
                                          figure(纸高),
                                          std::to_string(方式框.ListIndex()),
                                          figure(分割框),
                                          字体框.Text(),
                                          std::to_string(颜色框.ListIndex()),
                                          figure(每页行)};
  // The text is split at commas when it is read, so a comma inside a paper or font name would
  // shift every item after it. When the join is refused there is no result, and the reason is left
  // in refusal.
  return JoinItems(items, ",", ",", refusal);
}

// Checks the boxes in turn and stops at the first bad one, with a message and the focus on it. A
// blank box passes. Boxes corrected before the bad one keep their rewritten text.
bool VoucherPrintSettingsWindow::ReadFigureBoxes() {
  const struct {
    rt::EditBox* box;
    FigureKind kind;
    const char* label;
  } boxes[] = {{&左, FigureKind::kMeasure, "左边距"},       {&右, FigureKind::kMeasure, "右边距"},
               {&上, FigureKind::kMeasure, "上边距"},       {&下, FigureKind::kMeasure, "下边距"},
               {&眉, FigureKind::kMeasure, "页眉"},         {&脚, FigureKind::kMeasure, "页脚"},
               {&纸宽, FigureKind::kMeasure, "纸宽"},       {&纸高, FigureKind::kMeasure, "纸高"},
               {&分割框, FigureKind::kWholeNumber, "分割"}, {&每页行, FigureKind::kWholeNumber, "每页行数"}};
  // A chosen paper's size is what the size table gives it, as the boxes show it: for a printer's
  // paper the table does not know, the printer's own size ("默认"), which is no figure.
  const bool chosen = 纸张.Text() != dialogs::kCustomPaper;
  const dialogs::PaperSizeTexts size = dialogs::PaperSizeTable(纸张.Text(), 间隔.ListIndex() != 0);
  for (const auto& [box, kind, label] : boxes) {
    if (rt::IsBlank(box->Text())) continue;
    // Only a text equal to the table's own is let through unread; any other text in a size box
    // must be a proper figure even with a named paper.
    if (chosen &&
        ((box == &纸宽 && box->Text() == size.width) || (box == &纸高 && box->Text() == size.height)))
      continue;
    // A sheet holds at most three vouchers: two dividing lines.
    const TypedFigure figure =
        box == &分割框 ? ReadTypedFigureWithin(box->Text(), kind, 0, 2) : ReadTypedFigure(box->Text(), kind);
    if (!figure) {
      Say(TypedFigureRefusal(label, figure), 16);
      box->SetFocus();
      return false;
    }
    // The settings are read back as stored texts; a text that reads otherwise there is rewritten.
    if (rt::TextToNumber(box->Text()) != *figure) box->SetText(rt::NumberToText(*figure));
  }
  return true;
}

// Pairs each name box with the voucher field its text ends up in. The two names can differ: 主管 is
// the box and INI key, 会计主管 the field. Create limits typing by these pairs and saving checks the
// lengths against them.
std::vector<VoucherPrintSettingsWindow::Signature> VoucherPrintSettingsWindow::Signatures() {
  return {{&主管, "会计主管"}, {&出纳, "出纳"}, {&审核, "审核"}};
}

// Every check comes before Commit, so a refused figure, name or layout returns with nothing
// committed.
void VoucherPrintSettingsWindow::SaveVoucherPrintSettings() {
  if (!ReadFigureBoxes()) return;
  // A fixed name its voucher field cannot hold would refuse every new voucher's save.
  if (选择框1.Value()) {
    for (const Signature& name : Signatures()) {
      const auto limit =
          TooLong(name.field, name.box->Text(), TextFieldWidth(VoucherLineFields(), name.field));
      if (!limit) continue;
      Say(TooLongMessage(*limit), 16);
      name.box->SetFocus();
      return;
    }
  }
  SettingsChange change = SettingsChange::Plain(settings_file_);
  change.Set(kVoucherPrintSection, "固定", 选择框1.Value() ? "是" : "否");
  if (选择框1.Value())
    for (rt::EditBox* box : {&主管, &出纳, &审核}) change.Set(kVoucherPrintSection, box->Name(), box->Text());
  std::string refusal;
  const std::optional<std::string> page = ComposedText(&refusal);
  if (!page) {
    Say(refusal, 16);
    return;
  }
  change.Set(kVoucherPrintSection, "边距文本", *page);
  const bool saved = change.Commit();
  // On failure the reason comes first and the error icon is shown; success uses icon 0.
  Say(saved ? std::string("完成") : change.Reason() + "，保存失败", saved ? 0 : 16);
}

VoucherPrintWindow::VoucherPrintWindow(ui::UiInstance& accounting_ui, const AccountingModule& module)
    : ui_(accounting_ui), module_(module) {}

VoucherPrintWindow::~VoucherPrintWindow() { form.Destroy(); }

void VoucherPrintWindow::Say(std::string_view text, int icon) { SayIn(ui_, form.Handle(), text, icon); }

// Besides building the window, this prepares the folder and the paths of the two working tables
// that the print and query buttons write to.
bool VoucherPrintWindow::Create() {
  if (!CreateDialogForm(form, kPrintTitle, 448, 385)) return false;
  const rt::HWND w = form.Handle();
  const auto label = [&](std::string_view caption, int x, int y, int width) {
    AddLabel(labels_, w, caption, x, y, width);
  };
  年框.Create(w, "年框", 16, 16, 60, 24);
  label("年", 80, 16, 20);
  起月框.Create(w, "起月框", 104, 16, 40, 24);
  label("月   到", 148, 16, 50);
  终月框.Create(w, "终月框", 202, 16, 40, 24);
  label("月", 246, 16, 20);
  按钮1.Create(w, "按钮1", 300, 14, 120, 28, "全部连打");
  年框1.Create(w, "年框1", 16, 60, 60, 24);
  label("年", 80, 60, 20);
  起月框1.Create(w, "起月框1", 104, 60, 40, 24);
  label("月", 148, 60, 20);
  按钮3.Create(w, "按钮3", 300, 58, 120, 28, "查询");
  选择列表框1.Create(w, "选择列表框1", 16, 100, 270, 260);
  按钮2.Create(w, "按钮2", 300, 330, 120, 28, "选择打印");
  for (rt::EditBox* box : {&年框, &起月框, &终月框, &年框1, &起月框1}) MarkFieldless(*box, kFigureBox);
  按钮1.On(rt::Event::kClick, [this] { PrintVoucherRange(); });
  按钮3.On(rt::Event::kClick, [this] { ListMonthVoucherNumbers(); });
  按钮2.On(rt::Event::kClick, [this] { PrintChosenVouchers(); });
  for (rt::EditBox* box : {&年框, &起月框, &终月框, &年框1}) {
    // The pointer is captured by value because the loop variable is gone by the time the wheel
    // turns. A text that cannot be stepped leaves the box unchanged.
    box->On(rt::Event::kWheel, [box](rt::ControlEvent& event) {
      if (const std::optional<double> stepped = StepTypedFigure(box->Text(), event.value))
        box->SetText(rt::NumberToText(*stepped));
    });
  }
  const std::string lsk = module_.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  print_table_ = rt::JoinPath(lsk, "lspzdy.edb");
  // The queried month has a table apart from the print table: PrintChosenVouchers deletes lines
  // from its copy, so the month stays whole and another choice can be printed without a new query.
  month_table_ = rt::JoinPath(lsk, "lspzzj.edb");
  return true;
}

// Returns the box's figure, or nothing after telling the operator why and moving the focus there;
// callers then simply stop.
std::optional<double> VoucherPrintWindow::ReadPeriodBox(rt::EditBox& box, FigureKind kind,
                                                        std::string_view label) {
  const TypedFigure figure = ReadTypedFigure(box.Text(), kind);
  if (figure) return *figure;
  Say(TypedFigureRefusal(label, figure), 16);
  box.SetFocus();
  return std::nullopt;
}

// Prints every voucher from the first to the last month of one year. It returns the report's
// window, or 0 when it stops early, the reason having been shown.
rt::HWND VoucherPrintWindow::PrintVoucherRange() {
  if (Blank(年框.Text()) || Blank(起月框.Text()) || Blank(终月框.Text())) {
    Say("没有选择年月日期", 16);
    return 0;
  }
  const std::optional<double> year = ReadPeriodBox(年框, FigureKind::kYear, "年");
  if (!year) return 0;
  const std::optional<double> first = ReadPeriodBox(起月框, FigureKind::kMonth, "起始月份");
  if (!first) return 0;
  const std::optional<double> last = ReadPeriodBox(终月框, FigureKind::kMonth, "结束月份");
  if (!last) return 0;
  // Equal months are allowed, so 3 to 3 prints March alone. As there is a single year box, a range
  // over the year's end such as 11 to 2 is refused: 11 - 2 = 9 exceeds the tolerance.
  if (*first - *last > rt::TableFilter::kTolerance) {
    Say("月份填列错误，请修改", 16);
    return 0;
  }
  rt::TableFile vouchers;
  if (!OpenVouchers(vouchers)) return 0;
  if (vouchers.RecordCount() == 0) {
    Say("没有打印记录");
    return 0;
  }
  rt::TableFilter filter;
  filter.NumberEquals("年", *year).NumberBetween("月", *first, *last);
  if (!CopyPrintLines(vouchers, print_table_, filter)) return 0;
  vouchers.Close();
  return OpenVoucherReport(module_, print_table_, module_.UnitTable("zovo.ini"), false,
                           [this](std::string_view reason) { Say(reason, 16); });
}

void VoucherPrintWindow::ListMonthVoucherNumbers() {
  // Cleared before the checks, so after a refused query the list is empty and PrintChosenVouchers
  // finds nothing to print, rather than numbers of an earlier month.
  选择列表框1.Clear();
  if (Blank(年框1.Text()) || Blank(起月框1.Text())) {
    Say("没有选择年月日期", 16);
    return;
  }
  const std::optional<double> year = ReadPeriodBox(年框1, FigureKind::kYear, "年");
  if (!year) return;
  const std::optional<double> chosen_month = ReadPeriodBox(起月框1, FigureKind::kMonth, "月");
  if (!chosen_month) return;
  rt::TableFile vouchers;
  if (!OpenVouchers(vouchers)) return;
  if (vouchers.RecordCount() == 0) {
    Say("没有打印记录");
    return;
  }
  rt::TableFilter filter;
  filter.NumberEquals("年", *year).NumberEquals("月", *chosen_month);
  if (!CopyPrintLines(vouchers, month_table_, filter)) return;
  vouchers.Close();
  rt::TableFile month;
  std::optional<std::vector<rt::FieldRow>> numbers;
  // The numbers are read back from the copied table, not from the vouchers, so the list shows just
  // what PrintChosenVouchers will copy. If the table cannot be opened or read, numbers stays empty
  // and the failure is reported.
  if (module_.OpenAccountingTable(month_table_, month)) numbers = month.ReadFields({"号"});
  if (!numbers) {
    Say(UnreadText(TableUnread(month_table_), "凭证号不能列出"), 16);
    return;
  }
  std::set<std::string> listed;
  for (const rt::FieldRow& row : *numbers) {
    const std::string number = row.values[0].ToText();
    // A voucher has a line for each entry, so its number repeats. The set only detects repeats;
    // the list keeps the order of first appearance: 2, 2, 1, 2, 3 is listed as 2, 1, 3.
    if (listed.insert(number).second) 选择列表框1.AddItem(number);
  }
}

bool VoucherPrintWindow::OpenVouchers(rt::TableFile& vouchers) {
  if (module_.OpenAccountingTable(module_.VoucherTablePath(), vouchers)) return true;
  Say(UnreadText(TableUnread(module_.VoucherTablePath()), "不能打印"), 16);
  return false;
}

// The filter is taken by value, so the condition on the number is added to this copy on top of the
// caller's year and month. A failed copy is reported here, and callers only return.
bool VoucherPrintWindow::CopyPrintLines(rt::TableFile& vouchers, const std::string& path,
                                        rt::TableFilter filter) {
  // The opening lines merged from the books kept by hand (号 0) belong to no voucher: every typed
  // or counted voucher number is 1 or more.
  filter.NumberBetween("号", 1, std::numeric_limits<double>::max());
  if (CopyVoucherPrintLines(module_, vouchers, path, filter)) return true;
  Say(FailureText(TableUnwritten(path), "不能建立凭证打印表"), 16);
  return false;
}

// Prints the ticked vouchers of the month last queried. The month's table is copied whole, the
// lines of every unticked number are removed from the copy, and the report opens on what is left.
rt::HWND VoucherPrintWindow::PrintChosenVouchers() {
  if (选择列表框1.Count() == 0) {
    Say("没有打印的项目");
    return 0;
  }
  // Gives each failure below the same message form and the 0 that stands for no window.
  const auto failed = [this](const std::string& reason) {
    Say(FailureText(reason, "不能建立凭证打印表"), 16);
    return rt::HWND{0};
  };
  rt::TableFile month;
  if (!module_.OpenAccountingTable(month_table_, month)) return failed(TableUnread(month_table_).Reason());
  const rt::ScopedSecret password = module_.TablePassword();
  // The copy is written with the module's table password, as it is opened again below through the
  // same OpenAccountingTable as the other tables.
  if (!month.CopyTo(print_table_, {}, {}, password.View())) return failed(TableUnwritten(print_table_));
  month.Close();
  rt::TableFile chosen;
  if (!module_.OpenAccountingTable(print_table_, chosen)) return failed(TableUnread(print_table_).Reason());
  for (int i = 0; i < 选择列表框1.Count(); ++i) {
    // Choice works by removal: with 1, 2 and 3 listed and only 2 ticked, the lines of 1 and 3 are
    // marked, and the single Purge after the loop drops them together.
    if (选择列表框1.Ticked(i)) continue;
    rt::TableFilter filter;
    filter.NumberEquals("号", rt::TextToNumber(选择列表框1.ItemText(i)));
    if (!chosen.MarkDeleted(filter)) return failed(TableUnwritten(print_table_));
  }
  if (!chosen.Purge()) return failed(TableUnwritten(print_table_));
  // With nothing ticked no line remains, and the method ends quietly without opening a report.
  if (chosen.RecordCount() == 0) return 0;
  chosen.Close();
  return OpenVoucherReport(module_, print_table_, module_.UnitTable("zovo.ini"), false,
                           [this](std::string_view reason) { Say(reason, 16); });
}

}  // namespace tarvin
