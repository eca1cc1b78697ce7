#pragma once
// Headless test driving of the run time's forms and controls. Every action takes the path real
// input takes (win/testing: Qt's window-system input, the control's procedure, the widget), so
// key preview, busy forms and handlers behave as they do for a user. Boxes and dialogs are
// answered through a ModalScript (win/testing): these helpers add expectations that answer them
// the way a user would. Qt-free, so tests of the system's own windows use it too.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/form_menu.h"
#include "runtime/text/date_time.h"
#include "runtime/win/testing/win_testing.h"

namespace rt::test {

// ---- Finding ----------------------------------------------------------------------------------

// The control with that system name on a form (containers included), 0 when none.
HWND FindControl(HWND form, std::string_view name);
// The shown form with that system name (the newest), 0 when none.
HWND FindForm(std::string_view name);

// The controls of a kind on a form (containers included), in the order they were made: edit boxes
// (`kind` "edit"), rich-text boxes ("richtext"), combo boxes ("combo"), tree boxes ("tree"), list
// boxes ("list"), tick lists ("ticklist"), tab controls ("tabs"), buttons ("button"), toolbars
// ("toolbar"), picture buttons ("superbutton") and grids ("grid").
std::vector<HWND> ControlsOn(HWND form, std::string_view kind);
// A control's system name ("名称编辑框11"), empty for a handle that is no control.
std::string ControlName(HWND control);

// ---- Reading ----------------------------------------------------------------------------------

// What a control shows as its text, by its handle alone (windows that live only inside a modal
// loop): an edit or spin box's text, a combo box's text, a label's or button's caption, a group
// box's title; empty for other kinds.
std::string ControlText(HWND control);
// What an entry holds: ControlText, or a rich-text box's plain text (lines parted by "\n").
std::string EntryText(HWND control);
// Sets what an edit, rich-text or editable combo box holds, as the program sets it (no typing,
// no rule): an entry given back what it held before a test typed into it.
void SetEntryText(HWND control, std::string_view gbk);
// The items of a list box, tick list or combo box, in their order; empty for other kinds.
std::vector<std::string> ItemTexts(HWND control);
// The current item of a list box, tick list or combo box, -1 when none is chosen or for other kinds.
int ChosenItem(HWND control);
// What the run-time controls of a form show (containers included, grids left out), one entry per
// control in the order they were made, "name: text": the texts of edit, rich-text, combo and date
// boxes, labels, check boxes and group boxes, and every item of lists, combo boxes and trees.
// For comparing what a window shows in two runs.
std::vector<std::string> ShownTexts(HWND form);
// Whether an edit or rich-text box takes no typing.
bool ControlReadOnly(HWND control);
// The back colour an edit box, label or panel shows (0xBBGGRR).
std::uint32_t ControlBackColour(HWND control);
// The colour of a label's or box's text (0xBBGGRR).
std::uint32_t ControlForeColour(HWND control);
// Whether a label was made transparent: its parent shows through whatever back colour it gets.
bool ControlTransparent(HWND control);

// ---- Mouse and keys ---------------------------------------------------------------------------

// A click (or double click) in the middle of a control, or at a point of its client area.
void Click(HWND control);
void ClickAt(HWND control, int x, int y, UINT button = VK_LBUTTON);
void DoubleClick(HWND control);
// Gives the control the focus and types GBK text into it, one key per character.
void Type(HWND control, std::string_view gbk);
// Gives the control the focus and presses a key (keys: MK_SHIFT, MK_CONTROL, kAltKey).
void PressKey(HWND control, UINT vk, UINT keys = 0);
// Puts UTF-8 text on the clipboard and presses Ctrl+V in the control's window: it pastes into
// what has the focus there (a grid's cell editor too), so give the control the focus first.
void PasteText(HWND control, const std::string& utf8);
// Turns the wheel over the middle of the control (steps of WHEEL_DELTA, positive away).
void TurnWheel(HWND control, int steps);

// ---- Items ------------------------------------------------------------------------------------

// Clicks an item of a list box or tick list (scrolled into view first); false for a bad index.
bool ChooseListItem(HWND list, int index);
bool DoubleClickListItem(HWND list, int index);
// Chooses the item and ticks or unticks it with the space bar.
bool TickItem(HWND tick_list, int index);
// Drops the combo box's list down with a click (its drop-down event runs), moves to the item
// with the keys and takes it with Enter; false when the item is not in the list that dropped.
bool ChooseComboItem(HWND combo, int index);
// Clicks a tree item (its ancestors expanded and the item scrolled into view first).
bool ChooseTreeItem(HWND tree, int item);
bool DoubleClickTreeItem(HWND tree, int item);
bool RightClickTreeItem(HWND tree, int item);
bool ChooseTab(HWND tab_control, int tab);
bool ClickToolbarButton(HWND toolbar, int index);
// The captions of a toolbar's buttons by index (empty for a hidden one or a separator).
std::vector<std::string> ToolbarButtonCaptions(HWND toolbar);
// Clicks the arrow part of a drop-down toolbar button; false when the button has none.
bool ClickToolbarDropDown(HWND toolbar, int index);
// Types the date into a date box (year, month and day sections).
bool SetDate(HWND date_box, const DateTime& date);
// Delivers one tick of a timer, as its interval passing would.
void FireTimer(HWND timer);

// ---- Menus, boxes and dialogs -----------------------------------------------------------------

// The next popup menu: clicks the item (of the form's menu) when it shows.
void ExpectMenuChoice(ModalScript& script, const FormMenu& menu, std::string_view item);
// The next standard message box: clicks its button with that caption.
void ExpectMessageBoxClick(ModalScript& script, std::string_view button_caption);
// The next input box: replaces its text with `text` and presses Enter, or presses Esc.
void ExpectInputBox(ModalScript& script, std::string_view text);
void ExpectInputBoxCancel(ModalScript& script);
// The same with UTF-8 text, for characters GBK cannot hold.
void ExpectInputBoxUtf8(ModalScript& script, const std::string& utf8);
// The next file or folder dialog: puts the path (GBK) into its name box and presses Enter.
void ExpectFileChoice(ModalScript& script, std::string_view gbk_path);
// The same with an OS path (UTF-8), for names GBK cannot hold.
void ExpectFileChoiceOsPath(ModalScript& script, const std::string& os_path);
// The next common dialog: confirms it as preset (Enter on its 确定), or cancels it (Esc).
void ExpectDialogConfirm(ModalScript& script);
void ExpectDialogCancel(ModalScript& script);

// ---- Pictures ---------------------------------------------------------------------------------

// A 32-bit BMP file of the pixels (0xAARRGGBB, rows top first), for pictures in tests and demos.
std::string BmpFileBytes(int width, int height, const std::vector<std::uint32_t>& pixels);

// ---- Web addresses ----------------------------------------------------------------------------

// While it lives, web addresses are recorded instead of being opened in a browser.
class WebAddressLog {
 public:
  WebAddressLog();
  ~WebAddressLog();
  WebAddressLog(const WebAddressLog&) = delete;
  WebAddressLog& operator=(const WebAddressLog&) = delete;
  const std::vector<std::string>& Opened() const { return opened_; }  // UTF-8 addresses

 private:
  std::vector<std::string> opened_;
  std::function<bool(const std::string&)> previous_;
};

}  // namespace rt::test
