#include "runtime/grid/testing/entry_sweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>
#include <functional>
#include <optional>
#include <set>

#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/text_entry.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_editor.h"
#include "runtime/grid/grid_types.h"
#include "runtime/grid/grid_view.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::test {

std::vector<HostileInput> HostileInputs(int limit, std::string_view separators) {
  std::vector<HostileInput> inputs = {
      {"“䶮”", "\xE4\xB6\xAE"},
      {"an emoji", "\xF0\x9F\x98\x80"},
      {"a combining mark", "e\xCC\x81"},
      {"“€王”", "\xE2\x82\xAC\xE7\x8E\x8B"},
      {"a line end", "a\r\nb"},
      {"a lone CR", "a\rb"},
      {"a tab", "a\tb"},
      {"NUL", std::string("a\0b", 3)},
  };
  if (limit > 0) {
    inputs.push_back({"the width + 1 bytes", std::string(static_cast<std::size_t>(limit) + 1, 'a')});
    // A two-byte character over the last byte: whole characters only.
    inputs.push_back({"a 2-byte character at width - 1",
                      std::string(static_cast<std::size_t>(limit) - 1, 'a') + "\xE7\x8E\x8B"});
  }
  for (const std::string& separator : SeparatorCharacters(separators))
    inputs.push_back({"the separator “" + GbkToUtf8(separator) + "”", "x" + GbkToUtf8(separator) + "y"});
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
    return "holds “" + outside.toStdString() + "”, which GBK cannot hold";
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
    return "holds the separator “" + GbkToUtf8(held) + "”";
  return {};
}

namespace {

using grid::GridView;

constexpr UINT kKeyF2 = VK_F1 + 1;

enum class Channel { kType, kPaste, kCommit };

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

// One entry as the sweep drives it.
struct Entry {
  std::string name;  // GBK
  bool multi_line = false;
  const controls::TextGate* gate = nullptr;
  std::function<QString()> read;
  std::function<void(const QString&)> set;  // as the program sets a text
  std::function<bool()> focus;              // gives it the keyboard
  HWND keys = 0;                            // a window of the form, where keys go
};

class Sweeper {
 public:
  Sweeper(HWND form, std::string_view form_name) : form_(form), form_name_(form_name) {}

  std::vector<SweepFault> Run() {
    win::WindowObject* window = win::FindRaw(form_);
    QWidget* root = window ? window->widget.data() : nullptr;
    if (root == nullptr) {
      faults_.push_back({form_name_, "no such form"});
      return faults_;
    }
    const bool shown = root->isVisible();
    if (!shown) root->show();
    ProcessPendingEvents();
    Visit(root);
    if (!shown && IsWindow(form_)) root->hide();
    ProcessPendingEvents();
    return faults_;
  }

 private:
  void Fault(const std::string& entry, const std::string& fault) {
    for (const SweepFault& known : faults_)
      if (known.entry == entry) return;  // one fault an entry
    faults_.push_back({entry, fault});
  }

  // The system name of the control a widget belongs to, or its Qt class for a raw widget.
  std::string NameOf(const QWidget* widget) const {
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

  HWND ControlOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
      if (const HWND hwnd = win::HandleOfWidget(w); hwnd != 0) return hwnd;
    return form_;
  }

  static bool IsTabFrame(const QWidget* widget) {
    const controls::ControlCore* core = controls::CoreOf(win::HandleOfWidget(widget));
    return core && core->kind == controls::Kind::kTabs;
  }

  void Visit(QWidget* widget) {
    if (!widget->isVisible() || !widget->isEnabled()) return;
    if (IsTabFrame(widget)) return VisitTabs(widget);
    if (auto* view = dynamic_cast<GridView*>(widget)) return SweepGrid(*view);
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) {
      if (qobject_cast<QDateTimeEdit*>(widget)) return;  // holds a date, never a text
      auto* combo = qobject_cast<QComboBox*>(widget);
      QLineEdit* line = combo ? combo->lineEdit() : widget->findChild<QLineEdit*>();
      if (line != nullptr && !line->isReadOnly()) SweepLine(*line, widget);
      return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      if (!line->isReadOnly() && line->echoMode() == QLineEdit::Normal) SweepLine(*line, line);
      return;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) return SweepItems(*view);
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget); box && !box->isReadOnly()) SweepPlain(*box);
    if (auto* box = qobject_cast<QTextEdit*>(widget); box && !box->isReadOnly()) SweepRich(*box);
    for (QObject* child : widget->children())
      if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) Visit(w);
  }

  // Every visible page of a tab control in turn, then the page it showed.
  void VisitTabs(QWidget* frame) {
    auto* bar = frame->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int shown = bar ? bar->currentIndex() : -1;
    for (int tab = 0; bar != nullptr && tab < bar->count(); ++tab) {
      if (!bar->isTabVisible(tab)) continue;
      bar->setCurrentIndex(tab);
      ProcessPendingEvents();
      for (QObject* child : frame->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w != bar && !w->isWindow()) Visit(w);
    }
    if (bar != nullptr && bar->currentIndex() != shown) bar->setCurrentIndex(shown);
    ProcessPendingEvents();
  }

  // ---- Driving one entry ----

  bool Focused(const QWidget* target) const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr &&
           (focus == target || focus->isAncestorOf(target) || target->isAncestorOf(focus));
  }

  void Deliver(const Entry& entry, Channel channel, const QString& text) {
    switch (channel) {
      case Channel::kType:
        for (const Key& key : KeysOf(text, entry.multi_line)) {
          if (key.line_end)
            KeyPress(entry.keys, VK_RETURN);
          else
            TypeUtf8Text(entry.keys, key.text.toStdString());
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

  // What reaches the entry's gate by a channel: typed keys, or the first line of a text for one line.
  static QString Delivered(const QString& text, Channel channel, bool multi_line) {
    if (channel != Channel::kType) return controls::CleanInsertion(text, multi_line);
    QString typed;
    for (const Key& key : KeysOf(text, multi_line)) typed += key.line_end ? QStringLiteral("\n") : key.text;
    return typed;
  }

  // Feeds one input by one channel to an entry holding nothing; false when it could not be driven.
  bool FeedOne(const Entry& entry, const HostileInput& input, Channel channel, int limit,
               const std::string& separators, const std::function<bool()>& before = {}) {
    if (before) {
      if (!before()) return false;
    } else {
      entry.set(QString());
      if (!entry.focus()) {
        Fault(entry.name, "cannot be given the keyboard");
        return false;
      }
    }
    const QString text = Qt8(input.utf8);
    const bool refuse = MustRefuse(Delivered(text, channel, entry.multi_line).toStdString(), separators);
    std::vector<std::string> unexpected;
    {
      ModalScript script([&unexpected](const std::string& what) { unexpected.push_back(what); });
      if (refuse)
        script.Expect(ModalKind::kMessageLoop,
                      [](const ModalLoop&) -> std::optional<int> { return kAnswerOk; });
      Deliver(entry, channel, text);
      ProcessPendingEvents();
      ProcessPendingEvents();
      if (script.Pending() > 0)
        Fault(entry.name, input.what + " " + ChannelName(channel) + " was refused without a word, or let in");
    }
    for (const std::string& what : unexpected)
      Fault(entry.name, input.what + " " + ChannelName(channel) + ": " + what);
    const std::string fault = EntryTextFault(entry.read().toStdString(), entry.multi_line, limit, separators);
    if (!fault.empty()) Fault(entry.name, input.what + " " + ChannelName(channel) + ": " + fault);
    return true;
  }

  // The field's width and separators the entry's declaration gives (its gate's own limit when it
  // declares no field), and the whole table by every channel.
  void Feed(const Entry& entry,
            const std::vector<Channel>& channels = {Channel::kType, Channel::kPaste, Channel::kCommit}) {
    if (entry.gate == nullptr) Fault(entry.name, "takes text without the gate");
    int limit = 0;
    std::string separators;
    if (entry.gate != nullptr) {
      const FieldDeclaration& declaration = entry.gate->Declaration();
      limit = declaration.fields.empty() ? entry.gate->MaxBytes() : declaration.Limit();
      separators = declaration.Separators();
    }
    const QString original = entry.read();
    for (const HostileInput& input : HostileInputs(limit, separators))
      for (const Channel channel : channels)
        if (!FeedOne(entry, input, channel, limit, separators)) return entry.set(original);
    entry.set(original);
    if (entry.read() != original) Fault(entry.name, "does not hold what it held before the sweep");
  }

  Entry LineEntry(QLineEdit& line, QWidget* control) {
    Entry entry;
    entry.name = NameOf(control);
    const controls::TextEntryValidator* gate = controls::LineGateOf(&line);
    entry.gate = gate ? &gate->Gate() : nullptr;
    QPointer<QLineEdit> edit(&line);
    entry.read = [edit] { return edit ? edit->text() : QString(); };
    entry.set = [edit](const QString& text) {
      if (!edit) return;
      if (controls::TextEntryValidator* own = controls::LineGateOf(edit))
        own->SetProgramText(text);
      else
        edit->setText(text);
      edit->end(false);
    };
    entry.keys = ControlOf(control);
    return entry;
  }

  void SweepLine(QLineEdit& line, QWidget* control) {
    Entry entry = LineEntry(line, control);
    const HWND hwnd = entry.keys;
    QPointer<QWidget> target(control);
    entry.focus = [this, hwnd, target] {
      if (!target) return false;
      SetFocus(hwnd);
      ProcessPendingEvents();
      return target && Focused(target);
    };
    Feed(entry);
  }

  template <typename Box>
  Entry BoxEntry(Box& box) {
    Entry entry;
    entry.name = NameOf(&box);
    entry.multi_line = true;
    entry.gate = controls::GateOf(&box);
    QPointer<Box> own(&box);
    entry.read = [own] { return own ? own->toPlainText() : QString(); };
    entry.keys = ControlOf(&box);
    const HWND hwnd = entry.keys;
    entry.focus = [this, hwnd, own] {
      if (!own) return false;
      SetFocus(hwnd);
      ProcessPendingEvents();
      if (own) own->moveCursor(QTextCursor::End);
      return own && Focused(own);
    };
    return entry;
  }

  void SweepPlain(QPlainTextEdit& box) {
    Entry entry = BoxEntry(box);
    QPointer<QPlainTextEdit> own(&box);
    const QString original = box.toPlainText();
    entry.set = [own](const QString& text) {
      if (own) own->setPlainText(text);
    };
    Feed(entry);
    if (own) own->setPlainText(original);
  }

  void SweepRich(QTextEdit& box) {
    Entry entry = BoxEntry(box);
    QPointer<QTextEdit> own(&box);
    const QString original = box.toHtml();
    entry.set = [own](const QString& text) {
      if (own) own->setPlainText(text);
    };
    Feed(entry);
    if (own) own->setHtml(original);
  }

  // ---- Items of trees and lists ----

  static void Indexes(const QAbstractItemModel& model, const QModelIndex& parent,
                      std::vector<QModelIndex>& out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      for (int column = 0; column < model.columnCount(parent); ++column)
        out.push_back(model.index(row, column, parent));
      Indexes(model, model.index(row, 0, parent), out);
    }
  }

  static QLineEdit* OpenItemEditor(QAbstractItemView& view) {
    for (QLineEdit* line : view.viewport()->findChildren<QLineEdit*>())
      if (line->isVisible()) return line;
    return nullptr;
  }

  void SweepItems(QAbstractItemView& view) {
    QAbstractItemModel* model = view.model();
    if (model == nullptr) return;
    std::vector<QModelIndex> indexes;
    Indexes(*model, QModelIndex(), indexes);
    auto* tree = qobject_cast<QTreeView*>(&view);
    std::set<QPersistentModelIndex> expanded;
    for (const QModelIndex& index : indexes)
      if (tree && tree->isExpanded(index)) expanded.insert(index);
    const QPersistentModelIndex current = view.currentIndex();
    const controls::TextGate* own = controls::GateOf(&view);
    const std::string name = NameOf(&view);
    bool fed = false;
    for (const QModelIndex& index : indexes) {
      if (!(model->flags(index) & Qt::ItemIsEditable)) continue;
      if (tree)
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree->expand(up);
      view.scrollTo(index);
      view.edit(index);
      ProcessPendingEvents();
      QLineEdit* line = OpenItemEditor(view);
      if (line == nullptr) continue;  // the view keeps the item as it is
      const std::string item = name + "[" + std::to_string(index.row()) + "]";
      const controls::TextEntryValidator* gate = controls::LineGateOf(line);
      if (gate == nullptr || own == nullptr || !(gate->Gate().Declaration() == own->Declaration()) ||
          gate->Gate().MaxBytes() != own->MaxBytes())
        Fault(item, "its editor does not carry the view's declaration and limit");
      if (!fed) {
        fed = true;
        Entry entry = LineEntry(*line, &view);
        entry.name = item;
        QPointer<QLineEdit> edit(line);
        entry.focus = [this, edit] {
          if (edit) edit->setFocus(Qt::OtherFocusReason);
          ProcessPendingEvents();
          return edit && Focused(edit);
        };
        Feed(entry);
      }
      KeyPress(ControlOf(&view), VK_ESCAPE);
      ProcessPendingEvents();
      if (OpenItemEditor(view) != nullptr) Fault(item, "its editor does not close with Esc");
    }
    if (tree)
      for (const QModelIndex& index : indexes)
        if (tree->isExpanded(index) != (expanded.count(index) > 0))
          tree->setExpanded(index, expanded.count(index) > 0);
    if (view.currentIndex() != current) view.setCurrentIndex(current);
    ProcessPendingEvents();
  }

  // ---- Grid cells ----

  static bool TakesTyping(const grid::GridModel& model, int row, int column) {
    if (model.IsReadOnly(row, column) || model.Merges().IsCovered(row, column)) return false;
    if (model.ColumnAt(column).width == 0) return false;
    switch (model.ColumnAt(column).kind) {
      case kGridColumnText:
      case kGridColumnNumber:
      case kGridColumnCurrency:
      case kGridColumnList:
        break;
      default:
        return false;  // ticks, pictures, dates and drop-down lists take no typing
    }
    const int value_kind = model.CellValueKind(row, column);
    return value_kind != kGridValueLogical && value_kind != kGridValuePicture;
  }

  // The line of the editor over the cell, with any list it dropped closed.
  static QLineEdit* EditorLine(GridView& view) {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
    QWidget* editor = view.EditorWidget();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->hidePopup();
      combo->setFocus(Qt::OtherFocusReason);
      return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(editor);
  }

  void CloseEditor(GridView& view, HWND grid) {
    if (!view.IsEditing()) return;
    KeyPress(grid, VK_ESCAPE);
    ProcessPendingEvents();
  }

  void SweepGrid(GridView& view) {
    const HWND grid = view.Window();
    grid::GridModel* model = view.Model();
    if (model == nullptr || !model->Look().editable) return;
    const QPointer<GridView> alive(&view);
    const int cursor_row = model->CursorRow();
    const int cursor_column = model->CursorColumn();
    std::vector<std::tuple<int, int, FieldDeclaration>> fed;
    for (int row = model->EffectiveFixedRows(); alive && row < model->RowCount(); ++row) {
      for (int column = model->EffectiveFixedColumns(); alive && column < model->ColumnCount(); ++column) {
        if ((model = view.Model()) == nullptr || !model->InGrid(row, column) ||
            !TakesTyping(*model, row, column))
          continue;
        const std::string cell =
            NameOf(&view) + "(" + std::to_string(row) + "," + std::to_string(column) + ")";
        // As a user would: the cursor to the cell, F2.
        GridMoveCursor(grid, row, column);
        SetFocus(grid);
        KeyPress(grid, kKeyF2);
        ProcessPendingEvents();
        if (!alive || (model = view.Model()) == nullptr) return;
        if (!view.IsEditing()) continue;  // the window keeps the cell
        QLineEdit* line = EditorLine(view);
        const controls::TextEntryValidator* gate = controls::LineGateOf(line);
        const FieldDeclaration declaration = model->EditDeclaration(row, column);
        if (line == nullptr || gate == nullptr || !(gate->Gate().Declaration() == declaration))
          Fault(cell, "its editor does not carry the cell's declaration");
        const int kind = model->ColumnAt(column).kind;
        const bool first = std::none_of(fed.begin(), fed.end(), [&](const auto& done) {
          return std::get<0>(done) == column && std::get<1>(done) == kind && std::get<2>(done) == declaration;
        });
        if (line != nullptr && first) {
          fed.emplace_back(column, kind, declaration);
          FeedCell(view, grid, *line, cell, row, column);
        }
        if (alive) CloseEditor(view, grid);
      }
    }
    if (alive && model && model->InGrid(cursor_row, cursor_column))
      GridMoveCursor(grid, cursor_row, cursor_column);
  }

  // The open editor of a cell by every channel, then typing that begins the edit.
  void FeedCell(GridView& view, HWND grid, QLineEdit& line, const std::string& cell, int row, int column) {
    Entry entry = LineEntry(line, &view);
    entry.name = cell;
    QPointer<QLineEdit> edit(&line);
    entry.focus = [this, edit] {
      if (edit) edit->setFocus(Qt::OtherFocusReason);
      ProcessPendingEvents();
      return edit && Focused(edit);
    };
    Feed(entry, {Channel::kType, Channel::kPaste, Channel::kCommit});
    // Typing on the cell itself: its first character begins the edit.
    const QPointer<GridView> alive(&view);
    const int limit = entry.gate
                          ? (entry.gate->Declaration().fields.empty() ? entry.gate->MaxBytes()
                                                                      : entry.gate->Declaration().Limit())
                          : 0;
    const std::string separators = entry.gate ? entry.gate->Declaration().Separators() : std::string();
    for (const HostileInput& input : HostileInputs(limit, separators)) {
      if (!alive) return;
      CloseEditor(view, grid);
      Entry typed = entry;
      typed.read = [alive] {
        QLineEdit* open = alive && alive->IsEditing() ? EditorLine(*alive) : nullptr;
        return open ? open->text() : QString();
      };
      const bool driven = FeedOne(typed, input, Channel::kType, limit, separators, [&] {
        GridMoveCursor(grid, row, column);
        SetFocus(grid);
        ProcessPendingEvents();
        return alive && !alive->IsEditing();
      });
      if (!driven) Fault(cell, "cannot be typed on");
    }
  }

  HWND form_;
  std::string form_name_;
  std::vector<SweepFault> faults_;
};

}  // namespace

std::vector<SweepFault> SweepTextEntries(HWND form, std::string_view form_name) {
  return Sweeper(form, form_name).Run();
}

}  // namespace rt::test
