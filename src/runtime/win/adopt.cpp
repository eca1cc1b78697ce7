// Qt widgets of other run-time layers (the standard controls) as child windows with handles.
#include <QApplication>
#include <QInputMethodEvent>

#include "runtime/text/gbk.h"
#include "runtime/win/window_internal.h"

namespace rt::win {
namespace {

// The widget CreateWindowExA takes in place of a plain window widget while a widget is adopted.
QWidget* widget_to_adopt = nullptr;

bool IsPartOf(const QWidget* widget, HWND hwnd) {
  return widget && widget->property("tarvin_part_of").toUInt() == hwnd;
}

// A mouse event propagated from a part to the adopted widget is a copy with the same time,
// position and buttons; it has reached the procedure already.
struct MouseMark {
  HWND hwnd = 0;
  QEvent::Type type = QEvent::None;
  quint64 timestamp = 0;
  QPointF global;
  Qt::MouseButtons buttons;
  Qt::MouseButton button = Qt::NoButton;
};
MouseMark last_mouse;

bool SeenBefore(HWND hwnd, const QMouseEvent& event) {
  const MouseMark mark{
      hwnd, event.type(), event.timestamp(), event.globalPosition(), event.buttons(), event.button()};
  const bool seen = mark.hwnd == last_mouse.hwnd && mark.type == last_mouse.type &&
                    mark.timestamp == last_mouse.timestamp && mark.global == last_mouse.global &&
                    mark.buttons == last_mouse.buttons && mark.button == last_mouse.button;
  last_mouse = mark;
  return seen;
}

// Input of an adopted widget goes through its window procedure first; the widget handles it the
// Qt way only when the procedure handed the message to DefWindowProcA.
class AdoptedInput : public QObject {
 public:
  AdoptedInput(HWND hwnd, QWidget* root) : hwnd_(hwnd), root_(root) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (!IsWindow(hwnd_)) return false;
    // An event the procedure kept from the widget is used up: it travels no further up.
    const bool eaten = Filter(object, event);
    if (eaten) event->accept();
    return eaten;
  }

 private:
  bool Filter(QObject* object, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return false;
    bool use_default = true;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (SeenBefore(hwnd_, *mouse)) return false;
        if (widget == root_) {
          TranslateMouse(hwnd_, mouse, &use_default);
        } else {
          QMouseEvent mapped(mouse->type(), root_->mapFromGlobal(mouse->globalPosition()),
                             mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                             mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
          TranslateMouse(hwnd_, &mapped, &use_default);
        }
        return !use_default;
      }
      case QEvent::Wheel:
        if (widget != root_ && !IsPartOf(widget, hwnd_)) return false;
        TranslateWheel(hwnd_, static_cast<QWheelEvent*>(event), &use_default);
        return !use_default;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (!TakesKeysHere(widget)) return false;
        TranslateKey(hwnd_, static_cast<QKeyEvent*>(event), &use_default);
        return !use_default;
      case QEvent::InputMethod:
        return !CommitAsCharacters(widget, static_cast<QInputMethodEvent*>(event));
      case QEvent::FocusIn:
        TrackFocus(hwnd_);
        return false;
      case QEvent::Resize:
      case QEvent::Move:
        if (widget != root_) return false;
        if (WindowObject* window = FindRaw(hwnd_)) ReportGeometry(*window);
        return false;
      default:
        return false;
    }
  }

  // Keys reach the focus widget first and travel up when it leaves them: they are translated
  // where they arrive, or at the adopted widget when the focus is in a part nobody routes.
  bool TakesKeysHere(QWidget* widget) const {
    QWidget* focus = QApplication::focusWidget();
    if (widget == focus) return true;
    return widget == root_ && !IsPartOf(focus, hwnd_);
  }

  // Text from an input method reaches the procedure as characters, one per GBK byte; the widget
  // takes it only when every character went to the default handling.
  bool CommitAsCharacters(QWidget* widget, QInputMethodEvent* event) {
    if (event->commitString().isEmpty() || !TakesKeysHere(widget)) return true;
    // As typed characters are: one GBK cannot hold is offered first, and a refusal ends it here.
    if (RefusedOutsideGbk(hwnd_, event->commitString(), 1)) return false;
    const std::string bytes = Utf16ToGbk(event->commitString().toStdU16String());
    bool all_default = true;
    for (unsigned char byte : bytes) {
      if (!IsWindow(hwnd_)) return false;
      bool char_default = false;
      DeliverFromEvent(hwnd_, WM_CHAR, byte, 1, &char_default);
      all_default = all_default && char_default;
    }
    return all_default;
  }

  HWND hwnd_;
  QWidget* root_;
};

}  // namespace

QWidget* TakeWidgetToAdopt() {
  QWidget* widget = widget_to_adopt;
  widget_to_adopt = nullptr;
  return widget;
}

HWND AdoptWidget(QWidget* widget, HWND parent, const std::string& class_name, WNDPROC procedure) {
  WindowObject* parent_window = FindRaw(parent);
  if (!widget) return 0;
  if (!parent_window || !parent_window->widget) {
    delete widget;
    return 0;
  }
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = procedure ? procedure : WindowProcOf(&DefWindowProcA);
  window_class.lpszClassName = class_name.c_str();
  RegisterClassExA(&window_class);  // the first registration of the name stays
  // The window is made around the widget itself rather than around a plain one.
  const QRect geometry = widget->geometry();
  widget_to_adopt = widget;
  const HWND hwnd = CreateWindowExA(0, class_name.c_str(), "", WS_CHILD, geometry.x(), geometry.y(),
                                    geometry.width(), geometry.height(), parent, 0, 0, nullptr);
  if (widget_to_adopt == widget) {  // never taken: the class was unknown
    widget_to_adopt = nullptr;
    delete widget;
    return 0;
  }
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;  // refused in WM_CREATE: destroying the window deleted the widget
  auto* filter = new AdoptedInput(hwnd, widget);
  filter->setParent(widget);
  widget->installEventFilter(filter);
  widget->setProperty("tarvin_input_filter", QVariant::fromValue<QObject*>(filter));
  if (procedure) window->procedure = procedure;
  widget->show();
  return hwnd;
}

void RouteWidgetInput(QWidget* part, HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  if (!part || !window || !window->widget) return;
  auto* filter = window->widget->property("tarvin_input_filter").value<QObject*>();
  if (!filter) return;
  part->setProperty("tarvin_part_of", hwnd);
  part->installEventFilter(filter);
}

}  // namespace rt::win
