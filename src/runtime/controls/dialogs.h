#pragma once
// The run time's standard message box, input box and common dialogs. Each is modal: it runs the
// window layer's GetMessageA loop (posted messages flow) and announces the loop with its title,
// text, icon and buttons, so a test script answers it (win/testing ModalScript). A loop a script
// abandons answers as cancelled.
#include <string>
#include <string_view>

#include "runtime/controls/control.h"
#include "runtime/text/field_declaration.h"

namespace rt {

// Message-box buttons and icons, added together.
inline constexpr int kBoxOk = 0;
inline constexpr int kBoxOkCancel = 1;
inline constexpr int kBoxYesNoCancel = 3;
inline constexpr int kBoxYesNo = 4;
inline constexpr int kBoxConfirmCancel = 6;  // 确认/取消, answering kAnswerOk or kAnswerCancel
inline constexpr int kBoxCritical = 16;
inline constexpr int kBoxQuestion = 32;
inline constexpr int kBoxExclamation = 48;
inline constexpr int kBoxInformation = 64;
inline constexpr int kBoxTopmost = 0x40000;

// The button a message box returns.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Shows the text (GBK, "\r\n" or "\n" between lines) with 确定, 确定/取消, 确认/取消, 是/否 or 是/否/取消.
// Enter answers the first button; Esc and the close button answer 取消, or 确定 in a box without
// 取消; a 是/否 box cannot be closed otherwise. Every other window waits while it shows.
int StandardMessageBox(std::string_view text, int flags = kBoxOk, std::string_view title = {},
                       HWND owner = 0);

enum class InputKind {
  kText,
  kWholeNumber,  // a whole number; takes every key, the caller reads the figure
  kMasked,       // typed characters show as masks
};

struct InputBoxResult {
  bool confirmed = false;  // false when cancelled
  std::string text;        // GBK; empty when cancelled
  bool fits_gbk = true;    // false when what was typed holds a character GBK cannot store
};

// A prompt, an edit box holding `initial` (selected, so typing replaces it), 确定 and 取消. What is
// typed passes the gate of an edit box declared with `reaches` (core/entry_fields.h): a text
// takes no more than the narrowest field it goes to, and no separator of a composed one.
InputBoxResult InputBox(std::string_view prompt, std::string_view title = {}, std::string_view initial = {},
                        InputKind kind = InputKind::kText, HWND owner = 0,
                        const FieldDeclaration& reaches = {});

struct FileDialogOptions {
  std::string title;
  // Pairs of description and patterns joined by "|": "表格文件(*.egd)|*.egd|所有文件(*.*)|*.*";
  // several patterns of one pair are separated by ";".
  std::string filter;
  int filter_index = 0;   // the pair chosen first, from 0
  std::string folder;     // GBK folder to start in
  std::string file_name;  // a name to offer
  HWND owner = 0;
};

// The chosen file (GBK path), empty when cancelled. A name GBK cannot hold is refused with a
// message and the dialog stays open, so no path ever comes back with "?" in it. The open dialog
// accepts existing files only; the save dialog appends the chosen filter's extension to a name
// without one.
std::string OpenFileDialog(const FileDialogOptions& options);
std::string SaveFileDialog(const FileDialogOptions& options);
// The chosen folder, empty when cancelled.
std::string FolderDialog(std::string_view title, std::string_view folder = {}, HWND owner = 0);

struct FontChoice {
  FontSpec font;
  Colour colour = 0;
};
// Shows the font dialog preset from *choice; on 确定 stores the choice and returns true.
bool FontDialog(FontChoice* choice, HWND owner = 0);
// Shows the colour dialog preset from *colour; on 确定 stores the colour and returns true.
bool ColourDialog(Colour* colour, HWND owner = 0);

}  // namespace rt
