#pragma once
// Whole-image passes of the shell's art: soft shadows and two-ink glyph layers.
#include "shell_art/canvas.h"

namespace art {

// Glyphs are drawn with two inks on a transparent layer: kInk marks the symbol and kCut, drawn
// over ink, takes it away again (holes, gaps, outlines). ResolveGlyph turns the layer into white
// with the ink's coverage as alpha. Ink may also be white at a lower alpha for a softer tone.
inline constexpr ARGB kInk = 0xFFFFFFFF;
inline constexpr ARGB kCut = 0xFFFF0000;
constexpr ARGB SoftInk(int alpha) { return Rgb(0xFFFFFF, alpha); }
void ResolveGlyph(Canvas& layer);

// Draws onto `target` at (x, y) a shadow of `shape`: its alpha blurred by `blur` pixels, moved by
// (dx, dy), in `colour` (whose alpha scales the shadow).
void DropShadow(Canvas& target, const Canvas& shape, float x, float y, float dx, float dy, int blur,
                ARGB colour);

}  // namespace art
