/*
 * Builds the repair form and runs one repair pass inside the click on 开始修复, so the outcome is
 * shown before the handler returns. Create attaches the host to the form's handle before the
 * elements are made, and the click handler matches the button by key. The module keeps the window
 * between openings, and an open one is shown again with its last log still in the box.
 */
#include "admin/repair_window.h"

#include <memory>

#include "admin/admin_entry.h"
#include "admin/data_repair.h"
#include "admin/system_frame.h"
#include "runtime/controls/busy.h"
#include "ui/core/module_routines.h"

namespace tarvin {

RepairWindow::RepairWindow(ui::UiInstance& system, AdminModule& module)
    : host(system.Ui()),
      透明标签2(system.Ui()),
      透明标签1(system.Ui()),
      按钮2(system.Ui()),
      module_(module) {}

// The form is declared first and would be destroyed last; destroying it here takes the window away
// while the host and elements still exist.
RepairWindow::~RepairWindow() { form.Destroy(); }

bool RepairWindow::Create(rt::HWND owner) {
  if (!form.Create(
          "数据修复", "数据修复",
          {.width = kWidth, .height = kHeight, .min_button = false, .max_button = false, .owner = owner})) {
    return false;
  }
  host.Attach(form.Handle(), SystemWindowFrame(module_.SystemSkin()));
  host.OnClick([this](std::int32_t, std::int32_t key) {
    if (key == 按钮2.Key()) RepairData();
  });
  const rt::HWND window = form.Handle();
  const rt::ARGB dark = ui::ColorToArgb(0x000000, 230);
  透明标签2.Create(window, "数据修复", 24, 36, 200, 30,
                   {.text_colour = dark, .font_size = 18.0f, .font_style = 1});
  透明标签1.Create(window, "错误以及错误修复情况记录：", 24, 76, 300, 18, {.text_colour = dark});
  错误汇总框.Create(window, "错误汇总框", 24, 96, kWidth - 48, 200, {},
                    {.kind = rt::EditKind::kMultiLine, .read_only = true});
  进度条1.Create(window, "进度条1", 24, 310, kWidth - 48, 16);
  进度条1.SetRange(0, 100);
  标签1.Create(window, "标签1", 24, 332, 200, 18, "");
  标签1.SetVisible(false);
  按钮2.Create(window, "开始修复", kWidth - 120, 340, 96, 32);
  时钟1.Create(window, "时钟1", 10);
  时钟1.SetTimerEnabled(false);
  // The bar runs in a circle and measures nothing: 99 goes to 100, and the next tick puts it back
  // to 1.
  时钟1.On(rt::Event::kTick, [this] { 进度条1.SetValue(进度条1.Value() >= 100 ? 1 : 进度条1.Value() + 1); });
  host.RedrawElement();
  return true;
}

void RepairWindow::RepairData() {
  const rt::BusyGuard busy(form.Handle());
  标签1.SetCaption("修复正在运行中");
  标签1.SetVisible(true);
  时钟1.SetTimerEnabled(true);
  进度条1.SetValue(0);
  错误汇总框.SetText("");
  const RepairOutcome outcome = RunDataRepair(module_.Context());
  // Error lines come first and the failure is appended, so "没有错误" appears only when both are
  // empty.
  std::string text = outcome.errors;
  // A pass that committed has made its mends, even when its log could not be written.
  if (!outcome.failure.empty())
    text +=
        (outcome.completed ? "\r\n修复已完成，但修复记录未能写入：" : "\r\n修复未完成：") + outcome.failure;
  错误汇总框.SetText(text.empty() ? "没有错误" : text);
  进度条1.SetValue(100);
  时钟1.SetTimerEnabled(false);
}

void AdminModule::OpenRepairWindow() {
  ++repair_window_calls_;
  if (ui_ == nullptr) return;
  // Exists is asked as well as the pointer, because the object outlives its closed form and also
  // stays behind after a failed Create; both cases build a new window.
  if (repair_window_ && repair_window_->Exists()) return static_cast<void>(repair_window_->form.Show());
  repair_window_ = std::make_shared<RepairWindow>(*ui_, *this);
  if (repair_window_->Create(Context().owner_window)) repair_window_->form.Show();
}

}  // namespace tarvin
