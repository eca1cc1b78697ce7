// The sweep's items and cells: an editor opened on every editable item of a tree or list and on
// every editable cell of a grid, as a user opens one; the table fed to the first of each kind.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <set>

#include "runtime/controls/control_core.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_types.h"
#include "runtime/grid/grid_view.h"
#include "runtime/grid/testing/entry_sweep_internal.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace rt::test::sweep {
namespace {

constexpr UINT kKeyF2 = VK_F1 + 1;

void Indexes(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<QModelIndex>& out) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    for (int column = 0; column < model.columnCount(parent); ++column)
      out.push_back(model.index(row, column, parent));
    Indexes(model, model.index(row, 0, parent), out);
  }
}

QLineEdit* OpenItemEditor(QAbstractItemView& view) {
  for (QLineEdit* line : view.viewport()->findChildren<QLineEdit*>())
    if (line->isVisible()) return line;
  return nullptr;
}

// A cell a person may type into, as its column stands before the edit begins.
bool TakesTyping(const grid::GridModel& model, int row, int column) {
  if (model.IsReadOnly(row, column) || model.Merges().IsCovered(row, column)) return false;
  if (model.ColumnAt(column).width == 0) return false;  // hidden: nobody types there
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

// The line of the editor over the cell, with any list it dropped closed; null for an editor that
// takes no typing (a drop-down list, a date).
QLineEdit* EditorLine(grid::GridView& view) {
  ProcessPendingEvents();  // a list column's editor drops its list on the next turn of the loop
  QWidget* editor = view.EditorWidget();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Closed as a person closes it, so the focus goes back to the box's line.
    // A list column's editor may end its edit once its list closes, and goes at the next turn.
    const QPointer<QComboBox> alive(combo);
    if (combo->view() != nullptr && combo->view()->isVisible()) combo->hidePopup();
    ProcessPendingEvents();
    return alive ? alive->lineEdit() : nullptr;
  }
  return qobject_cast<QLineEdit*>(editor);
}

// A widget that takes text the way an entry does (a window may lay one over the cell it edits).
QWidget* TextTaker(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<QDateTimeEdit*>(w)) return nullptr;
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
      return w;
  }
  return qobject_cast<QLineEdit*>(widget);
}

std::string Signature(int column, int kind, const FieldDeclaration& declaration) {
  std::string key = std::to_string(column) + "|" + std::to_string(kind) + "|" + declaration.fieldless;
  for (const DeclaredField& field : declaration.fields)
    key += "|" + field.table + "." + field.name + ":" + std::to_string(field.width) + field.separators;
  return key;
}

}  // namespace

void Sweeper::SweepItems(QAbstractItemView& view) {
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
  const HWND hwnd = ControlOf(&view);
  bool fed = false;
  for (const QModelIndex& index : indexes) {
    if (!(model->flags(index) & Qt::ItemIsEditable)) continue;
    if (tree)
      for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree->expand(up);
    view.scrollTo(index);
    GiveKeyboard(hwnd, &view);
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
      entry.focus = [this, edit, hwnd] { return edit && GiveKeyboard(hwnd, edit, edit); };
      Feed(entry);
    }
    if (OpenItemEditor(view) != nullptr) {
      KeyPress(hwnd, VK_ESCAPE);
      ProcessPendingEvents();
    }
    if (OpenItemEditor(view) != nullptr) Fault(item, "its editor does not close with Esc");
  }
  if (tree)
    for (const QModelIndex& index : indexes)
      if (tree->isExpanded(index) != (expanded.count(index) > 0))
        tree->setExpanded(index, expanded.count(index) > 0);
  if (view.currentIndex() != current) view.setCurrentIndex(current);
  ProcessPendingEvents();
}

void Sweeper::SweepGrid(grid::GridView& view) {
  const HWND grid = view.Window();
  grid::GridModel* model = view.Model();
  if (model == nullptr || !model->Look().editable) return;
  const QPointer<grid::GridView> alive(&view);
  const int cursor_row = model->CursorRow();
  const int cursor_column = model->CursorColumn();
  std::set<std::string> fed;
  for (int row = model->EffectiveFixedRows(); alive && (model = view.Model()) && row < model->RowCount();
       ++row)
    for (int column = model->EffectiveFixedColumns();
         alive && (model = view.Model()) && column < model->ColumnCount(); ++column)
      if (TakesTyping(*model, row, column)) {
        const std::string signature =
            Signature(column, model->ColumnAt(column).kind, model->EditDeclaration(row, column));
        SweepCell(view, row, column, fed.insert(signature).second);
      }
  if (alive && (model = view.Model()) && model->InGrid(cursor_row, cursor_column))
    GridMoveCursor(grid, cursor_row, cursor_column);
}

// Opens the cell's editor as a user would (the cursor to it, F2), checks that it carries the cell's
// declaration, and feeds it (or the box the window lays over the cell instead) when `feed`.
void Sweeper::SweepCell(grid::GridView& view, int row, int column, bool feed) {
  const HWND grid = view.Window();
  const QPointer<grid::GridView> alive(&view);
  const std::string cell = NameOf(&view) + "(" + std::to_string(row) + "," + std::to_string(column) + ")";
  const std::string before = view.Model()->CellText(row, column);
  const auto close = [&] {
    if (alive && alive->IsEditing()) alive->EndEdit(false);
    ProcessPendingEvents();
  };
  GridMoveCursor(grid, row, column);
  GiveKeyboard(grid, &view);
  KeyPress(grid, kKeyF2);
  ProcessPendingEvents();
  if (!alive || !view.IsEditing()) return;  // the window keeps the cell
  QLineEdit* line = EditorLine(view);
  QWidget* editor = view.EditorWidget();
  QWidget* focus = QApplication::focusWidget();
  const FieldDeclaration declaration = view.Model()->EditDeclaration(row, column);
  if (focus != nullptr && editor != nullptr && focus != editor && !editor->isAncestorOf(focus)) {
    // The window laid a box of its own over the cell: that is what a person types into.
    QWidget* overlay = TextTaker(focus);
    if (overlay == nullptr) return close();  // a date or a choice
    const controls::TextGate* gate = controls::GateOf(overlay);
    if (auto* combo = qobject_cast<QComboBox*>(overlay); combo && combo->lineEdit())
      gate = controls::LineGateOf(combo->lineEdit()) ? &controls::LineGateOf(combo->lineEdit())->Gate()
                                                     : nullptr;
    if (gate == nullptr || !(gate->Declaration() == declaration))
      Fault(cell, "the box laid over it does not carry the cell's declaration");
    if (feed) SweepWidget(*overlay, overlay, cell + " > " + NameOf(overlay).substr(form_name_.size() + 1));
    return close();
  }
  if (line == nullptr) return close();  // a drop-down list or a date takes no typing
  const controls::TextEntryValidator* gate = controls::LineGateOf(line);
  if (gate == nullptr || !(gate->Gate().Declaration() == declaration))
    Fault(cell, "its editor does not carry the cell's declaration");
  if (feed) {
    Entry entry = LineEntry(*line, &view);
    entry.name = cell;
    QPointer<QLineEdit> edit(line);
    entry.focus = [this, edit, grid] { return edit && GiveKeyboard(grid, edit, edit); };
    Feed(entry);
    if (alive && alive->IsEditing()) FeedTypedCell(view, entry, row, column);
  }
  close();
  if (alive && alive->Model() && alive->Model()->CellText(row, column) != before)
    Fault(cell, "holds another text after the sweep");
}

// Typing on the cell itself: its first character begins the edit, as the gate lets it.
void Sweeper::FeedTypedCell(grid::GridView& view, const Entry& editor, int row, int column) {
  const HWND grid = view.Window();
  const QPointer<grid::GridView> alive(&view);
  Entry typed = editor;
  typed.keeps_keys = true;  // the window's cell events may keep a key from beginning an edit
  typed.read = [alive] {
    QLineEdit* open = alive && alive->IsEditing() ? EditorLine(*alive) : nullptr;
    return open ? open->text() : QString();
  };
  for (const HostileInput& input : HostileInputs(LimitOf(editor), SeparatorsOf(editor))) {
    const bool driven = FeedOne(typed, input, Channel::kType, [&] {
      if (alive && alive->IsEditing()) alive->EndEdit(false);
      GridMoveCursor(grid, row, column);
      GiveKeyboard(grid, alive);
      return alive && !alive->IsEditing();
    });
    if (!driven) return Fault(editor.name, "cannot be typed on");
  }
}

}  // namespace rt::test::sweep
