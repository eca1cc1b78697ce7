#pragma once
// Labels, buttons, check boxes, radio buttons, group boxes, panels, hyperlink boxes and picture
// boxes. Each Create takes the parent window (a form, a group box, a panel or a tab page), the
// control's system name and its place in the parent's client area.
//
// Captions may hold "&" before a key letter: Alt with that letter clicks the button (after the
// form's key preview has seen the key). kClick of buttons, check boxes and radio buttons comes
// with every change, by the user or by the program; labels and pictures raise kClick when the
// left button is released over them.
#include <string>
#include <string_view>

#include "runtime/controls/control.h"

namespace rt {

struct LabelOptions {
  TextAlign align = TextAlign::kLeft;
  bool transparent = false;  // the parent shows through (no back colour)
  bool border = false;
  bool word_wrap = true;
};

class Label : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption, const LabelOptions& options = {});
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  void SetAlign(TextAlign align);
};

class Button : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption);
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // Clicks the button as the user would (kClick).
  void Click();
};

// The image button: a picture with the caption under it, flat until the pointer is over it.
class SuperButton : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption, std::string_view picture_bytes = {});
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // A picture in any format the run time reads (JPG, BMP, GIF, PNG); false when unreadable.
  bool SetPicture(std::string_view picture_bytes);
  void Click();
};

class CheckBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption);
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // 0 unticked, 1 ticked.
  int Value() const;
  void SetValue(int value);
};

// Radio buttons on the same parent exclude one another. A click of the user only ever chooses
// one; the program may also clear the chosen one, leaving none of the group chosen.
class RadioButton : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption);
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  bool Value() const;
  void SetValue(bool chosen);
};

// A titled frame that holds other controls (their parent is its handle).
class GroupBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption);
  std::string Caption() const;
  void SetCaption(std::string_view caption);
};

// A plain container for other controls, with or without a sunken border.
class Panel : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height, bool border = false);
};

// A link text that opens an http or https address in the desktop's browser when clicked; other
// addresses are never opened.
class HyperlinkBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view caption, std::string_view address);
  std::string Caption() const;
  void SetCaption(std::string_view caption);
  std::string Address() const;
  void SetAddress(std::string_view address);
};

// Opens an http or https address in the desktop's browser; false (nothing opened) for any other
// address or when no browser takes it.
bool OpenWebAddress(std::string_view address);

class PictureBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height, bool stretch = false);
  // A JPG, BMP, GIF (first frame) or PNG file (GBK path); false, picture unchanged, when the
  // file is missing or unreadable.
  bool LoadPicture(std::string_view gbk_path);
  bool SetPictureBytes(std::string_view bytes);
  void ClearPicture();
  bool HasPicture() const;
  void SetStretch(bool stretch);
};

}  // namespace rt
