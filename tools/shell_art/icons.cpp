#include "shell_art/icons.h"

#include <utility>

#include "shell_art/effects.h"

namespace art {

namespace {

// The groups' own colours, in the panel's group order.
constexpr BadgeColours kGroupColours[7] = {
    {Rgb(0xFFA94D), Rgb(0xE8590C)},  // business: orange
    {Rgb(0xF783AC), Rgb(0xC2255C)},  // goods: rose
    {Rgb(0x4DABF7), Rgb(0x1864AB)},  // statistics: blue
    {Rgb(0x38D9A9), Rgb(0x087F5B)},  // parties: teal
    {Rgb(0xB197FC), Rgb(0x6741D9)},  // personnel and pay: violet
    {Rgb(0xFCC419), Rgb(0xD9480F)},  // finance: amber
    {Rgb(0x66D9E8), Rgb(0x0B7285)},  // data: cyan
};

// The centre tiles keep one colour per position whatever the group, so the four places stay
// recognisable when the group changes.
constexpr BadgeColours kCentreColours[4] = {
    {Rgb(0x74C0FC), Rgb(0x1971C2)},  // blue
    {Rgb(0x8CE99A), Rgb(0x2B8A3E)},  // green
    {Rgb(0xFFC078), Rgb(0xE8590C)},  // orange
    {Rgb(0xE599F7), Rgb(0x9C36B5)},  // violet
};
constexpr BadgeColours kBlankColours = {Rgb(0xCED4DA), Rgb(0x868E96)};

constexpr const char* kGroupStems[7] = {"yy", "sp", "tj", "wl", "rs", "cw", "sj"};
constexpr const char* kCentreStems[4] = {"xs", "cg", "cc", "js"};

// The centre tiles' glyphs by group (rows) and tile (columns); null for a tile without a command.
constexpr Glyph kCentreGlyphs[7][4] = {
    {glyphs::Cart, glyphs::Truck, glyphs::Parcel, glyphs::CashRegister},
    {glyphs::Warehouse, glyphs::PriceTagEntry, glyphs::ClipboardEntry, glyphs::GiftBox},
    {glyphs::RisingBars, glyphs::PieChart, glyphs::Percent, glyphs::LineChart},
    {nullptr, glyphs::Customer, glyphs::Factory, glyphs::Wallet},
    {nullptr, glyphs::IdBadge, glyphs::Banknotes, nullptr},
    {glyphs::Voucher, glyphs::OpenBook, glyphs::ReportSheet, glyphs::Gear},
    {glyphs::ArchiveBox, glyphs::Wrench, glyphs::TrashCan, glyphs::Exchange},
};
constexpr Glyph kGroupGlyphs[7] = {glyphs::Storefront,  glyphs::Shirt,  glyphs::BarChart,
                                   glyphs::ContactCard, glyphs::People, glyphs::YuanCoin,
                                   glyphs::Database};

// The command tiles' colours say the kind of command: green adds, blue changes, red removes,
// slate prints, orange sets up, violet finds, cyan moves.
constexpr BadgeColours kAddColours = {Rgb(0x8CE99A), Rgb(0x2B8A3E)};
constexpr BadgeColours kChangeColours = {Rgb(0x74C0FC), Rgb(0x1971C2)};
constexpr BadgeColours kRemoveColours = {Rgb(0xFFA8A8), Rgb(0xC92A2A)};
constexpr BadgeColours kPrintColours = {Rgb(0xADB5BD), Rgb(0x495057)};
constexpr BadgeColours kFindColours = {Rgb(0xB197FC), Rgb(0x6741D9)};
constexpr BadgeColours kSettingColours = {Rgb(0xFFC078), Rgb(0xE8590C)};
constexpr BadgeColours kMoveColours = {Rgb(0x66D9E8), Rgb(0x0B7285)};

}  // namespace

std::vector<PanelIcon> TileIcons() {
  const std::pair<BadgeColours, Glyph> tiles[] = {
      {kAddColours, glyphs::NewSheet},
      {kChangeColours, glyphs::EditSheet},
      {kRemoveColours, glyphs::DeleteSheet},
      {kPrintColours, glyphs::Printer},
      {kSettingColours, glyphs::PrinterSettings},
      {kFindColours, glyphs::Magnifier},
      {kPrintColours, glyphs::PrintedTable},
      {kSettingColours, glyphs::Columns},
      {kMoveColours, glyphs::NextArrow},
  };
  std::vector<PanelIcon> icons;
  int number = 0;
  for (const auto& [colours, glyph] : tiles) {
    icons.push_back({"rs\\" + std::to_string(++number) + ".png", kTileIconSize, colours, glyph});
  }
  return icons;
}

std::vector<PanelIcon> PanelIcons() {
  std::vector<PanelIcon> icons;
  for (int group = 0; group < 7; ++group) {
    icons.push_back({std::string(kGroupStems[group]) + ".png", kGroupIconSize, kGroupColours[group],
                     kGroupGlyphs[group]});
  }
  for (int group = 0; group < 7; ++group) {
    for (int tile = 0; tile < 4; ++tile) {
      const Glyph glyph = kCentreGlyphs[group][tile];
      icons.push_back({std::string(kCentreStems[tile]) + std::to_string(group + 1) + ".png", kCentreIconSize,
                       glyph != nullptr ? kCentreColours[tile] : kBlankColours,
                       glyph != nullptr ? glyph : glyphs::Blank});
    }
  }
  return icons;
}

void DrawBadgeIcon(Canvas& canvas, BadgeColours colours, Glyph glyph, float glyph_share) {
  const float size = static_cast<float>(canvas.Width());
  // Room round the badge for its shadow, more below than above.
  const float margin = size * 0.07f, side = size - 2 * margin, top = margin * 0.6f;
  const float radius = side * 0.24f;

  Canvas badge(canvas.Width(), canvas.Height());
  badge.FillRoundRect(margin, top, side, side, radius, Fill(colours.top, colours.bottom));
  DropShadow(canvas, badge, 0, 0, 0, size * 0.035f, static_cast<int>(size / 16), Rgb(0x000000, 120));
  canvas.Draw(badge, 0, 0);
  // Light from above: a gloss fading out over the upper half, and a fine rim.
  canvas.FillRoundRect(margin + 1, top + 1, side - 2, side * 0.56f, radius - 1,
                       Fill(Rgb(0xFFFFFF, 90), Rgb(0xFFFFFF, 0)));
  canvas.RoundRectOutline(margin + 0.5f, top + 0.5f, side - 1, side - 1, radius, 1, Rgb(0x000000, 45));

  Canvas mark(canvas.Width(), canvas.Height());
  const float box = side * glyph_share;
  mark.SetSpace(margin + (side - box) / 2, top + (side - box) / 2, box / 100);
  glyph(mark);
  ResolveGlyph(mark);
  DropShadow(canvas, mark, 0, 0, 0, size * 0.02f, 1, Rgb(colours.bottom, 150));
  canvas.Draw(mark, 0, 0);
}

}  // namespace art
