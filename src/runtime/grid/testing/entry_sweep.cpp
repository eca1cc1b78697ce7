#include "runtime/grid/testing/entry_sweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid_view.h"
#include "runtime/grid/testing/entry_sweep_internal.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::test {

using sweep::U8;

std::vector<HostileInput> HostileInputs(int limit, std::string_view separators) {
  std::vector<HostileInput> inputs = {
      {U8(u8"“䶮”"), U8(u8"䶮")},
      {"an emoji", U8(u8"😀")},
      {"a combining mark", U8(u8"e\u0301")},
      {U8(u8"“€王”"), U8(u8"€王")},
      {"a line end", "a\r\nb"},
      {"a lone CR", "a\rb"},
      {"a tab", "a\tb"},
      {"two cells of a row", "12\t34", 0, "1234"},
      {"NUL", std::string("a\0b", 3)},
      {"blanks around a name", U8(u8" 丰泽　")},
      {"blanks alone", U8(u8"　 ")},
      {U8(u8"“䶮” with Ctrl+Alt"), U8(u8"䶮"), MK_CONTROL | kAltKey},
      {"U+200D with Ctrl+Shift", U8(u8"a‍b"), MK_CONTROL | MK_SHIFT},
  };
  if (limit > 0) {
    inputs.push_back({"the width + 1 bytes", std::string(static_cast<std::size_t>(limit) + 1, 'a')});
    inputs.push_back({"the width + 1 bytes with Ctrl+Alt",
                      std::string(static_cast<std::size_t>(limit) + 1, 'a'), MK_CONTROL | kAltKey});
    // A two-byte character over the last byte: whole characters only.
    inputs.push_back({"a 2-byte character at width - 1",
                      std::string(static_cast<std::size_t>(limit) - 1, 'a') + U8(u8"王")});
  }
  for (const std::string& separator : SeparatorCharacters(separators)) {
    const std::string shown = GbkToUtf8(separator);
    inputs.push_back({"the separator " + U8(u8"“") + shown + U8(u8"”"), "x" + shown + "y"});
  }
  return inputs;
}

bool MustRefuse(std::string_view utf8, std::string_view separators) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  if (!controls::FirstCharacterOutsideGbk(text).isEmpty()) return true;
  return !SeparatorHeld(controls::FromQt(text), separators).empty();
}

std::string EntryTextFault(std::string_view utf8, bool multi_line, int limit, std::string_view separators) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  if (const QString outside = controls::FirstCharacterOutsideGbk(text); !outside.isEmpty())
    return "holds " + U8(u8"“") + outside.toStdString() + U8(u8"”") + ", which GBK cannot hold";
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool control = u < 0x20 || u == 0x7F;
    if (control && !(multi_line && (u == u'\n' || u == u'\t')))
      return "holds the control character U+" + QString::number(u, 16).rightJustified(4, u'0').toStdString();
  }
  const int bytes = controls::GbkBytes(text, multi_line);
  if (limit > 0 && bytes > limit)
    return "holds " + std::to_string(bytes) + " bytes where its field takes " + std::to_string(limit);
  if (const std::string held = SeparatorHeld(controls::FromQt(text), separators); !held.empty())
    return "holds the separator " + U8(u8"“") + GbkToUtf8(held) + U8(u8"”");
  return {};
}

std::string KeyNameFault(std::string_view stored_utf8) {
  const std::string stored =
      controls::FromQt(QString::fromUtf8(stored_utf8.data(), static_cast<qsizetype>(stored_utf8.size())));
  if (WithoutEndBlanks(stored) == stored) return {};
  return "stores the key name " + U8(u8"“") + std::string(stored_utf8) + U8(u8"”") +
         " with blanks at its ends";
}

std::vector<SweepFault> SweepTextEntries(HWND form, std::string_view form_name) {
  return sweep::Sweeper(form, form_name).Run();
}

namespace sweep {
namespace {

const char* ChannelName(Channel channel) {
  switch (channel) {
    case Channel::kType:
      return "typed";
    case Channel::kPaste:
      return "pasted";
    case Channel::kCommit:
      return "committed";
  }
  return "";
}

QString Qt8(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// What a keyboard types of a text: its characters, a line end as Return where it makes one.
struct Key {
  bool line_end = false;
  QString text;
};
std::vector<Key> KeysOf(const QString& text, bool multi_line) {
  std::vector<Key> keys;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      if (multi_line) keys.push_back({true, {}});
      continue;
    }
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;  // no key types it
    const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    keys.push_back({false, text.mid(i, length)});
    i += length - 1;
  }
  return keys;
}

// What reaches an entry's gate by a channel: the typed keys, or the text as a paste or commit
// brings it (the first line, for one line).
QString Delivered(const QString& text, Channel channel, bool multi_line) {
  if (channel != Channel::kType) return controls::CleanInsertion(text, multi_line);
  QString typed;
  for (const Key& key : KeysOf(text, multi_line)) typed += key.line_end ? QStringLiteral("\n") : key.text;
  return typed;
}

bool IsTabFrame(const QWidget* widget) {
  const controls::ControlCore* core = controls::CoreOf(win::HandleOfWidget(widget));
  return core && core->kind == controls::Kind::kTabs;
}

bool IsGateRefusal(const ModalLoop& box) {
  const QString text =
      box.utf8_text.empty() ? controls::ToQt(box.text) : QString::fromStdString(box.utf8_text);
  return text.endsWith(QStringLiteral("无法保存，请换用其他字符")) ||
         text.endsWith(QStringLiteral("是分隔符，不能输入")) ||
         (text.contains(QStringLiteral("中不能有分隔符“")) && text.endsWith(QStringLiteral("”")));
}

bool KeepsKeys(HWND control) {
  const controls::ControlCore* core = controls::CoreOf(control);
  return core &&
         (controls::HasHandler(control, Event::kChar) || controls::HasHandler(control, Event::kKeyDown) ||
          dynamic_cast<grid::GridView*>(core->widget.data()) != nullptr);
}

}  // namespace

std::vector<SweepFault> Sweeper::Run() {
  win::WindowObject* window = win::FindRaw(form_);
  QWidget* root = window ? window->widget.data() : nullptr;
  if (root == nullptr) {
    faults_.push_back({form_name_, "no such form"});
    return faults_;
  }
  // A form the walk made without showing is shown for the sweep, as a person would see it.
  const bool shown = root->isVisible();
  if (!shown) ShowWindow(form_, SW_SHOWNORMAL);
  if (root->isWindow()) SetActiveWindow(form_);
  ProcessPendingEvents();
  // Nothing the sweep checks is drawn, and repainting large windows after every key (and as each
  // refusal's box disables and enables them) is most of its cost: they draw again once it is done.
  std::vector<QPointer<QWidget>> drawn;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->updatesEnabled()) {
      window->setUpdatesEnabled(false);
      drawn.emplace_back(window);
    }
  Visit(root);
  for (const QPointer<QWidget>& window : drawn)
    if (window) window->setUpdatesEnabled(true);
  if (!shown && IsWindow(form_)) ShowWindow(form_, SW_HIDE);
  ProcessPendingEvents();
  return faults_;
}

void Sweeper::Fault(const std::string& entry, const std::string& fault) {
  for (const SweepFault& known : faults_)
    if (known.entry == entry) return;  // the first fault of an entry says enough
  faults_.push_back({entry, fault});
}

// The system name of the control a widget belongs to, or its Qt class for a raw widget.
std::string Sweeper::NameOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const HWND hwnd = win::HandleOfWidget(w);
    if (const controls::ControlCore* core = controls::CoreOf(hwnd);
        core && core->kind != controls::Kind::kForm)
      return form_name_ + "/" + core->name;
    if (hwnd != 0) break;
  }
  return form_name_ + "/" + std::string(widget->metaObject()->className()) + " " +
         controls::FromQt(widget->objectName());
}

HWND Sweeper::ControlOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (const HWND hwnd = win::HandleOfWidget(w); hwnd != 0) return hwnd;
  return form_;
}

bool Sweeper::Focused(const QWidget* target) const {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == target || focus->isAncestorOf(target) || target->isAncestorOf(focus));
}

// The keyboard to a control as a click into it would bring it: its window active first, no list
// left dropped down.
bool Sweeper::GiveKeyboard(HWND hwnd, QWidget* target, QWidget* widget) {
  if (target == nullptr) return false;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (QWidget* window = target->window(); window && !window->isActiveWindow()) {
    window->activateWindow();
    ProcessPendingEvents();
    // The platform activates in its own time (and never a window shown again after it was
    // hidden): the sweep does not wait for it.
    if (!window->isActiveWindow()) QApplication::setActiveWindow(window);
  }
  if (widget != nullptr)
    widget->setFocus(Qt::OtherFocusReason);
  else
    SetFocus(hwnd);
  ProcessPendingEvents();
  return Focused(target) || RunEventsUntil([this, target] { return Focused(target); }, 500);
}

void Sweeper::Visit(QWidget* widget, bool reveal) {
  if (!widget->isEnabled()) return;
  if (!widget->isVisible()) {
    if (!reveal) return;
    // A part the window shows when it needs it (a detail box, a panel, a box laid over a cell) is
    // swept shown, as a person meets it, then hidden again.
    if (widget->isWindow() || !widget->isHidden() || widget->parentWidget() == nullptr ||
        !widget->parentWidget()->isVisible())
      return;
    // The window sets such a part up as it shows it: its handlers are held back meanwhile, so what
    // the sweep types there reaches nothing the part stands over.
    std::vector<std::pair<HWND, std::vector<std::pair<Event, EventHandler>>>> held;
    QList<QWidget*> parts = widget->findChildren<QWidget*>();
    parts.prepend(widget);
    for (QWidget* part : parts)
      if (controls::ControlCore* core = controls::CoreOf(win::HandleOfWidget(part)))
        held.emplace_back(win::HandleOfWidget(part), std::exchange(core->handlers, {}));
    const QPointer<QWidget> hidden(widget);
    widget->show();
    ProcessPendingEvents();
    if (hidden && hidden->isVisible()) Visit(hidden);
    if (hidden) hidden->hide();
    ProcessPendingEvents();
    for (auto& [hwnd, handlers] : held)
      if (controls::ControlCore* core = controls::CoreOf(hwnd)) core->handlers = std::move(handlers);
    return;
  }
  if (IsTabFrame(widget)) return VisitTabs(widget);
  if (auto* view = dynamic_cast<grid::GridView*>(widget)) return SweepGrid(*view);
  if (auto* view = qobject_cast<QAbstractItemView*>(widget)) return SweepItems(*view);
  // A box keeps its own parts (a combo box's line and list, a spin box's line): it is the entry. A
  // rich-text box may hold controls of its own.
  if (SweepWidget(*widget, widget) && !qobject_cast<QTextEdit*>(widget)) return;
  for (QObject* child : widget->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) Visit(w);
}

// Every visible page of a tab control in turn, then the page it showed.
void Sweeper::VisitTabs(QWidget* frame) {
  auto* bar = frame->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  const int shown = bar ? bar->currentIndex() : -1;
  for (int tab = 0; bar != nullptr && tab < bar->count(); ++tab) {
    if (!bar->isTabVisible(tab)) continue;
    bar->setCurrentIndex(tab);
    ProcessPendingEvents();
    // Each page as its tab shows it: the others are not shown over it.
    for (QObject* child : frame->children())
      if (auto* w = qobject_cast<QWidget*>(child); w && w != bar && !w->isWindow()) Visit(w, false);
  }
  if (bar != nullptr && bar->currentIndex() != shown) bar->setCurrentIndex(shown);
  ProcessPendingEvents();
}

int Sweeper::LimitOf(const Entry& entry) {
  if (entry.gate == nullptr) return 0;
  const FieldDeclaration& declaration = entry.gate->Declaration();
  return declaration.fields.empty() ? entry.gate->MaxBytes() : declaration.Limit();
}

std::string Sweeper::SeparatorsOf(const Entry& entry) {
  return entry.gate ? entry.gate->Declaration().Separators() : std::string();
}

void Sweeper::Deliver(const Entry& entry, Channel channel, const QString& text, UINT held) {
  switch (channel) {
    case Channel::kType:
      for (const Key& key : KeysOf(text, entry.multi_line)) {
        if (key.line_end)
          KeyPress(entry.keys, VK_RETURN);
        else
          TypeUtf8Text(entry.keys, key.text.toStdString(), held);
      }
      break;
    case Channel::kPaste:
      SetClipboardUtf8(text.toStdString());
      KeyPress(entry.keys, 'V', MK_CONTROL);
      break;
    case Channel::kCommit: {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      if (QWidget* focus = QApplication::focusWidget()) QCoreApplication::sendEvent(focus, &commit);
      break;
    }
  }
}

bool Sweeper::FeedOne(const Entry& entry, const HostileInput& input, Channel channel,
                      const std::function<bool()>& before) {
  if (before) {
    if (!before()) return false;
  } else {
    entry.set(QString());
    if (!entry.focus()) {
      if (entry.widget && !entry.widget->isVisible()) return false;  // the window took it away
      // The window sends the keyboard on to another of its boxes: a person types there.
      const QWidget* focus = QApplication::focusWidget();
      if (focus && entry.widget && focus->window() == entry.widget->window() &&
          (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QTextEdit*>(focus)))
        return false;
      Fault(entry.name, input.what + " " + ChannelName(channel) +
                            ": cannot be given the keyboard (it is in " +
                            (focus ? GbkToUtf8(NameOf(focus)) + " " + focus->metaObject()->className()
                                   : std::string("none")) +
                            ")");
      return false;
    }
  }
  const std::string how = input.what + " " + ChannelName(channel);
  const std::string separators = SeparatorsOf(entry);
  const QString text = Qt8(input.utf8);
  const bool refuse = MustRefuse(Delivered(text, channel, entry.multi_line).toStdString(), separators);
  {
    ModalScript script([](const std::string&) {});
    if (refuse) script.Answer(ModalKind::kMessageLoop, kAnswerOk);
    Deliver(entry, channel, text, input.keys);
    ProcessPendingEvents();
    if (refuse) ProcessPendingEvents();  // the refusal's box, queued behind the input
    // The gate's refusals are counted; a box of the window's own (a figure box saying what it
    // reads) is its answer to the input, closed as a person closes it.
    const auto said =
        static_cast<int>(std::count_if(script.Seen().begin(), script.Seen().end(), IsGateRefusal));
    // A key with Ctrl held may be left to the window (a shortcut): what it let in is checked below.
    if (said < (refuse ? 1 : 0) && !entry.keeps_keys && input.keys == 0)
      Fault(entry.name, how + " was refused without a word, or let in");
    if (said > (refuse ? 1 : 0)) Fault(entry.name, how + " was refused, though the gate lets it in");
  }
  const std::string held = entry.read().toStdString();
  const std::string fault = EntryTextFault(held, entry.multi_line, LimitOf(entry), separators);
  if (!fault.empty()) Fault(entry.name, how + ": " + fault);
  if (channel == Channel::kPaste && !entry.multi_line && !input.joined.empty() &&
      held.find(input.joined) != std::string::npos)
    Fault(entry.name, how + ": holds " + U8(u8"“") + held + U8(u8"”") + ", the cells run together");
  if (entry.stored && entry.gate && entry.gate->Declaration().KeyName())
    if (const std::string stored = KeyNameFault(entry.stored().toStdString()); !stored.empty())
      Fault(entry.name, how + ": " + stored);
  return true;
}

void Sweeper::Feed(const Entry& entry, const std::vector<Channel>& channels) {
  if (entry.gate == nullptr) Fault(entry.name, "takes text without the gate");
  const QString original = entry.read();
  std::vector<QString> typed;  // keys already typed: "a\tb" and "a\0b" type the same two keys
  for (const HostileInput& input : HostileInputs(LimitOf(entry), SeparatorsOf(entry)))
    for (const Channel channel : channels) {
      if (input.keys != 0 && channel != Channel::kType) continue;  // held keys are typed
      if (channel == Channel::kType) {
        const QString keys =
            QString::number(input.keys) + u'|' + Delivered(Qt8(input.utf8), channel, entry.multi_line);
        if (std::find(typed.begin(), typed.end(), keys) != typed.end()) continue;
        typed.push_back(keys);
      }
      if (!FeedOne(entry, input, channel)) return entry.set(original);
    }
  // Put back as the program puts a text (a window that rewrites its box as it changes may then show
  // the same figure in its own form).
  entry.set(original);
}

Entry Sweeper::LineEntry(QLineEdit& line, QWidget* control) {
  Entry entry;
  entry.name = NameOf(control);
  const controls::TextEntryValidator* gate = controls::LineGateOf(&line);
  entry.gate = gate ? &gate->Gate() : nullptr;
  QPointer<QLineEdit> edit(&line);
  entry.read = [edit] { return edit ? edit->text() : QString(); };
  // As the box's window reads it to store (rt::EditBox::Text, rt::ComboBox::Text).
  entry.stored = [edit] {
    const controls::TextEntryValidator* own = edit ? controls::LineGateOf(edit) : nullptr;
    return own ? own->Stored() : edit ? edit->text() : QString();
  };
  entry.set = [edit](const QString& text) {
    if (!edit) return;
    if (controls::TextEntryValidator* own = controls::LineGateOf(edit))
      own->SetProgramText(text);
    else
      edit->setText(text);
    edit->end(false);
  };
  entry.keys = ControlOf(control);
  entry.keeps_keys = KeepsKeys(entry.keys);
  entry.widget = control;
  const HWND hwnd = entry.keys;
  QPointer<QWidget> target(control);
  entry.focus = [this, hwnd, target] { return target && GiveKeyboard(hwnd, target); };
  return entry;
}

void Sweeper::SweepLine(QLineEdit& line, QWidget* control, const std::string& name) {
  if (line.isReadOnly() || line.echoMode() != QLineEdit::Normal) return;  // shows, or keeps a secret
  Entry entry = LineEntry(line, control);
  if (!name.empty()) entry.name = name;
  Feed(entry);
}

namespace {

// A multi-line or rich-text box as an entry: Qt's "\n" between its lines.
template <typename Box>
Entry BoxEntry(Box& box, HWND keys, std::function<bool(HWND, QWidget*)> give) {
  Entry entry;
  entry.gate = controls::GateOf(&box);
  // A box declared to reach a key name takes one line.
  entry.multi_line = entry.gate == nullptr || entry.gate->Rules().multi_line;
  entry.keys = keys;
  entry.keeps_keys = KeepsKeys(keys);
  entry.widget = &box;
  QPointer<Box> own(&box);
  entry.read = [own] { return own ? own->toPlainText() : QString(); };
  entry.set = [own](const QString& text) {
    if (own) own->setPlainText(text);
  };
  entry.focus = [own, keys, give] {
    if (!own || !give(keys, own)) return false;
    own->moveCursor(QTextCursor::End);
    return true;
  };
  return entry;
}

}  // namespace

bool Sweeper::SweepWidget(QWidget& widget, QWidget* control, const std::string& name) {
  const auto give = [this](HWND hwnd, QWidget* target) { return GiveKeyboard(hwnd, target); };
  if (qobject_cast<QDateTimeEdit*>(&widget)) return true;  // holds a date, never a text
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    if (combo->lineEdit() != nullptr) SweepLine(*combo->lineEdit(), control, name);
    return true;
  }
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget)) {
    if (auto* line = spin->findChild<QLineEdit*>()) SweepLine(*line, control, name);
    return true;
  }
  if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
    SweepLine(*line, control, name);
    return true;
  }
  if (auto* box = qobject_cast<QPlainTextEdit*>(&widget)) {
    if (box->isReadOnly()) return true;
    Entry entry = BoxEntry(*box, ControlOf(control), give);
    entry.name = name.empty() ? NameOf(control) : name;
    Feed(entry);
    return true;
  }
  if (auto* box = qobject_cast<QTextEdit*>(&widget)) {
    if (box->isReadOnly()) return true;
    const QString html = box->toHtml();
    Entry entry = BoxEntry(*box, ControlOf(control), give);
    entry.name = name.empty() ? NameOf(control) : name;
    Feed(entry);
    box->setHtml(html);
    return true;
  }
  return false;
}

}  // namespace sweep
}  // namespace rt::test
