/*
 * Builds and places the panel's tiles, buttons and labels, switches their texts and enabled states
 * as areas are chosen, and turns a clicked element's key into a numbered hit. Create comes first,
 * since it stores the skin folder that later icon reads use; Layout then repositions everything
 * for a new size. SelectGroup, ShowCommissionSettings and ResetAfterLogin change the chosen group,
 * and SwitchExtraTileSet derives the lower row from it. Numbers are 1-based throughout and become
 * array indexes by subtracting one.
 */
#include "shell/main_panel.h"

#include <vector>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/picture_cache.h"
#include "runtime/text/text.h"
#include "shell/vendor_texts.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_model.h"

namespace tarvin {
namespace {

// A group's number is its position here plus one, and the stems and centre captions below follow
// the same order, so all three must be reordered together.
constexpr std::array<std::string_view, kGroupCount> kGroupNames = {
    "营业", "商品管理", "统计查询", "往来管理", "人事工资", "财务管理", "数据管理"};
constexpr std::array<std::string_view, kGroupCount> kGroupStems = {"yy", "sp", "tj", "wl", "rs", "cw", "sj"};
// Four items each, split at the full-width comma; empty items and blanks count.
constexpr std::array<std::string_view, kGroupCount> kCentreCaptions = {
    "销售，采购，仓储，结算",
    "仓库增减，商品录入，库存录入，套件合成",
    "销售统计，采购统计，提成统计，附加统计",
    "，客户，供应，个人 ",
    " ，人事，工资， ",
    "凭证，账簿，报表，会计设置",
    "备份，修复，清理，转移"};
constexpr std::array<std::string_view, kCentreTileCount> kCommissionCaptions = {"提成方案", "提成人",
                                                                                "业务附加", "提成比例"};
// One stem per centre tile; the group number is appended to name the icon, so tile 2 in group 4
// reads "cg4.png".
constexpr std::array<std::string_view, kCentreTileCount> kCentreStems = {"xs", "cg", "cc", "js"};
// The first three form the settings set and the last four the statistics set; ExtraTileRect and
// SwitchExtraTileSet both split at 3.
constexpr std::array<std::string_view, kExtraTileCount> kExtraCaptions = {
    "基本设置", "权限设置", "提成设置", "对账提示汇总", "历史收银查询", "结算单据查询", "收银交班"};
// The 1-based place of 统计查询 in kGroupNames; it must change if that list is reordered.
constexpr int kStatisticsGroup = 3;

constexpr rt::COLORREF kWhite = 0xFFFFFF;
constexpr rt::COLORREF kBlack = 0x000000;

// Every coordinate is computed in real numbers and cut toward zero.
int Cut(double value) { return static_cast<int>(value); }

std::vector<std::string> CentreItems(std::string_view list) {
  std::vector<std::string> items = rt::Split(list, "，");
  // Pads a short list with empty items and drops extra ones, so callers can index all four tiles
  // without a check.
  items.resize(kCentreTileCount);
  return items;
}

// 560 is seven tiles of 80, so the row is centred: at w = 1000 the tiles start at 220, 300 and so
// on to 700. A narrow window gives a negative start, and w = 501 yields -29, not -30.
rt::RectF GroupTileRect(int g, double w) { return {float(Cut((w - 560) / 2 + (g - 1) * 80)), 90, 80, 92}; }

rt::RectF CentreTileRect(int j, double w, double h) {
  return {float(Cut((w - 360) / 2 + (j - 1) * 90)), float(Cut((h - 80) / 2)), 90, 80};
}

// Both sets share one row and are centred separately. At w = 1000 tiles 1–3 start at 350, 450 and
// 550, and tiles 4–7 at 280, 390, 500 and 610, so they overlap and only one set may be enabled at
// a time.
rt::RectF ExtraTileRect(int k, double w, double h) {
  const float y = float(Cut((h - 60) / 2 + 100));
  if (k <= 3) return {float(Cut((w - 300) / 2 + (k - 1) * 100)), y, 100, 30};
  return {float(Cut((w - 439) / 2 + (k - 4) * 110)), y, 110, 30};
}

rt::RectF LinkButtonRect(int m, double w, double h) {
  return {float(Cut((w - 70.0 * kLinkCount) / 2 + (m - 1) * 70)), float(Cut(h - 110)), 70, 32};
}

void MoveTo(ui::UiElement& element, const rt::RectF& r) { element.Move(r.x, r.y, r.width, r.height); }

}  // namespace

MainPanel::MainPanel(ui::UiLibraryInstance& ui)
    : group_tiles(detail::MakeElements<ui::IconTile>(ui, std::make_index_sequence<kGroupCount>{})),
      centre_tiles(detail::MakeElements<ui::IconTile>(ui, std::make_index_sequence<kCentreTileCount>{})),
      extra_tiles(detail::MakeElements<ui::IconTile>(ui, std::make_index_sequence<kExtraTileCount>{})),
      link_buttons(detail::MakeElements<ui::UiButton>(ui, std::make_index_sequence<kLinkCount>{})),
      group_title(ui),
      slogan(ui),
      status(ui),
      message(ui) {}

std::string MainPanel::IconBytes(std::string_view stem) const {
  return rt::ReadPictureBytes(rt::JoinPath(skin_folder_, std::string(stem) + ".png"));
}

void MainPanel::Create(rt::HWND window, const std::string& skin_folder, int width, int height) {
  // Must be set before the loop, because IconBytes builds its paths from it.
  skin_folder_ = skin_folder;
  const double w = width;
  const double h = height;
  const std::vector<std::string> first_captions = CentreItems(kCentreCaptions[0]);
  // One loop serves four arrays: it indexes the extra tiles by group number, which works only
  // while kExtraTileCount equals kGroupCount. The shorter arrays are guarded by their own counts.
  // Layout and Find rely on the same equality.
  for (int i = 1; i <= kGroupCount; ++i) {
    const auto n = static_cast<std::size_t>(i - 1);
    const rt::RectF g = GroupTileRect(i, w);
    group_tiles[n].Create(window, kGroupNames[n], int(g.x), int(g.y), int(g.width), int(g.height),
                          {.icon_bytes = IconBytes(kGroupStems[n]),
                           .icon_above = true,
                           .text_colour = ui::ColorToArgb(kWhite, 200),
                           .font_size = 16.0f,
                           .format_flags = 1});
    extra_tiles[n].Create(
        window, kExtraCaptions[n], 110, 110, 100, 58,
        {.text_colour = ui::ColorToArgb(kWhite, 250), .font_size = 16.0f, .font_style = 5, .alignment = 1});
    if (i <= kCentreTileCount) {
      const rt::RectF c = CentreTileRect(i, w, h);
      centre_tiles[n].Create(window, first_captions[n], int(c.x), int(c.y), 94, int(c.height),
                             {.icon_bytes = IconBytes(std::string(kCentreStems[n]) + "1"),
                              .icon_above = true,
                              .text_colour = ui::ColorToArgb(kWhite, 200),
                              .font_size = 16.0f,
                              .hotkey_prefix = 1});
    }
    if (i <= kLinkCount) {
      const rt::RectF l = LinkButtonRect(i, w, h);
      // White text reads on the buttons' light glass by its halo, which takes the dark colour.
      link_buttons[n].Create(
          window, kLinkCaptions[n], int(l.x), int(l.y), int(l.width), int(l.height),
          {.text_colour = ui::ColorToArgb(kWhite, 255), .font_size = 14.0f, .text_effect = 3});
    }
  }
  group_title.Create(window, kGroupNames[0], Cut((w - 120) / 2), Cut((h - 90) / 2 - 39), 120, 30,
                     {.text_colour = ui::ColorToArgb(kWhite, 200),
                      .font_name = "宋体",
                      .font_size = 26.0f,
                      .font_style = 1,
                      .alignment = 1,
                      .text_effect = 2});
  slogan.Create(window, std::string(kSloganLine) + "\r\n" + std::string(kVendorLine), 0, Cut(h - 39), width,
                39,
                {.text_colour = ui::ColorToArgb(kBlack, 200),
                 .gradient_mode = 2,
                 .background1 = ui::ColorToArgb(0x808080, 100),
                 .background2 = ui::ColorToArgb(kWhite, 100),
                 .font_size = 12.0f,
                 .alignment = 1});
  status.Create(window, "尚未登录", 0, Cut(h - 39), 200, 39,
                {.text_colour = ui::ColorToArgb(kBlack, 200), .alignment = 1});
  message.Create(
      window, "", Cut((w - 300) / 2), Cut(h - 139), 399, 28,
      {.text_colour = ui::ColorToArgb(kBlack, 255), .font_size = 16.0f, .alignment = 1, .text_effect = 3});
}

void MainPanel::Layout(int width, int height) {
  const double w = width;
  const double h = height;
  group_title.Move(float(Cut((w - 120) / 2)), float(Cut((h - 90) / 2 - 39)));
  MoveTo(slogan, {0, float(Cut(h - 39)), float(width), 39});
  // The operator label takes the left 200 pixels of the strip the slogan spans.
  MoveTo(status, {0, float(Cut(h - 39)), 200, 39});
  MoveTo(message, {float(Cut((w - 399) / 2)), float(Cut(h - 139)), 399, 28});
  for (int i = 1; i <= kGroupCount; ++i) {
    const auto n = static_cast<std::size_t>(i - 1);
    MoveTo(group_tiles[n], GroupTileRect(i, w));
    MoveTo(extra_tiles[n], ExtraTileRect(i, w, h));
    if (i <= kCentreTileCount) MoveTo(centre_tiles[n], CentreTileRect(i, w, h));
    if (i <= kLinkCount) MoveTo(link_buttons[n], LinkButtonRect(i, w, h));
  }
  // Applies a set change left pending by ResetAfterLogin, which itself enables nothing.
  SwitchExtraTileSet();
}

void MainPanel::SwitchExtraTileSet() {
  const bool statistics = selected_group_ == kStatisticsGroup;
  const bool set_a_shows = extra_tiles[0].Enabled() != 0;
  // Equal flags mean the wrong set is showing: group 3 with tile 1 enabled, or another group with
  // it disabled. Otherwise the tiles are left untouched, so repeated layouts cost nothing here.
  if (statistics != set_a_shows) return;
  for (int k = 1; k <= kExtraTileCount; ++k)
    extra_tiles[static_cast<std::size_t>(k - 1)].Enabled((k <= 3) != statistics ? 1 : 0);
}

// Takes 1 to 7 only; kCommissionSettingsGroup has no entry in the name and caption tables.
void MainPanel::SelectGroup(int group) {
  const auto g = static_cast<std::size_t>(group - 1);
  group_title.SetText(std::string(kGroupNames[g]));
  const std::vector<std::string> items = CentreItems(kCentreCaptions[g]);
  for (std::size_t j = 0; j < kCentreTileCount; ++j) {
    ui::IconTile& tile = centre_tiles[j];
    // Blank covers both empty items and lone spaces: group 5's list disables tiles 1 and 4. A
    // disabled tile keeps the previous area's caption and icon, as neither is replaced.
    if (rt::IsBlank(items[j])) {
      tile.Enabled(0);
      continue;
    }
    tile.Enabled(1);
    tile.Text(items[j]);
    tile.SetImage(IconBytes(std::string(kCentreStems[j]) + std::to_string(group)));
  }
  // Stored before the switch, which reads it.
  selected_group_ = group;
  SwitchExtraTileSet();
}

void MainPanel::ShowCommissionSettings() {
  group_title.SetText("提成设置");
  for (std::size_t j = 0; j < kCentreTileCount; ++j) {
    centre_tiles[j].Text(std::string(kCommissionCaptions[j]));
    // Enables all four, since the area shown before may have disabled some.
    centre_tiles[j].Enabled(1);
  }
  selected_group_ = kCommissionSettingsGroup;
  SwitchExtraTileSet();
}

// Leaves the title and centre tiles alone, so it expects them still to show group 1 as Create set
// them.
void MainPanel::ResetAfterLogin() {
  selected_group_ = 1;
  extra_tiles[0].Enabled(0);
}

// The kind picks which arrays are searched, so a key is compared only with elements of that kind.
// Labels and unknown keys give kNone with number 0.
PanelHit MainPanel::Find(std::int32_t key, std::int32_t kind) const {
  if (kind == ui::kKindButton) {
    for (int m = 1; m <= kLinkCount; ++m)
      if (link_buttons[static_cast<std::size_t>(m - 1)].Key() == key) return {PanelHit::kLinkButton, m};
    return {};
  }
  if (kind != ui::kKindIconTile) return {};
  for (int i = 1; i <= kGroupCount; ++i) {
    const auto n = static_cast<std::size_t>(i - 1);
    if (group_tiles[n].Key() == key) return {PanelHit::kGroupTile, i};
    if (i <= kCentreTileCount && centre_tiles[n].Key() == key) return {PanelHit::kCentreTile, i};
    if (extra_tiles[n].Key() == key) return {PanelHit::kExtraTile, i};
  }
  return {};
}

}  // namespace tarvin
