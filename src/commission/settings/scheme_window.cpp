/*
 * Lets the user pick the commission scheme with four radio buttons and stores the choice in an ini
 * file as soon as it is clicked. Create builds the buttons and then TickStoredScheme shows the
 * stored value. OptionClicked handles later clicks and falls back on TickStoredScheme when the
 * write fails, so the ticks follow the file.
 */
#include "commission/settings/scheme_window.h"

#include <utility>

#include "core/commission_mode.h"
#include "core/settings_options.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {

void RegisterCommissionSettingsOptions(SettingsOptionRegistry& registry) {
  // A click saves: no button. From the scheme by region and goods, the one by sales total changes
  // which commission statistics open.
  registry.Declare(
      {"提成方案管理", "tc.ini", "tcfa", "xzfa", "总额单选框", "", "", "提成统计 按方案", "单位单选框="});
}

SchemeWindow::SchemeWindow(std::string commission_folder)
    : commission_folder_(std::move(commission_folder)) {}

SchemeWindow::~SchemeWindow() { 提成方案管理.Destroy(); }

bool SchemeWindow::Create() {
  提成方案管理.On(rt::Event::kCreated, [this] {
    分组框11.Create(提成方案管理.Handle(), "分组框11", 12, 8, 339, 172, "编辑提成方案");
    const rt::HWND box = 分组框11.Handle();
    总额单选框.Create(box, "总额单选框", 24, 26, 290, 24, "1、按销售总额定比例");
    单位单选框.Create(box, "单位单选框", 24, 60, 290, 24, "2、按分区和商品结合定比例");
    关闭单选框.Create(box, "关闭单选框", 24, 94, 290, 24, "4、关闭系统提成");
    单选框4.Create(box, "单选框4", 24, 128, 290, 24, "3、按1、2结合定比例");
  });
  总额单选框.On(rt::Event::kClick, [this] { OptionClicked(总额单选框, "1"); });
  单位单选框.On(rt::Event::kClick, [this] { OptionClicked(单位单选框, "2"); });
  关闭单选框.On(rt::Event::kClick, [this] { OptionClicked(关闭单选框, "3"); });
  单选框4.On(rt::Event::kClick, [this] { OptionClicked(单选框4, "4"); });
  if (!提成方案管理.Create("提成方案管理", "提成方案管理", dialogs::FixedDialogOptions(kWidth, kHeight)))
    return false;
  // Must come after the form is made, since the buttons exist only once its created event has run.
  TickStoredScheme();
  return true;
}

void SchemeWindow::TickStoredScheme() {
  const std::string scheme = ReadCommissionMode(commission_folder_);
  // A stored "3", an empty value and an unknown one all end at 关闭单选框.
  rt::RadioButton& ticked = scheme == "1"   ? 总额单选框
                            : scheme == "2" ? 单位单选框
                            : scheme == "4" ? 单选框4
                                            : 关闭单选框;
  // Without this flag, showing the scheme would write it: a stored "7" ticks 关闭单选框, whose click
  // event would then replace it with "3".
  ticking_ = true;
  for (rt::RadioButton* option : {&总额单选框, &单位单选框, &关闭单选框, &单选框4})
    option->SetValue(option == &ticked);
  ticking_ = false;
}

void SchemeWindow::OptionClicked(rt::RadioButton& option, std::string_view value) {
  // A click event from an option that is not ticked stores nothing.
  if (ticking_ || !option.Value()) return;
  if (rt::WriteIniItem(rt::JoinPath(commission_folder_, "tc.ini"), "tcfa", "xzfa", value)) return;
  // The tick must not claim a scheme the file does not hold.
  rt::StandardMessageBox(rt::IniLastError(), rt::kBoxCritical);
  // With "1" stored, a failed click on the second option puts the tick back on the first.
  TickStoredScheme();
}

}  // namespace tarvin
