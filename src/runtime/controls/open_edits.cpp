/*
 * Passes a request to end open edits from a command's source window to the one registered ender,
 * and returns whether the command may run.
 */
#include "runtime/controls/open_edits.h"

#include <QPointer>

#include "runtime/controls/control.h"
#include "runtime/controls/control_core.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::controls {
namespace {

OpenEditEnder& Ender() {
  static OpenEditEnder ender = nullptr;
  return ender;
}

}  // namespace

void SetOpenEditEnder(OpenEditEnder ender) { Ender() = ender; }

bool EndOpenEdits(HWND source) {
  // With no ender registered, or a source that is no window, there is nothing to end and the
  // command goes ahead.
  if (Ender() == nullptr || !IsWindow(source)) return true;
  win::WindowObject* object = win::FindRaw(source);
  if (!object || !object->widget) return true;
  const QPointer<QWidget> window(object->widget->window());
  return !window || Ender()(window);
}

bool EndOpenEditsForMenu(const FormMenu* menu, HWND owner) {
  const HWND form = FormOfMenu(menu);
  return EndOpenEdits(form != 0 ? form : owner);
}

}  // namespace rt::controls

namespace rt {

bool EndOpenEdits(HWND source) { return controls::EndOpenEdits(source); }

}  // namespace rt
