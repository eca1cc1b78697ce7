/*
 * Edits a window's width, height and grid scale, applying them live and storing them on request.
 * Creating the dialog fills three boxes from the target's settings section; typing then resizes
 * the target form, lays out its grid again or changes the grid's scale. In the other direction the
 * target reports its own resizes, and a flag keeps those updates from being taken for typing. Live
 * changes are not stored until saving, which checks all three boxes before writing.
 */
#include "personnel/setting_windows/window_size_dialog.h"

#include "core/entry_fields.h"
#include "core/settings_change.h"
#include "core/settings_options.h"
#include "core/typed_figure.h"
#include "personnel/setting_windows/setting_windows.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// Space kept free at the left, right and bottom of the target's grid.
constexpr int kMargin = 16;
// The live resize applies no side below this, so none is saved either: a window reopened at 0×0
// would hide its own size command.
constexpr int kSmallestSide = 10;
// A window side is a screen coordinate; the grid takes scales up to 1000 percent.
constexpr int kLargestSide = 32767;
constexpr int kLargestScale = 1000;

// Accepts whole numbers from 10 to 32767; live typing and saving share this check, so a side that
// cannot be applied cannot be saved either.
TypedFigure ReadSide(const rt::EditBox& box) {
  return ReadTypedFigureWithin(box.Text(), FigureKind::kWholeNumber, kSmallestSide, kLargestSide);
}
// Unlike a side, the scale may be 0.
TypedFigure ReadScale(const rt::EditBox& box) {
  return ReadTypedFigureWithin(box.Text(), FigureKind::kWholeNumber, 0, kLargestScale);
}

// What a box holds as a whole number; none while it holds something else (typing goes on).
std::optional<int> WholeNumberIn(const TypedFigure& figure) {
  return figure ? std::optional<int>(figure.Int()) : std::nullopt;
}

}  // namespace

void RegisterWindowSizeOptions(SettingsOptionRegistry& registry) {
  // Both windows read their section at their next opening: the size and the card's scale.
  for (const std::string_view target : {std::string_view("人事登记卡设计"), std::string_view("花名册编辑")}) {
    // The lambda refers to the loop's current target, so it is used only within the same pass; two
    // targets with three keys each declare six options.
    const auto option = [&](std::string_view key, const char* box, const char* value) {
      registry.Declare({std::string(target) + " 窗口显示调整", "zovo.ini", std::string(target),
                        std::string(key), box, "保存按钮", value, std::string(target) + " 窗口"});
    };
    option(kWindowWidthKey, "宽度框", "900");
    option(kWindowHeightKey, "高度框", "700");
    option(kGridScaleKey, "比例框", "120");
  }
}

// The values stay as text and are not checked here, so a stored value that is no number is shown
// in its box as it is and is refused on saving.
StoredWindowSize ReadWindowSize(std::string_view settings_file, std::string_view section) {
  return {rt::ReadIniItem(settings_file, section, kWindowWidthKey, "800"),
          rt::ReadIniItem(settings_file, section, kWindowHeightKey, "600"),
          rt::ReadIniItem(settings_file, section, kGridScaleKey, "136")};
}

// The target and its grid are held by reference and must outlive the dialog; the section name is
// copied.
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
  for (rt::EditBox* box : {&宽度框, &高度框, &比例框}) MarkFieldless(*box, kFigureBox);
  const StoredWindowSize stored = ReadWindowSize(module_.SettingsFile(), section_);
  showing_size_ = true;
  宽度框.SetText(stored.width);
  高度框.SetText(stored.height);
  比例框.SetText(stored.scale);
  showing_size_ = false;
  // The handlers are attached after the stored texts are in place, so filling the boxes does not
  // resize the target.
  宽度框.On(rt::Event::kChanged, [this] { SizeChanged(); });
  高度框.On(rt::Event::kChanged, [this] { SizeChanged(); });
  比例框.On(rt::Event::kChanged, [this] {
    if (showing_size_) return;
    if (const std::optional<int> scale = WholeNumberIn(ReadScale(比例框)))
      rt::GridSetDisplayScale(grid_.Grid(), *scale);
  });
  保存按钮.On(rt::Event::kClick, [this] { Save(); });
  return true;
}

void WindowSizeDialog::ShowTargetSize(int width, int height) {
  // The target may be resized while the dialog's form does not exist, and then there are no boxes
  // to fill.
  if (!IsOpen()) return;
  // The boxes change one after the other. Without the flag, a target going from 900×700 to
  // 1000×800 could be set to 1000×700 as soon as the width box had its new text.
  showing_size_ = true;
  宽度框.SetText(std::to_string(width));
  高度框.SetText(std::to_string(height));
  showing_size_ = false;
}

void WindowSizeDialog::SizeChanged() {
  if (showing_size_) return;
  // An unreadable or out-of-range box becomes 0, which falls below the smallest side, so that side
  // keeps its present size. With "9" in the width box and 700 in the height box, a 900×600 target
  // becomes 900×700.
  const int width = WholeNumberIn(ReadSide(宽度框)).value_or(0);
  const int height = WholeNumberIn(ReadSide(高度框)).value_or(0);
  const int new_width = width >= kSmallestSide ? width : target_.ClientWidth();
  const int new_height = height >= kSmallestSide ? height : target_.ClientHeight();
  // Stops when nothing would change, for instance when only leading text of a number has been
  // typed.
  if (new_width == target_.ClientWidth() && new_height == target_.ClientHeight()) return;
  target_.SetClientSize(new_width, new_height);
  Relayout();
}

void WindowSizeDialog::Relayout() {
  const int top = grid_.Top();
  // The grid keeps its top edge and fills the rest. With a 900×700 client area and a top of 50 it
  // becomes 868 wide (900 - 32) and 634 high (700 - 50 - 16).
  grid_.Move(kMargin, top, target_.ClientWidth() - 2 * kMargin, target_.ClientHeight() - top - kMargin);
  if (const std::optional<int> scale = WholeNumberIn(ReadScale(比例框)))
    rt::GridSetDisplayScale(grid_.Grid(), *scale);
}

void WindowSizeDialog::Save() {
  // The windows read the three keys back as whole numbers: each box must hold one.
  struct Box {
    rt::EditBox& box;
    rt::Label& label;
    std::string_view key;
  };
  const Box boxes[] = {{宽度框, 宽度标签, kWindowWidthKey},
                       {高度框, 高度标签, kWindowHeightKey},
                       {比例框, 比例标签, kGridScaleKey}};
  std::string texts[3];
  // All boxes are checked before the change is built, so one bad figure leaves the stored settings
  // untouched. The first two entries are sides and the third is the scale, so the order of the
  // table matters. The first refusal names its box by the label and puts the focus there.
  for (int k = 0; k < 3; ++k) {
    const TypedFigure figure = k < 2 ? ReadSide(boxes[k].box) : ReadScale(boxes[k].box);
    if (!figure) {
      ShowPersonnelMessage(personnel_ui_, form.Handle(),
                           TypedFigureRefusal(boxes[k].label.Caption(), figure));
      boxes[k].box.SetFocus();
      return;
    }
    // Stores the number that was read, not the typed text.
    texts[k] = std::to_string(figure.Int());
  }
  SettingsChange change = SettingsChange::Plain(module_.SettingsFile());
  // The three keys are collected first and go out in one commit, whose result decides between the
  // confirmation and the reason for failure. The dialog stays open either way.
  for (int k = 0; k < 3; ++k) change.Set(section_, boxes[k].key, texts[k]);
  const bool written = change.Commit();
  ShowPersonnelMessage(personnel_ui_, form.Handle(), written ? std::string("保存完成") : change.Reason(),
                       written ? 0 : ui::kIconError);
}

}  // namespace tarvin
