// System settings in one place, cursor position and key states, metrics and parameters, the
// beep, the About box and the clipboard.
#include "runtime/win/system.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstring>
#include <map>

#include "runtime/app/app.h"
#include "runtime/text/gbk.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace {

// Answers system queries from state held in this process instead of asking the platform each time.
// The Note functions and the test setters write the cursor and key states, which GetCursorPos and
// the key functions read. Settings are taken from the primary screen on first use, or supplied by
// a test, and serve the metrics and parameter calls. The beep, the About box and the clipboard go
// through Qt.
struct InputState {
  POINT cursor;
  std::map<int, bool> down;
  std::map<int, bool> toggled;
};

InputState& Input() {
  static InputState state;
  return state;
}

std::vector<UINT>& Beeps() {
  static std::vector<UINT> beeps;
  return beeps;
}

// An empty pointer means that no settings have been read or supplied yet.
std::unique_ptr<SystemSettings>& Settings() {
  static std::unique_ptr<SystemSettings> settings;
  return settings;
}

// RECT excludes its right and bottom edges, so the width is added to the left edge: a screen 1024
// wide at 0 gives right 1024, where QRect::right() would say 1023.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

void FillFont(LOGFONTA& font, const std::string& face, int height) {
  font = LOGFONTA{};
  font.lfHeight = height;
  font.lfWeight = 400;
  font.lfCharSet = 134;  // GB2312
  // Copies at most one byte less than the field holds. The last byte stays zero from the reset
  // above, so a longer face name is cut but still terminated.
  std::strncpy(font.lfFaceName, face.c_str(), sizeof(font.lfFaceName) - 1);
}

}  // namespace

SystemSettings& CurrentSystemSettings() {
  if (!Settings()) {
    // The screen can only be asked once the Qt application exists.
    EnsureApplication();
    auto settings = std::make_unique<SystemSettings>();
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1024 by 768 area stands for both the screen and the work area.
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect available = screen ? screen->availableGeometry() : geometry;
    settings->screen = ToRect(geometry);
    settings->work_area = ToRect(available);
    settings->max_track_width = geometry.width() + 12;
    settings->max_track_height = geometry.height() + 12;
    Settings() = std::move(settings);
  }
  return *Settings();
}

void SetSystemSettingsForTest(const SystemSettings& settings) {
  // Replaces the whole object, so a reference taken earlier from CurrentSystemSettings must not be
  // used afterwards. When called before the first read, the real screen is not consulted.
  Settings() = std::make_unique<SystemSettings>(settings);
}

void SetCursorPosForTest(POINT point) { Input().cursor = point; }

// Takes the same path as a noted key, so a press from a test also flips the toggle bit.
void SetKeyStateForTest(int virtual_key, bool down) { win::NoteKey(static_cast<UINT>(virtual_key), down); }

const std::vector<UINT>& BeepsForTest() { return Beeps(); }

namespace win {

void NoteCursor(QPoint global) { Input().cursor = POINT{global.x(), global.y()}; }

void NoteKey(UINT vk, bool down) {
  InputState& state = Input();
  const int key = static_cast<int>(vk);
  // The toggle flips only when the key goes from up to down, so auto-repeat does not flip it
  // again. Down, down, up, down leaves it on, on, on, off. A key not seen before starts as up and
  // untoggled.
  if (down && !state.down[key]) state.toggled[key] = !state.toggled[key];
  state.down[key] = down;
}

// Sets the states directly from a mouse event, so the toggle bits stay as they are. Shift, Control
// and Alt share their entries with NoteKey, and whichever call came last decides.
void NoteMouseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  InputState& state = Input();
  state.down[VK_LBUTTON] = buttons & Qt::LeftButton;
  state.down[VK_RBUTTON] = buttons & Qt::RightButton;
  state.down[VK_MBUTTON] = buttons & Qt::MiddleButton;
  state.down[VK_SHIFT] = modifiers & Qt::ShiftModifier;
  state.down[VK_CONTROL] = modifiers & Qt::ControlModifier;
  state.down[VK_MENU] = modifiers & Qt::AltModifier;
}

}  // namespace win

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Input().cursor;
  return TRUE;
}

std::int16_t GetKeyState(int virtual_key) {
  InputState& state = Input();
  std::int16_t value = 0;
  // As a signed 16-bit value 0x8000 is -32768, so callers can test for a negative result. A key
  // that is both down and toggled gives 0x8001, or -32767.
  if (state.down[virtual_key]) value = static_cast<std::int16_t>(0x8000);
  if (state.toggled[virtual_key]) value = static_cast<std::int16_t>(value | 1);
  return value;
}

std::int16_t GetAsyncKeyState(int virtual_key) {
  // Reports only whether the key is down; the toggle bit is left out.
  return Input().down[virtual_key] ? static_cast<std::int16_t>(0x8000) : 0;
}

int GetSystemMetrics(int index) {
  const SystemSettings& settings = CurrentSystemSettings();
  switch (index) {
    case SM_CXSCREEN:
      return settings.screen.right - settings.screen.left;
    case SM_CYSCREEN:
      return settings.screen.bottom - settings.screen.top;
    case SM_CXMAXTRACK:
      return settings.max_track_width;
    case SM_CYMAXTRACK:
      return settings.max_track_height;
    default:
      return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT ui_param, void* pv_param, UINT /*win_ini*/) {
  SystemSettings& settings = CurrentSystemSettings();
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pv_param) return FALSE;
      *static_cast<RECT*>(pv_param) = settings.work_area;
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* metrics = static_cast<NONCLIENTMETRICSA*>(pv_param);
      // The caller must state the structure size twice, in ui_param and in cbSize. If either
      // differs, the call fails before anything is written.
      if (!metrics || !settings.nonclient_metrics_available || ui_param != sizeof(NONCLIENTMETRICSA) ||
          metrics->cbSize != sizeof(NONCLIENTMETRICSA))
        return FALSE;
      *metrics = NONCLIENTMETRICSA{};
      metrics->iBorderWidth = 1;
      metrics->iScrollWidth = 17;
      metrics->iScrollHeight = 17;
      metrics->iCaptionWidth = 22;
      metrics->iCaptionHeight = 22;
      metrics->iSmCaptionWidth = 22;
      metrics->iSmCaptionHeight = 22;
      metrics->iMenuWidth = 19;
      metrics->iMenuHeight = 19;
      FillFont(metrics->lfCaptionFont, settings.caption_font, settings.font_height);
      FillFont(metrics->lfSmCaptionFont, settings.caption_font, settings.font_height);
      FillFont(metrics->lfMenuFont, settings.menu_font, settings.font_height);
      FillFont(metrics->lfStatusFont, settings.message_font, settings.font_height);
      FillFont(metrics->lfMessageFont, settings.message_font, settings.font_height);
      return TRUE;
    }
    case SPI_GETMENUFADE:
    case SPI_GETMENUANIMATION:
      if (!pv_param) return FALSE;
      *static_cast<BOOL*>(pv_param) =
          action == SPI_GETMENUFADE ? settings.menu_fade : settings.menu_animation;
      return TRUE;
    case SPI_SETMENUFADE:
      // For the set actions the pointer itself is the value and is not followed: null switches the
      // effect off and anything else switches it on, even the address of a FALSE.
      settings.menu_fade = pv_param ? TRUE : FALSE;
      return TRUE;
    case SPI_SETMENUANIMATION:
      settings.menu_animation = pv_param ? TRUE : FALSE;
      return TRUE;
    default:
      return FALSE;
  }
}

DWORD GetOsMajorVersion() { return CurrentSystemSettings().os_major_version; }

BOOL MessageBeep(UINT type) {
  // Noted even when no application exists, in which case nothing sounds.
  Beeps().push_back(type);
  if (QApplication::instance()) QApplication::beep();
  return TRUE;
}

int ShellAboutA(HWND /*hwnd*/, const char* app, const char* other, HICON /*icon*/) {
  EnsureApplication();
  std::string name = app ? app : "";
  // Only the part before the first "#" is the name: "Name#Info" becomes "Name". The byte search
  // cannot hit the middle of a GBK character, because the second byte of a pair is 0x40 or higher.
  const std::size_t hash = name.find('#');
  if (hash != std::string::npos) name = name.substr(0, hash);
  ModalLoop loop;
  loop.kind = ModalKind::kAboutBox;
  loop.title = "关于 " + name;
  loop.text = other ? other : "";
  // An answered and an abandoned loop both skip the box; the caller gets TRUE either way.
  if (AnnounceModalLoop(loop).action != ModalReply::kRun) return TRUE;
  QMessageBox::about(nullptr, QString::fromStdU16String(GbkToUtf16(loop.title)),
                     QString::fromStdU16String(GbkToUtf16(name + "\n" + loop.text)));
  return TRUE;
}

std::string GetClipboardText() {
  EnsureApplication();
  // Characters GBK cannot hold do not survive this conversion; GetClipboardUtf16 keeps them.
  return Utf16ToGbk(QGuiApplication::clipboard()->text().toStdU16String());
}

std::u16string GetClipboardUtf16() {
  EnsureApplication();
  return QGuiApplication::clipboard()->text().toStdU16String();
}

void SetClipboardText(const std::string& text) {
  EnsureApplication();
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(GbkToUtf16(text)));
}

}  // namespace rt
