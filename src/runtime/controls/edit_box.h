#pragma once
// Edit boxes and rich-text boxes.
//
// An edit box's kind is fixed when it is made: plain text, password, whole number (optionally
// with spin arrows and a range), decimal, or multi-line. Number kinds drop no key: what a person
// types ("１，２００", "￥1,200.50", "1,20") stays in the box for the window to read or refuse.
// Typing, pasting, dropping and input-method text pass the run time's one gate (text_entry.h):
// a one-line box takes the first line of a text and no control character, a multi-line box stores
// line ends as "\r\n" and counts them so; only characters GBK can hold (one message box names a
// refused character, and the text stays as it was; password boxes take any, for their window to
// refuse without showing it); no separator of a composed field the box is declared to reach; and
// no more than the limit: a paste keeps what fits, whole characters. A text the program sets is
// kept whole.
// Texts are GBK; selection positions and lengths count GBK bytes, and a multi-line text separates
// its lines with "\r\n".
// Events: kChanged (every change, typed, an arrow click or set by the program), kEnter, kKeyDown
// and kKeyUp (virtual-key codes, F-keys included), kChar, kGotFocus, kLostFocus, kWheel,
// kDoubleClick.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/controls/control.h"
#include "runtime/text/field_declaration.h"

namespace rt {

enum class EditKind {
  kText,
  kPassword,     // shows one mask per character
  kWholeNumber,  // a figure box: takes every key, the window reads the figure (spin arrows optional)
  kDecimal,      // a figure box with decimals: takes every key likewise
  kMultiLine,    // word wrap and a vertical scroll bar
};

struct EditOptions {
  EditKind kind = EditKind::kText;
  // Whole numbers: up-down arrows (keys and wheel too) that step the number within the range
  // below. The text is what the box holds: it may be empty (an empty box steps from 0), typing
  // takes every key, and a text set by the program is kept as it is; a text other than a plain
  // whole number is not stepped, unless `read_figure` reads it.
  bool spin = false;
  // How the window reads the box's figure (GBK text in): the arrows step from what it reads, so
  // "1,200" steps to 1201, and leave a text it reads as nothing alone.
  std::function<std::optional<double>(std::string_view)> read_figure;
  int minimum = 0;
  int maximum = 2147483647;
  int max_length = 0;  // GBK bytes, 0 for no limit
  bool read_only = false;
  bool border = true;
  TextAlign align = TextAlign::kLeft;
};

class EditBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              std::string_view text = {}, const EditOptions& options = {});
  EditKind Kind() const;
  std::string Text() const;
  // False when the text holds a character GBK has no form for (Text() shows it as "?").
  bool TextFitsGbk() const;
  void SetText(std::string_view text);
  bool ReadOnly() const;
  void SetReadOnly(bool read_only);
  void SetMaxLength(int bytes);
  int MaxLength() const;  // GBK bytes, 0 for none
  // Which table fields the box's text reaches, or why it reaches none, as the window declares it
  // (core/entry_fields.h); the box refuses the separators of a composed field among them as they
  // are typed, and a check reads the declaration back beside MaxLength().
  void SetFieldBinding(FieldDeclaration declaration);
  FieldDeclaration FieldBinding() const;

  int SelStart() const;
  void SetSelStart(int position);
  int SelLength() const;
  void SetSelLength(int length);
  std::string SelText() const;
  // Replaces the selection (or inserts at the caret).
  void SetSelText(std::string_view text);
  void SelectAll();

  // Spin boxes: the arrows' range. The number the text reads as (0 for an empty text).
  void SetRange(int minimum, int maximum);
  int Number() const;
};

// The limit and declaration of the edit box behind a handle, for checks over whole windows; 0 and
// none for a handle that is no edit box.
int EditBoxMaxLength(HWND box);
FieldDeclaration EditBoxFieldBinding(HWND box);

// The same of the rich-text box behind a handle.
int RichTextBoxMaxLength(HWND box);
FieldDeclaration RichTextBoxFieldBinding(HWND box);

// A rich-text box keeps its text in Qt's HTML form (no RTF reader here). What is typed, pasted
// (as plain text), dropped or committed passes the same gate as a multi-line edit box's.
// kChanged and kLostFocus.
class RichTextBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              bool read_only = false);
  // The formatted text (HTML), GBK.
  std::string RichText() const;
  void SetRichText(std::string_view html);
  // The plain text, lines separated by "\r\n".
  std::string Text() const;
  void SetText(std::string_view text);
  void SetReadOnly(bool read_only);
  // Its limit (GBK bytes of the plain text, line ends as two) and declaration, as an edit box's.
  void SetMaxLength(int bytes);
  int MaxLength() const;
  void SetFieldBinding(FieldDeclaration declaration);
  FieldDeclaration FieldBinding() const;
};

}  // namespace rt
