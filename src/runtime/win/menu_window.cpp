// TrackPopupMenu and the popup-menu window (class "#32768"): layout, default look, and the run of
// the menu (pointer, keys, sub-menus) in a nested loop.
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "runtime/gdi/gdi_surface.h"
#include "runtime/text/gbk.h"
#include "runtime/win/menu.h"
#include "runtime/win/menu_internal.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

// Runs a popup menu modally. TrackPopupMenu sets up one Session, opens a window for the menu and
// spins a nested event loop until Finish records a result. MenuWindowInput turns Qt events into
// selection changes, which travel as MN_SELECTITEM messages and are stored by MenuWindowProc, so a
// subclassed window sees them too. OpenMenuWindow computes the item rectangles that hit testing,
// painting and GetMenuItemRect share. The helpers that work on a level of the session need an
// active one and a valid level from their caller.
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kBorder = 3;

// Lives on TrackPopupMenu's stack for one run of a menu; the position in windows is the level that
// Select, Activate and CloseFrom take.
struct Session {
  std::vector<HWND> windows;  // the menu and its open sub-menus, innermost last
  HWND owner = 0;
  // The chosen command; 0 stands for nothing chosen.
  UINT result = 0;
  // May be set before the nested loop exists, for example by EndMenu while the first window opens;
  // TrackPopupMenu then skips the loop.
  bool done = false;
  QEventLoop* loop = nullptr;
};
// Null when no menu is running. It also bars a second TrackPopupMenu during the first.
Session* active = nullptr;

QFont MenuFont(bool bold = false) {
  QFont font(QString::fromStdU16String(GbkToUtf16(CurrentSystemSettings().menu_font)));
  font.setPixelSize(12);
  font.setBold(bold);
  return font;
}

// Separates label from accelerator at the first Tab and drops the ampersands from the label:
// "&Open\tCtrl+O" gives "Open" and "Ctrl+O".
std::pair<QString, QString> Split(const std::string& text) {
  const QString all = QString::fromStdU16String(GbkToUtf16(text));
  const int tab = all.indexOf(u'\t');
  QString label = tab < 0 ? all : all.left(tab);
  label.remove(u'&');
  return {label, tab < 0 ? QString() : all.mid(tab + 1)};
}

MenuWindowState* StateOf(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  return window && window->menu ? window->menu.get() : nullptr;
}

// Only records the outcome and stops the loop. The windows stay open until TrackPopupMenu gets
// control back, so callers can still use the session afterwards.
void Finish(UINT result) {
  if (!active) return;
  active->result = result;
  active->done = true;
  if (active->loop) active->loop->quit();
}

// Opens a menu window for `menu` at a screen point; the hook sees its WM_CREATE and WM_SIZE.
HWND OpenMenuWindow(HMENU menu, QPoint at, HWND owner) {
  Menu* object = Menus().Get(menu);
  if (!object) return 0;
  // Created with no size, because the layout is not known yet. Hooks and a subclass run inside
  // this call, so the window is looked up again afterwards.
  const HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, at.x(), at.y(),
                                    0, 0, owner, 0, 0, nullptr);
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  // Attached before SetWindowPos below, so that a WM_SIZE handler can already ask for the menu
  // handle and the item rectangles.
  window->menu = std::make_unique<MenuWindowState>();
  window->menu->menu = menu;
  // Measured in bold for all items, so an MF_DEFAULT item, painted bold, fits as well.
  const QFontMetrics metrics(MenuFont(true));
  int label_width = 0, accel_width = 0, height = kBorder;
  for (const MenuItem& item : object->items) {
    const auto [label, accel] = Split(item.text);
    label_width = std::max(label_width, metrics.horizontalAdvance(label));
    accel_width = std::max(accel_width, accel.isEmpty() ? 0 : metrics.horizontalAdvance(accel) + 24);
    const int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    // The width stays 0 until the widest label and accelerator are known; the loop below fills it
    // in.
    window->menu->items.push_back(QRect(kBorder, height, 0, h));
    height += h;
  }
  height += kBorder;
  // 28 pixels on the left hold the check mark and 35 on the right the sub-menu arrow. A label of
  // 60 and an accelerator of 50 + 24 give 28 + 60 + 74 + 35 + 6 = 203.
  const int width = std::max(120, 28 + label_width + accel_width + 35 + 2 * kBorder);
  for (QRect& r : window->menu->items) r.setWidth(width - 2 * kBorder);
  // Keep the menu on the screen.
  const RECT screen = CurrentSystemSettings().screen;
  int x = at.x(), y = at.y();
  // Past the right edge the menu flips to the left of the point: with right 1920, x 1850 and width
  // 203 it opens at 1647. Past the bottom it is moved up just far enough to fit.
  if (x + width > screen.right) x = std::max(screen.left, x - width);
  if (y + height > screen.bottom) y = std::max(screen.top, screen.bottom - height);
  SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // SetWindowPos and ShowWindow can run program code that destroys the window, hence a check after
  // each.
  if (IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  return IsWindow(hwnd) ? hwnd : 0;
}

// Keeps the first `level` windows and closes the rest, innermost first. Each handle leaves the
// list before DestroyWindow, so code run by the destruction does not find it there.
void CloseFrom(std::size_t level) {
  while (active && active->windows.size() > level) {
    const HWND hwnd = active->windows.back();
    active->windows.pop_back();
    DestroyWindow(hwnd);
  }
}

int ItemAt(HWND hwnd, QPoint global) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->menu) return -1;
  // Item rectangles are relative to the window's frame, so the screen point is shifted first. A
  // point on the border hits no item and gives -1.
  const QPoint local = global - FrameGeometry(*window).topLeft();
  for (std::size_t i = 0; i < window->menu->items.size(); ++i)
    if (window->menu->items[i].contains(local)) return static_cast<int>(i);
  return -1;
}

// Decides whether an item can be chosen or open its sub-menu. Highlighting is separate: Select and
// MoveSelection also mark grayed items.
bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void Select(std::size_t level, int index) {
  const HWND hwnd = active->windows[level];
  MenuWindowState* state = StateOf(hwnd);
  // Mouse moves within one item stop here; otherwise each would close its sub-menu and open it
  // again.
  if (!state || state->selected == index) return;
  CloseFrom(level + 1);
  SendMessageA(hwnd, MN_SELECTITEM, static_cast<WPARAM>(index), 0);
  MenuItem* item = index >= 0 ? FindItem(state->menu, static_cast<UINT>(index), MF_BYPOSITION) : nullptr;
  if (item && (item->flags & MF_POPUP) && Selectable(*item) && active) {
    WindowObject* window = FindRaw(hwnd);
    // QRect::right() is the last pixel inside, so + 1 starts the sub-menu just beyond the item.
    // Raising it by kBorder lines up the rows: an item at top 47 puts the window at 44 and its
    // first item at 44 + 3 = 47.
    const QRect r =
        window->menu->items[static_cast<std::size_t>(index)].translated(FrameGeometry(*window).topLeft());
    if (const HWND sub =
            OpenMenuWindow(item->submenu, QPoint(r.right() + 1, r.top() - kBorder), active->owner))
      active->windows.push_back(sub);
  }
}

void Activate(std::size_t level, int index) {
  MenuWindowState* state = StateOf(active->windows[level]);
  MenuItem* item =
      state && index >= 0 ? FindItem(state->menu, static_cast<UINT>(index), MF_BYPOSITION) : nullptr;
  if (!item || !Selectable(*item)) return;
  // An item with a sub-menu does not end the run; it goes to Select instead.
  if (item->flags & MF_POPUP) {
    Select(level, index);
    return;
  }
  Finish(item->id);
}

void MoveSelection(std::size_t level, int step) {
  MenuWindowState* state = StateOf(active->windows[level]);
  Menu* menu = state ? Menus().Get(state->menu) : nullptr;
  if (!menu || menu->items.empty()) return;
  const int count = static_cast<int>(menu->items.size());
  int index = state->selected;
  for (int tries = 0; tries < count; ++tries) {
    // Adding count keeps the remainder non-negative: with 7 items, up from 0 gives (0 - 1 + 7) % 7
    // = 6. With nothing selected, down starts at the first item and up at the last. In the system
    // menu, down from 4 meets the separator at 5 and stops at 6.
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (!(menu->items[static_cast<std::size_t>(index)].flags & MF_SEPARATOR)) break;
  }
  // Sent directly instead of through Select, so stepping with the keys marks an item without
  // opening its sub-menu.
  SendMessageA(active->windows[level], MN_SELECTITEM, static_cast<WPARAM>(index), 0);
}

}  // namespace

// The receiving window is ignored: keys go to the innermost level, and mouse events are matched by
// screen position against the open windows.
void MenuWindowInput(WindowObject& /*window*/, QEvent* event) {
  if (!active || active->windows.empty()) return;
  // A close request cancels the whole run, whichever level it came from.
  if (event->type() == QEvent::Close) {
    Finish(0);
    return;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const std::size_t level = active->windows.size() - 1;
    MenuWindowState* state = StateOf(active->windows[level]);
    switch (key) {
      case Qt::Key_Escape:
        if (level == 0)
          Finish(0);
        else
          CloseFrom(level);
        break;
      case Qt::Key_Left:
        if (level > 0) CloseFrom(level);
        break;
      case Qt::Key_Up:
        MoveSelection(level, -1);
        break;
      case Qt::Key_Down:
        MoveSelection(level, 1);
        break;
      case Qt::Key_Right:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (state) Activate(level, state->selected);
        break;
      default:
        break;
    }
    return;
  }
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return;
  const QPoint global = mouse->globalPosition().toPoint();
  NoteCursor(global);
  NoteMouseButtons(mouse->buttons(), mouse->modifiers());
  // The innermost menu window under the pointer takes the event.
  for (std::size_t level = active->windows.size(); level-- > 0;) {
    WindowObject* window = FindRaw(active->windows[level]);
    if (!window || !FrameGeometry(*window).contains(global)) continue;
    const int index = ItemAt(window->hwnd, global);
    if (event->type() == QEvent::MouseMove) {
      // On the border of an outer window nothing changes, since selecting -1 there would close the
      // sub-menus opened from it. Only the innermost window drops its mark.
      if (index >= 0 || level + 1 == active->windows.size()) Select(level, index);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // Items are chosen on release; a press inside a menu window has no effect.
      Activate(level, index);
    }
    return;
  }
  if (event->type() == QEvent::MouseButtonPress) Finish(0);  // a press outside every menu window
  // The pointer gone from every menu window: the innermost one's item goes back to its normal look
  // (the items of the outer ones stay marked, each opened the sub-menu after it).
  if (event->type() == QEvent::MouseMove) Select(active->windows.size() - 1, -1);
}

LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowObject* window = FindRaw(hwnd);
  switch (message) {
    case MN_GETHMENU:
      return window && window->menu ? static_cast<LRESULT>(window->menu->menu) : 0;
    case MN_SELECTITEM:
      if (window && window->menu) {
        // Select passes -1 cast to the unsigned WPARAM, so the sign is restored before the test.
        window->menu->selected = static_cast<LRESULT>(wparam) < 0 ? -1 : static_cast<int>(wparam);
        Invalidate(*window);
      }
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

void PaintMenuWindowDefault(WindowObject& window, HDC dc) {
  QImage* surface = SurfaceOfDC(dc);
  Menu* menu = window.menu ? Menus().Get(window.menu->menu) : nullptr;
  if (!surface || !menu) return;
  QPainter painter(surface);
  // Source mode overwrites the old pixels, alpha included, where blending would mix with them;
  // text and lines below need normal blending again.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(surface->rect(), QColor(240, 240, 240));
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(QColor(151, 151, 151));
  // A one-pixel pen draws right and bottom edges one pixel beyond the rectangle, so it is shrunk
  // to keep them on the surface.
  painter.drawRect(surface->rect().adjusted(0, 0, -1, -1));
  // Both sizes bound the loop because items appended after the window opened have no rectangle.
  for (std::size_t i = 0; i < menu->items.size() && i < window.menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    const QRect r = window.menu->items[i];
    if (item.flags & MF_SEPARATOR) {
      painter.setPen(QColor(192, 192, 192));
      painter.drawLine(r.left() + 28, r.top() + 3, r.right(), r.top() + 3);
      continue;
    }
    const bool selected = window.menu->selected == static_cast<int>(i);
    const bool grayed = item.flags & MF_GRAYED;
    if (selected && !grayed) painter.fillRect(r, QColor(51, 153, 255));
    painter.setPen(grayed ? QColor(128, 128, 128) : selected ? Qt::white : Qt::black);
    painter.setFont(MenuFont(item.flags & MF_DEFAULT));
    const auto [label, accel] = Split(item.text);
    // The label area ends 7 pixels before the item's right edge, and the accelerator another 28
    // before that, 35 in all. In an item 197 wide the accelerator ends at 162 = 28 + 60 + 74,
    // matching the width computed in OpenMenuWindow.
    const QRect text = r.adjusted(28, 0, -35 + 28, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    if (!accel.isEmpty())
      painter.drawText(text.adjusted(0, 0, -28, 0), Qt::AlignRight | Qt::AlignVCenter, accel);
    if (item.flags & MF_CHECKED)
      painter.drawText(QRect(r.left(), r.top(), 24, r.height()), Qt::AlignCenter, QString(QChar(0x2713)));
    if (item.flags & MF_POPUP)
      painter.drawText(QRect(r.right() - 16, r.top(), 12, r.height()), Qt::AlignCenter,
                       QString(QChar(0x25B8)));
  }
}

}  // namespace win

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect) {
  if (!rect || !win::active) return FALSE;
  // A menu window being opened (its WM_SIZE) is not among the shown ones yet; asked by its own
  // handle it answers already.
  std::vector<HWND> candidates = win::active->windows;
  // If hwnd is 0 or shows another menu, the search goes on to the open windows; if it is already
  // among them, the duplicate does no harm.
  candidates.insert(candidates.begin(), hwnd);
  for (HWND shown : candidates) {
    win::WindowObject* window = win::FindRaw(shown);
    if (!window || !window->menu || window->menu->menu != menu || position >= window->menu->items.size())
      continue;
    // The RECT built from this has exclusive right and bottom edges, hence left + width: left 100
    // and width 197 give 297, where QRect::right() is 296.
    const QRect r = window->menu->items[position].translated(win::FrameGeometry(*window).topLeft());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
  }
  return FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner,
                    const RECT* /*rect*/) {
  if (!win::Menus().Contains(menu) || win::active || (owner != 0 && !IsWindow(owner))) return FALSE;
  // Done before the window opens, so the first paint already shows the current states.
  win::RefreshSystemMenu(menu);
  win::Session session;
  session.owner = owner;
  // Set before the window opens, because GetMenuItemRect and EndMenu, called from its message
  // handlers, fail without an active session.
  win::active = &session;
  if (const HWND first = win::OpenMenuWindow(menu, QPoint(x, y), owner)) session.windows.push_back(first);
  ModalLoop loop;
  loop.kind = ModalKind::kPopupMenu;
  loop.window = session.windows.empty() ? 0 : session.windows.front();
  // A separator adds an empty field, so the fields between the bars keep the item positions: Open,
  // separator, Exit gives "Open||Exit".
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    char text[260];
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (i > 0) loop.text += '|';
    loop.text.append(text);
  }
  const ModalReply reply = AnnounceModalLoop(loop);
  // An answer ends the run before the nested loop starts and is treated like a chosen command.
  if (reply.action == ModalReply::kAnswer) win::Finish(static_cast<UINT>(reply.answer));
  if (reply.action == ModalReply::kAbandon) win::Finish(0);
  // Without a window no input could end the loop, so a failed open falls through with result 0.
  if (!session.done && !session.windows.empty()) {
    QEventLoop events;
    session.loop = &events;
    events.exec();
    session.loop = nullptr;
  }
  // CloseFrom works through active, so the pointer is cleared after it.
  win::CloseFrom(0);
  win::active = nullptr;
  const UINT chosen = session.result;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Posted once the session is gone, so the owner's WM_COMMAND handler can open another menu.
  if (chosen != 0 && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, chosen, 0);
  return chosen != 0 ? TRUE : FALSE;
}

// Returns before the menu has closed; the windows go when TrackPopupMenu resumes.
BOOL EndMenu() {
  if (!win::active) return FALSE;
  win::Finish(0);
  return TRUE;
}

}  // namespace rt
