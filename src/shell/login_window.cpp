#include "shell/login_window.h"

#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"

namespace tarvin {

LoginWindow::LoginWindow(ui::UiInstance& system)
    : host(system.Ui()),
      登录(system.Ui()),
      修改密码(system.Ui()),
      退出(system.Ui()),
      密码编辑框(system.Ui()),
      welcome_line(system.Ui()),
      group_caption(system.Ui()),
      name_caption(system.Ui()),
      password_caption(system.Ui()),
      group_list_place(system.Ui()),
      name_list_place(system.Ui()),
      banner(system.Ui()),
      hide_password_check(system.Ui()),
      ui_(system.Ui()) {}

LoginWindow::~LoginWindow() {
  if (window_ != 0 && rt::IsWindow(window_)) rt::DestroyWindow(window_);
}

bool LoginWindow::Create(const LoginWindowLook& look) {
  const int x = (rt::GetSystemMetrics(rt::SM_CXSCREEN) - kWidth) / 2;
  const int y = (rt::GetSystemMetrics(rt::SM_CYSCREEN) - kHeight) / 2;
  window_ = rt::CreateWindowExA(0, ui_.options().window_class.c_str(), "操作员登录",
                                rt::WS_POPUP | rt::WS_MINIMIZEBOX, x, y, kWidth, kHeight, look.owner, 0, 0,
                                nullptr);
  if (window_ == 0) return false;
  host.Attach(window_, {.skin = look.skin, .theme_colour = 0xFFFFFF});
  host.OnClick([this](std::int32_t, std::int32_t key) { OnClick(key); });

  const ui::UiButtonOptions button;
  登录.Create(window_, "登录", 228, 206, 76, 28, button);
  修改密码.Create(window_, "修改密码", 306, 206, 76, 28, button);
  退出.Create(window_, "退出", 384, 206, 76, 28, button);
  密码编辑框.Create(window_, "", 312, 163, 128, 22,
                    {.input_mode = ui::kEditPassword,
                     .text_colour = ui::ColorToArgb(0x000080, 200),
                     .background = ui::ColorToArgb(0xFFFFFF, 255),
                     .font_size = 18.0f,
                     .font_style = 1});
  welcome_line.Create(window_, "欢迎使用Tarvin" + look.industry_word + "管理软件", 20, 230, 200, 30,
                      {.text_colour = ui::ColorToArgb(0x000000, 200)});
  const ui::UiLabelOptions caption{.font_size = 14.0f, .font_style = 1 | 4};
  group_caption.Create(window_, "分  组：", 240, 112, 60, 22, caption);
  name_caption.Create(window_, "姓  名：", 240, 138, 60, 22, caption);
  password_caption.Create(window_, "密  码：", 240, 164, 60, 22, caption);
  const ui::UiLabelOptions list_place{.gradient_mode = 0,
                                      .background1 = ui::ColorToArgb(0xFFFFFF),
                                      .background2 = ui::ColorToArgb(0xFFFFFF),
                                      .frame = 1};
  group_list_place.Create(window_, "", 312, 112, 128, 22, list_place);
  name_list_place.Create(window_, "", 312, 138, 128, 22, list_place);
  banner.Create(window_, 12, 16, 468, 88, look.banner);
  hide_password_check.Create(window_, "修改密码时隐藏密码内容", 20, kHeight - 28, kWidth - 40, 22, 0,
                             {.text_colour = ui::ColorToArgb(0x000000, 240)});
  return true;
}

void LoginWindow::OnClick(std::int32_t key) {
  if (!on_command) return;
  if (key == 登录.Key()) on_command(LoginCommand::kLogin);
  if (key == 修改密码.Key()) on_command(LoginCommand::kChangePassword);
  if (key == 退出.Key()) on_command(LoginCommand::kLeave);
}

}  // namespace tarvin
