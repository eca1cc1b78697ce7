#include "runtime/controls/text_entry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"

namespace rt::controls {

namespace {

// The length of the character at `i`: a surrogate pair is one character.
qsizetype CharacterLength(const QString& text, qsizetype i) {
  return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

}  // namespace

QString FirstCharacterOutsideGbk(const QString& text) {
  return QString::fromStdU16String(rt::FirstCharacterOutsideGbk(text.toStdU16String()));
}

int GbkBytes(const QString& text, bool multi_line) {
  const int bytes = static_cast<int>(FromQt(text).size());
  return multi_line ? bytes + static_cast<int>(text.count(u'\n')) : bytes;
}

QString FittingStart(const QString& text, int room, bool multi_line) {
  if (GbkBytes(text, multi_line) <= room) return text;
  int used = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const qsizetype length = CharacterLength(text, end);
    const int bytes = GbkBytes(text.mid(end, length), multi_line);
    if (used + bytes > room) break;
    used += bytes;
    end += length;
  }
  return text.left(end);
}

void RefuseCharacter(const QString& character) {
  static bool waiting = false;
  if (waiting) return;
  waiting = true;
  // Queued: the entry finishes putting its text back before a box takes the focus from it.
  QTimer::singleShot(0, QCoreApplication::instance(), [character] {
    waiting = false;
    MessageBoxWithText(QStringLiteral("“") + character + QStringLiteral("”无法保存，请换用其他字符"),
                       kBoxExclamation, "提示");
  });
}

void RefuseCharacter(std::u16string_view character) {
  RefuseCharacter(QString::fromUtf16(character.data(), static_cast<qsizetype>(character.size())));
}

bool AdmitInsertion(QString& insert, int current_bytes, int max_bytes, bool multi_line) {
  if (const QString refused = FirstCharacterOutsideGbk(insert); !refused.isEmpty()) {
    RefuseCharacter(refused);
    return false;
  }
  if (max_bytes > 0) insert = FittingStart(insert, std::max(max_bytes - current_bytes, 0), multi_line);
  return !insert.isEmpty();
}

TextEntryValidator::TextEntryValidator(QLineEdit* edit, int max_bytes, bool gbk_only)
    : QValidator(edit), edit_(edit), max_bytes_(max_bytes), gbk_only_(gbk_only), last_(edit->text()) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text; });
}

void TextEntryValidator::SetProgramText(const QString& text) {
  program_ = true;
  edit_->setText(text);
  program_ = false;
  last_ = edit_->text();
}

void TextEntryValidator::InsertProgramText(const QString& text) {
  program_ = true;
  edit_->insert(text);
  program_ = false;
  last_ = edit_->text();
}

QValidator::State TextEntryValidator::validate(QString& input, int& pos) const {
  if (program_ || input == last_ || (offered_ && offered_(input))) return Acceptable;
  // The insertion is what lies between the part both texts start with and the part both end with.
  const qsizetype shorter = std::min(input.size(), last_.size());
  qsizetype start = 0;
  while (start < shorter && input.at(start) == last_.at(start)) ++start;
  qsizetype after = 0;
  while (after < shorter - start && input.at(input.size() - 1 - after) == last_.at(last_.size() - 1 - after))
    ++after;
  QString insert = input.mid(start, input.size() - start - after);
  if (insert.isEmpty()) return Acceptable;  // only a removal
  const qsizetype length = insert.size();
  const int kept_bytes = GbkBytes(input.left(start) + input.right(after));
  if (gbk_only_) {
    if (!AdmitInsertion(insert, kept_bytes, max_bytes_)) return Invalid;
  } else if (max_bytes_ > 0) {
    insert = FittingStart(insert, std::max(max_bytes_ - kept_bytes, 0));
    if (insert.isEmpty()) return Invalid;
  }
  if (insert.size() != length) {
    input = input.left(start) + insert + input.right(after);
    pos = static_cast<int>(start + insert.size());
  }
  return Acceptable;
}

TextEntryValidator* GuardLineEdit(QLineEdit* edit, int max_bytes, bool gbk_only) {
  auto* validator = new TextEntryValidator(edit, max_bytes, gbk_only);
  edit->setValidator(validator);
  return validator;
}

}  // namespace rt::controls
