// What every control offers: place, visibility, focus, look, handlers and copies.
#include "runtime/controls/control.h"

#include "runtime/controls/control_core.h"
#include "runtime/win/window.h"

namespace rt {

using controls::ControlCore;
using controls::CoreOf;

namespace {

// Null both for a handle without a core and for a core whose widget is gone, so callers need only
// the one test.
QWidget* WidgetOfControl(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  return core ? core->widget.data() : nullptr;
}

// True only for a top-level form. A form placed inside another window has WS_CHILD and is handled
// through its widget like an ordinary control.
bool IsForm(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  return core && core->kind == controls::Kind::kForm && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
}

// Screen coordinates for a top-level form, the parent's coordinates for anything else. Right and
// bottom lie one past the last pixel: x 10 with width 80 gives right 90, and Width gets 80 back.
// Without a window the rectangle stays zero, and so do all four getters.
RECT PlaceOf(HWND hwnd) {
  RECT place{};
  if (IsForm(hwnd)) {
    GetWindowRect(hwnd, &place);
  } else if (QWidget* widget = WidgetOfControl(hwnd)) {
    const QRect r = widget->geometry();
    place = RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
  }
  return place;
}

}  // namespace

Control::~Control() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool Control::Exists() const { return CoreOf(hwnd_) != nullptr; }

std::string Control::Name() const {
  ControlCore* core = CoreOf(hwnd_);
  return core ? core->name : std::string();
}

void Control::Destroy() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  // With the handle cleared, On collects handlers in pending_ again until TakeWindow receives a
  // new window.
  hwnd_ = 0;
}

int Control::Left() const { return PlaceOf(hwnd_).left; }
int Control::Top() const { return PlaceOf(hwnd_).top; }
int Control::Width() const {
  const RECT r = PlaceOf(hwnd_);
  return r.right - r.left;
}
int Control::Height() const {
  const RECT r = PlaceOf(hwnd_);
  return r.bottom - r.top;
}

void Control::Move(int x, int y, int width, int height) {
  if (Exists()) MoveWindow(hwnd_, x, y, width, height, TRUE);
}

void Control::Move(int x, int y) {
  if (Exists()) SetWindowPos(hwnd_, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Control::Visible() const {
  if (IsForm(hwnd_)) return IsWindowVisible(hwnd_) != FALSE;
  QWidget* widget = WidgetOfControl(hwnd_);
  // Asks for the control's own hidden state, so a control that is not hidden itself still counts
  // as visible while its parent is hidden.
  return widget && !widget->isHidden();
}

void Control::SetVisible(bool visible) {
  if (!Exists()) return;
  if (IsForm(hwnd_)) {
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
  } else if (QWidget* widget = WidgetOfControl(hwnd_)) {
    widget->setVisible(visible);
  }
}

bool Control::Enabled() const {
  QWidget* widget = WidgetOfControl(hwnd_);
  return widget && !widget->testAttribute(Qt::WA_Disabled);
}

void Control::SetEnabled(bool enabled) {
  if (Exists()) EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void Control::SetFocus() {
  // The rt:: is needed: inside the class the plain name finds this member, which takes no
  // argument.
  if (Exists()) rt::SetFocus(hwnd_);
}

// GetFocus may return 0, which would otherwise match a control that has no window.
bool Control::HasFocus() const { return hwnd_ != 0 && GetFocus() == hwnd_; }

void Control::SetBackColour(Colour colour) {
  ControlCore* core = CoreOf(hwnd_);
  if (!core || !core->widget) return;
  if (core->form_state) {
    // An invalid QColor stands for no colour of the form's own.
    core->form_state->back_colour = colour == kNoColour ? QColor() : controls::ToQColor(colour);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return;
  }
  QWidget* widget = core->widget;
  QPalette palette = widget->palette();
  if (colour == kNoColour) {
    widget->setPalette(QPalette());
    return;
  }
  const QColor qt = controls::ToQColor(colour);
  // Qt widgets fill their background from different roles, text fields from Base and push buttons
  // from Button, so all three are set.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
    palette.setColor(role, qt);
  widget->setPalette(palette);
  // A transparent label keeps showing its parent.
  widget->setAutoFillBackground(!widget->property("rt_transparent").toBool());
}

void Control::SetForeColour(Colour colour) {
  QWidget* widget = WidgetOfControl(hwnd_);
  if (!widget) return;
  QPalette palette = widget->palette();
  const QColor qt = colour == kNoColour ? QPalette().color(QPalette::WindowText) : controls::ToQColor(colour);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, qt);
  widget->setPalette(palette);
}

void Control::SetFont(const FontSpec& font) {
  if (QWidget* widget = WidgetOfControl(hwnd_)) widget->setFont(controls::ToQFont(font));
}

FontSpec Control::Font() const {
  QWidget* widget = WidgetOfControl(hwnd_);
  return widget ? controls::FromQFont(widget->font()) : FontSpec{};
}

void Control::SetToolTip(std::string_view text) {
  if (QWidget* widget = WidgetOfControl(hwnd_)) widget->setToolTip(controls::ToQt(text));
}

void Control::BringToFront() {
  if (IsForm(hwnd_)) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else if (QWidget* widget = WidgetOfControl(hwnd_)) {
    widget->raise();
  }
}

void Control::SendToBack() {
  if (QWidget* widget = WidgetOfControl(hwnd_); widget && !IsForm(hwnd_)) widget->lower();
}

// InputAllowed reads this flag from the core. Unlike handlers, it is not kept for later, so a call
// before the window exists has no effect.
void Control::SetWorksWhileBusy(bool works) {
  if (ControlCore* core = CoreOf(hwnd_)) core->works_while_busy = works;
}

// Keeps one handler per event: a second call for the same event replaces the first. Before the
// window exists the handlers wait in pending_.
void Control::On(Event event, EventHandler handler) {
  ControlCore* core = CoreOf(hwnd_);
  auto& handlers = core ? core->handlers : pending_;
  for (auto& [bound, existing] : handlers) {
    if (bound != event) continue;
    existing = std::move(handler);
    return;
  }
  handlers.emplace_back(event, std::move(handler));
}

bool Control::CreateCopyOf(const Control& original) {
  ControlCore* source = CoreOf(original.Handle());
  if (!source || !source->copy) return false;
  Destroy();
  const HWND parent = GetParent(source->hwnd);
  const HWND copy = source->copy(*source, parent);
  ControlCore* made = CoreOf(copy);
  if (!made) return false;
  // Looked up afresh because the original may have gone while the copy was made; the copy then
  // starts without its handlers.
  source = CoreOf(original.Handle());
  if (source) made->handlers = source->handlers;  // copies share the original's handlers
  // Handlers waiting in pending_ are applied after the original's, so they win for the same event.
  return TakeWindow(copy);
}

bool Control::TakeWindow(HWND hwnd) {
  // Must be set before the handlers are moved over: On picks the core's list through this handle
  // and would otherwise put them back into pending_.
  hwnd_ = hwnd;
  if (!Exists()) return false;
  std::vector<std::pair<Event, EventHandler>> pending = std::move(pending_);
  pending_.clear();
  for (auto& [event, handler] : pending) On(event, std::move(handler));
  return true;
}

}  // namespace rt
