#pragma once
// Run-time internal: the one gate every text entry of the run time passes (edit boxes, spin and
// number boxes, multi-line and rich-text boxes, the input box, editable combo boxes, grid cell
// editors and the key that begins a cell's edit, item editors of trees and lists; a hook made with
// the controls gates any other line edit or item view as it is polished). What a person types,
// pastes, drops or commits through an input method passes it; texts the program sets are kept whole.
// - Control characters never enter: a one-line entry takes the first cell of a text's first line
//   (a tab parts cells copied from a sheet, never joined into one text), a multi-line
//   entry stores each line end as "\r\n" (a lone "\r" too) and counts it so; NUL nowhere.
// - Only characters GBK can hold (one-byte "€" included), since any other would be stored as "?":
//   a refused character is named in one message box, "“䶮”无法保存，请换用其他字符", and the text
//   stays as it was. Password entries take any character, so a secret is never shown in a box.
// - A separator of a composed field the entry is declared to reach, or of a place its text goes
//   next, is refused likewise, naming the entry's field: "商品名称中不能有分隔符“$”". Typed into an
//   item, it would split the stored text into other items.
// - An entry with a limit (the GBK bytes of the field its text goes to) takes what fits of a
//   typed or pasted text, whole characters, so a person never types more than can be stored.
#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>
#include <string_view>

#include "runtime/controls/text_refusal.h"
#include "runtime/text/field_declaration.h"

class QLineEdit;
class QAbstractItemView;

namespace rt::controls {

// The first character of `text` (a surrogate pair being one) that GBK cannot hold; empty when none.
QString FirstCharacterOutsideGbk(const QString& text);
// The GBK bytes of `text` as stored; a multi-line text's "\n" counts as the "\r\n" it is stored as.
int GbkBytes(const QString& text, bool multi_line = false);
// The longest start of `text` within `room` GBK bytes, whole characters.
QString FittingStart(const QString& text, int room, bool multi_line = false);
// The standard message box (dialogs.h) with a text that may hold characters GBK cannot.
int MessageBoxWithText(const QString& text, int flags, std::string_view title);

// The messages naming a refused character, shown once the event that refused it is done; a
// refusal made while one is waiting to show adds no second box.
void RefuseCharacter(const QString& character);
// `label` names the entry's field; without one the message names the character only.
void RefuseSeparator(const QString& character, const QString& label = {});
// True from a refusal until its box is answered: an editor that loses the focus to the box goes on
// editing rather than ending its edit.
bool RefusalShowing();

// What an entry takes of a typed, pasted, dropped or committed text before any other rule: a
// one-line entry its first line's first cell (up to a tab) without control characters; a multi-line entry
// every line, each line end ("\r\n", a lone "\r" or "\n") as Qt's "\n", without control characters but tabs.
QString CleanInsertion(const QString& text, bool multi_line);

// What one entry lets in.
struct EntryRules {
  bool multi_line = false;
  bool gbk_only = true;  // false for a password entry
  int max_bytes = 0;     // GBK bytes as stored, 0 for no limit
  QString separators;    // of the composed fields the entry reaches and where its text goes next
  QString label;         // the entry's field, as its refusals name it
};

// Takes what the rules let in of an insertion into a text whose other part takes `kept_bytes` as
// stored: false, with the refusal said, for a character GBK cannot hold or a separator (the text
// is to stay as it was); else cleans and cuts `insert` to what fits and says whether any is left.
bool AdmitInsertion(QString& insert, int kept_bytes, const EntryRules& rules);

// The gate of one entry: its rules and the declaration it carries, attached to the widget that
// takes the text (for an item view, the view whose editors take its rules). GateOf finds it.
class TextGate : public QObject {
 public:
  TextGate(QObject* owner, const EntryRules& rules);
  const EntryRules& Rules() const { return rules_; }
  int MaxBytes() const { return rules_.max_bytes; }
  void SetMaxBytes(int max_bytes) { rules_.max_bytes = max_bytes; }
  void SetGbkOnly(bool gbk_only) { rules_.gbk_only = gbk_only; }
  // The declaration; its separators and label become the gate's, and a key name takes one line
  // even in a multi-line box (a name is one line, "衬衫⏎" is 衬衫).
  const FieldDeclaration& Declaration() const { return declaration_; }
  void SetDeclaration(FieldDeclaration declaration);
  bool Admit(QString& insert, int kept_bytes) const { return AdmitInsertion(insert, kept_bytes, rules_); }

 private:
  EntryRules rules_;
  FieldDeclaration declaration_;
  bool multi_line_box_;  // the widget's own kind, before any declaration
};

// The gate attached to the object, null when none.
TextGate* GateOf(const QObject* object);

// A line edit's gate: typing, pasting, dropping and input-method text pass through validate(), which
// sees the whole new text; the insertion is what differs from the text before it.
class TextEntryValidator : public QValidator {
 public:
  TextEntryValidator(QLineEdit* edit, const EntryRules& rules);
  TextGate& Gate() const { return *gate_; }
  // Sets a text, or inserts one at the cursor, as the program: no rule applies to it.
  void SetProgramText(const QString& text);
  void InsertProgramText(const QString& text);
  // Texts the entry offers itself (a combo box's items, chosen or completed) are the program's,
  // kept whole.
  void SetOffered(std::function<bool(const QString&)> offered) { offered_ = std::move(offered); }
  // What the entry holds as a window reads it to store: a key name a person typed without the
  // blanks at its ends; a text the program set or offered (a stored name) as it is, so a name
  // stored with blanks is still found.
  QString Stored() const;
  State validate(QString& input, int& pos) const override;
  // The same check on a change from `before` to `input`, for entries that validate themselves (a
  // spin box's text).
  State Check(const QString& before, QString& input, int& pos) const;

 private:
  QLineEdit* edit_;
  TextGate* gate_;
  bool setting_ = false;
  std::function<bool(const QString&)> offered_;
  QString last_;     // the text before the change being validated
  QString program_;  // the text as the program last set it
};

// Puts a gate on the line edit (an edit box's, a combo box's or a grid cell editor's); the gate
// takes one line.
TextEntryValidator* GuardLineEdit(QLineEdit* edit, int max_bytes, bool gbk_only = true);
// The gate of a line edit, null when it has none.
TextEntryValidator* LineGateOf(const QLineEdit* edit);

// Gives the view editors that pass its gate (a one-line gate made for it when it has none).
void GateItemEditors(QAbstractItemView* view);

// Gates every line edit and item view polished without a gate (the common dialogs' boxes), so no
// widget that takes text is made without one. Made with the controls.
void InstallEntryGateHook();

}  // namespace rt::controls
