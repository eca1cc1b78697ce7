// A form's menu: its item tree, popups through the window layer's menus, shortcut keys.
#include "runtime/controls/form_menu.h"

#include <algorithm>
#include <cctype>

#include "runtime/controls/control.h"
#include "runtime/controls/open_edits.h"
#include "runtime/win/menu.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace {

// Keeps a form's menu items in one flat list and offers three ways to run them: a popup, a
// shortcut key and a direct choice by name. An item's index is its identity: children refer to
// their parent by it, and its popup command is this base plus the index. Items are added but never
// removed or reordered, so indexes stay valid. Each way checks that the item is visible and
// enabled, copies its handler, asks for open edits to be ended and only then calls the handler,
// which may change the menu itself.
constexpr UINT kFirstCommand = 1000;

std::string Upper(std::string_view text) {
  std::string upper(text);
  // The lambda takes an unsigned char because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

// Expects an upper case name and gives 0 when it names no key.
int NamedKey(const std::string& name) {
  static const std::pair<const char*, UINT> kNames[] = {
      {"DEL", VK_DELETE},   {"DELETE", VK_DELETE}, {"INS", VK_INSERT},  {"INSERT", VK_INSERT},
      {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},    {"TAB", VK_TAB},     {"HOME", VK_HOME},
      {"END", VK_END},      {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},   {"UP", VK_UP},
      {"DOWN", VK_DOWN},    {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT}, {"BACKSPACE", VK_BACK},
      {"SPACE", VK_SPACE}};
  // The virtual key codes of letters and digits equal their upper case ASCII codes, so the
  // character itself is the answer.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  // A lone "F" was already taken as the letter above. "F5" gives VK_F1 + 4, while "F0" and "F25"
  // fall through to the table and end as 0.
  if (name.size() >= 2 && name[0] == 'F' && std::all_of(name.begin() + 1, name.end(), ::isdigit)) {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 24) return static_cast<int>(VK_F1) + n - 1;
  }
  for (const auto& [text, key] : kNames)
    if (name == text) return static_cast<int>(key);
  return 0;
}

}  // namespace

// Splits the text at its plus signs and sorts each part into a mask bit or the one key.
// "Ctrl+Shift+S" sets two bits and the key S. Spaces are not trimmed, so "Ctrl + N" fails. The
// outputs are written only on success.
bool ParseShortcut(std::string_view text, int* virtual_key, int* shift) {
  int key = 0;
  int mask = 0;
  std::string rest = Upper(text);
  while (!rest.empty()) {
    const std::size_t plus = rest.find('+', 1);  // "Ctrl++" is not a key we use
    const std::string part = rest.substr(0, plus);
    rest = plus == std::string::npos ? std::string() : rest.substr(plus + 1);
    if (part == "CTRL")
      mask |= kCtrlMask;
    else if (part == "SHIFT")
      mask |= kShiftMask;
    else if (part == "ALT")
      mask |= kAltMask;
    else if (key != 0 || (key = NamedKey(part)) == 0)
      return false;
  }
  // Modifiers alone, such as "Ctrl+", are no shortcut.
  if (key == 0) return false;
  *virtual_key = key;
  *shift = mask;
  return true;
}

// Names match exactly, case included. The result -1 also marks the top level in Item::parent, so
// callers must tell an unknown name from an empty one before using it as a parent.
int FormMenu::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool FormMenu::Add(std::string_view parent, std::string_view name, std::string_view caption,
                   std::string_view shortcut) {
  if (name.empty() || IndexOf(name) >= 0) return false;
  const int parent_index = parent.empty() ? -1 : IndexOf(parent);
  // A parent has to be added before its children, so parent links point backwards and BuildPopup's
  // recursion ends.
  if (!parent.empty() && parent_index < 0) return false;
  Item item;
  item.parent = parent_index;
  item.name = std::string(name);
  item.caption = std::string(caption);
  item.shortcut_text = std::string(shortcut);
  // A shortcut that cannot be read does not stop the item from being added. Its text is cleared so
  // that the popup shows no key, and key stays 0, which RunShortcut skips.
  if (!shortcut.empty() && !ParseShortcut(shortcut, &item.key, &item.shift)) item.shortcut_text.clear();
  items_.push_back(std::move(item));
  return true;
}

// Replaces any earlier handler. Like the other setters, it ignores an unknown name.
void FormMenu::On(std::string_view name, std::function<void()> handler) {
  const int i = IndexOf(name);
  if (i >= 0) items_[static_cast<std::size_t>(i)].handler = std::move(handler);
}

bool FormMenu::Exists(std::string_view name) const { return IndexOf(name) >= 0; }

std::string FormMenu::Caption(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 ? items_[static_cast<std::size_t>(i)].caption : std::string();
}

void FormMenu::SetCaption(std::string_view name, std::string_view caption) {
  const int i = IndexOf(name);
  if (i >= 0) items_[static_cast<std::size_t>(i)].caption = std::string(caption);
}

bool FormMenu::Checked(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 && items_[static_cast<std::size_t>(i)].checked;
}

void FormMenu::SetChecked(std::string_view name, bool checked) {
  const int i = IndexOf(name);
  if (i >= 0) items_[static_cast<std::size_t>(i)].checked = checked;
}

// An unknown name counts as disabled, as it counts as hidden and unchecked in the other tests.
bool FormMenu::Enabled(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 && items_[static_cast<std::size_t>(i)].enabled;
}

void FormMenu::SetEnabled(std::string_view name, bool enabled) {
  const int i = IndexOf(name);
  if (i >= 0) items_[static_cast<std::size_t>(i)].enabled = enabled;
}

bool FormMenu::Visible(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 && items_[static_cast<std::size_t>(i)].visible;
}

void FormMenu::SetVisible(std::string_view name, bool visible) {
  const int i = IndexOf(name);
  if (i >= 0) items_[static_cast<std::size_t>(i)].visible = visible;
}

// Builds the popup of one parent's visible children and calls itself for each submenu. Attached
// submenus belong to the menu above them, so destroying the outermost menu frees them too.
HMENU FormMenu::BuildPopup(int parent) const {
  const HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.parent != parent || !item.visible) continue;
    if (item.caption == "-") {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Hidden children do not count: an item whose children are all hidden becomes a plain command
    // instead of opening an empty submenu.
    const bool has_children = std::any_of(items_.begin(), items_.end(), [&](const Item& child) {
      return child.parent == static_cast<int>(i) && child.visible;
    });
    UINT flags = (item.enabled ? 0 : MF_GRAYED) | (item.checked ? MF_CHECKED : 0);
    std::string text = item.caption;
    // The tab puts the shortcut text in the menu's right-hand column.
    if (!item.shortcut_text.empty()) text += "\t" + item.shortcut_text;
    if (has_children)
      AppendMenuA(menu, flags | MF_POPUP, BuildPopup(static_cast<int>(i)), text.c_str());
    else
      AppendMenuA(menu, flags | MF_STRING, kFirstCommand + static_cast<UINT>(i), text.c_str());
  }
  return menu;
}

std::string FormMenu::PopUp(std::string_view name, int screen_x, int screen_y, HWND owner) {
  const int parent = name.empty() ? -1 : IndexOf(name);
  if (!name.empty() && parent < 0) return std::string();
  const HMENU menu = BuildPopup(parent);
  // TPM_RETURNCMD makes the call return the chosen command, or 0 for none, so no command message
  // has to be handled.
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD, screen_x, screen_y, 0, IsWindow(owner) ? owner : 0, nullptr));
  DestroyMenu(menu);
  // The first test rules out 0 and also keeps the unsigned subtraction in the second from wrapping
  // round.
  if (command < kFirstCommand || command - kFirstCommand >= items_.size()) return std::string();
  const Item& item = items_[command - kFirstCommand];
  // Name and handler are copied because the handler may add items, which can move the list and
  // leave the reference dangling.
  const std::string chosen = item.name;
  // As Choose, but a menu of no form ends the edits of its owner's window.
  const std::function<void()> handler = item.handler;
  // The flags are tested again, as they may have changed while the menu was open. The name is
  // returned even when no handler runs.
  if (item.visible && item.enabled && handler && controls::EndOpenEditsForMenu(this, owner)) handler();
  return chosen;
}

std::string FormMenu::PopUpAt(std::string_view name, HWND window, int x, int y) {
  win::WindowObject* object = win::FindRaw(window);
  if (!object || !object->widget) return std::string();
  const QPoint screen = object->widget->mapToGlobal(QPoint(x, y));
  return PopUp(name, screen.x(), screen.y(), window);
}

bool FormMenu::RunShortcut(int virtual_key, int shift) {
  for (const Item& item : items_) {
    // The modifiers must match exactly, so Ctrl+Shift+N does not run an item with Ctrl+N.
    if (item.key == 0 || item.key != virtual_key || item.shift != shift) continue;
    // An item that cannot act is passed over, so a later one with the same shortcut may still run.
    if (!item.visible || !item.enabled || !item.handler) continue;
    const std::function<void()> handler = item.handler;
    if (controls::EndOpenEditsForMenu(this)) handler();
    // The key counts as used even when the open edits hold the handler back, so the form raises no
    // kKeyDown for it. Returning here also ends the walk over a list the handler may have changed.
    return true;
  }
  return false;
}

// Real commands start at 1000, so 0 is free to mean unknown: the third item added has command
// 1002.
UINT FormMenu::CommandOf(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 ? kFirstCommand + static_cast<UINT>(i) : 0;
}

std::vector<std::string> FormMenu::Children(std::string_view parent) const {
  const int parent_index = parent.empty() ? -1 : IndexOf(parent);
  std::vector<std::string> names;
  // Without this test an unknown parent's -1 would list the top level.
  if (!parent.empty() && parent_index < 0) return names;
  for (const Item& item : items_)
    if (item.parent == parent_index) names.push_back(item.name);
  return names;
}

// Also true for an item without a handler, or when the open edits hold the handler back; false
// speaks only of the item's own state.
bool FormMenu::Choose(std::string_view name) {
  const int i = IndexOf(name);
  if (i < 0) return false;
  const Item& item = items_[static_cast<std::size_t>(i)];
  if (!item.visible || !item.enabled) return false;
  const std::function<void()> handler = item.handler;
  if (handler && controls::EndOpenEditsForMenu(this)) handler();
  return true;
}

}  // namespace rt
