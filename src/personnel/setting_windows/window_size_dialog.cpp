#include "personnel/setting_windows/window_size_dialog.h"

#include "personnel/setting_windows/setting_windows.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kMargin = 16;
constexpr int kSmallestSide = 10;

}  // namespace

StoredWindowSize ReadWindowSize(std::string_view settings_file, std::string_view section) {
  return {rt::ReadIniItem(settings_file, section, kWindowWidthKey, "800"),
          rt::ReadIniItem(settings_file, section, kWindowHeightKey, "600"),
          rt::ReadIniItem(settings_file, section, kGridScaleKey, "136")};
}

WindowSizeDialog::WindowSizeDialog(ui::UiInstance& personnel_ui, PersonnelModule& module, rt::Form& target,
                                   rt::GridControl& grid, std::string_view section)
    : personnel_ui_(personnel_ui), module_(module), target_(target), grid_(grid), section_(section) {}

WindowSizeDialog::~WindowSizeDialog() { form.Destroy(); }

bool WindowSizeDialog::Create() {
  if (!CreateSettingForm(form, "WindowSizeDialog", kCaption, 220, 150, target_.Handle())) return false;
  const rt::HWND window = form.Handle();
  宽度标签.Create(window, "宽度标签", 12, 14, 80, 22, "窗口宽度");
  宽度框.Create(window, "宽度框", 96, 12, 110, 22);
  高度标签.Create(window, "高度标签", 12, 44, 80, 22, "窗口高度");
  高度框.Create(window, "高度框", 96, 42, 110, 22);
  比例标签.Create(window, "比例标签", 12, 74, 80, 22, "表格缩放");
  比例框.Create(window, "比例框", 96, 72, 110, 22);
  保存按钮.Create(window, "保存按钮", 96, 108, 110, 28, "保存");
  const StoredWindowSize stored = ReadWindowSize(module_.SettingsFile(), section_);
  showing_size_ = true;
  宽度框.SetText(stored.width);
  高度框.SetText(stored.height);
  比例框.SetText(stored.scale);
  showing_size_ = false;
  宽度框.On(rt::Event::kChanged, [this] { SizeChanged(); });
  高度框.On(rt::Event::kChanged, [this] { SizeChanged(); });
  比例框.On(rt::Event::kChanged, [this] {
    if (!showing_size_) rt::GridSetDisplayScale(grid_.Grid(), rt::TextToInt(比例框.Text()));
  });
  保存按钮.On(rt::Event::kClick, [this] { Save(); });
  return true;
}

void WindowSizeDialog::ShowTargetSize(int width, int height) {
  if (!IsOpen()) return;
  showing_size_ = true;
  宽度框.SetText(std::to_string(width));
  高度框.SetText(std::to_string(height));
  showing_size_ = false;
}

void WindowSizeDialog::SizeChanged() {
  if (showing_size_) return;
  const int width = rt::TextToInt(宽度框.Text());
  const int height = rt::TextToInt(高度框.Text());
  const int new_width = width >= kSmallestSide ? width : target_.ClientWidth();
  const int new_height = height >= kSmallestSide ? height : target_.ClientHeight();
  if (new_width == target_.ClientWidth() && new_height == target_.ClientHeight()) return;
  target_.SetClientSize(new_width, new_height);
  Relayout();
}

void WindowSizeDialog::Relayout() {
  const int top = grid_.Top();
  grid_.Move(kMargin, top, target_.ClientWidth() - 2 * kMargin, target_.ClientHeight() - top - kMargin);
  rt::GridSetDisplayScale(grid_.Grid(), rt::TextToInt(比例框.Text()));
}

void WindowSizeDialog::Save() {
  const std::string& file = module_.SettingsFile();
  const bool written = rt::WriteIniItem(file, section_, kWindowWidthKey, 宽度框.Text()) &&
                       rt::WriteIniItem(file, section_, kWindowHeightKey, 高度框.Text()) &&
                       rt::WriteIniItem(file, section_, kGridScaleKey, 比例框.Text());
  ShowPersonnelMessage(personnel_ui_, form.Handle(), written ? "保存完成" : "保存失败！",
                       written ? 0 : ui::kIconError);
}

}  // namespace tarvin
