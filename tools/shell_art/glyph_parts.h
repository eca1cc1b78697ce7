#pragma once
// Shapes that several glyphs share, in the glyphs' 100 x 100 box.
#include "shell_art/canvas.h"
#include "shell_art/effects.h"

namespace art::parts {

// The upper half of an ellipse standing on `baseline` (shoulders, domes).
void HalfDisc(Canvas& c, float cx, float baseline, float rx, float ry, ARGB ink);
// Head and shoulders whose head's centre is (cx, head_y), sized by the head's radius; `margin`
// grows both on the same baseline (to cut a person free from what lies behind).
void Person(Canvas& c, float cx, float head_y, float head_radius, ARGB ink, float margin = 0);
// A round badge at the glyph's corner, cut free from what lies under it; the caller cuts its
// mark into it.
void CornerBadge(Canvas& c, float cx, float cy, float radius);
void PlusMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink);
void YenMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink);
void Star(Canvas& c, float cx, float cy, float radius, ARGB ink);
void CheckMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink);
// Vertical bars standing on `baseline`, each `width` wide; tops as given.
void Bars(Canvas& c, float baseline, float width, const std::vector<Point>& left_tops, ARGB ink);

}  // namespace art::parts
