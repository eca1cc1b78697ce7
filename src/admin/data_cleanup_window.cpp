/*
 * Builds a tabbed window of clearing tools and runs the one whose button is clicked. Create makes
 * the form, then the tabs, then each page's controls, and only then applies the operating mode,
 * which hides pages and fills the account list. Whole-data buttons go through RunWholeData, which
 * marks the form busy and feeds a status label; voucher and document clearing go through
 * RunClearing, which closes the other windows and holds a whole-data moment while it works. The
 * admin module keeps the window and reuses it while it is open.
 */
#include "admin/data_cleanup_window.h"

#include "admin/record_clearing.h"
#include "admin/system_frame.h"
#include "admin/whole_data_moment.h"
#include "core/read_result.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kCaption = "数据清理";
constexpr std::string_view kDefaultSkin = "skin\\bk\\2.jpg";
constexpr int kPageLeft = 16;
// Buttons in a row start 130 apart, so a width of 110 leaves a gap of 20 between them.
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr int kRowHeight = 22;

constexpr std::string_view kInitialisationNote =
    "演示数据库：自动备份当前数据后载入演示数据，原有的设置及软件运行纪录将全部清空。\r\n"
    "空白数据库：清空所有的设置及软件运行纪录，相当于重新安装了一次本软件。\r\n"
    "清理库恢复：恢复到上次载入演示数据库或空白数据库之前的数据。这份备份只有一份，"
    "执行之前请先自行备份或转移数据。";

// Gives the family of a mode as a character: 21 yields '2' and 12 yields '1', so callers compare
// with character literals.
char FirstDigit(int operating_mode) { return std::to_string(operating_mode).front(); }

}  // namespace

DataCleanupWindow::DataCleanupWindow(ui::UiInstance& system, AdminModule& module, int operating_mode,
                                     std::string unit_folder)
    : host(system.Ui()),
      透明标签2(system.Ui()),
      system_(system),
      module_(module),
      operating_mode_(operating_mode),
      unit_folder_(std::move(unit_folder)) {
  // The default commands capture this, so they are valid only as long as the window object, which
  // cannot be copied.
  commands.load_demo_data = [this](rt::HWND owner, const AdminModule::StatusLine& status) {
    module_.LoadDemoData(owner, status);
  };
  commands.initialise_data = [this](rt::HWND owner, const AdminModule::StatusLine& status) {
    module_.InitialiseData(owner, status);
  };
  commands.restore_before_cleanup = [this](rt::HWND owner, const AdminModule::StatusLine& status) {
    module_.RestoreBeforeCleanup(owner, status);
  };
}

DataCleanupWindow::~DataCleanupWindow() {
  // The host and its elements must outlive the window's attachment.
  form.Destroy();
}

bool DataCleanupWindow::Create() {
  const rt::HWND owner = module_.Context().owner_window;
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth,
                    .height = kHeight,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = owner}))
    return false;
  // The skin is kept under the main window's caption, cut to eight bytes.
  const std::string key = rt::CutGbk(owner != 0 ? rt::GetWindowTextString(owner) : std::string(), 8);
  const std::string& program = module_.Context().program_folder;
  const std::string skin = dialogs::ReadWindowSkin(program, key, kDefaultSkin);
  host.Attach(form.Handle(), SystemWindowFrame(skin));
  透明标签2.Create(form.Handle(), kCaption, 16, 8, 200, 30, {.font_size = 16.0f, .font_style = 1});
  // Leaves a margin of 10 at the sides and the bottom: 44 + (360 - 54) = 350 of the height of 360.
  数据清理选择夹.Create(form.Handle(), "数据清理选择夹", 10, 44, kWidth - 20, kHeight - 54);
  // The tabs must be added in the order of the Page enum, because its values 0 to 2 are used as
  // tab indexes for page handles and visibility.
  数据清理选择夹.AddTab("数据初始化");
  数据清理选择夹.AddTab("清理凭证纪录");
  数据清理选择夹.AddTab("清理单据纪录");
  CreateInitialisationPage();
  CreateVoucherPage();
  CreateDocumentPage();
  // Has to follow the page creation, since it may fill 组合框70; a table that cannot be read is
  // therefore reported before the window is shown.
  ApplyPageRules();
  数据清理选择夹.SetCurrentTab(kInitialisationPage);
  return true;
}

void DataCleanupWindow::CreateInitialisationPage() {
  const rt::HWND page = 数据清理选择夹.PageHandle(kInitialisationPage);
  标签13.Create(page, "标签13", kPageLeft, 12, kWidth - 60, 120, kInitialisationNote);
  大清理按钮1.Create(page, "大清理按钮1", kPageLeft, 150, kButtonWidth, kButtonHeight, "演示数据库");
  大清理按钮.Create(page, "大清理按钮", kPageLeft + 130, 150, kButtonWidth, kButtonHeight, "空白数据库");
  按钮1.Create(page, "按钮1", kPageLeft + 260, 150, kButtonWidth, kButtonHeight, "清理库恢复");
  标签1.Create(page, "标签1", kPageLeft, 196, kWidth - 60, kRowHeight, "修复正在运行");
  // Stays hidden until a running operation reports its first status text through RunWholeData.
  标签1.SetVisible(false);
  // The handlers read the command when clicked, not now, so a command replaced after Create still
  // takes effect.
  大清理按钮1.On(rt::Event::kClick, [this] { RunWholeData(commands.load_demo_data); });
  大清理按钮.On(rt::Event::kClick, [this] { RunWholeData(commands.initialise_data); });
  按钮1.On(rt::Event::kClick, [this] { RunWholeData(commands.restore_before_cleanup); });
}

void DataCleanupWindow::CreateVoucherPage() {
  const rt::HWND page = 数据清理选择夹.PageHandle(kVoucherPage);
  const rt::DateTime today = rt::Today();
  单选框5.Create(page, "单选框5", kPageLeft, 12, 100, kRowHeight, "按时间段");
  单选框6.Create(page, "单选框6", kPageLeft + 130, 12, 100, kRowHeight, "按科目清理");
  单选框8.Create(page, "单选框8", kPageLeft + 260, 12, 100, kRowHeight, "全部清空");
  日期框2.Create(page, "日期框2", kPageLeft, 48, 130, kRowHeight);
  标签26.Create(page, "标签26", kPageLeft + 140, 50, 30, kRowHeight, "—>");
  日期框6.Create(page, "日期框6", kPageLeft + 180, 48, 130, kRowHeight);
  日期框2.SetValue(today);
  日期框6.SetValue(today);
  标签7.Create(page, "标签7", kPageLeft, 90, 60, kRowHeight, "一级科目");
  组合框70.Create(page, "组合框70", kPageLeft + 64, 86, 150, kRowHeight);
  标签8.Create(page, "标签8", kPageLeft + 230, 90, 60, kRowHeight, "二级科目");
  组合框8.Create(page, "组合框8", kPageLeft + 294, 86, 150, kRowHeight);
  // Refilled at each drop-down, so the list follows whatever account 组合框70 shows then, without a
  // handler on that box.
  组合框8.On(rt::Event::kDropDown, [this] { FillDetailAccountList(); });
  标签21.Create(page, "标签21", kPageLeft, 130, kWidth - 60, 40,
                "本工具只单独清理凭证，并不因此而清理引起凭证变化的商品单据和资金单据");
  按钮2.Create(page, "按钮2", kPageLeft, 186, kButtonWidth, kButtonHeight, "执行清理");
  按钮2.On(rt::Event::kClick, [this] { ClearVouchers(); });
}

void DataCleanupWindow::CreateDocumentPage() {
  const rt::HWND page = 数据清理选择夹.PageHandle(kDocumentPage);
  const rt::DateTime today = rt::Today();
  标签14.Create(page, "标签14", kPageLeft, 16, 50, kRowHeight, "时间段");
  日期框3.Create(page, "日期框3", kPageLeft + 54, 12, 130, kRowHeight);
  标签12.Create(page, "标签12", kPageLeft + 194, 16, 24, kRowHeight, "到");
  日期框4.Create(page, "日期框4", kPageLeft + 222, 12, 130, kRowHeight);
  日期框3.SetValue(today);
  日期框4.SetValue(today);
  // Attached after both dates are set, so the initial values cannot reach the check. Only the end
  // date is watched here.
  日期框4.On(rt::Event::kChanged, [this] { KeepRangeInOneYear(); });
  标签22.Create(page, "标签22", kPageLeft, 60, kWidth - 60, 40,
                "本工具只单独清理单据，不会同步清理由此产生的凭证、仓库、资金数据。");
  按钮3.Create(page, "按钮3", kPageLeft, 120, kButtonWidth, kButtonHeight, "执行清理");
  按钮3.On(rt::Event::kClick, [this] { ClearDocumentsInRange(); });
}

// Mode 31 keeps only the first page, 12 loses the voucher page, 21 loses the document page and 11
// keeps all three. The account list is filled only where the voucher page remains.
void DataCleanupWindow::ApplyPageRules() {
  const char digit = FirstDigit(operating_mode_);
  if (digit == '3') {
    数据清理选择夹.SetTabVisible(kDocumentPage, false);
    数据清理选择夹.SetTabVisible(kVoucherPage, false);
    return;
  }
  // Compared as a whole number, because other modes beginning with 1 keep the voucher page.
  if (operating_mode_ == 12) {
    数据清理选择夹.SetTabVisible(kVoucherPage, false);
    return;
  }
  if (digit == '2') 数据清理选择夹.SetTabVisible(kDocumentPage, false);
  FillAccountList();
}

// The account lists and the voucher clearing all take their folder from here, so what is listed
// and what is cleared belong to the same books. Mode 21 works in the unit's sub-folder of hsk,
// every other mode in hsk itself.
std::string DataCleanupWindow::AccountsFolder() const {
  const std::string accounting = rt::JoinPath(module_.Context().program_folder, "hsk");
  return operating_mode_ == 21 ? rt::JoinPath(accounting, unit_folder_) : accounting;
}

// Appends without clearing the box first, so a second call on the same window would list each
// account twice.
void DataCleanupWindow::FillAccountList() {
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile accounts;
  const std::string path = rt::JoinPath(AccountsFolder(), "zzkm.edb");
  if (!accounts.Open(path, password.View())) {
    Message(UnreadText(TableUnread(path), "总账科目不能列出"), 0, 16);
    return;
  }
  for (bool more = accounts.First(); more; more = accounts.Next())
    组合框70.AddItem(accounts.ReadText("总账科目"));
}

void DataCleanupWindow::FillDetailAccountList() {
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile details;
  const std::string path = rt::JoinPath(AccountsFolder(), "slkm.edb");
  if (!details.Open(path, password.View())) {
    Message(UnreadText(TableUnread(path), "明细科目不能列出"), 0, 16);
    return;
  }
  // The old entries are cleared only below this point: an unreadable or empty table leaves the
  // list as it was.
  if (details.RecordCount() == 0) return;
  const std::string account = 组合框70.Text();
  组合框8.Clear();
  for (bool more = details.First(); more; more = details.Next())
    if (details.ReadText("总账科目") == account) 组合框8.AddItem(details.ReadText("明细科目"));
}

// Compares the years only. With a start in May 2023 and an end in February 2024 the message
// appears and the end date is replaced, while the start date is left alone.
void DataCleanupWindow::KeepRangeInOneYear() {
  const rt::DateTime first = 日期框3.Value();
  const rt::DateTime last = 日期框4.Value();
  if (last.Year() == first.Year()) return;
  Message("选择错误，只能选择单年的时间范围。");
  日期框4.SetValue(InYearOf(first, last));
}

void DataCleanupWindow::ClearDocumentsInRange() {
  // The start may have moved to another year after the end was set: only the start's year is
  // cleared, so the range asked about is first held to it.
  KeepRangeInOneYear();
  if (Message("即将清理单据，确定吗", ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return;
  // The dates are read inside the callback, so they are the ones in the boxes once the other
  // windows have closed.
  RunClearing([this] {
    const rt::ScopedSecret password = module_.TablePassword();
    std::string error;
    // The qualification is needed: inside the class the plain name finds the member function of
    // the same name, not the namespace's function.
    const ClearingOutcome outcome =
        tarvin::ClearDocumentsInRange(module_.Context().program_folder, password.View(), 日期框3.Value(),
                                      日期框4.Value(), &error, clearing_fault);
    // An outcome other than these two ends without a message from here.
    if (outcome == ClearingOutcome::kCleared) Message("清理完毕");
    if (outcome == ClearingOutcome::kFailed)
      Message(error.empty() ? "清理失败" : "清理失败：" + error, 0, ui::kIconError);
  });
}

void DataCleanupWindow::ClearVouchers() {
  // Only the books' modes clear vouchers here; the shop modes' vouchers belong to their documents.
  if (FirstDigit(operating_mode_) != '2') return;
  if (!单选框5.Value() && !单选框6.Value() && !单选框8.Value()) {
    Message("请选择清理项目");
    return;
  }
  if (单选框6.Value()) return;  // by account: no clearing of its own
  // Past the checks above, either everything is cleared or the period of 日期框2 to 日期框6; this flag
  // also picks the wording of the question and of the result.
  const bool all = 单选框8.Value();
  if (Message(all ? "确定要清空所有的凭证纪录吗" : "确定要清除所有选择的凭证纪录吗", ui::kBoxNoYes) !=
      ui::kAnswerYes)
    return;
  RunClearing([this, all] {
    const rt::ScopedSecret password = module_.TablePassword();
    std::string why;
    const bool cleared =
        ClearVoucherLines(module_.Context().program_folder, AccountsFolder(), password.View(), all,
                          日期框2.Value(), 日期框6.Value(), &why, clearing_fault);
    if (cleared)
      Message(all ? "清理成功" : "删除成功");
    else
      Message(FailureText(why, all ? "清理失败" : "删除失败"), 0, ui::kIconError);
  });
}

void DataCleanupWindow::RunClearing(const std::function<void()>& clearing) {
  // The purge renumbers the records that open windows (and a statistics run) hold by number: they
  // close first, and the clearing is a whole-data moment, one at a time with the other tools.
  if (!module_.CloseOtherWindows(form.Handle())) return;
  // The moment is a local, so it lasts until the clearing returns, including the result message
  // shown inside it. Creating it does not mean it was obtained, hence the check of Held before
  // anything is deleted.
  const WholeDataMoment moment(module_);
  if (!moment.Held()) {
    Message(kWholeDataRunningText, 0, ui::kIconWarning);
    return;
  }
  clearing();
}

void DataCleanupWindow::RunWholeData(
    const std::function<void(rt::HWND owner, const AdminModule::StatusLine& status)>& operation) {
  // An empty std::function would throw when called, so it is ignored. The busy check must come
  // before the guard below, or it would see the state this very call has set.
  if (!operation || form.IsBusy()) return;
  const rt::BusyGuard busy(form.Handle());
  // The callback uses this window's label, so it may be called only while the window exists.
  // Nothing here hides the label afterwards; the last text stays visible.
  operation(form.Handle(), [this](std::string_view text) {
    标签1.SetCaption(text);
    标签1.SetVisible(true);
  });
}

void AdminModule::OpenCleanupWindow(int operating_mode, const std::string& text) {
  // Recorded before the check for a user interface, so the request is kept even when no window can
  // be made. A window already open keeps the mode it was created with.
  cleanup_window_ = {operating_mode, text};
  if (ui_ == nullptr) return;
  // One cleanup window at a time: an open one is shown again, never made anew under a tool that
  // may be running in it.
  if (cleanup_form_ && cleanup_form_->IsOpen()) {
    cleanup_form_->Show();
    return;
  }
  // Releases a window that has been closed. The new one is stored only after Create succeeds, so a
  // failure leaves the pointer empty and the next call tries again.
  cleanup_form_.reset();
  auto window = std::make_shared<DataCleanupWindow>(*ui_, *this, operating_mode, text);
  if (!window->Create()) return;
  window->Show();
  cleanup_form_ = std::move(window);
}

// Returns the box's answer, which the clearing methods compare with the confirming answer before
// they go on.
int DataCleanupWindow::Message(std::string_view text, int kind, int icon) {
  return ui::ShowMessageBox(system_.Ui(), form.Handle(), text, {.kind = kind, .icon = icon});
}

}  // namespace tarvin
