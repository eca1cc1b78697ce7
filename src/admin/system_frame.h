#pragma once
// The frame of the system instance's windows as its attachments give it: the white theme and
// square corners (corner radius 0), with the caption buttons each window has. The administration
// windows (rights, backup, repair, help download, cleanup, transfer) have the close button only;
// the accounting-units window the icon, the caption text and the close button; the login windows
// no caption row at all.
#include <cstdint>
#include <string_view>

#include "ui/core/window_host.h"

namespace tarvin {

inline ui::WindowHostAttachOptions SystemWindowFrame(std::string_view skin,
                                                     std::int32_t frame_bits = ui::kFrameCloseButton) {
  return {.skin = skin, .theme_colour = 0xFFFFFF, .frame_bits = frame_bits, .background_mode = 0};
}

}  // namespace tarvin
