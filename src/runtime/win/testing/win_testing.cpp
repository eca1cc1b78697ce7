/*
 * Lets a test drive windows of this layer and look at the result without a user. The reading
 * helpers paint the window anew through Render and take pixels, sizes or PNG files from that
 * image. The pointer helpers meet in MouseAtScreen and SendMouse, which share a made-up clock, the
 * set of held buttons and the window last entered, so a press in one call stays down until a
 * release in a later one. Key helpers go through KeyTarget to a top-level window or an open popup.
 * ModalScript hooks the modal loops for as long as it lives and answers them from a queue of
 * steps.
 */
#include "runtime/win/testing/win_testing.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/gdi/gdi_surface.h"
#include "runtime/text/gbk.h"
#include "runtime/win/menu.h"
#include "runtime/win/system.h"
#include "runtime/win/window_internal.h"

QT_BEGIN_NAMESPACE
// Qt's own entry points for synthetic window-system input (QtGui exports them for QtTest).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace rt::test {
namespace {

// What a widget shows with its children: windows of this layer as they present themselves,
// other widgets (the run time's controls) as Qt paints them.
QImage RenderWidget(QWidget* widget) {
  // An empty size would give a null image, which callers read as failure, so the image is at least
  // one pixel each way.
  QImage image(widget->size().expandedTo(QSize(1, 1)), kSurfaceFormat);
  image.fill(0);
  // Only a WindowWidget is looked up by handle; other widgets take the branch below, where Qt
  // draws their children too and no recursion is needed.
  win::WindowObject* window =
      dynamic_cast<win::WindowWidget*>(widget) ? win::FindRaw(win::HandleOfWidget(widget)) : nullptr;
  if (!window) {
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
  }
  win::PaintNow(*window);
  // The handle is tested again after painting and before the object is used, as the window may be
  // gone by then. The null image passes that on to the caller.
  if (!IsWindow(window->hwnd)) return QImage();
  image = win::ShownImage(*window);
  QPainter painter(&image);
  // Qt keeps children in stacking order, so drawing them in list order puts the upper ones on top.
  // Children that are windows themselves have their own place on the screen and are left out.
  for (QObject* object : widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || !child->isVisible() || child->isWindow()) continue;
    painter.drawImage(child->pos(), RenderWidget(child));
  }
  return image;
}

// A null image is the one failure sign for the readers below: a stale handle, no widget, or a
// window that went away while it was painted.
QImage Render(HWND hwnd) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return QImage();
  return RenderWidget(window->widget);
}

// Stands for the desktop: pointer input outside every window goes here, and from here to the
// window holding the capture or the pressed button, as on a real screen.
QWidget* Desktop() {
  // Made again when a program run by an earlier test closed it with its other top-level widgets.
  static QPointer<QWidget> desktop;
  if (!desktop) {
    // A QWidget cannot be made before the application object exists.
    EnsureApplication();
    auto* widget = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setObjectName(QStringLiteral("desktop"));
    const RECT screen = CurrentSystemSettings().screen;
    widget->setGeometry(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top);
    // Showing the widget creates its native window, without which WindowAt would get a null
    // windowHandle() from it.
    widget->show();
    widget->lower();
    desktop = widget;
  }
  return desktop;
}

// Milliseconds of a made-up clock that MouseAtScreen moves forward. Double clicks are judged by
// these stamps, so a test need not wait between clicks.
int timestamp = 100000;
// The buttons held after the event being sent: press and release update it before they call
// SendMouse.
Qt::MouseButtons buttons_down;

Qt::MouseButton QtButton(UINT button) {
  switch (button) {
    case VK_RBUTTON:
      return Qt::RightButton;
    case VK_MBUTTON:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

// Example: MK_SHIFT | MK_CONTROL is 0x000C and gives Shift and Control. kAltKey lies above the low
// 16 bits, so it cannot clash with the MK_ flags.
Qt::KeyboardModifiers Modifiers(UINT keys) {
  Qt::KeyboardModifiers mods;
  if (keys & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) mods |= Qt::ControlModifier;
  if (keys & kAltKey) mods |= Qt::AltModifier;
  return mods;
}

// The first visible window whose frame holds the point wins, so for overlapping windows the order
// of TopLevelOrder decides.
QWindow* WindowAt(QPoint global) {
  for (HWND hwnd : win::TopLevelOrder()) {
    win::WindowObject* window = win::FindRaw(hwnd);
    if (!window || !window->widget || !window->widget->isVisible()) continue;
    if (win::FrameGeometry(*window).contains(global)) {
      // Called for its effect: winId() makes Qt create the native window, before which
      // windowHandle() can be null.
      window->widget->winId();
      return window->widget->windowHandle();
    }
  }
  QWidget* desktop = Desktop();
  return desktop->windowHandle();
}

// A QPointer, because a test may destroy the window between two calls; it then reads as null and
// no leave event is sent to it.
QPointer<QWindow> last_target;

void SendMouse(QPoint global, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QWindow* target = WindowAt(global);
  if (!target) return;
  // Example: with the target's corner at (100, 50), the screen point (130, 70) becomes (30, 20).
  const QPointF local = QPointF(global) - QPointF(target->geometry().topLeft());
  // The pointer crossing from one window to another: leave and enter, as the window system
  // reports them while no button holds the pointer.
  if (target != last_target && buttons_down == Qt::NoButton) {
    if (last_target) {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(last_target, &leave);
    }
    QEnterEvent enter(local, local, QPointF(global));
    QCoreApplication::sendEvent(target, &enter);
    last_target = target;
  }
  qt_handleMouseEvent(target, local, QPointF(global), buttons_down, button, type, mods, timestamp);
}

// Finds the native window that receives keys for hwnd: an open popup if there is one, otherwise
// the top-level window around hwnd. Null when the handle is stale or has no widget.
QWindow* KeyTarget(HWND hwnd) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return nullptr;
  QWidget* top = window->widget->window();
  top->winId();
  // A running menu takes the keyboard, as Qt's popup does.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
  return top->windowHandle();
}

// The character a key makes, as the keyboard gives it with the key.
QString KeyText(UINT vk, UINT keys) {
  if (keys & kAltKey) return QString();
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter makes a control character: for 'C' it is 67 - 65 + 1 = 3.
    if (keys & MK_CONTROL) return QString(QChar(static_cast<char16_t>(vk - 'A' + 1)));
    // Letter key codes equal the upper-case ASCII codes, and 32 more gives the lower case: 65 'A'
    // becomes 97 'a'.
    return QString(QChar(static_cast<char16_t>((keys & MK_SHIFT) ? vk : vk + 32)));
  }
  if (keys & MK_CONTROL) return QString();
  if (vk >= '0' && vk <= '9') return QString(QChar(static_cast<char16_t>(vk)));
  switch (vk) {
    case VK_RETURN:
      return QStringLiteral("\r");
    case VK_BACK:
      return QStringLiteral("\b");
    case VK_TAB:
      return QStringLiteral("\t");
    case VK_ESCAPE:
      return QString(QChar(0x1B));
    case VK_SPACE:
      return QStringLiteral(" ");
    default:
      return QString();
  }
}

// Sends one press or release. A key that QtKeyOf maps to 0, or a window without a target, sends
// nothing and gives no sign of it.
void SendKey(HWND hwnd, UINT vk, UINT keys, bool down, const QString& text) {
  QWindow* target = KeyTarget(hwnd);
  const int key = win::QtKeyOf(vk);
  if (!target || key == 0) return;
  qt_handleKeyEvent(target, down ? QEvent::KeyPress : QEvent::KeyRelease, key, Modifiers(keys), text, false,
                    1);
}

}  // namespace

bool SaveWindowPng(HWND hwnd, const std::string& gbk_path) {
  const QImage image = Render(hwnd);
  if (image.isNull()) return false;
  // PNG holds alpha that is not multiplied into the colours, hence the conversion to ARGB32 before
  // saving.
  return image.convertToFormat(QImage::Format_ARGB32).save(QString::fromStdString(ToOsPath(gbk_path)), "PNG");
}

// Paints the window on every call. A result of 0 can mean a failure, a point outside the image or
// a fully transparent pixel.
ARGB WindowPixel(HWND hwnd, int x, int y) {
  const QImage image = Render(hwnd);
  if (image.isNull() || !image.rect().contains(x, y)) return 0;
  return image.pixel(x, y);
}

// Copies the image row by row from the top. If rendering fails the size stays 0 by 0, and At()
// then answers 0 for any point.
WindowPixels::WindowPixels(HWND hwnd) {
  const QImage image = Render(hwnd);
  if (image.isNull()) return;
  width_ = image.width();
  height_ = image.height();
  pixels_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) pixels_.push_back(image.pixel(x, y));
  }
}

ARGB WindowPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Example: in an image 100 wide, the pixel (5, 2) is at index 2 * 100 + 5 = 205.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

SIZE WindowImageSize(HWND hwnd) {
  const QImage image = Render(hwnd);
  return image.isNull() ? SIZE{} : SIZE{image.width(), image.height()};
}

void MouseAtScreen(MouseAction action, int x, int y, UINT button, UINT keys) {
  // Called for its effect: the application and the desktop widget exist before the first event,
  // even when the point lies over a window.
  Desktop();
  const QPoint global(x, y);
  const Qt::MouseButton qt_button = QtButton(button);
  const Qt::KeyboardModifiers mods = Modifiers(keys);
  auto press = [&](int gap) {
    timestamp += gap;
    buttons_down |= qt_button;
    SendMouse(global, QEvent::MouseButtonPress, qt_button, mods);
  };
  auto release = [&] {
    timestamp += 10;
    buttons_down &= ~qt_button;
    SendMouse(global, QEvent::MouseButtonRelease, qt_button, mods);
  };
  switch (action) {
    case MouseAction::kMove:
      timestamp += 10;
      // A move names no button of its own; buttons held from an earlier kPress travel in
      // buttons_down, which makes the move a drag.
      SendMouse(global, QEvent::MouseMove, Qt::NoButton, mods);
      break;
    case MouseAction::kPress:
      press(1000);  // far apart in time, so presses never pair into a double click by chance
      break;
    case MouseAction::kRelease:
      release();
      break;
    case MouseAction::kClick:
      press(1000);
      release();
      break;
    case MouseAction::kDoubleClick:
      // From a clock of 100000 the four events come at 101000, 101010, 101020 and 101030. The
      // presses are 20 ms apart, close enough to count as a pair.
      press(1000);
      release();
      press(10);
      release();
      break;
  }
}

void Mouse(HWND hwnd, MouseAction action, int x, int y, UINT button, UINT keys) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return;
  // From here on hwnd no longer matters: it only served to turn the client point into a screen
  // point.
  const QPoint global = window->widget->mapToGlobal(QPoint(x, y));
  MouseAtScreen(action, global.x(), global.y(), button, keys);
}

// Unlike Mouse, this sends the event straight to the widget of hwnd, whatever window covers the
// point. The delta goes into the vertical angle, where 120 is one notch.
void Wheel(HWND hwnd, int x, int y, int delta) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return;
  const QPoint local(x, y);
  const QPoint global = window->widget->mapToGlobal(local);
  QWheelEvent event(QPointF(local), QPointF(global), QPoint(), QPoint(0, delta), buttons_down, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->widget, &event);
}

// The modifier keys go down before the key and up after it, as on a keyboard.
void KeyDown(HWND hwnd, UINT vk, UINT keys) {
  UINT held = 0;
  for (auto [flag, modifier] :
       {std::pair{UINT{MK_CONTROL}, VK_CONTROL}, {UINT{MK_SHIFT}, VK_SHIFT}, {kAltKey, VK_MENU}})
    if (keys & flag) {
      // The flag is added before its key is sent, so a modifier's own press already reports it as
      // held. Control with Shift sends Control (Control held), then Shift (both held), then the
      // key itself.
      held |= flag;
      SendKey(hwnd, modifier, held, true, QString());
    }
  SendKey(hwnd, vk, keys, true, KeyText(vk, keys));
}

// Mirrors KeyDown: the key is released first, then the modifiers in reverse order, each flag
// leaving `held` before its release is sent. The target is looked up for each event, so if the
// press closed the window, no release is sent.
void KeyUp(HWND hwnd, UINT vk, UINT keys) {
  SendKey(hwnd, vk, keys, false, KeyText(vk, keys));
  UINT held = keys & (MK_CONTROL | MK_SHIFT | kAltKey);
  for (auto [flag, modifier] :
       {std::pair{kAltKey, VK_MENU}, {UINT{MK_SHIFT}, VK_SHIFT}, {UINT{MK_CONTROL}, VK_CONTROL}})
    if (keys & flag) {
      held &= ~flag;
      SendKey(hwnd, modifier, held, false, QString());
    }
}
void KeyPress(HWND hwnd, UINT vk, UINT keys) {
  KeyDown(hwnd, vk, keys);
  KeyUp(hwnd, vk, keys);
}

namespace {

// `keys` only sets the modifier state on the events; no presses of the modifier keys themselves
// are sent, unlike in KeyDown.
void TypeQtText(HWND hwnd, const QString& text, UINT keys = 0) {
  QWindow* target = KeyTarget(hwnd);
  if (!target) return;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character beyond the first plane (an emoji) is one key: both halves of its pair.
    const QChar c = text.at(i);
    const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString one = text.mid(i, length);
    // Together with the loop's own increment this steps over both halves of a pair. A lone high
    // half at the end of the text counts as one unit.
    i += length - 1;
    // Qt's codes for ASCII keys are the characters themselves, letters in upper case: 'a' gives
    // 0x41. Other characters have key 0 and are carried by the text alone.
    const int key =
        c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : (c.unicode() < 128 ? c.unicode() : 0);
    qt_handleKeyEvent(target, QEvent::KeyPress, key, Modifiers(keys), one, false, 1);
    qt_handleKeyEvent(target, QEvent::KeyRelease, key, Modifiers(keys), one, false, 1);
  }
}

}  // namespace

void TypeText(HWND hwnd, const std::string& gbk) {
  TypeQtText(hwnd, QString::fromStdU16String(GbkToUtf16(gbk)));
}

void TypeUtf8Text(HWND hwnd, const std::string& utf8, UINT keys) {
  TypeQtText(hwnd, QString::fromUtf8(utf8), keys);
}

void SetClipboardUtf8(const std::string& utf8) {
  EnsureApplication();
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

namespace {

// Sends only a commit string, with no composition before it, directly to the widget of hwnd.
void CommitInputMethodQtText(HWND hwnd, const QString& text) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return;
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(window->widget, &event);
}

}  // namespace

void CommitInputMethodText(HWND hwnd, const std::string& gbk) {
  CommitInputMethodQtText(hwnd, QString::fromStdU16String(GbkToUtf16(gbk)));
}

void CommitInputMethodUtf8(HWND hwnd, const std::string& utf8) {
  CommitInputMethodQtText(hwnd, QString::fromUtf8(utf8));
}

// close() asks the widget first and it may refuse, so the window can still exist when this
// returns.
void CloseFromWindowSystem(HWND hwnd) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (window && window->widget) window->widget->close();
}

void ProcessPendingEvents() {
  EnsureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The condition is tested before the clock, so one that came true in the last round still counts,
// and one that holds at the start runs no events. Time is checked only between rounds; a slow
// handler can overrun max_ms.
bool RunEventsUntil(const std::function<bool()>& done, int max_ms) {
  EnsureApplication();
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > max_ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

HWND CreateLineEditChild(HWND parent, int x, int y, int width, int height) {
  auto* edit = new QLineEdit;
  edit->setGeometry(x, y, width, height);
  return win::AdoptWidget(edit, parent, "TestLineEdit", 0);
}

// A stale handle or a widget that is not a line edit gives an empty string, just as an empty edit
// does.
std::string LineEditText(HWND hwnd) {
  win::WindowObject* window = win::FindRaw(hwnd);
  auto* edit = window ? qobject_cast<QLineEdit*>(window->widget.data()) : nullptr;
  return edit ? Utf16ToGbk(edit->text().toStdU16String()) : std::string();
}

TooltipInfo Tooltip(HWND tooltip_window) {
  // If the handle is not a tooltip control, the fields keep their defaults, such as -1 for
  // max_width.
  TooltipInfo info;
  info.showing =
      win::TooltipShowing(tooltip_window, &info.text, &info.tool_count, &info.max_width, &info.initial_delay);
  return info;
}

bool ClickMenuItem(UINT command) {
  // Search every menu window that shows for the item with that command.
  for (HWND hwnd : win::AllWindows()) {
    win::WindowObject* window = win::FindRaw(hwnd);
    if (!window || !window->menu || !window->widget || !window->widget->isVisible()) continue;
    const HMENU menu = window->menu->menu;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      if (GetMenuItemID(menu, i) != command) continue;
      RECT r;
      if (!GetMenuItemRect(hwnd, menu, static_cast<UINT>(i), &r)) return false;
      const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      // The move comes first so that the menu window gets its enter event and sees the pointer on
      // the item before the press.
      MouseAtScreen(MouseAction::kMove, x, y);
      MouseAtScreen(MouseAction::kClick, x, y);
      // Returns at once, since the click may close the menu and leave the window pointer and the
      // handle list out of date.
      return true;
    }
  }
  return false;
}

ModalScript::ModalScript(Reporter report) : report_(std::move(report)) {
  // The hook holds `this`, so the script must stay at its address while installed. The hook it
  // replaces is kept and put back by the destructor; nested scripts must therefore end in reverse
  // order.
  previous_ = SetModalLoopHook([this](const ModalLoop& loop) { return Run(loop); });
}

ModalScript::~ModalScript() { SetModalLoopHook(std::move(previous_)); }

void ModalScript::Expect(ModalKind kind, Action action) { steps_.push_back(Step{kind, std::move(action)}); }

void ModalScript::Answer(ModalKind kind, int answer) {
  Expect(kind, [answer](const ModalLoop&) { return std::optional<int>(answer); });
}

// next_ never passes the number of steps, so the unsigned subtraction cannot wrap.
int ModalScript::Pending() const { return static_cast<int>(steps_.size() - next_); }

ModalReply ModalScript::Run(const ModalLoop& loop) {
  // Recorded before the check, so Seen() also lists loops that were not expected.
  seen_.push_back(loop);
  // On a mismatch next_ stays where it is, and the expected step remains pending for a later loop.
  if (next_ >= steps_.size() || steps_[next_].kind != loop.kind) {
    if (report_) report_("unexpected modal loop: " + GbkToUtf8(loop.title.empty() ? loop.text : loop.title));
    return ModalReply{ModalReply::kAbandon, 0};
  }
  // The action is copied and next_ moved on before it runs: it may open another modal loop, which
  // enters Run again, or add steps, which can move the vector's storage.
  Action action = steps_[next_++].action;
  const std::optional<int> answer = action ? action(loop) : std::nullopt;
  if (answer) return ModalReply{ModalReply::kAnswer, *answer};
  return ModalReply{};
}

std::vector<std::string> SeenTexts(const ModalScript& script) {
  std::vector<std::string> texts;
  for (const ModalLoop& loop : script.Seen()) texts.push_back(loop.text);
  return texts;
}

}  // namespace rt::test
