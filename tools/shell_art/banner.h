#pragma once
// The login windows' banner and the program icon, which share the product's mark: a white shirt
// on a coral badge.
#include "shell_art/canvas.h"

namespace art {

inline constexpr int kBannerWidth = 468;
inline constexpr int kBannerHeight = 88;
inline constexpr int kProgramIconSize = 32;

void DrawLoginBanner(Canvas& canvas);
void DrawProgramIcon(Canvas& canvas);

}  // namespace art
