#include "runtime/controls/text_entry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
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

bool IsLineEnd(QChar c) {
  return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// C0 and C1 control characters and DEL: none is a character of a stored text.
bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

bool refusal_waiting = false;
int refusals_showing = 0;

// Queued: the entry finishes putting its text back before a box takes the focus from it.
void RefuseLater(const QString& message) {
  if (refusal_waiting) return;
  refusal_waiting = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [message] {
    refusal_waiting = false;
    // The entry gets the keyboard back once the box is answered, so typing goes on where it was.
    const QPointer<QWidget> entry = QApplication::focusWidget();
    ++refusals_showing;
    MessageBoxWithText(message, kBoxExclamation, "提示");
    --refusals_showing;
    if (entry && entry->isVisible() && entry->isEnabled()) {
      entry->activateWindow();
      entry->setFocus(Qt::OtherFocusReason);
    }
  });
}

QString Quoted(const QString& character) { return QStringLiteral("“") + character + QStringLiteral("”"); }

constexpr char kGateName[] = "rt_text_gate";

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

bool RefusalShowing() { return refusal_waiting || refusals_showing > 0; }

void RefuseCharacter(const QString& character) {
  RefuseLater(Quoted(character) + QStringLiteral("无法保存，请换用其他字符"));
}

void RefuseSeparator(const QString& character, const QString& label) {
  if (label.isEmpty()) return RefuseLater(Quoted(character) + QStringLiteral("是分隔符，不能输入"));
  RefuseLater(label + QStringLiteral("中不能有分隔符") + Quoted(character));
}

void RefuseCharacter(std::u16string_view character) {
  RefuseCharacter(QString::fromUtf16(character.data(), static_cast<qsizetype>(character.size())));
}

void RefuseSeparator(std::string_view character, std::string_view label) {
  RefuseSeparator(ToQt(character), ToQt(label));
}

QString CleanInsertion(const QString& text, bool multi_line) {
  QString clean;
  clean.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A tab parts the cells of a row copied from a sheet: one line takes the first cell, never
    // the cells run together ("100\t200" is not 100200).
    if (!multi_line && (IsLineEnd(c) || c == u'\t')) break;
    if (IsLineEnd(c)) {
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      clean += u'\n';
    } else if (!IsControl(c) || (multi_line && c == u'\t')) {
      clean += c;
    }
  }
  return clean;
}

bool AdmitInsertion(QString& insert, int kept_bytes, const EntryRules& rules) {
  insert = CleanInsertion(insert, rules.multi_line);
  if (rules.gbk_only) {
    if (const QString refused = FirstCharacterOutsideGbk(insert); !refused.isEmpty()) {
      RefuseCharacter(refused);
      return false;
    }
  }
  for (const QChar c : insert) {
    if (!rules.separators.contains(c)) continue;
    RefuseSeparator(QString(c), rules.label);
    return false;
  }
  if (rules.max_bytes > 0)
    insert = FittingStart(insert, std::max(rules.max_bytes - kept_bytes, 0), rules.multi_line);
  return !insert.isEmpty();
}

TextGate::TextGate(QObject* owner, const EntryRules& rules)
    : QObject(owner), rules_(rules), multi_line_box_(rules.multi_line) {
  setObjectName(QLatin1String(kGateName));
}

void TextGate::SetDeclaration(FieldDeclaration declaration) {
  declaration_ = std::move(declaration);
  rules_.separators = ToQt(declaration_.Separators());
  rules_.label = ToQt(declaration_.Label());
  rules_.multi_line = multi_line_box_ && !declaration_.KeyName();
}

TextGate* GateOf(const QObject* object) {
  return object ? object->findChild<TextGate*>(QLatin1String(kGateName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

TextEntryValidator::TextEntryValidator(QLineEdit* edit, const EntryRules& rules)
    : QValidator(edit), edit_(edit), gate_(new TextGate(edit, rules)), last_(edit->text()), program_(last_) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text; });
}

void TextEntryValidator::SetProgramText(const QString& text) {
  setting_ = true;
  edit_->setText(text);
  setting_ = false;
  last_ = program_ = edit_->text();
}

void TextEntryValidator::InsertProgramText(const QString& text) {
  setting_ = true;
  edit_->insert(text);
  setting_ = false;
  last_ = program_ = edit_->text();
}

QString TextEntryValidator::Stored() const {
  const QString shown = edit_->text();
  if (!gate_->Declaration().KeyName() || shown == program_ || (offered_ && offered_(shown))) return shown;
  return ToQt(gate_->Declaration().Typed(FromQt(shown)));
}

QValidator::State TextEntryValidator::validate(QString& input, int& pos) const {
  return Check(last_, input, pos);
}

QValidator::State TextEntryValidator::Check(const QString& before, QString& input, int& pos) const {
  if (setting_ || input == before || (offered_ && offered_(input))) return Acceptable;
  // The insertion is what lies between the part both texts start with and the part both end with.
  const qsizetype shorter = std::min(input.size(), before.size());
  qsizetype start = 0;
  while (start < shorter && input.at(start) == before.at(start)) ++start;
  qsizetype after = 0;
  while (after < shorter - start &&
         input.at(input.size() - 1 - after) == before.at(before.size() - 1 - after))
    ++after;
  QString insert = input.mid(start, input.size() - start - after);
  if (insert.isEmpty()) return Acceptable;  // only a removal
  const QString original = insert;
  if (!gate_->Admit(insert, GbkBytes(input.left(start) + input.right(after)))) return Invalid;
  if (insert != original) {
    input = input.left(start) + insert + input.right(after);
    pos = static_cast<int>(start + insert.size());
  }
  return Acceptable;
}

TextEntryValidator* GuardLineEdit(QLineEdit* edit, int max_bytes, bool gbk_only) {
  // One gate a line edit: the hook may have gated it as it was polished.
  TextEntryValidator* validator = LineGateOf(edit);
  if (validator == nullptr) {
    validator = new TextEntryValidator(edit, {.gbk_only = gbk_only, .max_bytes = max_bytes});
  } else {
    validator->Gate().SetMaxBytes(max_bytes);
    validator->Gate().SetGbkOnly(gbk_only);
  }
  edit->setValidator(validator);
  return validator;
}

TextEntryValidator* LineGateOf(const QLineEdit* edit) {
  return edit ? edit->findChild<TextEntryValidator*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {

// Item editors take their view's gate: what a person types over an item passes it as typing into a
// box does, and the text the editor starts with is the program's, kept whole.
class GatedItemDelegate : public QStyledItemDelegate {
 public:
  explicit GatedItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return editor;
    const TextGate* own = GateOf(view_);
    TextEntryValidator* gate = GuardLineEdit(line, 0);
    if (own != nullptr) {
      gate->Gate().SetMaxBytes(own->MaxBytes());
      gate->Gate().SetDeclaration(own->Declaration());
    }
    return editor;
  }
  // A box (a refusal's) takes the focus with its window for a moment: the edit goes on after it,
  // with what it held. It ends when the focus goes to another widget.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::FocusOut &&
        (RefusalShowing() || static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason))
      return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    TextEntryValidator* gate = LineGateOf(qobject_cast<QLineEdit*>(editor));
    if (gate == nullptr) return QStyledItemDelegate::setEditorData(editor, index);
    gate->SetProgramText(index.data(Qt::EditRole).toString());
  }

 private:
  QAbstractItemView* view_;
};

// A view whose editors are Qt's own (a combo box's list has a delegate of its own, and no editor).
bool HasPlainDelegate(const QAbstractItemView* view) {
  const QAbstractItemDelegate* delegate = view->itemDelegate();
  if (dynamic_cast<const GatedItemDelegate*>(delegate) != nullptr) return false;
  for (const QObject* up = view->parent(); up != nullptr; up = up->parent())
    if (qobject_cast<const QComboBox*>(up) != nullptr) return false;
  return delegate == nullptr || delegate->metaObject() == &QStyledItemDelegate::staticMetaObject;
}

// Gates the widgets that take text as they are polished, before anyone can type into them.
class EntryGateHook : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Polish) return false;
    if (auto* line = qobject_cast<QLineEdit*>(object)) {
      // A validator of its own (a spin or date box's) lets in only what its box reads.
      if (line->validator() == nullptr && LineGateOf(line) == nullptr)
        GuardLineEdit(line, 0, line->echoMode() == QLineEdit::Normal);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
      GateItemEditors(view);
    }
    return false;
  }
};

}  // namespace

void GateItemEditors(QAbstractItemView* view) {
  if (view == nullptr || !HasPlainDelegate(view)) return;
  if (GateOf(view) == nullptr) new TextGate(view, {});
  view->setItemDelegate(new GatedItemDelegate(view));
}

void InstallEntryGateHook() {
  static EntryGateHook* hook = nullptr;
  if (hook != nullptr) return;
  hook = new EntryGateHook(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(hook);
}

}  // namespace rt::controls
