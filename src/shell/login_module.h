#pragma once
// The login module of the system windows: the start-up login and the re-login, each showing a
// modal login window, and what the window's commands do. The operator table is read when the
// window opens; passwords are only ever checked against its stored hashes (VerifyOperatorPassword)
// and never kept. A login with the installation's default password must set a new one first.
#include <memory>
#include <string>
#include <vector>

#include "core/change_signal.h"
#include "core/login_state.h"
#include "core/operator_table.h"
#include "core/shared_context.h"
#include "shell/login_window.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

enum class LoginOutcome {
  kLoggedIn,      // the context holds the new operator, group and rights
  kClosed,        // the window was closed without a login; nothing changed
  kLeaveProgram,  // 退出, or the operator table could not be read (after a message)
};

class LoginModule {
 public:
  static constexpr std::string_view kIndustryWord = "服装行业";

  LoginModule(SharedContext& context, LoginModuleState& state, ui::UiInstance& system);
  ~LoginModule();
  LoginModule(const LoginModule&) = delete;
  LoginModule& operator=(const LoginModule&) = delete;

  // The start-up login: the module takes the mode, the instance handle and the industry word,
  // shows the login window (the unit window in mode 21) without showing its owner and, after a
  // login, copies the operator, group, rights and operator-table path into the context; in mode 21
  // the chosen unit's folder hsk\<code> becomes the context's accounting folder (as at a re-login).
  LoginOutcome LoginModuleEntry(int operating_mode);
  // The re-login: the context's rights are cleared first; a login shows the owner window again and
  // hands the new operator, group and rights to the context.
  LoginOutcome ReloginEntry(int operating_mode);

  // The open login window, while one shows (tests drive it).
  LoginWindow* Window() { return window_.get(); }
  // The icon the login windows carry in their title bar.
  void SetIcon(rt::HICON icon) { icon_ = icon; }
  // The next login window closes itself once it shows and is idle (--quit-after-start).
  void CloseNextLoginWhenIdle() { close_when_idle_ = true; }

 private:
  LoginOutcome ShowLoginWindow();
  bool LoadOperatorRows();
  void OnCommand(LoginCommand command);
  void OnGroupChosen();
  void OnNameChosen();
  void TryLogin();
  void ChangeLoginPassword();
  void Finish(LoginOutcome outcome);
  // Asks for a new password (hidden and twice while the check box is ticked); false, after saying
  // why, when it is cancelled or cannot be stored.
  bool AskNewPassword(std::string& password);
  // Stores the hash of `password` for `name` in the record of group row `row`: empty when stored,
  // else the failure to say (the table and why, then "修改失败").
  std::string StorePassword(int row, const std::string& name, const std::string& password);
  void Message(std::string_view text, int icon = 0);
  std::string SkinBytes() const;
  bool IsUnitWindow() const;
  // The code of the chosen unit (列表框1's item); empty when none is chosen.
  std::string ChosenUnitCode() const;
  // In the unit window, the chosen unit's folder hsk\<code> becomes the context's accounting folder.
  void TakeUnitFolder();
  // The unit logged in to renamed in 核算单位设置: its new name is what the books print from now on.
  void FollowUnitRename(std::string_view code);

  SharedContext& context_;
  LoginModuleState& state_;
  ui::UiInstance& system_;
  rt::HICON icon_ = 0;
  bool close_when_idle_ = false;
  std::unique_ptr<LoginWindow> window_;
  // OperatorRows: the operator table as the window read it, row n = group item n = record n + 1.
  std::vector<OperatorGroupRecord> rows_;
  // The unit window's hidden lists: each name's 单位 text, each unit's code.
  std::vector<std::string> unit_texts_;
  std::vector<std::string> unit_codes_;
  LoginOutcome outcome_ = LoginOutcome::kClosed;
  ChangeSubscription unit_renames_;
};

}  // namespace tarvin
