/*
 * Builds the login window in its two kinds, operator and unit, and turns clicks, list choices and
 * Enter into LoginCommand values. Create makes the form first, since the drawn elements and the
 * native lists are all placed on its handle. Keys arrive by two routes: the host's handler for the
 * drawn surface and the form's key preview for the lists. Nothing is checked or stored here;
 * whoever receives the commands reads the controls.
 */
#include "shell/login_window.h"

#include "admin/system_frame.h"
#include "core/entry_fields.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_model.h"

namespace tarvin {
namespace {

// Rows of the right-hand column: the lists and the password box, by window kind.
struct Rows {
  // Top edges in the form's coordinates. `unit` is 0 for the operator window, where neither the
  // unit caption nor the unit list is created.
  int group, name, unit, password, buttons;
};
constexpr Rows kOperatorRows{112, 138, 0, 163, 206};
constexpr Rows kUnitRows{112, 136, 160, 183, 220};

}  // namespace

// Ties the drawn elements to one UI instance; their windows are made later, in Create.
LoginWindow::LoginWindow(ui::UiInstance& system)
    : host(system.Ui()),
      登录(system.Ui()),
      修改密码(system.Ui()),
      退出(system.Ui()),
      密码编辑框(system.Ui()),
      welcome_line(system.Ui()),
      group_caption(system.Ui()),
      name_caption(system.Ui()),
      unit_caption(system.Ui()),
      password_caption(system.Ui()),
      banner(system.Ui()),
      hide_password_check(system.Ui()) {}

// The body runs before the members are destroyed, so messages sent while the form closes still
// find the elements and lists alive.
LoginWindow::~LoginWindow() { form.Destroy(); }

bool LoginWindow::Create(const LoginWindowLook& look) {
  kind_ = look.kind;
  const bool unit = kind_ == LoginWindowKind::kUnit;
  if (!form.Create(unit ? "UnitLoginWindow" : "OperatorLoginWindow", "操作员登录",
                   {.width = kWidth, .height = kHeight, .max_button = false, .owner = look.owner}))
    return false;
  if (look.icon != 0) rt::SendMessageA(form.Handle(), rt::WM_SETICON, rt::ICON_SMALL, look.icon);
  // No caption row, square corners: the login's own buttons are all it offers.
  host.Attach(form.Handle(), SystemWindowFrame(look.skin, 0));
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  // Enter on the surface logs in, whatever element has the focus (a focused button is not clicked).
  host.OnKeyDown([this](std::int32_t, std::int32_t, std::int32_t key) {
    // Other keys return -1 and are not handled here; Enter returns 0 once the login command has
    // run.
    if (key != rt::VK_RETURN) return -1;
    Command(LoginCommand::kLogin);
    return 0;
  });
  CreateElements(look);
  CreateLists();
  return true;
}

void LoginWindow::CreateElements(const LoginWindowLook& look) {
  const bool unit = kind_ == LoginWindowKind::kUnit;
  const Rows rows = unit ? kUnitRows : kOperatorRows;
  const rt::HWND window = form.Handle();
  // A lambda because the box is created at a different point in each kind: before the buttons in
  // the unit window, after them in the operator window.
  const auto password_box = [&] {
    密码编辑框.Create(window, "", 312, rows.password, 128, 22,
                      {.input_mode = ui::kEditPassword,
                       .text_colour = ui::ColorToArgb(0x000080, 200),
                       .background = ui::ColorToArgb(0xFFFFFF, 255),
                       .font_size = 18.0f,
                       .font_style = 1,
                       .frame = ui::ColorToArgb(0xFF8800, 80)});
    MarkFieldless(密码编辑框, "a password, compared with the stored one");
  };
  if (unit) password_box();
  const ui::UiButtonOptions button{.text_colour = ui::ColorToArgb(0x000000, 200)};
  // Each button is 76 wide with a gap of 2: 228 + 76 = 304, and the next starts at 306. A longer
  // caption means moving those to its right.
  登录.Create(window, "登录", 228, rows.buttons, 76, 28, button);
  修改密码.Create(window, "修改密码", 306, rows.buttons, 76, 28, button);
  退出.Create(window, "退出", 384, rows.buttons, 76, 28, button);
  // The buttons' Alt letters while the surface has the keyboard.
  host.SetMnemonic(登录.Key(), 'O');
  host.SetMnemonic(修改密码.Key(), 'B');
  host.SetMnemonic(退出.Key(), 'C');
  if (!unit) password_box();
  welcome_line.Create(window, "欢迎使用Tarvin" + look.industry_word + "管理软件", 20, 230, 200, 30,
                      {.text_colour = ui::ColorToArgb(0x000000, 200)});
  const ui::UiLabelOptions caption{.font_size = 14.0f, .font_style = 1 | 4};
  group_caption.Create(window, unit ? "分    组：" : "分  组：", 240, rows.group, 60, 22, caption);
  name_caption.Create(window, unit ? "姓    名：" : "姓  名：", 240, rows.name, 60, 22, caption);
  if (unit) unit_caption.Create(window, "核算单位：", 240, rows.unit, 60, 22, caption);
  password_caption.Create(window, unit ? "密    码：" : "密  码：", 240, unit ? rows.password : 164, 60, 22,
                          caption);
  // Below the caption text (which ends 28 down) and above the first list.
  banner.Create(window, 12, 30, 468, 80, look.banner);
  // Governs the prompts for a new password, not the password box above, which is masked in either
  // case.
  hide_password_check.Create(window, "修改密码时隐藏密码内容", 20, kHeight - 28, kWidth - 40, 22, 0,
                             {.text_colour = ui::ColorToArgb(0x000000, 240)});
}

void LoginWindow::CreateLists() {
  const bool unit = kind_ == LoginWindowKind::kUnit;
  const Rows rows = unit ? kUnitRows : kOperatorRows;
  const rt::HWND window = form.Handle();
  用户组框.Create(window, "用户组框", 312, rows.group, 128, 22);
  姓名框.Create(window, "姓名框", 312, rows.name, 128, 22);
  // Left uncreated in the operator window, so its handle stays 0; OnListKey tests for that. It has
  // no chosen event, as the unit is read when the login is tried.
  if (unit) 单位组合框.Create(window, "单位组合框", 312, rows.unit, 128, 22);
  用户组框.On(rt::Event::kChosen, [this] { Command(LoginCommand::kGroupChosen); });
  姓名框.On(rt::Event::kChosen, [this] { Command(LoginCommand::kNameChosen); });
  // The lists are native controls with their own focus, so the host's key handler does not see
  // their keys. Preview lets the form have them first.
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& key) { OnListKey(key); });
}

// The tests run on after a command. That works because a finished login only hides the window,
// leaving this object alive until the modal loop ends.
void LoginWindow::OnClick(std::int32_t key, std::int32_t kind) {
  if (key == 登录.Key()) Command(LoginCommand::kLogin);
  if (key == 修改密码.Key()) Command(LoginCommand::kChangePassword);
  if (key == 退出.Key()) Command(LoginCommand::kLeave);
  if (kind == ui::kKindCheckBox && key == hide_password_check.Key()) Command(LoginCommand::kCheckBoxClicked);
}

void LoginWindow::OnListKey(rt::ControlEvent& key) {
  // Alt letters reach the host's mnemonics from anywhere on the form; Enter in a list is ours to
  // take, unless the list is open and Enter chooses its item.
  if (key.key != rt::VK_RETURN || key.shift != 0) return;
  const rt::HWND focus = rt::GetFocus();
  for (const rt::ComboBox* list : {&用户组框, &姓名框, &单位组合框}) {
    // GetFocus gives 0 when no window of this thread has the focus, which would equal the handle
    // of a list that was not created; the first test rules that out.
    if (list->Handle() == 0 || list->Handle() != focus || list->IsDroppedDown()) continue;
    // Cleared before the command runs, so the list does not act on the same Enter afterwards.
    key.key = 0;
    Command(LoginCommand::kLogin);
    return;
  }
}

}  // namespace tarvin
