/*
 * Builds the summary window, prepares its tables and report, and turns clicks, typing and list
 * choices into calls on the rest of the class. Create runs the set-up in a fixed order: elements,
 * controls, event handlers, then Load, which fills the period, the lists and the viewer that the
 * handlers serve. After that, OnClick sends tiles to RunSummaryCommand and number boxes to
 * ClickNumberBox, which share current_box_ and 编辑框1 for typing. A chosen month recounts vouchers
 * and relists saved summaries through listed_period_; typing a year by itself does neither.
 */
#include "accounting/vouchers/account_summary_window.h"

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_templates.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/report_template.h"
#include "core/step_number.h"
#include "core/typed_figure.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// LayoutAccountSummaryWindow drops the month list by a literal 22, this same height, so the two
// must change together. The row runs from 96 to 118 and so ends above the viewer, which starts at
// 130.
constexpr int kSummaryBoxHeight = 22;
constexpr int kSummaryTileWidth = 68;
constexpr int kSummaryTileHeight = 52;
constexpr int kSummaryRowTop = 96;

}  // namespace

// ui_ and module_ are kept as references, so both objects must outlive the window. No window or
// control exists yet: that is left to Create, which can refuse.
AccountSummaryWindow::AccountSummaryWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : host(accounting_ui.Ui()),
      banner(accounting_ui.Ui()),
      title(accounting_ui.Ui()),
      VoucherCountLabel(accounting_ui.Ui()),
      打印(accounting_ui.Ui()),
      打印设置(accounting_ui.Ui()),
      修改(accounting_ui.Ui()),
      删除(accounting_ui.Ui()),
      保存(accounting_ui.Ui()),
      汇总(accounting_ui.Ui()),
      年末结转(accounting_ui.Ui()),
      年度标签(accounting_ui.Ui()),
      月份标签(accounting_ui.Ui()),
      从第标签(accounting_ui.Ui()),
      到第标签(accounting_ui.Ui()),
      汇标签(accounting_ui.Ui()),
      号标签(accounting_ui.Ui()),
      YearBox(accounting_ui.Ui()),
      MonthBox(accounting_ui.Ui()),
      FromNumberBox(accounting_ui.Ui()),
      ToNumberBox(accounting_ui.Ui()),
      SummaryNumberBox(accounting_ui.Ui()),
      主管标签(accounting_ui.Ui()),
      出纳标签(accounting_ui.Ui()),
      审核标签(accounting_ui.Ui()),
      制单标签(accounting_ui.Ui()),
      ui_(accounting_ui),
      module_(module) {}

AccountSummaryWindow::~AccountSummaryWindow() {
  // The viewer must let go of the report, and the host and elements outlive the attachment.
  form.Destroy();
}

std::string AccountSummaryWindow::ProgramFolder() const { return module_.Context().program_folder; }

std::string AccountSummaryWindow::SettingsFile() const { return module_.UnitTable("zovo.ini"); }

// Each step relies on the one before it: the elements and controls need the form's handle,
// BindEvents needs the controls, and Load starts the viewer, whose report calls the handlers
// BindEvents connected.
bool AccountSummaryWindow::Create() {
  // Checked before the form is created, so a refusal leaves nothing built. The message goes
  // through StandardMessageBox because Say needs the form's handle as its owner.
  if (!rt::FileExists(module_.VoucherTablePath())) {
    rt::StandardMessageBox("尚未创建本年凭证，因此也不能汇总", rt::kBoxOk);
    return false;
  }
  if (!form.Create(kAccountSummaryTitle, kAccountSummaryTitle,
                   {.x = 50, .y = 50, .width = 800, .height = 600})) {
    return false;
  }
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kAccountSummaryTitle, "skin\\bk\\3.jpg");
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMinimiseButton |
                                            ui::kFrameMaximiseButton | dialogs::kSkinCaptionButton,
                              .skin_stretch = 1});
  host.ConfigureCaptionButton(dialogs::kSkinCaptionButton, 2, 0, "点我可以换肤哟");
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  // The handler is registered before the controls exist; LayoutAccountSummaryWindow ignores a
  // resize that comes too early.
  host.OnResized([this] { LayoutAccountSummaryWindow(); });
  CreateElements();
  CreateControls();
  BindEvents();
  if (!Load()) return false;
  // Load must have succeeded first. The explicit layout afterwards gives the tiles and signature
  // boxes their real places, since they are created at x = 0.
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  LayoutAccountSummaryWindow();
  host.RedrawElement();
  return true;
}

void AccountSummaryWindow::CreateElements() {
  const rt::HWND w = form.Handle();
  // The same setting and fallback picture as in Create, so the frame and the banner start with one
  // skin; OnClick likewise changes both together.
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kAccountSummaryTitle, "skin\\bk\\3.jpg");
  banner.Create(w, 0, 32, 800, 100, skin);
  title.Create(w, "科目汇总表", 0, 22, 800, 32,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 255), .font_name = "黑体", .font_size = 26.0f});
  VoucherCountLabel.Create(w, "", 152, 65, 232, 18,
                           {.text_colour = ui::ColorToArgb(0x000000, 255), .font_size = 12.0f});
  // The order of captions, tiles and icon files is one numbering: position i has icon i + 1 and is
  // command i + 1 in RunSummaryCommand. OnClick repeats the tile order, so a new or moved tile
  // must change in all of these places.
  const char* captions[] = {"打印", "打印设置", "修改", "删除", "保存", "汇总", "年末结转"};
  ui::IconTile* tiles[] = {&打印, &打印设置, &修改, &删除, &保存, &汇总, &年末结转};
  for (int i = 0; i < 7; ++i) {
    // Declared inside the loop so that an icon file that cannot be read does not leave a tile with
    // the previous tile's picture.
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tiles[i]->Create(w, captions[i], 0, 68, kSummaryTileWidth, kSummaryTileHeight,
                     {.icon_bytes = icon, .icon_above = true, .text_colour = ui::ColorToArgb(0xFFFFFF, 230)});
  }
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230), .alignment = 4};
  const char* rows[] = {"年度", "月份", "从第", "号 到第", "号 汇", "号"};
  ui::UiLabel* row_labels[] = {&年度标签, &月份标签, &从第标签, &到第标签, &汇标签, &号标签};
  // Labels and boxes alternate every 50 pixels: label 0 covers 10 to 60, box 1 covers 60 to 110,
  // label 1 starts at 110, and the sixth label closes the row at 510.
  for (int i = 0; i < 6; ++i)
    row_labels[i]->Create(w, rows[i], 10 + i * 100, kSummaryRowTop, 50, kSummaryBoxHeight, caption);
  for (int i = 1; i <= 5; ++i) {
    NumberBox(i)->Create(w, " ", 60 + (i - 1) * 100, kSummaryRowTop, 50, kSummaryBoxHeight);
    // The boxes take no typing themselves. 编辑框1 is laid over one of them and its changed event
    // copies the text down.
    NumberBox(i)->InputMode(ui::kEditReadOnly);
    MarkFieldless(*NumberBox(i), kShownOnly);
  }
  const char* signatures[] = {"会计主管", "出纳", "审核", "制单"};
  ui::UiLabel* signature_labels[] = {&主管标签, &出纳标签, &审核标签, &制单标签};
  for (int i = 0; i < 4; ++i)
    signature_labels[i]->Create(w, signatures[i], 0, 0, 64, kSummaryBoxHeight, caption);
}

void AccountSummaryWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  列表框2.Create(w, "列表框2", 0, 130, 184, 224);
  编辑框1.Create(w, "编辑框1", 60, kSummaryRowTop + 1, 50, kSummaryBoxHeight - 2);
  MarkFieldless(编辑框1, kFigureBox);  // a period number, over its box
  编辑框1.SetVisible(false);
  列表框1.Create(w, "列表框1", 160, kSummaryRowTop + kSummaryBoxHeight, 50, 200);
  for (int month = 1; month <= 12; ++month) 列表框1.AddItem(std::to_string(month));
  列表框1.SetVisible(false);
  rt::EditBox* boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
  const char* names[] = {"电子主管框", "电子出纳框", "电子审核框", "电子制单框"};
  for (int i = 0; i < 4; ++i) {
    boxes[i]->Create(w, names[i], 0, 0, 82, kSummaryBoxHeight);
    // Joined into the summary's 摘要 after the range, which is checked whole at 汇总.
    LimitToFields(*boxes[i], {{"hsk\\zzk", SummaryJournalFields(), "摘要"}});
  }
  查询显示器1.Create(w, "查询显示器1", 8, 130, 560, 400);
  // The month list hangs from 118 to 318 and so crosses the viewer's top at 130; without this the
  // viewer, created after it, could cover it.
  for (rt::Control* over : std::initializer_list<rt::Control*>{&编辑框1, &列表框1}) over->BringToFront();
}

void AccountSummaryWindow::BindEvents() {
  // Typing goes to whichever box current_box_ names, so that index must be set before the edit's
  // text is replaced for another box.
  编辑框1.On(rt::Event::kChanged, [this] {
    if (ui::UiEditBox* box = NumberBox(current_box_)) box->Content(编辑框1.Text());
  });
  编辑框1.On(rt::Event::kWheel, [this](rt::ControlEvent& event) { OnNumberEditWheel(event.value); });
  列表框1.On(rt::Event::kChosen, [this] {
    if (列表框1.ListIndex() >= 0) OnMonthChosen(列表框1.ListIndex());
  });
  // Delete raises listing_ while it removes a line and moves the selection, so those changes do
  // not load a summary; it then calls ShowSavedSummary itself.
  列表框2.On(rt::Event::kChosen, [this] {
    if (!listing_) ShowSavedSummary(列表框2.ListIndex());
  });
  report_.ConnectEvents({[this] { InitSummaryReport(); }, [this] { FetchSummaryRecords(); }});
}

bool AccountSummaryWindow::Load() {
  const rt::DateTime today = rt::Today();
  // The boxes come before CountVouchers because its label takes the year and month from their
  // text, not from its arguments.
  SetBoxText(1, std::to_string(today.Year()));
  SetBoxText(2, std::to_string(today.Month()));
  journal_path_ = module_.UnitTable("zzk.edb");
  const std::string lsk = module_.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  scratch_path_ = rt::JoinPath(lsk, "科目汇总.edb");
  view_path_ = rt::JoinPath(lsk, "查询.edb");
  CountVouchers(today.Year(), today.Month());
  const rt::ScopedSecret password = module_.TablePassword();
  // A table that already exists is kept as it is; a missing one is created, opened and given the
  // module's table password. A failure is reported but does not stop the window from opening.
  for (const std::string& path : {journal_path_, scratch_path_}) {
    if (rt::FileExists(path)) continue;
    rt::TableFile table;
    if (!rt::CreateTable(path, SummaryJournalFields()) || !table.Open(path, "") ||
        !table.ChangePassword(password.View())) {
      // The reason is taken before the file is removed. The table is closed and then deleted with
      // its memo companion, because a half-made file would pass the FileExists test next time and
      // never get its password.
      const std::string reason = TableUnwritten(path);
      table.Close();
      rt::RemoveFile(path);
      rt::RemoveFile(rt::MemoCompanionPath(path));
      Say(FailureText(reason, "不能建立科目汇总表"), 16);
    }
  }
  ListSummaries(today.Year(), today.Month());
  current_box_ = 1;
  report_source_ = 1;
  编辑框1.SetText(BoxText(1));
  // The viewer starts with source 1, which reads this table, so rows from an earlier session are
  // cleared before Start. The saved summaries in journal_path_ are not touched.
  rt::TableFile scratch;
  if (module_.OpenAccountingTable(scratch_path_, scratch)) scratch.RemoveAll();
  scratch.Close();
  // Must run before the viewer starts: InitSummaryReport applies the page setup by indexing
  // page_items_ up to 9, and this call is what fills its ten entries.
  ReadPageSetup();
  if (const TemplateLoad load =
          LoadReportTemplate(ProgramFolder(), report_, VoucherTemplateText(VoucherTemplate::kAccountSummary));
      !load) {
    Say(load.Reason(), 16);
    return false;
  }
  // These margins hold until InitSummaryReport applies the page setup, where a stored 20 becomes
  // 2.0.
  report_.Printer().LeftMargin = 0.8;
  report_.Printer().RightMargin = 0.8;
  查询显示器1.SetReport(&report_);
  查询显示器1.Start();
  return true;
}

// Places everything from the current client size, so it can be called at any time and repeated.
void AccountSummaryWindow::LayoutAccountSummaryWindow() {
  // The viewer is the last control CreateControls makes, so once it exists all the others do too.
  if (!查询显示器1.Exists()) return;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  const int outer = form.Width();
  banner.Move(std::nullopt, std::nullopt, static_cast<float>(width));
  title.Move(std::nullopt, std::nullopt, static_cast<float>(width));
  ui::IconTile* tiles[] = {&打印, &打印设置, &修改, &删除, &保存, &汇总};
  for (int i = 0; i < 6; ++i) tiles[i]->Move(static_cast<float>(outer - 460 + i * 60));
  年末结转.Move(static_cast<float>(outer - 439 + 6 * 60));
  // The 24 is three gaps of 8: left of the viewer, between viewer and list, and right of the list.
  // With width 1000 and a list of 184, the viewer is 792 wide and ends at 800, and the list starts
  // at 808.
  const int viewer_width = width - 24 - 列表框2.Width();
  查询显示器1.Move(8, 130, viewer_width, height - 68 - 130);
  // Centres four signature pairs of 146 (label 64 plus box 82), 584 in all, under the viewer. A
  // viewer 792 wide gives (792 - 584) / 2 + 16 = 120, so the labels start at 120, 266, 412 and
  // 558.
  const int c = (viewer_width - 584) / 2 + 16;
  ui::UiLabel* labels[] = {&主管标签, &出纳标签, &审核标签, &制单标签};
  rt::EditBox* boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
  for (int i = 0; i < 4; ++i) {
    labels[i]->Move(static_cast<float>(c + i * 146), static_cast<float>(height - 60));
    boxes[i]->Move(c + i * 146 + labels[i]->Width(), height - 60, boxes[i]->Width(), boxes[i]->Height());
  }
  列表框1.Move(MonthBox.Left(), MonthBox.Top() + 22, MonthBox.Width(), 列表框1.Height());
  编辑框1.Move(编辑框1.Left(), YearBox.Top() + 1, YearBox.Width(), YearBox.Height() - 2);
  列表框2.Move(width - 列表框2.Width() - 8, 查询显示器1.Top(), 列表框2.Width(), 查询显示器1.Height());
}

void AccountSummaryWindow::OnClick(std::int32_t key, std::int32_t kind) {
  // Clicks of kind 1 concern the caption buttons and return here, so their keys are never compared
  // with those of tiles or boxes.
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) {
      const std::string skin = dialogs::PickWindowSkin(ProgramFolder(), kAccountSummaryTitle);
      host.SetBackground({.skin = skin});
      banner.SetImage(skin);
    }
    return;
  }
  const ui::IconTile* tiles[] = {&打印, &打印设置, &修改, &删除, &保存, &汇总, &年末结转};
  for (int i = 0; i < 7; ++i)
    if (key == tiles[i]->Key()) RunSummaryCommand(i + 1);
  for (int i = 1; i <= 5; ++i)
    if (key == NumberBox(i)->Key()) ClickNumberBox(i);
}

// Numbers start at 1. Any other index gives null, which BoxText turns into an empty text and
// SetBoxText and ClickNumberBox ignore.
ui::UiEditBox* AccountSummaryWindow::NumberBox(int index) {
  ui::UiEditBox* boxes[] = {&YearBox, &MonthBox, &FromNumberBox, &ToNumberBox, &SummaryNumberBox};
  return index >= 1 && index <= 5 ? boxes[index - 1] : nullptr;
}

std::string AccountSummaryWindow::BoxText(int index) {
  ui::UiEditBox* box = NumberBox(index);
  return box ? box->Content() : std::string();
}

void AccountSummaryWindow::SetBoxText(int index, std::string_view text) {
  if (ui::UiEditBox* box = NumberBox(index)) box->Content(std::string(text));
}

void AccountSummaryWindow::ClickNumberBox(int index) {
  // The month is picked from a list, not typed: a click shows or hides the list and leaves
  // current_box_ and 编辑框1 as they were.
  if (index == 2) {
    列表框1.SetVisible(!列表框1.Visible());
    return;
  }
  ui::UiEditBox* box = NumberBox(index);
  if (box == nullptr) return;
  // Set before SetText below: a changed event raised by that call writes into the box current_box_
  // names, and with the old index it would overwrite the box left behind.
  current_box_ = index;
  covered_box_.Cover(*box);
  编辑框1.SetText(box->Content());
  // Moving sideways is enough, because the five boxes share one row and one size and the layout
  // has already set the edit's top and height.
  编辑框1.Move(box->Left(), 编辑框1.Top(), 编辑框1.Width(), 编辑框1.Height());
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  编辑框1.SetSelStart(static_cast<int>(编辑框1.Text().size()));
}

// Steps the text in the edit itself, so the new figure reaches the covered box by the same changed
// event as typing.
void AccountSummaryWindow::OnNumberEditWheel(int steps) {
  编辑框1.SetText(StepNumberText(编辑框1.Text(), steps, 0));
}

void AccountSummaryWindow::OnMonthChosen(int index) {
  列表框1.SetVisible(false);
  // The year is checked before anything changes. A refused one leaves the month box, voucher count
  // and list as they were and opens the year box for correction.
  const TypedFigure year = ReadTypedFigure(BoxText(1), FigureKind::kYear);
  if (!year) {
    Say(TypedFigureRefusal("年度", year));
    ClickNumberBox(1);
    return;
  }
  SetBoxText(2, 列表框1.ItemText(index));
  const double month = rt::TextToNumber(列表框1.ItemText(index));
  CountVouchers(*year, month);
  ListSummaries(*year, month);
}

// The count shown is the highest 号 of the month, not a number of rows: vouchers 1, 2 and 5 give 5.
// It is reset first, so a failed read shows 0 along with the message.
void AccountSummaryWindow::CountVouchers(double year, double month) {
  voucher_count_ = 0;
  rt::TableFile vouchers;
  rt::TableFilter period;
  period.NumberEquals("年", year).NumberEquals("月", month);
  const std::optional<double> highest = module_.OpenAccountingTable(module_.VoucherTablePath(), vouchers)
                                            ? vouchers.Max("号", period)
                                            : std::nullopt;
  // An unreadable voucher table is said, never counted as a month without vouchers.
  if (highest)
    voucher_count_ = static_cast<int>(*highest);
  else
    Say(UnreadText(TableUnread(module_.VoucherTablePath()), "凭证张数不能统计"), 16);
  VoucherCountLabel.SetText(BoxText(1) + "年" + BoxText(2) + "月共有凭证" + std::to_string(voucher_count_) +
                            "张");
}

void AccountSummaryWindow::ListSummaries(double year, double month) {
  // Set even when the listing fails, since ShowSavedSummary builds its key from this period and
  // ListStoredSummary compares a stored summary with it.
  listed_period_ = {year, month, 0};
  const std::optional<std::vector<std::string>> lines = ListSavedSummaries(module_, year, month);
  列表框2.SetItems(lines.value_or(std::vector<std::string>{"    双击查看汇总记录", ""}));
  // The month's saved summaries are unknown, not none.
  if (!lines) Say(UnreadText(TableUnread(journal_path_), "汇总记录不能列出"), 16);
}

void AccountSummaryWindow::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm, .icon = icon});
}

}  // namespace tarvin
