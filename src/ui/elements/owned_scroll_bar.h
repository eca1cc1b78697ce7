#pragma once
// Scroll bars that belong to another element (item view, tab strip): the owner creates the bar
// disabled, so that creating it draws nothing, then marks its record enabled directly, draws it
// and binds one of its own operations as the bar's scroll routine.
#include <cstdint>

#include "runtime/gdi/types.h"
#include "ui/core/event_routine.h"

namespace tarvin::ui {

class UiLibraryInstance;
class UiScrollBar;

void CreateOwnedScrollBar(UiLibraryInstance& ui, UiScrollBar& bar, rt::HWND window, int x, int y, int width,
                          int height, std::int32_t orientation, UiEventRoutine routine);

}  // namespace tarvin::ui
