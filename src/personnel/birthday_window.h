#pragma once
// The birthday reminder "生日唤醒" of the personnel instance: the people whose birthday is today
// with their age, listed once when it opens, beside the roster's right edge. Which roster field
// holds the birth date is a setting (section 生日提示窗, key 出生年月), changed with caption
// button 128; the list follows it at the next opening.
#include <string>
#include <string_view>

#include "runtime/controls/form.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class RosterWindow;

inline constexpr std::string_view kBirthdayWindowTitle = "生日唤醒";
inline constexpr std::string_view kBirthdaySection = "生日提示窗";
inline constexpr std::string_view kBirthdayKey = "出生年月";
inline constexpr std::string_view kBirthdayFieldUnknownText =
    "数据库对出生年月的认知失败，如果你已修改出生年月在数据库中的名称，请点本窗口顶端的生日设置手动链接";

class BirthdayReminderWindow {
 public:
  static constexpr int kWidth = 201;
  static constexpr int kHeight = 423;

  BirthdayReminderWindow(ui::UiInstance& personnel_ui, RosterWindow& roster);
  ~BirthdayReminderWindow();
  BirthdayReminderWindow(const BirthdayReminderWindow&) = delete;
  BirthdayReminderWindow& operator=(const BirthdayReminderWindow&) = delete;

  bool Create();
  bool IsOpen() const { return form.Exists(); }
  // Caption button 128: asks for the birth-date field's name and stores it.
  void SetBirthdayField();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel date_line;
  ui::UiItemView list;

 private:
  void ListBirthdays();

  ui::UiInstance& ui_;
  RosterWindow& roster_;
};

}  // namespace tarvin
