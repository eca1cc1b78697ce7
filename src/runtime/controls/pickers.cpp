// Date boxes, colour pickers and timers.
#include "runtime/controls/pickers.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt {

using controls::CoreOf;
using controls::Kind;
using controls::WidgetOf;

namespace {

constexpr char kTimerClass[] = "RtTimer";
// SetTimer and KillTimer must name the same id, or Restart couldn't replace or stop the running
// timer.
constexpr std::uint32_t kTimerId = 1;

QIcon Swatch(Colour colour) {
  QPixmap pixmap(24, 14);
  pixmap.fill(controls::ToQColor(colour));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // drawRect's outline reaches one pixel past the given width and height, so the rectangle is
  // shrunk to keep the right and bottom edges inside the pixmap.
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

// Null for a handle that isn't a timer control, which turns the timer functions below into no-ops
// or zero answers.
QWidget* TimerWidget(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core && core->kind == Kind::kTimer ? core->widget.data() : nullptr;
}

// Applies the interval and enabled flag kept as widget properties; whoever changes either must
// call this. The timer runs only with an interval above 0 and the flag set.
void Restart(HWND hwnd) {
  QWidget* widget = TimerWidget(hwnd);
  if (!widget) return;
  const int interval = widget->property("rt_interval").toInt();
  if (interval > 0 && widget->property("rt_enabled").toBool())
    SetTimer(hwnd, kTimerId, static_cast<UINT>(interval), 0);
  else
    KillTimer(hwnd, kTimerId);
}

}  // namespace

// ---- Date box ---------------------------------------------------------------------------------

bool DateBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  auto* box = new QDateEdit(QDate::currentDate());
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  const HWND hwnd = controls::AdoptControl(box, parent, name, Kind::kDate, x, y, width, height);
  if (!hwnd) return false;
  // The handler keeps the window handle rather than `this`, so it doesn't depend on the DateBox
  // object's address.
  QObject::connect(box, &QDateEdit::dateChanged, [hwnd] { controls::Fire(hwnd, Event::kChanged); });
  // Typing goes to the line edit inside the date box, so its input has to be routed too.
  controls::RouteControlInput(hwnd, box->findChild<QLineEdit*>());
  return TakeWindow(hwnd);
}

DateTime DateBox::Value() const {
  auto* box = WidgetOf<QDateEdit>(hwnd_);
  if (!box) return DateTime();
  const QDate date = box->date();
  return DateTime::FromParts(date.year(), date.month(), date.day());
}

void DateBox::SetValue(const DateTime& date) {
  auto* box = WidgetOf<QDateEdit>(hwnd_);
  if (!box) return;
  // Held across setDate, because dateChanged runs the handler connected in Create before setDate
  // returns. QDateEdit ignores an invalid date and keeps the one it shows.
  controls::ProgramChange change(hwnd_);
  box->setDate(QDate(date.Year(), date.Month(), date.Day()));
}

// ---- Colour picker ----------------------------------------------------------------------------

bool ColourPicker::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                          Colour colour) {
  Destroy();
  auto* button = new QToolButton;
  // The colour lives on the widget, where the click handler, Value and SetValue all find it.
  button->setProperty("rt_colour", colour);
  button->setIcon(Swatch(colour));
  // Leaves 10 pixels around the swatch but never goes below 8 by 6: a width of 16 gives 8, not 6.
  button->setIconSize(QSize(std::max(width - 10, 8), std::max(height - 10, 6)));
  const HWND hwnd = controls::AdoptControl(button, parent, name, Kind::kColourPicker, x, y, width, height);
  if (!hwnd) return false;
  QObject::connect(button, &QToolButton::clicked, [hwnd] {
    auto* owner = WidgetOf<QToolButton>(hwnd);
    if (!owner) return;
    Colour chosen = owner->property("rt_colour").toUInt();
    if (!ColourDialog(&chosen, FormOf(hwnd))) return;
    // Looked up again because the button may have been destroyed while the dialog was open.
    if ((owner = WidgetOf<QToolButton>(hwnd)) == nullptr) return;
    if (chosen == owner->property("rt_colour").toUInt()) return;
    owner->setProperty("rt_colour", chosen);
    owner->setIcon(Swatch(chosen));
    controls::Fire(hwnd, Event::kChanged);
  });
  return TakeWindow(hwnd);
}

Colour ColourPicker::Value() const {
  auto* button = WidgetOf<QToolButton>(hwnd_);
  return button ? button->property("rt_colour").toUInt() : 0;
}

void ColourPicker::SetValue(Colour colour) {
  auto* button = WidgetOf<QToolButton>(hwnd_);
  // Setting the colour already held raises no event, so a handler that sets the same value again
  // doesn't loop.
  if (!button || colour == button->property("rt_colour").toUInt()) return;
  button->setProperty("rt_colour", colour);
  button->setIcon(Swatch(colour));
  // Fired last, so a handler that reads Value gets the new colour.
  controls::Fire(hwnd_, Event::kChanged);
}

// ---- Timer ------------------------------------------------------------------------------------

bool Timer::Create(HWND parent, std::string_view name, int interval_ms) {
  Destroy();
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = controls::ControlProcHandle();
  window_class.lpszClassName = kTimerClass;
  RegisterClassExA(&window_class);
  const HWND hwnd = CreateWindowExA(0, kTimerClass, "", WS_CHILD, 0, 0, 0, 0, parent, 0, 0, nullptr);
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window) return false;
  // Must come before SetInterval: TimerWidget finds the timer through this core and its kind, and
  // without it the interval would be dropped.
  controls::RegisterCore(hwnd, FormOf(parent), Kind::kTimer, name, window->widget);
  // Set before the interval, so the Restart inside SetInterval starts the timer at once. An
  // interval of 0 or less leaves it created but stopped.
  window->widget->setProperty("rt_enabled", true);
  if (!TakeWindow(hwnd)) return false;
  SetInterval(interval_ms);
  return true;
}

int Timer::Interval() const { return TimerInterval(hwnd_); }
void Timer::SetInterval(int interval_ms) { SetTimerInterval(hwnd_, interval_ms); }

bool Timer::TimerEnabled() const {
  QWidget* widget = TimerWidget(hwnd_);
  return widget && widget->property("rt_enabled").toBool();
}

// The interval is kept while the timer is disabled, so enabling it again starts a period of the
// same length.
void Timer::SetTimerEnabled(bool enabled) {
  if (QWidget* widget = TimerWidget(hwnd_)) {
    widget->setProperty("rt_enabled", enabled);
    Restart(hwnd_);
  }
}

int TimerInterval(HWND timer) {
  QWidget* widget = TimerWidget(timer);
  return widget ? widget->property("rt_interval").toInt() : 0;
}

void SetTimerInterval(HWND timer, int interval_ms) {
  if (QWidget* widget = TimerWidget(timer)) {
    // A negative interval is stored as 0, so -5 stops the timer and reads back as 0.
    widget->setProperty("rt_interval", std::max(interval_ms, 0));
    Restart(timer);
  }
}

}  // namespace rt
