/*
 * Runs the start-up login and the re-login, from opening the modal window to handing its result to
 * the shared context. Both entries prepare state_, then ShowLoginWindow builds the window, reads
 * the operator table into rows_ and waits until the window hides, while OnCommand serves its
 * buttons and lists. Positions tie the data together: group item n is rows_[n] and table record n
 * + 1, and unit_texts_ and unit_codes_ run parallel to the name and unit lists. A successful login
 * fills state_ first; the entries copy it to the context once the window is gone.
 */
#include "shell/login_module.h"

#include <algorithm>
#include <optional>

#include "accounting/chart/accounting_units.h"
#include "core/key_holders.h"
#include "core/key_settings.h"
#include "core/read_result.h"
#include "core/table_signals.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/picture_cache.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/close_when_idle.h"
#include "runtime/win/window.h"
#include "shell/art/shell_art.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr int kUnitMode = 21;
constexpr std::string_view kItemSeparator = "|";

// The part of a 分组 after its last "|", as the group list shows it.
std::string GroupListText(const std::string& group) {
  // Positions count from 1 and 0 means no bar, so the position of the one-byte bar is also the
  // offset just after it: "A|B" gives 2, and substr(2) is "B".
  const std::size_t bar = rt::FindTextReverse(group, kItemSeparator);
  return bar == 0 ? group : group.substr(bar);
}

// Compares whole items exactly and gives the first match of duplicates, or -1 when there is none.
int IndexOf(const std::vector<std::string>& items, const std::string& item) {
  const auto found = std::find(items.begin(), items.end(), item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

// The subscription's callback holds `this`. unit_renames_ is the last member declared, so it is
// made after the members the callback uses and destroyed before them.
LoginModule::LoginModule(SharedContext& context, LoginModuleState& state, ui::UiInstance& system)
    : context_(context),
      state_(state),
      system_(system),
      unit_renames_(context.Signals().Of(StoredTable::kAccountingUnits),
                    [this](RecordChange, std::string_view code) { FollowUnitRename(code); }) {}

LoginModule::~LoginModule() = default;

LoginOutcome LoginModule::LoginModuleEntry(int operating_mode) {
  // The report component is linked into the program, so nothing is registered here.
  state_.mode = operating_mode;
  state_.industry_word = kIndustryWord;
  state_.instance_handle = context_.instance_event;
  // True marks the start-up login and false the re-login; TryLogin shows the owner window only
  // when it is false.
  state_.relogin_marker = true;
  state_.unit_name.clear();
  state_.unit_code.clear();
  const LoginOutcome outcome = ShowLoginWindow();
  // Any other outcome leaves the operator, group and rights in the context as they were.
  if (outcome == LoginOutcome::kLoggedIn) {
    TakeUnitFolder();
    context_.operator_name = state_.operator_name;
    context_.operator_group = state_.group;
    context_.rights = state_.rights;
  }
  return outcome;
}

LoginOutcome LoginModule::ReloginEntry(int operating_mode) {
  // Seeded from the context because the name is written back below whatever the outcome; without a
  // login the operator stays the same.
  state_.operator_name = context_.operator_name;
  state_.unit_name.clear();
  state_.unit_code.clear();
  state_.relogin_marker = false;
  state_.mode = operating_mode;
  // The context holds no rights while the window is open. They come back from state_.rights below,
  // which TryLogin does not touch before a login has passed its checks.
  context_.rights = {};
  const LoginOutcome outcome = ShowLoginWindow();
  if (outcome == LoginOutcome::kLoggedIn) TakeUnitFolder();
  // Runs for each outcome, not just a login: after a closed window this puts back the group and
  // rights that state_ still holds.
  context_.operator_name = state_.operator_name;
  context_.operator_group = state_.group;
  context_.rights = state_.rights;
  return outcome;
}

// Reads state_.mode, so both entries set the mode before ShowLoginWindow picks the window kind.
bool LoginModule::IsUnitWindow() const { return state_.mode == kUnitMode; }

void LoginModule::TakeUnitFolder() {
  if (!IsUnitWindow()) return;
  // The books of the chosen unit; a code that names no unit folder was refused at the login. Its
  // name goes with them: the accounting windows print it after "核算单位：".
  if (const std::optional<double> code = ParseUnitCode(state_.unit_code)) {
    context_.accounting_folder = UnitFolderPath(context_, *code);
    context_.shop_name = state_.unit_name;
  }
}

void LoginModule::FollowUnitRename(std::string_view code) {
  // An empty code names no particular unit, so it is followed like a change to the unit logged in
  // to. With no unit logged in there is nothing to update.
  if (!IsUnitWindow() || state_.unit_code.empty() || (!code.empty() && code != state_.unit_code)) return;
  const std::optional<double> logged_in = ParseUnitCode(state_.unit_code);
  std::vector<AccountingUnit> units;
  if (!logged_in || !LoadAccountingUnits(context_, units)) return;
  for (const AccountingUnit& unit : units) {
    // The code is parsed and formatted again before the comparison, so the table's codes are
    // matched against UnitCodeText's form and not the text taken from the 单位 field. When no unit
    // matches, the old name stays.
    if (unit.code != UnitCodeText(*logged_in)) continue;
    state_.unit_name = unit.name;
    context_.shop_name = state_.unit_name;
    return;
  }
}

LoginOutcome LoginModule::ShowLoginWindow() {
  // Closing the window without a command does not reach Finish, so this preset value is what such
  // a close returns.
  outcome_ = LoginOutcome::kClosed;
  window_ = std::make_unique<LoginWindow>(system_);
  LoginWindowLook look{
      .kind = IsUnitWindow() ? LoginWindowKind::kUnit : LoginWindowKind::kOperator,
      .skin = SkinBytes(),
      .banner = std::string(LoginBannerGif()),
      .industry_word = state_.industry_word.empty() ? std::string(kIndustryWord) : state_.industry_word,
      .owner = context_.owner_window,
      .icon = icon_};
  // Connected before Create, so the handler is in place when the window's controls start to send
  // commands.
  window_->on_command = [this](LoginCommand command) { OnCommand(command); };
  if (!window_->Create(look)) {
    window_.reset();
    return LoginOutcome::kClosed;
  }
  if (!LoadOperatorRows()) {
    // The engine's reason (a damaged file, a field the table lacks) goes with the table's name.
    const std::string reason = rt::TableLastError();
    // The window goes first, so Message finds window_ empty and shows the box without an owner.
    window_.reset();
    Message("无法打开操作员数据表 tzrb\\pswd.edb" + (reason.empty() ? std::string() : "（" + reason + "）") +
                "，程序将退出。",
            ui::kIconError);
    return LoginOutcome::kLeaveProgram;
  }
  window_->用户组框.SetFocus();
  // Has to be requested before ShowModal, which does not return until the window is done. The flag
  // is then cleared, so it serves one window.
  if (close_when_idle_) rt::CloseWhenIdle(window_->form.Handle());
  close_when_idle_ = false;
  window_->form.ShowModal();
  window_.reset();
  return outcome_;
}

bool LoginModule::LoadOperatorRows() {
  rows_.clear();
  window_->用户组框.Clear();
  rt::TableFile table;
  {
    // The inner scope ends the password's life as soon as the table has been opened, before the
    // records are read.
    const rt::ScopedSecret password = TablePassword(context_);
    if (!table.Open(context_.operator_table_path, password.View())) return false;
  }
  std::vector<std::string> groups;
  // rows_ and groups grow in step, in table order. Sorting or skipping in one of them would make a
  // chosen group check passwords against another group's record.
  for (bool more = table.First(); more; more = table.Next()) {
    rows_.push_back(ReadOperatorGroupRecord(table));
    groups.push_back(GroupListText(rows_.back().group));
  }
  window_->用户组框.SetItems(groups);
  return true;
}

void LoginModule::OnCommand(LoginCommand command) {
  switch (command) {
    case LoginCommand::kLogin:
      TryLogin();
      break;
    case LoginCommand::kChangePassword:
      ChangeLoginPassword();
      break;
    case LoginCommand::kLeave:
      Finish(LoginOutcome::kLeaveProgram);
      break;
    case LoginCommand::kCheckBoxClicked:
      if (IsUnitWindow()) TryLogin();
      break;
    case LoginCommand::kGroupChosen:
      OnGroupChosen();
      break;
    case LoginCommand::kNameChosen:
      if (IsUnitWindow()) OnNameChosen();
      break;
  }
}

// The old names and unit texts are cleared before the row is checked, so text that matches no item
// leaves both empty.
void LoginModule::OnGroupChosen() {
  const int row = window_->用户组框.ListIndex();
  window_->姓名框.Clear();
  unit_texts_.clear();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const OperatorGroupRecord& record = rows_[static_cast<std::size_t>(row)];
  const std::vector<std::string> names = rt::Split(record.names, kItemSeparator);
  const std::vector<std::string> units = rt::Split(record.units, kItemSeparator);
  window_->姓名框.SetItems(names);
  // A 单位 list shorter than the names leaves the later operators without units.
  for (std::size_t i = 0; i < names.size(); ++i) unit_texts_.push_back(i < units.size() ? units[i] : "");
}

void LoginModule::OnNameChosen() {
  window_->单位组合框.Clear();
  unit_codes_.clear();
  const int name = window_->姓名框.ListIndex();
  if (name < 0 || name >= static_cast<int>(unit_texts_.size())) return;
  std::vector<std::string> units;
  // Units are separated by "&", and each is a name and a code around "!": "A!1001&B!1002" gives
  // the items A and B with the codes 1001 and 1002. A part without "!" gets an empty code, which
  // keeps the two lists the same length.
  for (const std::string& unit : rt::Split(unit_texts_[static_cast<std::size_t>(name)], "&")) {
    const std::vector<std::string> parts = rt::Split(unit, "!");
    units.push_back(parts.empty() ? "" : parts[0]);
    unit_codes_.push_back(parts.size() > 1 ? parts[1] : "");
  }
  window_->单位组合框.SetItems(units);
}

// Each failed check shows its message and returns with the window still open and state_ untouched,
// so the user can correct the entry and try again.
void LoginModule::TryLogin() {
  LoginWindow& window = *window_;
  const std::string typed = window.密码编辑框.Content();
  if (window.用户组框.Text().empty()) return Message("请填写分组名称");
  if (window.姓名框.Text().empty()) return Message("请填写用户名称");
  if (typed.empty()) return Message("请填写密码");
  if (IsUnitWindow() && window.单位组合框.ListIndex() < 0) return Message("请选择核算单位");
  // The code becomes a folder name: only a unit code may, never other text of the 单位 field.
  if (IsUnitWindow() && !ParseUnitCode(ChosenUnitCode())) return Message("请选择核算单位");
  const int row = window.用户组框.ListIndex();
  const std::string name = window.姓名框.Text();
  // A group typed by hand that matches no item has row -1; it gets the same answer as a wrong
  // password, and the range check keeps it from indexing rows_.
  if (row < 0 || row >= static_cast<int>(rows_.size()) ||
      !VerifyOperatorPassword(rows_[static_cast<std::size_t>(row)], name, typed))
    return Message("密码错误", ui::kIconWarning);
  // The installation's default password opens the first login only to be replaced.
  if (typed == DefaultOperatorPassword(context_.program_folder)) {
    Message("您使用的是初始密码，请先设置新的密码再登录。", ui::kIconInformation);
    std::string fresh;
    if (!AskNewPassword(fresh)) return;
    if (fresh == typed) return Message("新密码不能与初始密码相同", ui::kIconWarning);
    // StorePassword also updates rows_, and the login then goes on without asking for the new
    // password again. A cancelled or failed change returns before state_ is filled.
    if (const std::string failed = StorePassword(row, name, fresh); !failed.empty())
      return Message(failed, ui::kIconError);
  }
  // The full group text is kept, not the shortened one the list shows. The record number counts
  // from 1, so row 0 is record 1.
  state_.group = rows_[static_cast<std::size_t>(row)].group;
  state_.group_record = row + 1;
  state_.operator_name = name;
  if (IsUnitWindow()) {
    state_.unit_name = window.单位组合框.Text();
    state_.unit_code = ChosenUnitCode();
  }
  // Called once the group, operator and unit are in state_, which it is given, and before Finish
  // lets the entries copy state_.rights to the context.
  LoadGroupRights(state_, context_);
  if (!state_.relogin_marker && context_.owner_window != 0)
    rt::ShowWindow(context_.owner_window, rt::SW_SHOW);
  Finish(LoginOutcome::kLoggedIn);
}

// The unit list shows names only, so its position is looked up in unit_codes_, which OnNameChosen
// fills in the same order.
std::string LoginModule::ChosenUnitCode() const {
  const int unit = window_->单位组合框.ListIndex();
  return unit >= 0 && unit < static_cast<int>(unit_codes_.size())
             ? unit_codes_[static_cast<std::size_t>(unit)]
             : std::string();
}

void LoginModule::ChangeLoginPassword() {
  LoginWindow& window = *window_;
  const int row = window.用户组框.ListIndex();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return Message("请选择一个分组");
  if (window.姓名框.ListIndex() < 0) return Message("请选择一个姓名");
  const std::string typed = window.密码编辑框.Content();
  if (typed.empty()) return Message("请填写现有密码");
  const OperatorGroupRecord& record = rows_[static_cast<std::size_t>(row)];
  const std::string name = window.姓名框.Text();
  // The box's text is checked against the record itself, because the new password is stored under
  // this name.
  if (IndexOf(rt::Split(record.names, kItemSeparator), name) < 0)
    return Message("用户不存在", ui::kIconError);
  if (!VerifyOperatorPassword(record, name, typed)) return Message("现有密码错误", ui::kIconError);
  std::string fresh;
  if (!AskNewPassword(fresh)) return;
  if (const std::string failed = StorePassword(row, name, fresh); !failed.empty())
    return Message(failed, ui::kIconError);
  Message("修改成功,请用新密码登陆");
  // The box still holds the old password, which would fail at the next login.
  window.密码编辑框.Content(std::string());
}

bool LoginModule::AskNewPassword(std::string& password) {
  // Read once, so both prompts use the same input kind and the decision to ask twice agrees with
  // the first prompt.
  const bool hidden = window_->hide_password_check.Checked() != 0;
  const rt::InputKind kind = hidden ? rt::InputKind::kMasked : rt::InputKind::kText;
  const rt::InputBoxResult first = rt::InputBox("请输入修改密码", "修改密码", {}, kind, window_->Handle());
  if (!first.confirmed) return false;
  const auto refuse = [this](std::string_view text) {
    Message(text, ui::kIconWarning);
    return false;
  };
  if (first.text.empty()) return refuse("新密码不能为空");
  if (!first.fits_gbk) return refuse("新密码中有无法保存的字符，请换用其他字符");
  // FindText counts from 1 and gives 0 when the text has no bar.
  if (rt::FindText(first.text, kItemSeparator) != 0) return refuse("新密码中不能有字符“|”");
  if (hidden) {
    // Typed unseen, so it is typed twice.
    const rt::InputBoxResult again =
        rt::InputBox("请再次输入新密码", "修改密码", {}, kind, window_->Handle());
    if (!again.confirmed) return false;
    if (again.text != first.text || !again.fits_gbk) return refuse("两次输入的新密码不一致");
  }
  // The caller's string is set only when all checks have passed; on false it is as it was.
  password = first.text;
  return true;
}

std::string LoginModule::StorePassword(int row, const std::string& name, const std::string& password) {
  constexpr std::string_view kFailed = "修改失败";
  // The change is made on a copy, so a failure in any step below leaves rows_ matching what was
  // read from the table.
  OperatorGroupRecord changed = rows_[static_cast<std::size_t>(row)];
  if (!SetOperatorPassword(changed, name, password)) return std::string(kFailed);
  const std::string& path = context_.operator_table_path;
  rt::TableFile table;
  {
    const rt::ScopedSecret table_password = TablePassword(context_);
    if (!table.Open(path, table_password.View())) return FailureText(TableUnread(path).Reason(), kFailed);
  }
  // The record of the chosen group is the one the window read at the group's position.
  if (!table.Goto(row + 1) || ReadOperatorGroupRecord(table).group != changed.group)
    return WithWayForward(
        FailureText("分组“" + changed.group + "”已在" + ShownFileName(path) + "中修改或删除", kFailed),
        "请重新打开登录窗口后再修改密码");
  if (!table.Write(kPasswordsField, changed.passwords)) return FailureText(TableUnwritten(path), kFailed);
  // Replaced only after the write succeeded, so the next check in this window takes the new
  // password.
  rows_[static_cast<std::size_t>(row)] = std::move(changed);
  return {};
}

void LoginModule::Finish(LoginOutcome outcome) {
  outcome_ = outcome;
  // Hides and does not destroy: this runs inside the window's own command handler, which still
  // needs the object. ShowLoginWindow frees it after ShowModal returns.
  window_->form.Hide();
}

void LoginModule::Message(std::string_view text, int icon) {
  const rt::HWND owner = window_ ? window_->Handle() : 0;
  // The unit window uses the standard message box, the operator window the one drawn by the UI
  // library. Without a window the owner is 0.
  if (IsUnitWindow()) {
    rt::StandardMessageBox(text, icon, {}, owner);
  } else {
    ui::ShowMessageBox(system_.Ui(), owner, text, {.icon = icon});
  }
}

std::string LoginModule::SkinBytes() const {
  // The key is the caption's first eight bytes, cut back to a whole character.
  const std::string caption =
      context_.owner_window != 0 ? rt::GetWindowTextString(context_.owner_window) : "";
  // A GBK Chinese character takes two bytes, so a caption of one letter and four such characters
  // (9 bytes) is cut to 7: the eighth byte would be half a character. Without an owner window the
  // key is empty.
  return rt::ReadPictureBytes(
      dialogs::WindowSkinPath(context_.program_folder, rt::CutGbk(caption, 8), "skin\\bk\\2.jpg"));
}

}  // namespace tarvin
