#pragma once
// The operator login window "操作员登录" of the system windows' instance, 490 × 286: a skinned
// window host with the banner, the group, name and password rows, the welcome line, the buttons
// 登录, 修改密码 and 退出 and the hidden-input check box.
//
// Every window of the system is written this way: one class in its sub-application's folder that
// owns its host and elements as named members (the system's control names where it names them),
// builds them against its instance's UiLibraryInstance in its creation, and releases them with
// itself. Destroying the class destroys its window; the host detaches and removes the elements.
#include <functional>
#include <string>

#include "runtime/gdi/types.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_check_box.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// What the window shows that is not its own: the skin and the banner as image file bytes, the
// industry word of the welcome line and the owner window.
struct LoginWindowLook {
  std::string skin;
  std::string banner;
  std::string industry_word = "服装行业";
  rt::HWND owner = 0;
};

// The commands of the window's three buttons.
enum class LoginCommand { kLogin, kChangePassword, kLeave };

class LoginWindow {
 public:
  static constexpr int kWidth = 490;
  static constexpr int kHeight = 286;

  explicit LoginWindow(ui::UiInstance& system);
  // Destroys the window when it is still open.
  ~LoginWindow();
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Creates the window, hidden and centred on the screen, attaches the host with the skin and
  // creates the elements in their Tab order: the buttons, the password box, the welcome line, the
  // captions, the banner and the check box. False when the window cannot be made.
  bool Create(const LoginWindowLook& look);
  rt::HWND Handle() const { return window_; }

  // Told of a click on one of the three buttons.
  std::function<void(LoginCommand)> on_command;

  ui::WindowHost host;
  ui::UiButton 登录;
  ui::UiButton 修改密码;
  ui::UiButton 退出;
  ui::UiEditBox 密码编辑框;
  ui::UiLabel welcome_line;
  ui::UiLabel group_caption;
  ui::UiLabel name_caption;
  ui::UiLabel password_caption;
  // Where the group list 用户组框 and the name list 姓名框 (the run time's drop-down lists) go; plain
  // framed boxes stand in for them until those lists exist.
  ui::UiLabel group_list_place;
  ui::UiLabel name_list_place;
  ui::UiPicture banner;
  ui::UiCheckBox hide_password_check;

 private:
  void OnClick(std::int32_t key);

  ui::UiLibraryInstance& ui_;
  rt::HWND window_ = 0;
};

}  // namespace tarvin
