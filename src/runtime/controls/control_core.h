#pragma once
// Run-time internal: what stands behind a control's handle. Other run-time components that add
// a control beside the standard ones (the grid) make theirs the same way: a Qt widget adopted with
// AdoptControl under a kind of their own, events raised with Fire, parts routed with
// RouteControlInput, a copy routine for invisible twins. Qt allowed here, never in the system's
// own code.
#include <QColor>
#include <QFocusEvent>
#include <QFont>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/control.h"

namespace rt {
class FormMenu;
}

namespace rt::controls {

enum class Kind {
  kForm,
  kLabel,
  kButton,
  kSuperButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kPanel,
  kHyperlink,
  kPicture,
  kEdit,
  kRichText,
  kList,
  kTickList,
  kCombo,
  kTree,
  kTabs,
  kTabPage,
  kSplitter,
  kToolbar,
  kStatusBar,
  kProgress,
  kDate,
  kColourPicker,
  kTimer,
  kComponent,  // controls of other run-time components (the grid)
};

// What a form keeps beyond a control.
struct FormState {
  FormMenu* menu = nullptr;
  bool key_preview = false;
  int busy = 0;
  bool close_waiting = false;  // a close request came while busy
  bool modal = false;
  // The control whose focus handler opened a box: its handler waits for the user's next input on
  // this form (FocusArrived).
  HWND focus_held = 0;
  QColor back_colour;  // invalid: the class background
};

struct ControlCore {
  HWND hwnd = 0;
  HWND form = 0;  // the form the control sits on (itself for a form)
  Kind kind = Kind::kLabel;
  std::string name;  // GBK system name
  QPointer<QWidget> widget;
  std::vector<std::pair<Event, EventHandler>> handlers;
  bool works_while_busy = false;
  int program_change = 0;      // > 0 while the program itself changes the control
  int input_cause = 0;         // kCauseMouse or kCauseKeyboard: the latest input, until the loop turns
  bool focus_running = false;  // the kGotFocus handler is running
  // The item under a client point and the current item, for kinds with items (-1 for none).
  std::function<int(int x, int y)> item_at;
  std::function<int()> current_item;
  // Makes a copy of this control on `parent`; null for kinds without copies.
  std::function<HWND(const ControlCore& original, HWND parent)> copy;
  std::unique_ptr<FormState> form_state;
};

// Prepares the controls once: the application, the busy-form input gate, the control font.
void EnsureControls();
// The control behind a handle, null for a stale one or a window that is not a control.
ControlCore* CoreOf(HWND hwnd);
// Adopts a widget (placed at x, y with its size) as a child window of `parent` under the kind's
// window class, names it and registers its core. 0 on failure (the widget is deleted).
HWND AdoptControl(QWidget* widget, HWND parent, std::string_view name, Kind kind, int x, int y, int width,
                  int height);
// Drops a control's core (its window is being destroyed).
void ForgetCore(HWND hwnd);
// Registers a window made some other way (forms, timers, tab pages) as a control.
ControlCore* RegisterCore(HWND hwnd, HWND form, Kind kind, std::string_view name, QWidget* widget);
// Routes the input of a part of the control's widget (an inner line edit, a viewport).
void RouteControlInput(HWND hwnd, QWidget* part);
// The procedure of every control window; a component's own procedure hands it what it leaves.
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
WNDPROC ControlProcHandle();
// What a form does with keys before its control or itself gets them: shortcut keys of its menu,
// then key preview. False when the key was used up (shortcut, or a preview handler set it to 0).
bool FormSeesKeyDown(HWND form, int* key, int shift);
bool FormSeesKeyUp(HWND form, int* key, int shift);
bool FormSeesChar(HWND form, int* key);
// The shift state now (kShiftMask, kCtrlMask, kAltMask).
int ShiftState();
// Keeps user input away from busy forms (installed with the first control).
void InstallInputGate();

// Raises an event; true when a handler ran. The handler is copied first, so it may destroy the
// control (or its form); callers look the core up again afterwards.
bool Fire(HWND hwnd, Event event, ControlEvent& record);
bool Fire(HWND hwnd, Event event);
bool HasHandler(HWND hwnd, Event event);

// Marks changes the program makes (not the user) for the duration of a scope.
class ProgramChange {
 public:
  explicit ProgramChange(HWND hwnd);
  ~ProgramChange();
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;

 private:
  HWND hwnd_;
};
bool IsProgramChange(HWND hwnd);
// The cause of a change happening now: program, mouse or keyboard.
int ChangeCause(HWND hwnd);

// Item views make their first item current when they get the focus from the keyboard; the
// system's lists keep "no current item" until the user or the program chooses one.
template <typename View>
class KeepsNoCurrentOnFocus : public View {
 protected:
  void focusInEvent(QFocusEvent* event) override {
    const bool had_current = this->currentIndex().isValid();
    const bool blocked = this->blockSignals(true);
    View::focusInEvent(event);
    if (!had_current && this->currentIndex().isValid()) this->setCurrentIndex(QModelIndex());
    this->blockSignals(blocked);
  }
};

// The typed widget of a control, null for a stale handle or another kind of widget.
template <typename W>
W* WidgetOf(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  return core ? qobject_cast<W*>(core->widget.data()) : nullptr;
}

// Texts and colours at the edge to Qt.
QString ToQt(std::string_view gbk);
std::string FromQt(const QString& text);
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);
// A font from its system name and size (through the font alias table) and back.
QFont ToQFont(const FontSpec& font);
FontSpec FromQFont(const QFont& font);
// The system's default control font (宋体 9 points).
QFont DefaultControlFont();
// GBK byte offsets in a text and the UTF-16 positions Qt counts.
int Utf16PositionOfByte(std::string_view gbk, int byte_offset);
int BytePositionOfUtf16(const QString& text, int position);
// A picture from file bytes (JPG, BMP, GIF's first frame, PNG); null when unreadable.
QImage ImageFromBytes(std::string_view bytes);
// Removes the shortcut Qt makes from an "&" in a caption: keys go through the procedures, and the
// form clicks the control on Alt with its letter.
void DropMnemonicShortcut(QWidget* widget);
// Opens a web address in the desktop's browser; tests put a recorder in its place.
using WebAddressOpener = std::function<bool(const std::string& utf8_address)>;
WebAddressOpener SetWebAddressOpener(WebAddressOpener opener);
// Clicks the visible, enabled button, check box or radio button of the form whose caption has
// "&" before this key's letter; true when one was clicked.
bool ClickMnemonic(HWND form, int virtual_key);

}  // namespace rt::controls
