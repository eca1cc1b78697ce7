#pragma once
// Forms: top-level windows of the window layer that hold the run time's controls.
//
// A form's events (kCreated, kMayClose, kResized, kDestroyed, kDoubleClick, kMouseDown) come from
// its window procedure, so a WindowHost attached to the form passes them on and a hosted form
// keeps them. With key preview on, kKeyDown, kKeyUp and kChar of the form see the keys of its
// controls first (Alt combinations included); without it they see only keys sent to the form.
//
// Modal forms run the window layer's GetMessageA loop (posted messages flow; a test script sees
// the loop with the form's title) and disable every other window of the program while they run,
// owned or not.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/controls/control.h"
#include "runtime/controls/form_menu.h"

namespace rt {

enum class FormBorder {
  kSizable,     // caption, sizing frame
  kFixed,       // caption, fixed size
  kNone,        // no caption or frame
  kToolWindow,  // small caption, not in the task bar
};

struct FormOptions {
  int x = -1;  // screen position; -1 centres the form on the work area
  int y = -1;
  int width = 400;  // client size
  int height = 300;
  FormBorder border = FormBorder::kSizable;
  bool min_button = true;
  bool max_button = true;
  bool control_box = true;  // the caption's system menu and close button
  HWND owner = 0;
  bool topmost = false;
  Colour back_colour = kNoColour;
};

class Form : public Control {
 public:
  Form();
  ~Form() override;

  // Makes the form hidden, then raises kCreated. False when the window could not be made or the
  // created handler closed it.
  bool Create(std::string_view name, std::string_view caption, const FormOptions& options = {});

  void Show();
  void Hide();
  // Shows the form modally and returns when it is closed or hidden: the result set with
  // SetModalResult (0 when none), or the answer a test script gave the loop.
  int ShowModal();
  void SetModalResult(int result);
  bool IsModal() const;
  // Asks the form to close (kMayClose may refuse it; a busy form closes when its work ends).
  // True when the form is gone afterwards.
  bool Close();

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);

  void Maximise();
  void Restore();
  bool IsMaximised() const;
  // Covers the screen's work area (not maximised).
  void FitToWorkArea();
  // Re-parents the form as a borderless child window of `parent` at (x, y, width, height) of the
  // parent's client area.
  bool MakeChildOf(HWND parent, int x, int y, int width, int height);

  void SetKeyPreview(bool preview);
  bool KeyPreview() const;
  // Whether a busy guard holds the form (see busy.h).
  bool IsBusy() const;

  // The form's menu: popups, checks, grey items, hidden items and shortcut keys.
  FormMenu& Menu() { return *menu_; }

 private:
  std::unique_ptr<FormMenu> menu_;
  int modal_result_ = 0;
};

}  // namespace rt
