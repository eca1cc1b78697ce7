#include "dialogs/dialog_controls.h"

#include "core/entry_fields.h"
#include "core/typed_figure.h"
#include "runtime/controls/dialogs.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {
namespace {

// The frame of a fixed dialog as designed: 3-pixel borders and a 26-pixel caption.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 29;

}  // namespace

rt::FormOptions FixedDialogOptions(int width, int height) {
  rt::FormOptions options;
  options.width = width - kFrameWidth;
  options.height = height - kFrameHeight;
  options.border = rt::FormBorder::kFixed;
  options.min_button = false;
  options.max_button = false;
  return options;
}

void MakeSpinBox(rt::EditBox& box, rt::HWND parent, std::string_view name, int x, int y, int width,
                 int height, int minimum, int maximum) {
  rt::EditOptions options;
  options.kind = rt::EditKind::kWholeNumber;
  options.spin = true;
  options.minimum = minimum;
  options.maximum = maximum;
  // The arrows step from the figure the window will read ("1,200" steps to 1201).
  options.read_figure = [](std::string_view text) {
    return ReadTypedFigure(text, FigureKind::kWholeNumber).value;
  };
  box.Create(parent, name, x, y, width, height, {}, options);
  MarkFieldless(box, kFigureBox);
}

void MakeTransparentLabel(rt::Label& label, rt::HWND parent, std::string_view name, int x, int y, int width,
                          int height, std::string_view caption) {
  rt::LabelOptions options;
  options.transparent = true;
  options.word_wrap = false;  // a caption longer than its label is cut, never folded
  label.Create(parent, name, x, y, width, height, caption, options);
}

std::optional<std::vector<std::string>> ReadBoundedBoxes(const std::vector<BoundedBox>& boxes) {
  std::vector<std::string> texts;
  for (const BoundedBox& b : boxes) {
    // A box left empty stays empty: the printing reads it as 0, as it always did.
    if (rt::IsBlank(b.box->Text())) {
      texts.emplace_back();
      continue;
    }
    const TypedFigure figure = ReadTypedFigureWithin(b.box->Text(), b.kind, b.least, b.most);
    if (!figure) {
      rt::StandardMessageBox(TypedFigureRefusal(b.label, figure), rt::kBoxExclamation);
      b.box->SetFocus();
      return std::nullopt;
    }
    texts.push_back(rt::NumberToText(*figure));
  }
  return texts;
}

bool ReadWidthPercentBox(rt::EditBox& box) {
  return ReadBoundedBoxes({{&box, "同步缩放列宽", FigureKind::kWholeNumber, -100, 100}}).has_value();
}

void SaveSettingsChange(SettingsChange& change) {
  if (change.Commit())
    rt::StandardMessageBox("完成", rt::kBoxInformation);
  else
    rt::StandardMessageBox(change.Reason(), rt::kBoxCritical);
}

}  // namespace tarvin::dialogs
