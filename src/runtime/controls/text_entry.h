#pragma once
// Run-time internal: what every text entry of the run time (edit boxes, the input box, editable
// combo boxes, grid cell editors) lets in. Only characters GBK can hold get past it, since any
// other would be stored as "?": a refused character is named in one message box, "“䶮”无法保存，
// 请换用其他字符", and the text stays as it was. An entry with a limit (GBK bytes, the width of the
// field its text goes to) takes what fits of a typed or pasted text, whole characters, so a person
// never types more than can be stored. Texts the program sets are kept whole.
#include <QString>
#include <QValidator>
#include <functional>
#include <string_view>

#include "runtime/controls/text_refusal.h"

class QLineEdit;

namespace rt::controls {

// The widget property that holds an entry's declared fields (EditBox::SetFieldBinding).
inline constexpr char kFieldBindingProperty[] = "rt_field_binding";

// The first character of `text` (a surrogate pair being one) that GBK cannot hold; empty when none.
QString FirstCharacterOutsideGbk(const QString& text);
// The GBK bytes of `text`; a multi-line text's "\n" counts as the "\r\n" it is stored as.
int GbkBytes(const QString& text, bool multi_line = false);
// The longest start of `text` within `room` GBK bytes, whole characters.
QString FittingStart(const QString& text, int room, bool multi_line = false);
// The standard message box (dialogs.h) with a text that may hold characters GBK cannot.
int MessageBoxWithText(const QString& text, int flags, std::string_view title);

// The message naming the refused character, shown once the event that refused it is done; a
// refusal made while one is waiting to show adds no second box.
void RefuseCharacter(const QString& character);

// Checks an insertion into an entry holding `current_bytes` (the part it replaces left out)
// with room for `max_bytes` (0: no limit): false, with the refusal shown, for a character GBK
// cannot hold; else cuts `insert` to what fits and says whether anything of it is left.
bool AdmitInsertion(QString& insert, int current_bytes, int max_bytes, bool multi_line = false);

// A line edit's gate: typing, pasting, dropping and input-method text pass through validate(), which
// sees the whole new text; the insertion is what differs from the text before it.
class TextEntryValidator : public QValidator {
 public:
  TextEntryValidator(QLineEdit* edit, int max_bytes, bool gbk_only);
  void SetMaxBytes(int max_bytes) { max_bytes_ = max_bytes; }
  int MaxBytes() const { return max_bytes_; }
  // Sets a text, or inserts one at the cursor, as the program: no limit applies to it.
  void SetProgramText(const QString& text);
  void InsertProgramText(const QString& text);
  // Texts the entry offers itself (a combo box's items, chosen or completed) are the program's,
  // kept whole.
  void SetOffered(std::function<bool(const QString&)> offered) { offered_ = std::move(offered); }
  State validate(QString& input, int& pos) const override;

 private:
  QLineEdit* edit_;
  int max_bytes_;
  bool gbk_only_;
  bool program_ = false;
  std::function<bool(const QString&)> offered_;
  QString last_;  // the text before the change being validated
};

// Puts a gate on the line edit (an edit box's, a combo box's or a grid cell editor's).
TextEntryValidator* GuardLineEdit(QLineEdit* edit, int max_bytes, bool gbk_only = true);

}  // namespace rt::controls
