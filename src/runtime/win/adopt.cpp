// Qt widgets of other run-time layers (the standard controls) as child windows with handles.
#include "runtime/win/window_internal.h"

namespace rt::win {
namespace {

// Input of an adopted widget goes through its window procedure first; the widget handles it the
// Qt way only when the procedure handed the message to DefWindowProcA.
class AdoptedInput : public QObject {
 public:
  explicit AdoptedInput(HWND hwnd) : hwnd_(hwnd) {}

  bool eventFilter(QObject* /*object*/, QEvent* event) override {
    if (!IsWindow(hwnd_)) return false;
    bool use_default = true;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        TranslateMouse(hwnd_, static_cast<QMouseEvent*>(event), &use_default);
        return !use_default;
      case QEvent::Wheel:
        TranslateWheel(hwnd_, static_cast<QWheelEvent*>(event), &use_default);
        return !use_default;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        TranslateKey(hwnd_, static_cast<QKeyEvent*>(event), &use_default);
        return !use_default;
      case QEvent::FocusIn:
        TrackFocus(hwnd_);
        return false;
      case QEvent::Resize:
      case QEvent::Move:
        if (WindowObject* window = FindRaw(hwnd_)) ReportGeometry(*window);
        return false;
      default:
        return false;
    }
  }

 private:
  HWND hwnd_;
};

}  // namespace

HWND AdoptWidget(QWidget* widget, HWND parent, const std::string& class_name, WNDPROC procedure) {
  WindowObject* parent_window = FindRaw(parent);
  if (!widget || !parent_window || !parent_window->widget) return 0;
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = procedure ? procedure : WindowProcOf(&DefWindowProcA);
  window_class.lpszClassName = class_name.c_str();
  RegisterClassExA(&window_class);  // the first registration of the name stays
  const HWND hwnd = CreateWindowExA(0, class_name.c_str(), "", WS_CHILD, widget->x(), widget->y(),
                                    widget->width(), widget->height(), parent, 0, 0, nullptr);
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  // The adopted widget takes the place of the plain one the window was made with.
  window->widget->setProperty("tarvin_hwnd", QVariant());
  window->widget->deleteLater();
  widget->setParent(parent_window->widget);
  widget->setProperty("tarvin_hwnd", hwnd);
  auto* filter = new AdoptedInput(hwnd);
  filter->setParent(widget);
  widget->installEventFilter(filter);
  window->widget = widget;
  if (procedure) window->procedure = procedure;
  widget->show();
  return hwnd;
}

}  // namespace rt::win
