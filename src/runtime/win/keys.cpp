// Qt keys and virtual-key codes, both ways (input translation and test input).
#include <utility>

#include "runtime/win/window_internal.h"

namespace rt::win {
namespace {

// Searched from the top in both directions. Where Qt keys share a code, QtKeyOf returns the one
// listed first, so the unshifted key has to precede the shifted one: VK_OEM_1 gives Key_Semicolon,
// not Key_Colon.
const std::pair<int, UINT> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

}  // namespace

// Returns 0 for a key without a code, which the hot-key filter takes as a key to leave alone.
UINT VirtualKeyOf(int qt_key, Qt::KeyboardModifiers modifiers) {
  // The keypad is checked first because its keys share Qt codes with the main block: Key_Plus is
  // VK_ADD here but VK_OEM_PLUS further down.
  if (modifiers & Qt::KeypadModifier) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(qt_key - Qt::Key_0);
    switch (qt_key) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Period:
        return VK_DECIMAL;
      case Qt::Key_Slash:
        return VK_DIVIDE;
      default:
        // Other keypad keys, such as Enter, go on to the common mapping.
        break;
    }
  }
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return static_cast<UINT>(qt_key);  // 'A'..'Z'
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return static_cast<UINT>(qt_key);  // '0'..'9'
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qt_key - Qt::Key_F1);
  // Shifted digits on a US layout still come from the digit keys.
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  // The index in the string is the digit: '@' stands at 2 and gives '2'. A '*' from the keypad has
  // already returned VK_MULTIPLY and does not become '8'.
  for (int i = 0; i < 10; ++i)
    if (qt_key == kShiftedDigits[i]) return '0' + static_cast<UINT>(i);
  for (const auto& [key, vk] : kKeys)
    if (key == qt_key) return vk;
  return 0;
}

// Inverse of VirtualKeyOf as far as one key can be named; modifiers are not reported.
int QtKeyOf(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  // Gives the plain digit key, so VK_NUMPAD0 + 5 becomes Key_5. Only with KeypadModifier added
  // does VirtualKeyOf lead back to the keypad code; without it the result is '5'.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  for (const auto& [key, code] : kKeys)
    if (code == vk) return key;
  // Codes found neither in the ranges above nor in the table give 0.
  return 0;
}

}  // namespace rt::win
