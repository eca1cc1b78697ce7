/*
 * Shows the busy cursor while a caller's timer has an interval other than 0. A hidden form polls
 * that timer and closes itself once it reads 0, and the form's destruction gives the cursor back.
 */
#include "dialogs/wait_window.h"

#include "runtime/controls/busy.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"

namespace tarvin::dialogs {

// The hidden window with its timer, made for one wait.
class WaitWindow::Face {
 public:
  explicit Face(const WaitWindowState& state) : state_(state) {}
  // Destroys the form while the members still exist, because OnDestroyed uses them.
  ~Face() { form_.Destroy(); }

  bool Open() {
    form_.On(rt::Event::kCreated, [this] { OnCreated(); });
    form_.On(rt::Event::kDestroyed, [this] { OnDestroyed(); });
    rt::FormOptions options;
    options.width = 10;
    options.height = 10;
    options.border = rt::FormBorder::kNone;
    options.owner = state_.owner_window;
    return form_.Create("WaitWindow", "", options);
  }
  bool IsOpen() const { return form_.Exists(); }
  rt::HWND Window() const { return form_.Exists() ? form_.Handle() : 0; }

 private:
  void OnCreated() {
    rt::ShowBusyCursor();
    cursor_shown_ = true;
    本地时钟.Create(form_.Handle(), "本地时钟", 500);
    本地时钟.On(rt::Event::kTick, [this] { OnTick(); });
  }
  void OnTick() {
    if (rt::TimerInterval(state_.watched_timer) != 0) return;
    // Stopped before the close, so no further tick finds the form closing.
    本地时钟.SetInterval(0);
    form_.Close();
  }
  void OnDestroyed() {
    // The flag pairs the hide with one show, so a form that never got its cursor hides none.
    if (cursor_shown_) rt::HideBusyCursor();
    cursor_shown_ = false;
  }

  const WaitWindowState& state_;
  rt::Form form_;
  rt::Timer 本地时钟;
  bool cursor_shown_ = false;
};

WaitWindow::WaitWindow() = default;
WaitWindow::~WaitWindow() = default;

void WaitWindow::WaitWindowOpen(rt::HWND watched_window, rt::HWND watched_timer, rt::HWND owner_window) {
  // Replaced before the check below: an open Face holds this state by reference and watches the
  // new timer from its next tick.
  state_ = {watched_window, watched_timer, owner_window};
  if (face_ && face_->IsOpen()) return;
  face_ = std::make_unique<Face>(state_);
  if (!face_->Open()) face_.reset();
}

rt::HWND WaitWindow::Window() const { return face_ ? face_->Window() : 0; }

}  // namespace tarvin::dialogs
