/*
 * Keeps events running during long work on the window thread and opens a small window once the
 * work has lasted a while. The work calls Step often; most of its cost is put off until a look is
 * due, when it may open the window, sets the text and runs events. The window shown last is
 * reached through a shared pointer, which ShownText reads.
 */
#include "runtime/controls/work_progress.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/win/window.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds look_every{100};
std::chrono::milliseconds show_after{500};

WorkProgress* shown = nullptr;

}  // namespace

class WorkProgress::Face {
 public:
  Face(std::string_view title, HWND owner) : owner_(owner) {
    FormOptions options;
    options.width = 320;
    options.height = 64;
    options.border = FormBorder::kFixed;
    options.min_button = false;
    options.max_button = false;
    options.control_box = false;
    options.owner = owner;
    // Without a form the label is never made, and Tell and Text then do nothing or give an empty
    // string.
    if (!form_.Create("WorkProgress", title, options)) return;
    label_.Create(form_.Handle(), "进度", 16, 22, 288, 20, "");
    form_.Show();
  }
  ~Face() {
    form_.Destroy();
    // The form the work ran for is where the user goes on.
    if (owner_ != 0 && IsWindow(owner_)) SetActiveWindow(owner_);
  }
  void Tell(std::string_view text) {
    if (label_.Exists()) label_.SetCaption(text);
  }
  std::string Text() const { return label_.Exists() ? label_.Caption() : std::string(); }

 private:
  HWND owner_;
  Form form_;
  Label label_;
};

WorkProgress::WorkProgress(std::string_view title)
    : title_(title), owner_(GetActiveWindow()), started_(Clock::now()), next_look_(started_ + look_every) {}

WorkProgress::~WorkProgress() {
  // Cleared only if still its own, since a later WorkProgress may have taken the place.
  if (shown == this) shown = nullptr;
}

void WorkProgress::Step(const std::function<std::string()>& text) {
  const Clock::time_point now = Clock::now();
  if (now < next_look_) return;
  // Counted from now, so a slow stretch of work is not followed by a burst of overdue looks.
  next_look_ = now + look_every;
  if (!face_ && now - started_ >= show_after) {
    face_ = std::make_unique<Face>(title_, owner_);
    shown = this;
  }
  if (face_) face_->Tell(text());
  // Input reaches the busy windows' gate and goes no further; closes wait for the end.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string WorkProgress::ShownText() { return shown && shown->face_ ? shown->face_->Text() : std::string(); }

void WorkProgress::SetTimesForTest(std::chrono::milliseconds look, std::chrono::milliseconds show) {
  // Work already begun keeps the time of its next look, which was computed earlier.
  look_every = look;
  show_after = show;
}

}  // namespace rt
