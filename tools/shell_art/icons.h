#pragma once
// The main panel's icons: a white glyph on a rounded, softly lit colour badge with a shadow, on a
// transparent ground.
#include <string>
#include <vector>

#include "shell_art/canvas.h"
#include "shell_art/glyphs.h"

namespace art {

// A badge's colours: the light top and the deep bottom of its gradient.
struct BadgeColours {
  ARGB top;
  ARGB bottom;
};

// Group icons stand above their caption in 80 x 92 tiles, centre icons in 90 x 80 tiles.
inline constexpr int kGroupIconSize = 56;
inline constexpr int kCentreIconSize = 48;
// The windows' command tiles (62 x 60 and smaller) show theirs above a caption line.
inline constexpr int kTileIconSize = 32;

struct PanelIcon {
  std::string file;  // name in the skin folder
  int size;
  BadgeColours colours;
  Glyph glyph;
};

// Every icon of the panel: the seven groups', then for each group its four centre tiles'.
std::vector<PanelIcon> PanelIcons();

// The command tiles' icons rs\1.png to rs\9.png: new, edit, delete, print, print settings,
// query, printed table, columns, next. The windows share the numbers and some give a number
// another command; the roster's tiles set the meaning.
std::vector<PanelIcon> TileIcons();

// Draws a badge icon filling `canvas`, whose size sets every proportion; the glyph takes
// `glyph_share` of the badge's side.
void DrawBadgeIcon(Canvas& canvas, BadgeColours colours, Glyph glyph, float glyph_share = 0.6f);

}  // namespace art
