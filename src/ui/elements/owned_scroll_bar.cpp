#include "ui/elements/owned_scroll_bar.h"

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

}  // namespace tarvin::ui
