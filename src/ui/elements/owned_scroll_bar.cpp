/*
 * Converts between a bar's position and its owner's offset and sets up bars owned by another
 * element; KeepScrollPosition searches with ScrollOffsetAt itself, so both directions round alike.
 */
#include "ui/elements/owned_scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/core/ui_model.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

void CreateOwnedScrollBar(UiLibraryInstance& ui, UiScrollBar& bar, rt::HWND window, int x, int y, int width,
                          int height, std::int32_t orientation, UiEventRoutine routine) {
  bar.Create(window, x, y, width, height, {.orientation = orientation, .enabled = 0});
  if (const ElementPlace place = PlaceOfWindow(ui, bar.WindowIndex()).ElementWithKey(bar.Key())) {
    place->active = true;
  }
  bar.Redraw();
  bar.OnScroll(std::move(routine));
}

std::int32_t ScrollOffsetAt(std::int32_t position, float length, float travel) {
  // Cuts off the fraction: position 105 of length 231 at travel 54 gives 24. The length must not
  // be 0.
  return static_cast<std::int32_t>(static_cast<float>(position) / length * travel);
}

void KeepScrollPosition(UiScrollBar& bar, std::int32_t offset, float length, float travel) {
  if (bar.Key() == 0 || length <= 0 || ScrollOffsetAt(bar.Position(), length, travel) == offset) return;
  std::int32_t position = 0;
  if (travel > 0) {
    const auto last = static_cast<std::int32_t>(length);
    // Only an estimate, which the loops below correct for rounding. Offset 24 at length 231 and
    // travel 54 gives 103; it stays, since 102 would yield 23.
    position = std::clamp(static_cast<std::int32_t>(std::ceil(static_cast<float>(offset) * length / travel)),
                          0, last);
    while (position > 0 && ScrollOffsetAt(position - 1, length, travel) >= offset) --position;
    while (position < last && ScrollOffsetAt(position, length, travel) < offset) ++position;
  }
  bar.Position(position);
}

}  // namespace tarvin::ui
