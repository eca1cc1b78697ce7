#pragma once
// Tab controls, splitters, toolbars, status bars and progress bars.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/control.h"
#include "runtime/controls/form_menu.h"

namespace rt {

// Tabs over pages; each page is a container window (controls on it take PageHandle as parent).
// kChosen (item) when the current tab changes. A hidden tab keeps its page and controls.
class TabControl : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  // Adds a tab and its page; the tab's index.
  int AddTab(std::string_view caption);
  int TabCount() const;
  HWND PageHandle(int tab) const;
  std::string Caption(int tab) const;
  void SetCaption(int tab, std::string_view caption);
  bool TabVisible(int tab) const;
  void SetTabVisible(int tab, bool visible);
  int CurrentTab() const;
  void SetCurrentTab(int tab);
};

// A bar the user drags across its parent: a horizontal bar moves up and down, a vertical one left
// and right. kMoved (value: the new top, or left) when the user lets go; the program moves the
// bar itself with Move.
class Splitter : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height, bool vertical = false);
};

enum class ToolButtonStyle {
  kNormal,
  kCheck,     // stays pressed until clicked again
  kDropDown,  // has an arrow part: a press there raises kDropDown (item: the index), not kClick
  kSeparator,
};

// A row of buttons addressed by index from 0: caption, picture, enabled, pressed. kClick carries
// the button's index in `item`, and so does kDropDown from a drop-down button's arrow part. A caption stands
// under its picture when the bar is high enough for both, else beside it.
class Toolbar : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  int AddButton(std::string_view caption, std::string_view picture_bytes = {},
                ToolButtonStyle style = ToolButtonStyle::kNormal);
  int ButtonCount() const;
  std::string ButtonCaption(int index) const;
  void SetButtonCaption(int index, std::string_view caption);
  bool SetButtonPicture(int index, std::string_view picture_bytes);
  bool ButtonEnabled(int index) const;
  void SetButtonEnabled(int index, bool enabled);
  bool ButtonPressed(int index) const;
  void SetButtonPressed(int index, bool pressed);
  bool ButtonVisible(int index) const;
  void SetButtonVisible(int index, bool visible);
  // The button's rectangle in the toolbar's client area (empty for a bad index).
  RECT ButtonRect(int index) const;
  // Drops the children of a form menu's item down under the button and runs the chosen one;
  // returns the chosen item's name, empty when none was chosen.
  std::string DropDownMenu(int index, FormMenu& menu, std::string_view item);
};

// Texts in parts side by side; the last part takes what is left of the width.
class StatusBar : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  // The widths of every part but the last.
  void SetParts(const std::vector<int>& widths);
  int PartCount() const;
  std::string PartText(int part) const;
  void SetPartText(int part, std::string_view text);
};

class ProgressBar : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  void SetRange(int minimum, int maximum);
  int Value() const;
  void SetValue(int value);
};

}  // namespace rt
