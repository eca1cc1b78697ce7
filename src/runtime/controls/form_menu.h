#pragma once
// A form's menu: named items in a tree, each with a caption ("&" marks its key letter), a shortcut
// key, a check mark, an enabled and a visible flag, and a handler. Parts of it pop up with the
// window layer's popup menus (check marks, grey items, shortcut texts; hidden items are left out).
// A shortcut acts while its item is visible and enabled, whether or not its parents show, and the
// form's keys reach the shortcuts before key preview.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/win/win_types.h"

namespace rt {

class FormMenu {
 public:
  // Adds an item under `parent` (empty: the top level). The caption "-" is a separator. The
  // shortcut is a text such as "Ctrl+N", "Ctrl+Shift+S", "F5" or "Del". False when the name is
  // taken or the parent unknown.
  bool Add(std::string_view parent, std::string_view name, std::string_view caption,
           std::string_view shortcut = {});
  void On(std::string_view name, std::function<void()> handler);

  bool Exists(std::string_view name) const;
  // The names of the items directly under `parent` (empty: the top level), in the order added.
  std::vector<std::string> Children(std::string_view parent) const;
  std::string Caption(std::string_view name) const;
  void SetCaption(std::string_view name, std::string_view caption);
  bool Checked(std::string_view name) const;
  void SetChecked(std::string_view name, bool checked);
  bool Enabled(std::string_view name) const;
  void SetEnabled(std::string_view name, bool enabled);
  bool Visible(std::string_view name) const;
  void SetVisible(std::string_view name, bool visible);

  // Pops up the visible children of `name` at a screen point and runs the chosen item's handler
  // after the menu has closed. Returns the chosen item's name, empty when none was chosen.
  std::string PopUp(std::string_view name, int screen_x, int screen_y, HWND owner = 0);
  // The same at a point of a window's client area.
  std::string PopUpAt(std::string_view name, HWND window, int x, int y);

  // Runs the handler of the visible, enabled item whose shortcut is this key; true when one ran.
  bool RunShortcut(int virtual_key, int shift);
  // The command number the item has in a popup menu (for tests that choose it), 0 when unknown.
  UINT CommandOf(std::string_view name) const;
  // Runs an item's handler as a click on it would; false when it is unknown, hidden or disabled.
  bool Choose(std::string_view name);

 private:
  struct Item {
    int parent = -1;
    std::string name;
    std::string caption;
    std::string shortcut_text;
    int key = 0;
    int shift = 0;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::function<void()> handler;
  };
  int IndexOf(std::string_view name) const;
  HMENU BuildPopup(int parent) const;

  std::vector<Item> items_;
};

// Reads a shortcut text ("Ctrl+N", "Shift+F5", "Del") into a virtual key and a shift mask;
// false when it names no key.
bool ParseShortcut(std::string_view text, int* virtual_key, int* shift);

}  // namespace rt
