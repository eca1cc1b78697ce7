#pragma once
// What the system code reads from the platform, in one place tests can set: the cursor position,
// key states, screen size and work area, system metrics, the non-client metrics fonts, the menu
// fade/animation switches and the OS version (6). Also the beep, the About box, the
// single-instance named event and the clipboard text.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/win/win_types.h"

namespace rt {

// ---- Readers the UI code calls ----------------------------------------------------------------

BOOL GetCursorPos(POINT* point);
// High bit set (negative) while the key is down; low bit toggles with each press.
std::int16_t GetKeyState(int virtual_key);
std::int16_t GetAsyncKeyState(int virtual_key);
int GetSystemMetrics(int index);
// SPI_GETWORKAREA (RECT*), SPI_GETNONCLIENTMETRICS (NONCLIENTMETRICSA* of 340 bytes),
// SPI_GET/SETMENUFADE and SPI_GET/SETMENUANIMATION (get: BOOL*; set: the value in pvParam).
BOOL SystemParametersInfoA(UINT action, UINT ui_param, void* pv_param, UINT win_ini);
// The operating system's major version as the UI library notes it: 6.
DWORD GetOsMajorVersion();

// Sounds the system beep for a message-box icon type.
BOOL MessageBeep(UINT type);
// The About box: modal, titled "关于 " + app (the part before a "#"), showing `other`.
int ShellAboutA(HWND hwnd, const char* app, const char* other, HICON icon);

// Named events, used for the single-instance rule: a lock that other processes of the same user
// see (a locked file under $XDG_RUNTIME_DIR or /tmp keyed by the name). CreateEventA holds the
// lock while its handle is open; OpenEventA succeeds only while someone holds it. When the event
// exists already, CreateEventA opens it and GetLastError() says ERROR_ALREADY_EXISTS (else 0),
// so of two processes creating it at once exactly one learns that it made it.
HANDLE32 CreateEventA(const void* security, BOOL manual_reset, BOOL initial_state, const char* name);
DWORD GetLastError();
HANDLE32 OpenEventA(DWORD access, BOOL inherit, const char* name);
BOOL CloseHandle(HANDLE32 handle);

// The clipboard as GBK text; empty when it holds no text.
std::string GetClipboardText();
// The clipboard's text as it is, characters GBK cannot hold included.
std::u16string GetClipboardUtf16();
void SetClipboardText(const std::string& text);

// ---- The one place tests set ------------------------------------------------------------------

struct SystemSettings {
  RECT screen;                            // SM_CXSCREEN / SM_CYSCREEN
  RECT work_area;                         // SPI_GETWORKAREA
  int max_track_width = 0;                // SM_CXMAXTRACK
  int max_track_height = 0;               // SM_CYMAXTRACK
  std::string caption_font = "微软雅黑";  // face names of NONCLIENTMETRICSA (GBK)
  std::string menu_font = "微软雅黑";
  std::string message_font = "微软雅黑";
  int font_height = -12;
  bool nonclient_metrics_available = true;
  BOOL menu_fade = 1;
  BOOL menu_animation = 1;
  DWORD os_major_version = 6;
};

// The current settings (taken from the primary screen on first use).
SystemSettings& CurrentSystemSettings();
void SetSystemSettingsForTest(const SystemSettings& settings);
// Puts the cursor at a screen position as if the mouse had moved there (no message is sent).
void SetCursorPosForTest(POINT point);
// Sets a key's state (down or up) as GetKeyState and GetAsyncKeyState report it.
void SetKeyStateForTest(int virtual_key, bool down);
// Beeps sounded so far (their types, latest last), for tests.
const std::vector<UINT>& BeepsForTest();

}  // namespace rt
