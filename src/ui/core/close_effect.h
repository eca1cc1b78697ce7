#pragma once
// The frames of the window host's close effects (WindowHost::RunCloseEffect): 1 fades the window
// out, 2 zooms it in then out while it fades, 3 to 6 wipe it away from one edge with the lines
// near the vanishing edge fading. Each frame's numbers come from these routines, so tests can
// follow the effect frame by frame. Products and quotients truncate toward zero.
#include "runtime/gdi/types.h"

namespace tarvin::ui {

inline constexpr int kFadeFrames = 25;
inline constexpr int kZoomFrames = 20;
inline constexpr int kWipeFrames = 25;

// The constant alpha of fade or wipe frame i (1 ... 25) of a window at alpha `alpha`.
int FadeFrameAlpha(int alpha, int frame);
// The constant alpha of zoom frame i (1 ... 20).
int ZoomFrameAlpha(int alpha, int frame);
// Where zoom frame i draws the whole w x h image: frames 1 to 3 grow it by 1.5 pixels a frame
// around its centre, the later ones shrink it by 2 pixels a frame from 5 pixels beyond it.
rt::RECT ZoomFrameRect(int width, int height, int frame);
// How much of the window wipe frame i has removed: (span / 25) x (i - 1) lines of its `span`.
int WipeFrameOffset(int span, int frame);
// The alpha of line j (1 ... span) of a wipe frame drawn at `alpha` over `span` lines: the 100
// lines nearest the vanishing edge fade out in proportion to their distance from it.
int WipeLineAlpha(int alpha, int span, int line);

}  // namespace tarvin::ui
