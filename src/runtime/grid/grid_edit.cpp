// Editing a cell: the request (7), the grid's switches, the announcement (1), the editor of the
// column's kind (14, 13), the new text (8) and the end (2), which follows 1 whatever happens, so
// a window that marks itself busy in 1 is always released in 2.
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "runtime/controls/control_core.h"
#include "runtime/controls/text_entry.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/grid_editor.h"
#include "runtime/grid/grid_view.h"
#include "runtime/win/window.h"

namespace rt::grid {
namespace {

// Tick box and picture columns do not get this far, since RequestEdit deals with them earlier;
// other kinds not named here get the line editor.
GridEditor::Kind EditorKindOf(int column_kind) {
  switch (column_kind) {
    case kGridColumnNumber:
    case kGridColumnCurrency:
      return GridEditor::Kind::kNumber;
    case kGridColumnDate:
      return GridEditor::Kind::kDate;
    case kGridColumnList:
      return GridEditor::Kind::kList;
    case kGridColumnDropDown:
      return GridEditor::Kind::kDropDown;
    default:
      return GridEditor::Kind::kLine;
  }
}

// Asked again after events, because a handler may switch editing, move a fixed line or lock the
// cell. InGrid comes before the tests that look the cell up.
bool MayEdit(const GridModel& model, int row, int column) {
  return model.Look().editable && model.InGrid(row, column) && row >= model.EffectiveFixedRows() &&
         column >= model.EffectiveFixedColumns() && !model.IsReadOnly(row, column) &&
         !model.Merges().IsCovered(row, column);
}

}  // namespace

// The record is dropped after the call, so a handler's `cancel` has no effect here. Events whose
// answer counts are fired with a record of their own.
void GridView::FireCell(int number, int row, int column) {
  if (detached_) return;
  ControlEvent record;
  record.item = row;
  record.column = column;
  controls::Fire(hwnd_, GridEvent(number), record);
}

QWidget* GridView::EditorWidget() const { return editor_ ? editor_->Widget() : nullptr; }

void GridView::RequestEdit(EditStart start, const QString& typed) {
  GridModel* model = Model();
  // A request made while an editor is open or closing is ignored, so at most one editor exists.
  if (!model || detached_ || editor_ || ending_edit_) return;
  const int row = model->CursorRow();
  const int column = model->CursorColumn();
  if (!model->InGrid(row, column)) return;

  // Copied because a handler may destroy the view, after which `hwnd_` must not be read.
  const HWND hwnd = hwnd_;
  const QPointer<GridView> self(this);
  // Also fetches the model again, so it has to be called after each event before `model` is used.
  // `self` is tested first, as the other members exist only while the view does.
  auto alive = [&] { return self && IsWindow(hwnd) && !detached_ && (model = Model()) != nullptr; };
  // After rows or columns have changed, the same numbers may name another cell; the revision
  // catches that.
  auto same_cell = [&](std::uint64_t revision) {
    return model->StructureRevision() == revision && model->CursorRow() == row &&
           model->CursorColumn() == column;
  };

  FireCell(kGridEditRequested, row, column);
  if (!alive()) return;
  // Taken after 7, so that handler may still reshape the grid. A reshaping during 1 ends the edit.
  std::uint64_t revision = model->StructureRevision();
  if (model->CursorRow() != row || model->CursorColumn() != column || !MayEdit(*model, row, column)) return;

  ControlEvent about;
  about.item = row;
  about.column = column;
  controls::Fire(hwnd, GridEvent(kGridAboutToEdit), about);
  if (!alive()) return;
  // Once 1 has been raised, leaving early goes through this so that 2 follows. It is skipped only
  // when the window, view or model is gone.
  auto end_now = [&] {
    ControlEvent end;
    end.item = row;
    end.column = column;
    end.cancel = true;
    controls::Fire(hwnd, GridEvent(kGridEditEnded), end);
  };
  if (about.cancel || !same_cell(revision) || !MayEdit(*model, row, column)) return end_now();

  // The handlers of 1 may have changed the column's kind or refilled the list: look now.
  const int value_kind = model->CellValueKind(row, column);
  const int column_kind = model->ColumnAt(column).kind;
  // Toggled in place without an editor. A logical value is ticked this way in any column, and a
  // check box column does it for text too.
  if (value_kind == kGridValueLogical || column_kind == kGridColumnCheckBox) {
    const bool ticked = model->IsTicked(row, column);
    ControlEvent change;
    change.item = row;
    change.column = column;
    change.text = std::string(ticked ? "假" : "真");
    controls::Fire(hwnd, GridEvent(kGridTextChanging), change);
    if (!alive()) return;
    bool written = false;
    // The handler of 8 may have moved the cursor or locked the cell, so both are tested again.
    // What gets written is the opposite of the tick read before the event, whatever text the
    // handler left in the record.
    if (!change.cancel && same_cell(revision) && MayEdit(*model, row, column)) {
      model->SetCellLogical(row, column, !ticked);
      written = true;
      viewport()->update();
    }
    ControlEvent end;
    end.item = row;
    end.column = column;
    end.cancel = !written;
    controls::Fire(hwnd, GridEvent(kGridEditEnded), end);
    return;
  }
  if (value_kind == kGridValuePicture || column_kind == kGridColumnPicture || start == EditStart::kTick)
    return end_now();  // pictures have no editor: the window's handlers do what they do

  const GridEditor::Kind kind = EditorKindOf(column_kind);
  // What begins an edit passes the editor's gate as typing into it would.
  QString first = typed;
  controls::EntryRules rules;
  // The number editor gets no byte limit here (0); other kinds take the cell's own limit or its
  // column's.
  rules.max_bytes = kind == GridEditor::Kind::kNumber ? 0 : model->EditLimit(row, column);
  const FieldDeclaration& declaration = model->EditDeclaration(row, column);
  rules.separators = controls::ToQt(declaration.Separators());
  rules.label = controls::ToQt(declaration.Label());
  // A first character that is refused still ends with 2, since 1 has already been raised.
  if (start == EditStart::kTyped && !controls::AdmitInsertion(first, 0, rules)) return end_now();
  QString text = start == EditStart::kTyped ? first : controls::ToQt(model->CellText(row, column));
  // Date and drop-down editors open on the cell's present text even when a key started them; line,
  // number and list editors open on what was typed.
  if (start == EditStart::kTyped && (kind == GridEditor::Kind::kDate || kind == GridEditor::Kind::kDropDown))
    text = controls::ToQt(model->CellText(row, column));
  // EndEdit works from these, not from the cursor, which may have moved by then.
  edit_row_ = row;
  edit_column_ = column;
  edit_revision_ = revision;
  editor_ = std::make_unique<GridEditor>(*this, kind, row, column, text);
  editor_->Show();

  const QRect rect = CellRect(row, column);
  ControlEvent started;
  started.item = row;
  started.column = column;
  const QPoint origin = ToClient(rect.topLeft());
  started.x = origin.x();
  started.y = origin.y();
  started.width = rect.width();
  started.height = rect.height();
  controls::Fire(hwnd, GridEvent(kGridEditStarted), started);
  // The handler of 14 may already have ended the edit.
  if (!alive() || !editor_) return;
  // Typing into a list column leaves its list closed, while a drop-down column opens it however
  // the edit began.
  const bool list =
      kind == GridEditor::Kind::kDropDown || (kind == GridEditor::Kind::kList && start != EditStart::kTyped);
  if (!list) return;
  // After the click that asked for it has been released, or the release would close the list.
  QTimer::singleShot(0, this, [this, self] {
    // The edit may have ended before the timer fires, so the editor is looked up again.
    if (self && editor_) editor_->DropList();
  });
}

// Takes the text, closes the editor, then raises 8 if committing and 2 in any case while the
// window lives. True means the text was written; false covers Esc, a refusal and having no edit to
// end.
bool GridView::EndEdit(bool commit) {
  if (!editor_ || ending_edit_) return false;
  // Set while the editor is torn down, so a call coming back during that time neither ends the
  // edit twice nor starts a new one.
  ending_edit_ = true;
  std::unique_ptr<GridEditor> editor = std::move(editor_);
  QString text = editor->Text();
  // Focus is read before the editor is destroyed. It may sit in a child of the editor's widget,
  // and isAncestorOf does not count the widget itself, hence the second test.
  const bool had_focus = editor->Widget() && editor->Widget()->isAncestorOf(QApplication::focusWidget());
  const bool focus_on_editor = had_focus || (editor->Widget() && editor->Widget()->hasFocus());
  editor.reset();
  ending_edit_ = false;
  // Copied, since a handler below may begin another edit and overwrite the members.
  const int row = edit_row_;
  const int column = edit_column_;
  if (detached_) return false;
  if (focus_on_editor) setFocus(Qt::OtherFocusReason);
  viewport()->update();

  const HWND hwnd = hwnd_;
  const QPointer<GridView> self(this);
  GridModel* model = Model();
  // Rows or columns changed since the edit began, or a cell no longer editable, mean the text is
  // dropped; 2 then reports a cancel.
  auto still = [&] {
    return model && model->StructureRevision() == edit_revision_ && MayEdit(*model, row, column);
  };
  bool written = false;
  if (commit && still()) {
    // A key name typed with blanks at its ends is stored without them; a cell's text left as the
    // program set it (a stored name) stays as it is.
    if (const FieldDeclaration declaration = model->EditDeclaration(row, column);
        declaration.KeyName() && controls::FromQt(text) != model->CellText(row, column))
      text = controls::ToQt(declaration.Typed(controls::FromQt(text)));
    ControlEvent change;
    change.item = row;
    change.column = column;
    change.text = controls::FromQt(text);
    // The text is turned to GBK and back; a difference shows that a character was lost on the way.
    change.value = controls::ToQt(change.text) == text ? 0 : 1;
    controls::Fire(hwnd, GridEvent(kGridTextChanging), change);
    if (!self || !IsWindow(hwnd) || detached_) return false;
    model = Model();
    if (!change.cancel && still()) {
      // Only `cancel` is taken from the handler: the text written is the one typed, even if the
      // record's text was altered.
      model->SetCellText(row, column, controls::FromQt(text));
      written = true;
    }
  }
  ControlEvent end;
  end.item = row;
  end.column = column;
  end.cancel = !written;
  controls::Fire(hwnd, GridEvent(kGridEditEnded), end);
  return written;
}

// Raises 13 and then commits as Enter does, which brings 8 and 2.
void GridView::ListItemChosen(int index) {
  auto* combo = editor_ ? qobject_cast<QComboBox*>(editor_->Widget()) : nullptr;
  if (!combo || index < 0 || index >= combo->count()) return;
  const HWND hwnd = hwnd_;
  const QPointer<GridView> self(this);
  ControlEvent chosen;
  chosen.item = edit_row_;
  chosen.column = edit_column_;
  chosen.value = index;
  chosen.text = controls::FromQt(combo->itemText(index));
  controls::Fire(hwnd, GridEvent(kGridListItemChosen), chosen);
  if (!self || !IsWindow(hwnd) || detached_) return;
  // The handler may have ended the edit itself. The combo box may be gone with it, so it is not
  // touched after the event.
  if (editor_) EndEdit(true);
}

}  // namespace rt::grid
