#pragma once
// 提成方案管理 (369 × 221, modal): four options that write the commission scheme of tc.ini at the
// click, with no save button. The two last captions do not match their stored values: "3、…"
// stores "4" and "4、…" stores "3", as every reader of the scheme expects.
#include <string>
#include <string_view>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"

namespace tarvin {

class SettingsOptionRegistry;
// The scheme as 提成方案管理 saves it, with what reads it.
void RegisterCommissionSettingsOptions(SettingsOptionRegistry& registry);

class SchemeWindow {
 public:
  static constexpr int kWidth = 369;
  static constexpr int kHeight = 221;

  explicit SchemeWindow(std::string commission_folder);
  ~SchemeWindow();
  SchemeWindow(const SchemeWindow&) = delete;
  SchemeWindow& operator=(const SchemeWindow&) = delete;

  // Makes the window (hidden) and ticks the option tc.ini holds; false when it could not be made.
  bool Create();
  // An option was clicked: when it is now ticked, its value goes to tc.ini at once.
  void OptionClicked(rt::RadioButton& option, std::string_view value);

  rt::Form 提成方案管理;
  rt::GroupBox 分组框11;
  rt::RadioButton 总额单选框;
  rt::RadioButton 单位单选框;
  rt::RadioButton 关闭单选框;
  rt::RadioButton 单选框4;

 private:
  // Ticks the option of the stored scheme; the closed option for anything else, none included.
  void TickStoredScheme();

  std::string commission_folder_;
  bool ticking_ = false;  // the options' click events fire when the window ticks them itself
};

}  // namespace tarvin
