#pragma once
// What the two print-settings windows share: their form, their boxes and how they save.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_change.h"
#include "core/typed_figure.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"

namespace tarvin::dialogs {

// The fixed dialog frame of a form whose window is `width` × `height` as designed: the form's
// client area is that less its caption and borders.
rt::FormOptions FixedDialogOptions(int width, int height);

// A whole-number box with up-down arrows over [minimum, maximum], empty until filled.
void MakeSpinBox(rt::EditBox& box, rt::HWND parent, std::string_view name, int x, int y, int width,
                 int height, int minimum, int maximum);
// A label the parent shows through, on one line.
void MakeTransparentLabel(rt::Label& label, rt::HWND parent, std::string_view name, int x, int y, int width,
                          int height, std::string_view caption);

// The largest side of a page that a margin or a custom paper may reach: 300 cm.
inline constexpr double kLargestPageMm = 3000;

// A typed box of a print-settings window and the span it takes.
struct BoundedBox {
  rt::EditBox* box;
  std::string_view label;
  FigureKind kind;
  double least;
  double most;
};
// Reads each box within its span; a blank box stays blank. The first refusal is shown
// ("左：请输入0到210之间的数字") with the focus back in its box, and nothing comes back; otherwise the
// figures as plain number texts, in order, so the settings read back what was typed.
std::optional<std::vector<std::string>> ReadBoundedBoxes(const std::vector<BoundedBox>& boxes);
// The width-percent box (同步缩放列宽) read at 保存: a text that is no whole figure from -100 to 100
// never scaled the widths, so it is refused there, naming the box, before anything is written.
bool ReadWidthPercentBox(rt::EditBox& box);

// Writes the window's settings as one change: "完成" with the information icon, or the writer's
// reason with the error icon (nothing written); the window stays open.
void SaveSettingsChange(SettingsChange& change);

}  // namespace tarvin::dialogs
