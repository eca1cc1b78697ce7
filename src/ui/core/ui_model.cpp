#include "ui/core/ui_model.h"

#include <utility>

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"

namespace tarvin::ui {

namespace {

// A host index field after the element at `removed` left the list: the same element, or 0.
std::int32_t FollowRemoval(std::int32_t index, std::int32_t removed) {
  if (index == 0 || index < removed) return index;
  return index == removed ? 0 : index - 1;
}

}  // namespace

UiWindowRecord* WindowRecord(const UiLibraryInstance& ui, std::int32_t window_index) {
  const UiWindowList& windows = ui.windows();
  if (window_index < 1 || window_index > static_cast<std::int32_t>(windows.size())) return nullptr;
  return windows[window_index - 1].get();
}

UiElementRecord* ElementRecord(const UiLibraryInstance& ui, std::int32_t window_index,
                               std::int32_t element_index) {
  UiWindowRecord* window = WindowRecord(ui, window_index);
  if (window == nullptr || element_index < 1 ||
      element_index > static_cast<std::int32_t>(window->elements.size())) {
    return nullptr;
  }
  return window->elements[element_index - 1].get();
}

UiHost* WindowHostOf(const UiLibraryInstance& ui, std::int32_t window_index) {
  UiWindowRecord* window = WindowRecord(ui, window_index);
  return window ? window->host : nullptr;
}

std::int32_t AddWindowRecord(UiLibraryInstance& ui, std::unique_ptr<UiWindowRecord> record) {
  UiHost* host = record->host;
  ui.windows().push_back(std::move(record));
  const auto index = static_cast<std::int32_t>(ui.windows().size());
  if (host) host->window_index = index;
  return index;
}

bool RemoveWindowRecord(UiLibraryInstance& ui, std::int32_t window_index) {
  if (WindowRecord(ui, window_index) == nullptr) return false;
  UiWindowList& windows = ui.windows();
  windows.erase(windows.begin() + (window_index - 1));
  // Stored window indexes must equal the windows' positions again.
  for (auto n = static_cast<std::int32_t>(windows.size()); n >= 1; --n) {
    UiWindowRecord& window = *windows[n - 1];
    for (const auto& element : window.elements) element->element->SetWindowIndex(n);
    if (window.host) window.host->window_index = n;
  }
  return true;
}

std::int32_t DispatchElementMessage(UiLibraryInstance& ui, std::int32_t window_index,
                                    std::int32_t element_index, rt::HWND window, rt::UINT message,
                                    rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                                    std::int32_t force) {
  const UiElementRecord* record = ElementRecord(ui, window_index, element_index);
  if (record == nullptr) return 0;
  UiElement* element = record->element;
  if (!force && (!record->active || !element->IsVisible())) return 0;
  const std::int32_t result =
      element->HandleMessage(window, message, wparam, lparam, window_index, element_index, present);
  // The bound routine runs after the handler and cannot change the result.
  const UiEventRoutine routine = element->RoutineFor(message);
  CallByPointer(routine, {window_index, element_index, static_cast<std::int32_t>(wparam), lparam, present});
  return result;
}

bool RemoveElementRecord(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t key) {
  const std::int32_t index = FindElementIndexByKey(ui, window_index, key);
  if (index == 0) return false;
  UiWindowRecord& window = *WindowRecord(ui, window_index);
  if (UiHost* host = window.host) {
    if (host->captured) {
      host->captured = false;
      rt::ReleaseCapture();
    }
    host->focus_index = FollowRemoval(host->focus_index, index);
    host->hover_index = FollowRemoval(host->hover_index, index);
    host->pressed_index = FollowRemoval(host->pressed_index, index);
    if (host->tooltip_window) {
      rt::TOOLINFOA tool;
      tool.hwnd = window.window;
      tool.uId = static_cast<std::uint32_t>(key);
      rt::ParamBlock block(&tool);
      rt::SendMessageA(host->tooltip_window, rt::TTM_DELTOOLA, 0, block.param());
    }
  }
  UiElement* element = window.elements[index - 1]->element;
  DispatchElementMessage(ui, window_index, index, window.window, rt::WM_DESTROY, 0, 0, 1);
  element->ReleaseFont();
  // The handler may have changed the list; the record is found again by its key.
  const std::int32_t current = FindElementIndexByKey(ui, window_index, key);
  if (current == 0) return true;
  window.elements[current - 1]->element->ForgetRecord();
  const rt::RectF area = window.elements[current - 1]->rect;
  window.elements.erase(window.elements.begin() + (current - 1));
  PresentElementArea(ui, window_index, area, 1, true);
  return true;
}

}  // namespace tarvin::ui
