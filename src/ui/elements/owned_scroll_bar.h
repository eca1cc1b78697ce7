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

// The owner's scroll offset for a bar position: positions 0..length spread over offsets 0..travel.
std::int32_t ScrollOffsetAt(std::int32_t position, float length, float travel);
// Sets an existing bar's position to the lowest one that stands for the owner's offset, when its
// position no longer does (the content grew or shrank, the owner was resized), so the thumb and
// the next step start from what the owner shows. Nothing is reported to the scroll routine.
void KeepScrollPosition(UiScrollBar& bar, std::int32_t offset, float length, float travel);

}  // namespace tarvin::ui
