// Window-scoped hot keys: an application-wide event filter sees every key before the widget it
// goes to (and before that widget's own filters), finds the window the key is typed in and posts
// the press of a held key to its target instead.
#include "runtime/win/hot_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <set>
#include <vector>

#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

struct HotKey {
  int id = 0;
  HWND owner = 0;
  HWND target = 0;
  UINT modifiers = 0;
  UINT vk = 0;
};

std::vector<HotKey>& HotKeys() {
  static std::vector<HotKey> keys;
  return keys;
}

int next_id = 1;
// Keys whose press was consumed: their auto-repeats and key-up are consumed too.
std::set<UINT>& HeldKeys() {
  static std::set<UINT> held;
  return held;
}

constexpr UINT kKnownModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

UINT ModifiersOf(Qt::KeyboardModifiers modifiers, UINT vk) {
  UINT result = 0;
  if (modifiers & Qt::AltModifier) result |= MOD_ALT;
  if (modifiers & Qt::ControlModifier) result |= MOD_CONTROL;
  if (modifiers & Qt::ShiftModifier) result |= MOD_SHIFT;
  if (modifiers & Qt::MetaModifier) result |= MOD_WIN;
  // A modifier key pressed alone may or may not count itself as held, depending on the platform.
  if (vk == VK_MENU) result &= ~MOD_ALT;
  if (vk == VK_CONTROL) result &= ~MOD_CONTROL;
  if (vk == VK_SHIFT) result &= ~MOD_SHIFT;
  return result;
}

// The registration that takes a key typed into `widget`: the window the widget belongs to, then
// its parent windows up to its top-level window. Owned windows (boxes, dialogs) are top-level
// windows of their own, so an owner's keys never act in them.
const HotKey* Holder(const QWidget* widget, UINT modifiers, UINT vk) {
  for (HWND hwnd = HandleOfWidget(widget, true); hwnd != 0;) {
    for (const HotKey& key : HotKeys())
      if (key.owner == hwnd && key.modifiers == modifiers && key.vk == vk) return &key;
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) break;
    hwnd = GetParent(hwnd);
  }
  return nullptr;
}

class HotKeyWatch : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
      return false;
    if (!object->isWidgetType()) return false;  // the widget the window hands the key to comes next
    auto* key = static_cast<QKeyEvent*>(event);
    const UINT vk = VirtualKeyOf(key->key(), key->modifiers());
    if (vk == 0) return false;
    if (type == QEvent::KeyRelease) {
      if (!HeldKeys().count(vk)) return false;
      if (!key->isAutoRepeat()) HeldKeys().erase(vk);
      return Consume(event);
    }
    const HotKey* holder = Holder(static_cast<QWidget*>(object), ModifiersOf(key->modifiers(), vk), vk);
    if (!holder) {
      // A key-up lost on the way (its window went) must not eat this key's next key-up.
      if (type == QEvent::KeyPress) HeldKeys().erase(vk);
      return false;
    }
    // Accepting the override keeps the key from shortcuts; the press itself follows.
    if (type == QEvent::ShortcutOverride) return Consume(event);
    HeldKeys().insert(vk);
    if (!key->isAutoRepeat() && InputGateAllows(holder->owner, WM_KEYDOWN))
      PostMessageA(holder->target, WM_HOTKEY, static_cast<WPARAM>(holder->id),
                   static_cast<LPARAM>(MakeLong(static_cast<std::uint16_t>(holder->modifiers),
                                                static_cast<std::uint16_t>(vk))));
    return Consume(event);
  }

 private:
  static bool Consume(QEvent* event) {
    event->accept();
    return true;
  }
};

void WatchKeys() {
  static QPointer<HotKeyWatch> watch;
  QCoreApplication* app = QCoreApplication::instance();
  if (watch || !app) return;
  watch = new HotKeyWatch(app);
  app->installEventFilter(watch);
}

}  // namespace

void DropHotKeysOf(HWND hwnd) {
  auto& keys = HotKeys();
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [hwnd](const HotKey& key) { return key.owner == hwnd || key.target == hwnd; }),
             keys.end());
}

}  // namespace win

int RegisterHotKey(HWND owner, HWND target, UINT modifiers, UINT vk) {
  if (!IsWindow(owner) || !IsWindow(target)) return 0;
  if ((modifiers & ~win::kKnownModifiers) != 0 || vk == 0 || vk > 254) return 0;
  auto& keys = win::HotKeys();
  for (const win::HotKey& key : keys)
    if (key.owner == owner && key.modifiers == modifiers && key.vk == vk) return 0;
  win::WatchKeys();
  keys.push_back({win::next_id++, owner, target, modifiers, vk});
  return keys.back().id;
}

BOOL UnregisterHotKey(HWND owner, int id) {
  auto& keys = win::HotKeys();
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const win::HotKey& key) { return key.id == id && key.owner == owner; });
  if (it == keys.end()) return FALSE;
  keys.erase(it);
  return TRUE;
}

}  // namespace rt
