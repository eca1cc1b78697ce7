#pragma once
// The main window's panel: seven group tiles across the top choose a business area, four centre
// tiles show the area's commands, seven extra tiles in two overlapping sets (settings, or the
// statistics shortcuts while 统计查询 is chosen) sit under them, a links bar of four buttons and
// four labels (area title, slogan, operator, messages) fill the rest. The panel places its
// elements for the window's size and keeps which group is chosen; what a command does is the main
// window's (main_window.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/gdi/types.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"

namespace tarvin {

inline constexpr int kGroupCount = 7;
inline constexpr int kCentreTileCount = 4;
inline constexpr int kExtraTileCount = 7;
inline constexpr int kLinkCount = 4;
// The selected group while the centre tiles show the commission-settings commands.
inline constexpr int kCommissionSettingsGroup = 8;

// What a clicked element of the panel is: a group, centre or extra tile or a links-bar button,
// numbered from 1; none for anything else.
struct PanelHit {
  enum Kind { kNone, kGroupTile, kCentreTile, kExtraTile, kLinkButton } kind = kNone;
  int number = 0;
};

namespace detail {
// An array of elements of one instance (elements cannot be copied, so each is made in place).
template <typename T, std::size_t... I>
std::array<T, sizeof...(I)> MakeElements(ui::UiLibraryInstance& ui, std::index_sequence<I...>) {
  const auto make = [&ui](std::size_t) { return T(ui); };
  return {make(I)...};
}
}  // namespace detail

class MainPanel {
 public:
  // The captions of the links bar, in order.
  static constexpr std::array<std::string_view, kLinkCount> kLinkCaptions = {"电话", "QQ", "帮助", "锁定"};

  explicit MainPanel(ui::UiLibraryInstance& ui);

  // Creates the elements on the window (attached to a host) in their order, with the icons of
  // `skin_folder`, for a window of width × height; the first Layout puts them in place.
  void Create(rt::HWND window, const std::string& skin_folder, int width, int height);
  // LayoutMainPanel: every element to its place for the size, then SwitchExtraTileSet.
  void Layout(int width, int height);
  // Extra tiles 1–3 while a group other than 统计查询 is chosen, 4–7 while it is; the enabled
  // state of extra tile 1 says which set shows.
  void SwitchExtraTileSet();
  // A group tile was clicked: its title, its centre captions and icons (blank ones disabled).
  void SelectGroup(int group);
  // Extra tile 3: the centre tiles become the commission-settings commands, their icons kept.
  void ShowCommissionSettings();
  // After the login: group 1 chosen, extra tile 1 disabled so the next layout switches the sets.
  void ResetAfterLogin();

  PanelHit Find(std::int32_t key, std::int32_t kind) const;
  int SelectedGroup() const { return selected_group_; }
  // The caption of centre tile j (1–4) as it shows now.
  std::string CentreCaption(int tile) { return centre_tiles[static_cast<std::size_t>(tile - 1)].Text(); }

  std::array<ui::IconTile, kGroupCount> group_tiles;
  std::array<ui::IconTile, kCentreTileCount> centre_tiles;
  std::array<ui::IconTile, kExtraTileCount> extra_tiles;
  std::array<ui::UiButton, kLinkCount> link_buttons;
  ui::UiLabel group_title;
  ui::UiLabel slogan;
  ui::UiLabel status;
  ui::UiLabel message;

 private:
  std::string IconBytes(std::string_view stem) const;

  std::string skin_folder_;
  int selected_group_ = 1;
};

}  // namespace tarvin
