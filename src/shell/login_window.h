#pragma once
// The operator login windows "操作员登录" of the system windows' instance, 490 × 286: a run-time
// form drawn by a window host, with the banner, the group and name lists (and, in the unit window,
// the list of accountable units), the password box, the welcome line, the buttons 登录, 修改密码
// and 退出 and the hidden-input check box. The lists are the run time's drop-down lists, which
// cannot be typed into.
//
// Every window of the system is written this way: one class in its sub-application's folder that
// owns its form, host, elements and controls as named members (the system's control names where it
// names them), builds them against its instance in its creation, and releases them with itself.
// The class only shows and reports; what a command does is the login module's (login_module.h).
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/gdi/types.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_check_box.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// OperatorLoginWindow (group, name, password) or UnitLoginWindow (and the accountable unit).
enum class LoginWindowKind { kOperator, kUnit };

// What the window shows that is not its own: the skin and the banner as image file bytes, the
// industry word of the welcome line, the owner window and the title-bar icon.
struct LoginWindowLook {
  LoginWindowKind kind = LoginWindowKind::kOperator;
  std::string skin;
  std::string banner;
  std::string industry_word = "服装行业";
  rt::HWND owner = 0;
  rt::HICON icon = 0;
};

// What the user asked for: the three buttons (and their Alt keys O, B and C), Enter, a click on the
// check box (which the unit window treats as a login), a choice in the group or name list.
enum class LoginCommand { kLogin, kChangePassword, kLeave, kCheckBoxClicked, kGroupChosen, kNameChosen };

class LoginWindow {
 public:
  static constexpr int kWidth = 490;
  static constexpr int kHeight = 286;

  explicit LoginWindow(ui::UiInstance& system);
  // Destroys the window when it is still open.
  ~LoginWindow();
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Makes the form hidden and centred, attaches the host with the skin and creates the elements in
  // their Tab order (operator window: the buttons, the password box, the welcome line, the
  // captions, the banner, the check box; the unit window puts the password box first) and the
  // lists. False when the form cannot be made.
  bool Create(const LoginWindowLook& look);
  rt::HWND Handle() const { return form.Handle(); }
  LoginWindowKind Kind() const { return kind_; }

  // Told of every command; the window does nothing by itself.
  std::function<void(LoginCommand)> on_command;

  rt::Form form;
  ui::WindowHost host;
  ui::UiButton 登录;
  ui::UiButton 修改密码;
  ui::UiButton 退出;
  ui::UiEditBox 密码编辑框;
  ui::UiLabel welcome_line;
  ui::UiLabel group_caption;
  ui::UiLabel name_caption;
  ui::UiLabel unit_caption;
  ui::UiLabel password_caption;
  ui::UiPicture banner;
  ui::UiCheckBox hide_password_check;
  rt::ComboBox 用户组框;
  rt::ComboBox 姓名框;
  rt::ComboBox 单位组合框;  // the unit window only

 private:
  void CreateElements(const LoginWindowLook& look);
  void CreateLists();
  void OnClick(std::int32_t key, std::int32_t kind);
  // Enter in a list; Enter on the surface comes through the host's key routine, and Alt+O, Alt+B
  // and Alt+C through the buttons' mnemonics, wherever the focus is.
  void OnListKey(rt::ControlEvent& key);
  void Command(LoginCommand command) {
    if (on_command) on_command(command);
  }

  LoginWindowKind kind_ = LoginWindowKind::kOperator;
};

}  // namespace tarvin
