/*
 * Keeps the per-instance window list and the element lists inside it, where position plus one is
 * the index by which callers name a window or element. Lookups turn an index or key into a record
 * pointer or a place, and messages pass through one dispatch routine to the element's handler and
 * then its bound routine. Removal is the delicate part: erasing an entry shifts those behind it,
 * so host fields, stored window indexes and running timer identifiers must be brought along.
 * Timers are therefore recorded before the erase and moved after it.
 */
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
  // With element 3 removed, 2 stays 2, 3 becomes 0 (none) and 5 becomes 4.
  if (index == 0 || index < removed) return index;
  return index == removed ? 0 : index - 1;
}

}  // namespace

// The pointer is borrowed from the list. It survives other entries coming and going, because the
// list holds the records by unique_ptr and shifts only those pointers.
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

// An index out of range leaves the record null but is itself kept in the place. The null test must
// come first, since ElementCount reads through the record.
ElementPlace WindowPlace::Element(std::int32_t element_index) const {
  ElementPlace place{*this, nullptr, element_index};
  if (record != nullptr && element_index >= 1 && element_index <= ElementCount()) {
    place.record = record->elements[element_index - 1].get();
  }
  return place;
}

// Searches from the bottom of the z-order and stops at the first match. With no match the index is
// 0.
ElementPlace WindowPlace::ElementWithKey(std::int32_t key) const {
  if (record != nullptr) {
    for (std::int32_t i = 1; i <= ElementCount(); ++i) {
      if (record->elements[i - 1]->key == key) return Element(i);
    }
  }
  return ElementPlace{*this, nullptr, 0};
}

// Remembers timers by element key, because the key stays the same while indexes shift.
// TimerInterval's 0 means no such timer is running. The window record is kept by pointer and must
// outlive this object.
ElementTimersInStep::ElementTimersInStep(const UiWindowRecord& window, std::int32_t window_index)
    : window_(&window) {
  for (std::size_t i = 0; i < window.elements.size(); ++i) {
    const std::uint32_t id = ElementTimerId(window_index, static_cast<std::int32_t>(i + 1));
    if (const rt::UINT interval = rt::TimerInterval(window.window, id)) {
      running_.push_back({window.elements[i]->key, id, interval});
    }
  }
}

void ElementTimersInStep::Follow(std::int32_t window_index) const {
  std::vector<std::pair<std::uint32_t, rt::UINT>> moved;
  for (const Running& timer : running_) {
    std::uint32_t now = 0;
    for (std::size_t i = 0; i < window_->elements.size(); ++i) {
      if (window_->elements[i]->key == timer.key) {
        now = ElementTimerId(window_index, static_cast<std::int32_t>(i + 1));
      }
    }
    // An unchanged identifier keeps its timer running undisturbed. Otherwise the old one is
    // killed; if the key is gone, now is still 0 and nothing is set in its place.
    if (now == timer.id) continue;
    rt::KillTimer(window_->window, timer.id);
    if (now != 0) moved.emplace_back(now, timer.interval);
  }
  // Set only after every old one is gone: a new identifier may be another element's old one.
  for (const auto& [id, interval] : moved) rt::SetTimer(window_->window, id, interval, 0);
}

std::uint32_t ElementPlace::TimerId() const { return ElementTimerId(window.index, index); }

// Resolves by index, not by key: if an element below was removed meanwhile, the result is
// whichever element moved into this position.
ElementPlace ElementPlace::Again() const {
  return window.ui != nullptr ? PlaceOfElement(*window.ui, window.index, index) : ElementPlace{};
}

WindowPlace PlaceOfWindow(UiLibraryInstance& ui, std::int32_t window_index) {
  UiWindowRecord* record = WindowRecord(ui, window_index);
  return record != nullptr ? WindowPlace{&ui, record, window_index} : WindowPlace{};
}

ElementPlace PlaceOfElement(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index) {
  return PlaceOfWindow(ui, window_index).Element(element_index);
}

UiHost* WindowHostOf(const UiLibraryInstance& ui, std::int32_t window_index) {
  UiWindowRecord* window = WindowRecord(ui, window_index);
  return window ? window->host : nullptr;
}

// The host pointer is read first because the move empties record. The new index is the size after
// appending, so the first window gets 1.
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
  // Identifiers are computed from the old indexes, so this must happen before the erase. The
  // removed window's own timers are not taken.
  std::vector<ElementTimersInStep> behind;
  for (auto n = window_index + 1; n <= static_cast<std::int32_t>(windows.size()); ++n) {
    behind.emplace_back(*windows[n - 1], n);
  }
  windows.erase(windows.begin() + (window_index - 1));
  // Stored window indexes must equal the windows' positions again.
  for (auto n = static_cast<std::int32_t>(windows.size()); n >= 1; --n) {
    UiWindowRecord& window = *windows[n - 1];
    for (const auto& element : window.elements) element->element->SetWindowIndex(n);
    if (window.host) window.host->window_index = n;
  }
  // Removing window 2 of 4 records old windows 3 and 4 as entries 0 and 1, which now follow to 2
  // and 3.
  for (std::size_t i = 0; i < behind.size(); ++i)
    behind[i].Follow(window_index + static_cast<std::int32_t>(i));
  return true;
}

std::int32_t DispatchElementMessage(const ElementPlace& element, rt::HWND window, rt::UINT message,
                                    rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                                    std::int32_t force) {
  if (!element) return 0;
  UiElement* object = element->element;
  // A nonzero force skips both the active and the visible test.
  if (!force && (!element->active || !object->IsVisible())) return 0;
  const std::int32_t window_index = element.window.index;
  const std::int32_t result =
      object->HandleMessage(window, message, wparam, lparam, window_index, element.index, present);
  // The bound routine runs after the handler and cannot change the result.
  const UiEventRoutine routine = object->RoutineFor(message);
  CallByPointer(routine, {window_index, element.index, static_cast<std::int32_t>(wparam), lparam, present});
  return result;
}

std::int32_t DispatchElementMessage(UiLibraryInstance& ui, std::int32_t window_index,
                                    std::int32_t element_index, rt::HWND window, rt::UINT message,
                                    rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                                    std::int32_t force) {
  return DispatchElementMessage(PlaceOfElement(ui, window_index, element_index), window, message, wparam,
                                lparam, present, force);
}

bool RemoveElementRecord(const WindowPlace& window, std::int32_t key) {
  const ElementPlace element = window.ElementWithKey(key);
  if (!element) return false;
  const std::int32_t index = element.index;
  if (UiHost* host = window.host()) {
    // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns,
    // and code run by that message should find the capture already given up.
    if (host->captured) {
      host->captured = false;
      rt::ReleaseCapture();
    }
    host->focus_index = FollowRemoval(host->focus_index, index);
    host->hover_index = FollowRemoval(host->hover_index, index);
    host->pressed_index = FollowRemoval(host->pressed_index, index);
    if (host->tooltip_window) {
      rt::TOOLINFOA tool;
      tool.hwnd = window->window;
      tool.uId = static_cast<std::uint32_t>(key);
      rt::ParamBlock block(&tool);
      rt::SendMessageA(host->tooltip_window, rt::TTM_DELTOOLA, 0, block.param());
    }
  }
  // Held separately from the record, which the WM_DESTROY handler may remove; the font is then
  // released without touching the record.
  UiElement* object = element->element;
  DispatchElementMessage(element, window->window, rt::WM_DESTROY, 0, 0, 1);
  object->ReleaseFont();
  // The handler may have changed the list; the record is found again by its key.
  const ElementPlace current = window.ElementWithKey(key);
  // The handler already removed the element itself, which counts as success, with nothing left to
  // erase or repaint here.
  if (!current) return true;
  current->element->ForgetRecord();
  // Copied, not referenced, since the erase destroys the record that holds it.
  const rt::RectF area = current->rect;
  // Taken after the handler, so timers it stopped or started are seen correctly, and before the
  // erase, while identifiers still match positions. Removing element 3 stops its timer and
  // restarts that of element 4 under index 3 with the same interval.
  const ElementTimersInStep timers(*window.record, window.index);
  window->elements.erase(window->elements.begin() + (current.index - 1));
  timers.Follow(window.index);
  PresentElementArea(window, area, 1, true);
  return true;
}

bool RemoveElementRecord(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t key) {
  return RemoveElementRecord(PlaceOfWindow(ui, window_index), key);
}

}  // namespace tarvin::ui
