/*
 * Fills a small window owned by the roster with the people BirthdaysToday returns, and lets the
 * user name the roster field it searches. Create makes the form, attaches the skin host, adds the
 * date line and the list, and then runs ListBirthdays once. SetBirthdayField writes the same ini
 * item that ListBirthdays reads, and leaves the rows on screen as they are. Both reach the roster
 * table through the roster window's module, so that window must stay alive while this one is used.
 */
#include "personnel/birthday_window.h"

#include "core/entry_fields.h"
#include "dialogs/window_routines.h"
#include "personnel/personnel_entry.h"
#include "personnel/roster_query.h"
#include "personnel/roster_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "ui/core/caption_button.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

BirthdayReminderWindow::BirthdayReminderWindow(ui::UiInstance& personnel_ui, RosterWindow& roster)
    : host(personnel_ui.Ui()),
      date_line(personnel_ui.Ui()),
      list(personnel_ui.Ui()),
      ui_(personnel_ui),
      roster_(roster) {}

BirthdayReminderWindow::~BirthdayReminderWindow() { form.Destroy(); }

bool BirthdayReminderWindow::Create() {
  // The right edge lies 16 pixels inside the roster's: a roster at left 100 and 1000 wide gives x
  // = 100 + 1000 - 201 - 16 = 883, and the window ends at 1084.
  if (!form.Create(kBirthdayWindowTitle, kBirthdayWindowTitle,
                   {.x = roster_.form.Left() + roster_.form.Width() - kWidth - 16,
                    .y = roster_.form.Top() + RosterWindow::kViewerTop,
                    .width = kWidth,
                    .height = kHeight,
                    .min_button = false,
                    .max_button = false,
                    .owner = roster_.Handle()}))
    return false;
  const std::string skin = dialogs::ReadWindowSkin(roster_.Module().Context().program_folder,
                                                   kPersonnelSkinKey, kPersonnelDefaultSkin);
  host.Attach(form.Handle(), {.skin = skin,
                              .frame_bits = ui::kFrameCaptionText | ui::kFrameCloseButton | ui::kCaptionSkin |
                                            ui::kCaptionSpeech,
                              .skin_stretch = 1});
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    // The skin button shows but does nothing here.
    if (kind == 1 && host.CaptionButtonCode(key) == ui::kCaptionSpeech) SetBirthdayField();
  });
  const std::string today = rt::Today().ToDateText();
  date_line.Create(form.Handle(), "今天    " + today, 16, 30, kWidth, 20,
                   {.text_colour = ui::ColorToArgb(0xFFFFFF)});
  list.Create(form.Handle(), 16, 56, kWidth - 32, kHeight - 68);
  // The casts drop the fraction: 100 and 40 pixels, together 140 of the list's 169.
  list.InsertColumn("姓名", {.width = static_cast<int>(kWidth * 0.5)});
  list.InsertColumn("周岁", {.width = static_cast<int>(kWidth * 0.2)});
  // Shown before the query, so a message from ListBirthdays has a visible window under it. A
  // failed query still leaves the window open with an empty list, and Create returns true.
  form.Show();
  ListBirthdays();
  host.RedrawElement();
  return true;
}

void BirthdayReminderWindow::ListBirthdays() {
  PersonnelModule& module = roster_.Module();
  const std::string field =
      rt::ReadIniItem(module.SettingsFile(), kBirthdaySection, kBirthdayKey, kBirthdayKey);
  const rt::DateTime today = rt::Today();
  std::string error;
  {
    // Opened only to get the error text for a table that cannot be read. The block ends the
    // object's life before BirthdaysToday goes to the same path itself.
    rt::TableFile roster;
    if (!module.OpenPersonnelTable(module.RosterPath(), roster, &error)) {
      ui::ShowMessageBox(ui_.Ui(), form.Handle(), error);
      return;
    }
  }
  const rt::ScopedSecret password = module.TablePassword();
  // No result means the field could not be used; an empty result is a normal day and ends as 共0人.
  const auto people = BirthdaysToday(module.RosterPath(), password.View(), field, today);
  if (!people) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), kBirthdayFieldUnknownText);
    return;
  }
  for (const auto& [name, age] : *people) {
    const int row = list.InsertRow(name);
    list.CellText(row, 2, std::to_string(age));
  }
  date_line.SetText("今天  " + today.ToDateText() + "  共" + std::to_string(people->size()) + "人");
}

void BirthdayReminderWindow::SetBirthdayField() {
  const rt::InputBoxResult answer =
      rt::InputBox("填写出生年月在数据库中的名称", "出生年月名称链接", kBirthdayKey, rt::InputKind::kText,
                   form.Handle(), Fieldless(kIniSetting));
  if (!answer.confirmed) return;
  // A name the roster cannot read birthdays from would only empty the list at the next opening.
  PersonnelModule& module = roster_.Module();
  const rt::ScopedSecret password = module.TablePassword();
  // An empty refusal means the name is accepted; otherwise the stored setting stays as it was.
  if (const std::string refusal = BirthFieldRefusal(module.RosterPath(), password.View(), answer.text);
      !refusal.empty()) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), refusal);
    return;
  }
  if (!rt::WriteIniItem(roster_.Module().SettingsFile(), kBirthdaySection, kBirthdayKey, answer.text)) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), rt::IniLastError());
    return;
  }
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), "设置完成，请重启本窗口");
}

}  // namespace tarvin
