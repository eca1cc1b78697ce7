#pragma once
// The colour a colour picker shows, read by its handle alone, for tests that compare a window's
// looks with their table. Qt-free.
#include <cstdint>
#include <optional>

#include "runtime/win/win_types.h"

namespace rt::test {

// The colour (0xBBGGRR) the picker shows; none for a control of another kind or a stale handle.
std::optional<std::uint32_t> PickerColour(HWND control);

}  // namespace rt::test
