// Edit boxes (a line edit, a spin box or a plain-text box by kind) and rich-text boxes.
#include "runtime/controls/edit_box.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/controls/control_core.h"
#include "runtime/controls/text_entry.h"
#include "runtime/text/gbk.h"

namespace rt {

using controls::FromQt;
using controls::Kind;
using controls::ToQt;
using controls::WidgetOf;

namespace {

// A multi-line or rich-text box behind the same gate as a line edit: what is typed, pasted, dropped
// or committed passes it, line ends counting as the two bytes they are stored as. A paste into a
// rich-text box takes the plain text.
template <typename Base>
class GatedTextBox : public Base {
 public:
  // The opening text counts as the program's: Stored() hands it back as it is for as long as
  // toPlainText() still equals it. It goes in through the base constructor, so no rule of the gate
  // touches it.
  explicit GatedTextBox(const QString& text)
      : Base(text), gate_(new controls::TextGate(this, {.multi_line = true})), program_(text) {}
  controls::TextGate& Gate() const { return *gate_; }
  // Sets a text as the program: no rule applies to it, and it is read back as it is.
  void SetProgramText(const QString& text) {
    this->setPlainText(text);
    // Read back from the widget rather than copied from the argument, because Stored() compares it
    // with toPlainText() and Qt may hand a text back in a slightly different form than it was
    // given.
    program_ = this->toPlainText();
  }
  // What the box holds as a window reads it to store, GBK with "\r\n" line ends: a key name a
  // person typed without the blanks at its ends; a text the program set (a stored name) as it is.
  std::string Stored() const {
    const QString shown = this->toPlainText();
    const std::string text = controls::FromQt(QString(shown).replace(u'\n', QStringLiteral("\r\n")));
    // Only a key-name field whose text differs from the last program text goes through Typed(). A
    // text typed over and then restored to what the program set therefore counts as the program's
    // again.
    if (!gate_->Declaration().KeyName() || shown == program_) return text;
    return gate_->Declaration().Typed(text);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Qt reports Enter as "\r", which the control-character test below would let past the gate. As
    // "\n" it is admitted like any text and counted as the two bytes it is stored as.
    QString insert = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? QStringLiteral("\n")
                                                                                     : event->text();
    // A format character (U+200D) is no "printable" one, yet the box inserts it.
    const bool typed =
        !insert.isEmpty() && (insert == QStringLiteral("\n") || insert == QStringLiteral("\t") ||
                              insert.at(0).category() != QChar::Other_Control);
    // Whatever keys are held (Ctrl+Alt is AltGr on some keyboards), a printable text is inserted:
    // the gate looks at the text, not the modifiers.
    if (typed && !this->isReadOnly()) {
      const QString original = insert;
      // Admit() may shorten its argument as well as refuse it. A refused key is still accepted as
      // an event, so it does not travel on to the parent widget.
      if (!Admit(insert)) {
        event->accept();
        return;
      }
      // The base class would insert the event's full text, so a shortened one is put in here and
      // the base is not called.
      if (insert != original) {  // cut to what fits
        this->insertPlainText(insert);
        event->accept();
        return;
      }
    }
    // Backspace, arrows and shortcuts carry no printable text and reach Qt ungated. Ctrl+V is
    // among them, but the paste it starts comes back through insertFromMimeData().
    Base::keyPressEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    QString commit = event->commitString();
    // An event without a commit string only updates the composition being shown; nothing enters
    // the text yet, so there is nothing to admit.
    if (commit.isEmpty() || this->isReadOnly()) return Base::inputMethodEvent(event);
    // A refused commit is emptied rather than the event dropped: the base class must still see the
    // event to bring its composition up to date.
    if (!Admit(commit)) commit.clear();
    if (commit == event->commitString()) return Base::inputMethodEvent(event);
    // The copy carries over the composition, its attributes and the replacement range, so only the
    // committed text differs from what the input method sent.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(commit, event->replacementStart(), event->replacementLength());
    Base::inputMethodEvent(&kept);
  }
  // Qt's text widgets bring both pastes and drops here, so this one override gates both. The
  // admitted text, possibly cut short, goes in without formatting.
  void insertFromMimeData(const QMimeData* source) override {
    QString insert = source->text();
    if (Admit(insert)) this->insertPlainText(insert);
  }

 private:
  // Tells the gate how many bytes remain once the selection is replaced. With "ab\ncd" in the box
  // (6 bytes, the line end counting two) and "b\n" selected (3 bytes), 3 are kept, and the new
  // text is measured on top of those.
  bool Admit(QString& insert) {
    QString selected = this->textCursor().selectedText();
    // A cursor's selectedText() separates lines with U+2029 where toPlainText() has "\n". Without
    // the exchange the two counts would measure line ends differently and the subtraction would be
    // off.
    selected.replace(QChar::ParagraphSeparator, u'\n');
    const int kept = controls::GbkBytes(this->toPlainText(), true) - controls::GbkBytes(selected, true);
    return gate_->Admit(insert, kept);
  }
  controls::TextGate* gate_;
  QString program_;  // the text as the program last set it
};

using PlainTextBox = GatedTextBox<QPlainTextEdit>;
using RichBox = GatedTextBox<QTextEdit>;

// The two box types have no common base that offers Gate(), so each is tried in turn. Null comes
// back for line edits and spin boxes too; AnyGateOf() covers those.
controls::TextGate* TextBoxGate(HWND hwnd) {
  controls::ControlCore* core = controls::CoreOf(hwnd);
  if (!core || !core->widget) return nullptr;
  if (auto* plain = dynamic_cast<PlainTextBox*>(core->widget.data())) return &plain->Gate();
  if (auto* rich = dynamic_cast<RichBox*>(core->widget.data())) return &rich->Gate();
  return nullptr;
}

// The whole-number box with up-down arrows. Its text is what it holds, as in a text box with an
// up-down buddy: it may be empty (as such boxes are when a window opens), typing takes every key
// (the window reads the figure) and a text the program sets is kept as it is; the arrows, keys and
// wheel step the figure the window's reader makes of the text (without one, a plain whole number;
// an empty text counts as 0) within the range, and leave a text it reads as none alone rather than
// make another figure of it.
class WholeNumberSpin : public QAbstractSpinBox {
 public:
  WholeNumberSpin(int minimum, int maximum, std::function<std::optional<double>(std::string_view)> read)
      : read_(std::move(read)), gate_(new controls::TextEntryValidator(lineEdit(), {})) {
    SetRange(minimum, maximum);
  }
  void SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // Keeps minimum_ <= maximum_, which std::clamp in stepBy() requires: a range of 5 to 3 becomes
    // 5 to 5. The text in the box is not touched, even when it now lies outside the range.
    maximum_ = std::max(minimum, maximum);
  }
  int Value() const { return lineEdit()->text().toInt(); }
  QLineEdit* Edit() const { return lineEdit(); }
  void stepBy(int steps) override {
    const std::optional<qint64> plain = Plain();
    if (!plain) return;
    // The sum is made in 64 bits, so 2147483647 plus one step cannot overflow before it is
    // clamped. A figure already outside the range lands on its nearer end: 500 in a range of 0 to
    // 100 becomes 100 whichever way it is stepped.
    const qint64 next = std::clamp<qint64>(*plain + steps, minimum_, maximum_);
    // Set as the program's text, so the figure does not have to pass the rules for typing.
    gate_->SetProgramText(QString::number(next));
  }
  // Every key the gate lets in stays: the window reads the figure.
  QValidator::State validate(QString& input, int& pos) const override { return gate_->validate(input, pos); }
  void fixup(QString& /*input*/) const override {}

 protected:
  // Qt asks this before it steps by arrow, key or wheel, so a read-only box or a text without a
  // whole figure is left alone.
  StepEnabled stepEnabled() const override {
    const std::optional<qint64> plain = Plain();
    if (isReadOnly() || !plain) return StepNone;
    StepEnabled enabled = StepNone;
    if (*plain < maximum_ || lineEdit()->text().isEmpty()) enabled |= StepUpEnabled;
    // An empty text counts as 0, which may lie outside the range. With 1 to 10, 0 > 1 is false,
    // yet the step must stay possible: stepBy() then clamps -1 to 1 and fills the box.
    if (*plain > minimum_ || lineEdit()->text().isEmpty()) enabled |= StepDownEnabled;
    return enabled;
  }

 private:
  // The figure the arrows start from. No value means "do not step" and differs from 0, which an
  // empty text gives.
  std::optional<qint64> Plain() const {
    const QString text = lineEdit()->text();
    if (text.isEmpty()) return 0;
    if (read_) {
      const std::optional<double> figure = read_(FromQt(text));
      // Lets through only whole figures that fit an int: 1200.0 passes, 1200.5 does not. NaN fails
      // the comparison with its own floor and infinity fails the size test, so the cast below
      // stays defined.
      if (!figure || *figure != std::floor(*figure) || std::fabs(*figure) > 2147483647.0) return std::nullopt;
      return static_cast<qint64>(*figure);
    }
    bool ok = false;
    // Without a reader the whole text must be a plain number; "1,200" fails here and is not
    // stepped.
    const int value = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
  }

  std::function<std::optional<double>(std::string_view)> read_;
  controls::TextEntryValidator* gate_;
  int minimum_ = 0;
  int maximum_ = 0;
};

WholeNumberSpin* SpinOf(HWND hwnd) {
  // WholeNumberSpin has no Q_OBJECT, so qobject_cast cannot single it out; the widget is found as
  // its Qt base and then narrowed by dynamic_cast.
  return dynamic_cast<WholeNumberSpin*>(WidgetOf<QAbstractSpinBox>(hwnd));
}

// Decides whether the byte counts below take a line end as two bytes.
bool IsMultiLine(HWND hwnd) { return WidgetOf<QPlainTextEdit>(hwnd) != nullptr; }

// Gives a spin box's inner edit as well, so text, caret and selection code needs no case of its
// own for spin boxes.
QLineEdit* LineEditOf(HWND hwnd) {
  if (auto* edit = WidgetOf<QLineEdit>(hwnd)) return edit;
  if (WholeNumberSpin* spin = SpinOf(hwnd)) return spin->Edit();
  return nullptr;
}

// The gate of a line edit or a spin box's edit.
controls::TextEntryValidator* GateOf(HWND hwnd) { return controls::LineGateOf(LineEditOf(hwnd)); }

// The gate of any edit box: its line's, or its multi-line box's.
controls::TextGate* AnyGateOf(HWND hwnd) {
  if (controls::TextEntryValidator* line = GateOf(hwnd)) return &line->Gate();
  return TextBoxGate(hwnd);
}

// Expects bare "\n" line ends, as Qt gives them; a text that already has "\r\n" would come out
// with "\r\r\n".
QString CrLf(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }
QString Lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Qt's text (lines separated by "\n") and the system's GBK text ("\r\n") side by side.
int BytesBefore(const QString& text, int position, bool multi_line) {
  // In a multi-line "a\n中b", position 3 has "a\r\n中" before it: 1 + 2 + 2 = 5 bytes. A negative
  // position counts as 0 and one past the end as the whole text.
  const QString part = text.left(std::max(position, 0));
  return static_cast<int>(FromQt(multi_line ? CrLf(part) : part).size());
}

// The reverse of BytesBefore(): walks the Qt text and its GBK form side by side, one character at
// a time. In a multi-line "a\n中b", 4 bytes cover "a" (1) and the line end (3 in all); "中" would
// make 5, so the answer is position 2. A count inside a character thus falls back to its start,
// and one past the end gives the text's length.
int PositionOfBytes(const QString& text, int bytes, bool multi_line) {
  const std::string gbk = FromQt(text);
  int position = 0;
  int counted = 0;
  for (std::size_t i = 0; i < gbk.size() && position < text.size(); ++position) {
    const int width = static_cast<int>(GbkCharLength(gbk, i)) + (multi_line && gbk[i] == '\n' ? 1 : 0);
    if (counted + width > bytes) break;
    counted += width;
    i += GbkCharLength(gbk, i);
  }
  return position;
}

// A snapshot of text and selection taken together, so positions and text match. It stays empty,
// with zeros, when the handle has no edit box behind it.
struct Selection {
  QString text;
  int start = 0;  // Qt positions
  int length = 0;
};

Selection SelectionOf(HWND hwnd) {
  Selection selection;
  if (QLineEdit* edit = LineEditOf(hwnd)) {
    selection.text = edit->text();
    // QLineEdit gives -1 as the selection start when nothing is selected, so the caret stands in
    // for it.
    selection.start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    selection.length = static_cast<int>(edit->selectedText().size());
  } else if (auto* box = WidgetOf<QPlainTextEdit>(hwnd)) {
    const QTextCursor cursor = box->textCursor();
    selection.text = box->toPlainText();
    selection.start = cursor.selectionStart();
    selection.length = cursor.selectionEnd() - cursor.selectionStart();
  }
  return selection;
}

void Select(HWND hwnd, int start, int length) {
  if (QLineEdit* edit = LineEditOf(hwnd)) {
    // With no length, setCursorPosition() moves the caret and drops any earlier selection.
    if (length > 0)
      edit->setSelection(start, length);
    else
      edit->setCursorPosition(start);
  } else if (auto* box = WidgetOf<QPlainTextEdit>(hwnd)) {
    QTextCursor cursor = box->textCursor();
    // The first call moves anchor and caret together, the second only the caret, which ends up
    // behind the selection. textCursor() returns a copy, so the box changes only when it is set
    // back.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
  }
}

// Builds the widget for a kind, without a parent, and names the object whose type tells Create()
// which signals to connect. Decimals, and whole numbers without arrows, become ordinary line
// edits.
QWidget* MakeEditWidget(std::string_view text, const EditOptions& options, QObject** change_source) {
  const Qt::Alignment align = options.align == TextAlign::kRight    ? Qt::AlignRight
                              : options.align == TextAlign::kCentre ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
  if (options.kind == EditKind::kMultiLine) {
    auto* box = new PlainTextBox(Lf(ToQt(text)));
    box->Gate().SetMaxBytes(options.max_length);
    box->setReadOnly(options.read_only);
    if (!options.border) box->setFrameStyle(QFrame::NoFrame);
    *change_source = box;
    return box;
  }
  if (options.kind == EditKind::kWholeNumber && options.spin) {
    auto* spin = new WholeNumberSpin(options.minimum, options.maximum, options.read_figure);
    // Goes in as the program's text: it may be empty or outside the range and is not adjusted.
    controls::LineGateOf(spin->Edit())->SetProgramText(ToQt(text));
    spin->setReadOnly(options.read_only);
    spin->setFrame(options.border);
    spin->setAlignment(align | Qt::AlignVCenter);
    *change_source = spin;
    return spin;
  }
  auto* edit = new QLineEdit(ToQt(text));
  // The last argument is false for a password box alone, the kind that takes characters GBK cannot
  // hold and leaves refusing them to its window.
  controls::GuardLineEdit(edit, options.max_length, options.kind != EditKind::kPassword);
  if (options.kind == EditKind::kPassword) edit->setEchoMode(QLineEdit::Password);
  edit->setReadOnly(options.read_only);
  edit->setFrame(options.border);
  edit->setAlignment(align | Qt::AlignVCenter);
  // QLineEdit leaves the caret behind its first text; moving it to the front shows the beginning
  // of a text too long for the box.
  edit->setCursorPosition(0);
  *change_source = edit;
  return edit;
}

}  // namespace

bool EditBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                     std::string_view text, const EditOptions& options) {
  Destroy();
  QObject* change_source = nullptr;
  QWidget* widget = MakeEditWidget(text, options, &change_source);
  // Password, decimal and plain boxes are all QLineEdits, so the kind is kept on the widget for
  // Kind() to read back.
  widget->setProperty("rt_edit_kind", static_cast<int>(options.kind));
  const HWND hwnd = controls::AdoptControl(widget, parent, name, Kind::kEdit, x, y, width, height);
  if (!hwnd) return false;
  // Captures the handle, not the EditBox, so the signal does not depend on the object's address.
  // The connections come after the widget has its text, so the opening text raises no kChanged.
  auto changed = [hwnd] { controls::Fire(hwnd, Event::kChanged); };
  if (auto* edit = qobject_cast<QLineEdit*>(change_source))
    QObject::connect(edit, &QLineEdit::textChanged, changed);
  if (auto* spin = dynamic_cast<WholeNumberSpin*>(change_source)) {
    QObject::connect(spin->Edit(), &QLineEdit::textChanged, changed);
    // The caret sits in the spin box's inner edit, a widget of its own, so that edit's input is
    // routed to the control's handle.
    controls::RouteControlInput(hwnd, spin->Edit());
  }
  if (auto* box = qobject_cast<QPlainTextEdit*>(change_source)) {
    QObject::connect(box, &QPlainTextEdit::textChanged, changed);
    // A Qt scroll area receives its mouse events on the viewport, not on the box itself.
    controls::RouteControlInput(hwnd, box->viewport());
  }
  return TakeWindow(hwnd);
}

EditKind EditBox::Kind() const {
  auto* core = controls::CoreOf(hwnd_);
  return core && core->widget ? static_cast<EditKind>(core->widget->property("rt_edit_kind").toInt())
                              : EditKind::kText;
}

std::string EditBox::Text() const {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) {
    if (const auto* gated = dynamic_cast<const PlainTextBox*>(box)) return gated->Stored();
    return FromQt(CrLf(box->toPlainText()));
  }
  if (QLineEdit* edit = LineEditOf(hwnd_)) {
    const controls::TextEntryValidator* gate = GateOf(hwnd_);
    return FromQt(gate ? gate->Stored() : edit->text());
  }
  return std::string();
}

bool EditBox::TextFitsGbk() const {
  QString text;
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) {
    text = CrLf(box->toPlainText());
  } else if (QLineEdit* edit = LineEditOf(hwnd_)) {
    text = edit->text();
  }
  // A character GBK lacks comes back from the round trip as something else, so the texts differ; a
  // "?" really typed comes back equal. The widget's own text is compared because Text() has
  // already been converted.
  return ToQt(FromQt(text)) == text;
}

void EditBox::SetText(std::string_view text) {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) {
    if (auto* gated = dynamic_cast<PlainTextBox*>(box))
      gated->SetProgramText(Lf(ToQt(text)));
    else
      box->setPlainText(Lf(ToQt(text)));
  } else if (QLineEdit* edit = LineEditOf(hwnd_)) {
    if (controls::TextEntryValidator* gate = GateOf(hwnd_))
      gate->SetProgramText(ToQt(text));
    else
      edit->setText(ToQt(text));
    edit->setCursorPosition(0);
  }
}

bool EditBox::ReadOnly() const {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) return box->isReadOnly();
  // The spin box is asked itself, matching SetReadOnly(), before LineEditOf() could answer with
  // its inner edit.
  if (WholeNumberSpin* spin = SpinOf(hwnd_)) return spin->isReadOnly();
  QLineEdit* edit = LineEditOf(hwnd_);
  return edit && edit->isReadOnly();
}

void EditBox::SetReadOnly(bool read_only) {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) box->setReadOnly(read_only);
  // Set on the spin box and not on its inner edit, because stepEnabled() asks the spin box:
  // otherwise the arrows would still change a read-only figure.
  if (WholeNumberSpin* spin = SpinOf(hwnd_)) spin->setReadOnly(read_only);
  if (auto* edit = WidgetOf<QLineEdit>(hwnd_)) edit->setReadOnly(read_only);
}

void EditBox::SetMaxLength(int bytes) {
  if (controls::TextGate* gate = AnyGateOf(hwnd_)) gate->SetMaxBytes(bytes);
}

int EditBox::MaxLength() const { return EditBoxMaxLength(hwnd_); }

int EditBoxMaxLength(HWND box) {
  const controls::TextGate* gate = AnyGateOf(box);
  // 0 stands both for "no limit" and for a handle without a gate.
  return gate ? gate->MaxBytes() : 0;
}

void EditBox::SetFieldBinding(FieldDeclaration declaration) {
  if (controls::TextGate* gate = AnyGateOf(hwnd_)) gate->SetDeclaration(std::move(declaration));
}

FieldDeclaration EditBox::FieldBinding() const { return EditBoxFieldBinding(hwnd_); }

FieldDeclaration EditBoxFieldBinding(HWND box) {
  const controls::TextGate* gate = AnyGateOf(box);
  return gate ? gate->Declaration() : FieldDeclaration{};
}

int EditBox::SelStart() const {
  const Selection s = SelectionOf(hwnd_);
  return BytesBefore(s.text, s.start, IsMultiLine(hwnd_));
}

void EditBox::SetSelStart(int position) {
  const Selection s = SelectionOf(hwnd_);
  // Collapses the selection to a caret, so a caller sets the start first and the length after it.
  Select(hwnd_, PositionOfBytes(s.text, position, IsMultiLine(hwnd_)), 0);
}

int EditBox::SelLength() const {
  const Selection s = SelectionOf(hwnd_);
  const bool multi = IsMultiLine(hwnd_);
  // The difference of two counts from the start of the text. With "\n中" selected in a multi-line
  // "a\n中b" it is 5 - 1 = 4.
  return BytesBefore(s.text, s.start + s.length, multi) - BytesBefore(s.text, s.start, multi);
}

void EditBox::SetSelLength(int length) {
  const Selection s = SelectionOf(hwnd_);
  const bool multi = IsMultiLine(hwnd_);
  const int start_bytes = BytesBefore(s.text, s.start, multi);
  // The length is added in bytes and turned back into a position, so a character only partly
  // covered is left out: 3 bytes from behind the "a" of "a\n中b" select just the line end. A
  // negative length counts as 0.
  const int end = PositionOfBytes(s.text, start_bytes + std::max(length, 0), multi);
  Select(hwnd_, s.start, end - s.start);
}

std::string EditBox::SelText() const {
  const Selection s = SelectionOf(hwnd_);
  // Cut from the snapshot, whose lines end in "\n"; a text cursor's selectedText() would give
  // U+2029, which CrLf() does not convert.
  const QString part = s.text.mid(s.start, s.length);
  return FromQt(IsMultiLine(hwnd_) ? CrLf(part) : part);
}

void EditBox::SetSelText(std::string_view text) {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) {
    // A direct insert runs none of the gated event handlers, so neither limit nor separators apply
    // to the program's text.
    box->insertPlainText(Lf(ToQt(text)));
  } else if (QLineEdit* edit = LineEditOf(hwnd_)) {
    if (controls::TextEntryValidator* gate = GateOf(hwnd_))
      gate->InsertProgramText(ToQt(text));
    else
      edit->insert(ToQt(text));
  }
}

void EditBox::SelectAll() {
  if (auto* box = WidgetOf<QPlainTextEdit>(hwnd_)) box->selectAll();
  if (QLineEdit* edit = LineEditOf(hwnd_)) edit->selectAll();
}

void EditBox::SetRange(int minimum, int maximum) {
  // Other kinds have no range and ignore the call.
  if (WholeNumberSpin* spin = SpinOf(hwnd_)) spin->SetRange(minimum, maximum);
}

// Reads plain whole numbers only; an empty text, and one such as "1,200", gives 0. The window's
// read_figure is not consulted.
int EditBox::Number() const { return ToQt(Text()).toInt(); }

// ---- Rich text --------------------------------------------------------------------------------

bool RichTextBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                         bool read_only) {
  Destroy();
  auto* box = new RichBox(QString());
  box->setReadOnly(read_only);
  // This does not let formatted pastes in: insertFromMimeData() takes the plain text whatever is
  // set here.
  box->setAcceptRichText(true);
  const HWND hwnd = controls::AdoptControl(box, parent, name, Kind::kRichText, x, y, width, height);
  if (!hwnd) return false;
  QObject::connect(box, &QTextEdit::textChanged, [hwnd] { controls::Fire(hwnd, Event::kChanged); });
  controls::RouteControlInput(hwnd, box->viewport());
  return TakeWindow(hwnd);
}

void RichTextBox::SetMaxLength(int bytes) {
  if (controls::TextGate* gate = TextBoxGate(hwnd_)) gate->SetMaxBytes(bytes);
}

int RichTextBox::MaxLength() const { return RichTextBoxMaxLength(hwnd_); }

int RichTextBoxMaxLength(HWND box) {
  // TextBoxGate() answers for multi-line edit boxes too, so the widget type is checked first to
  // keep their limits out of this answer.
  const controls::TextGate* gate = WidgetOf<QTextEdit>(box) ? TextBoxGate(box) : nullptr;
  return gate ? gate->MaxBytes() : 0;
}

void RichTextBox::SetFieldBinding(FieldDeclaration declaration) {
  if (controls::TextGate* gate = TextBoxGate(hwnd_)) gate->SetDeclaration(std::move(declaration));
}

FieldDeclaration RichTextBox::FieldBinding() const { return RichTextBoxFieldBinding(hwnd_); }

FieldDeclaration RichTextBoxFieldBinding(HWND box) {
  const controls::TextGate* gate = WidgetOf<QTextEdit>(box) ? TextBoxGate(box) : nullptr;
  return gate ? gate->Declaration() : FieldDeclaration{};
}

std::string RichTextBox::RichText() const {
  auto* box = WidgetOf<QTextEdit>(hwnd_);
  return box ? FromQt(box->toHtml()) : std::string();
}

void RichTextBox::SetRichText(std::string_view html) {
  // The HTML goes straight to the widget, past the gate, and does not become the text Stored()
  // knows as the program's.
  if (auto* box = WidgetOf<QTextEdit>(hwnd_)) box->setHtml(ToQt(html));
}

std::string RichTextBox::Text() const {
  auto* box = WidgetOf<QTextEdit>(hwnd_);
  // dynamic_cast passes a null box through as null, so a missing control falls to the next line
  // and reads as an empty text.
  if (const auto* gated = dynamic_cast<const RichBox*>(box)) return gated->Stored();
  return box ? FromQt(CrLf(box->toPlainText())) : std::string();
}

void RichTextBox::SetText(std::string_view text) {
  if (auto* gated = dynamic_cast<RichBox*>(WidgetOf<QTextEdit>(hwnd_)))
    gated->SetProgramText(Lf(ToQt(text)));
  else if (auto* box = WidgetOf<QTextEdit>(hwnd_))
    box->setPlainText(Lf(ToQt(text)));
}

void RichTextBox::SetReadOnly(bool read_only) {
  if (auto* box = WidgetOf<QTextEdit>(hwnd_)) box->setReadOnly(read_only);
}

}  // namespace rt
