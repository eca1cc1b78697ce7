#include "runtime/grid/grid_editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "runtime/controls/control_core.h"
#include "runtime/controls/text_entry.h"
#include "runtime/grid/grid_view.h"
#include "runtime/text/clock.h"
#include "runtime/text/date_time.h"

namespace rt::grid {
namespace {

// A list that tells the grid when it closed without a choice (a drop-down cell's edit ends then).
class PopupCombo : public QComboBox {
 public:
  explicit PopupCombo(QWidget* parent) : QComboBox(parent) {}
  std::function<void()> closed;
  void hidePopup() override {
    QComboBox::hidePopup();
    // Queued: a choice raises `activated` after the list has closed, and ends the edit first.
    if (closed) QTimer::singleShot(0, this, closed);
  }
};

// Enter takes the edit, Esc drops it, Up and Down end a line's edit and move the cursor on, and
// the edit ends when the focus goes anywhere but the editor or its list.
class EditorKeys : public QObject {
 public:
  EditorKeys(GridView& view, GridEditor::Kind kind) : view_(view), kind_(kind) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) return Key(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      QPointer<QObject> self(object);
      QTimer::singleShot(0, &view_, [this, self, reason] {
        // Still the same editor, and the focus really went to another widget, not to a list, nor
        // with its window to a box (a refusal's).
        if (!self || !view_.IsEditing() || reason == Qt::PopupFocusReason ||
            reason == Qt::ActiveWindowFocusReason || controls::RefusalShowing())
          return;
        QWidget* focus = QApplication::focusWidget();
        QWidget* editor = view_.EditorWidget();
        // No widget has it: the window lost it for a moment (a box), not to a widget of its own.
        if (focus == nullptr) return;
        if (editor && (focus == editor || editor->isAncestorOf(focus))) return;
        if (QApplication::activePopupWidget()) return;
        view_.EndEdit(true);
      });
    }
    return false;
  }

 private:
  bool Key(QKeyEvent* key) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        view_.EndEdit(true);
        return true;
      case Qt::Key_Escape:
        view_.EndEdit(false);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (kind_ != GridEditor::Kind::kLine && kind_ != GridEditor::Kind::kNumber) return false;
        view_.EndEdit(true);
        if (!view_.IsEditing()) QApplication::sendEvent(&view_, key);
        return true;
      default:
        return false;
    }
  }

  GridView& view_;
  GridEditor::Kind kind_;
};

QDate DateOf(const QString& text) {
  DateTime date;
  if (!ParseDateTime(controls::FromQt(text), date) || date.IsEmpty()) date = Today();
  return QDate(date.Year(), date.Month(), date.Day());
}

void FillList(QComboBox* combo, const GridModel& model) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(model.List().size()));
  for (const std::string& item : model.List()) items.push_back(controls::ToQt(item));
  combo->addItems(items);
}

}  // namespace

GridEditor::GridEditor(GridView& view, Kind kind, int row, int column, const QString& text)
    : view_(view), kind_(kind), row_(row), column_(column) {
  QWidget* parent = view.viewport();
  const GridModel* model = view.Model();
  switch (kind) {
    case Kind::kLine:
    case Kind::kNumber: {
      // A number line takes every key: the window reads the figure ("1,200", "１２", "￥8") when
      // it uses the cell, and a key dropped here would make "1,20" the 120 it never was.
      auto* line = new QLineEdit(text, parent);
      line->setFrame(false);
      widget_ = line;
      break;
    }
    case Kind::kDate: {
      auto* date = new QDateEdit(DateOf(text), parent);
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      date->setCalendarPopup(true);
      date->setFrame(false);
      widget_ = date;
      break;
    }
    case Kind::kList:
    case Kind::kDropDown: {
      auto* combo = new PopupCombo(parent);
      combo->setEditable(kind == Kind::kList);
      if (model) FillList(combo, *model);
      const int found = combo->findText(text, Qt::MatchExactly);
      combo->setCurrentIndex(found);
      if (kind == Kind::kList) combo->setEditText(text);
      // A key the gate refused chooses nothing, whatever the box makes of it.
      QObject::connect(combo, &QComboBox::activated, &view, [&view](int index) {
        if (!controls::RefusalShowing()) view.ListItemChosen(index);
      });
      if (kind == Kind::kDropDown) {
        // Closing the list without a choice ends a drop-down cell's edit.
        combo->closed = [&view, combo] {
          if (view.IsEditing() && view.EditorWidget() == combo && !combo->view()->isVisible())
            view.EndEdit(false);
        };
      }
      widget_ = combo;
      break;
    }
  }
  // Every line passes the gate with the cell's declaration (its own, else its column's): no more than
  // the field holds (a number line is read as a figure, so no limit there), no separator of a
  // composed field, only what GBK can hold.
  QLineEdit* typed = qobject_cast<QLineEdit*>(widget_.data());
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data())) typed = combo->lineEdit();
  if (typed != nullptr) {
    controls::TextEntryValidator* gate = controls::GuardLineEdit(typed, 0);
    if (model) {
      gate->Gate().SetDeclaration(model->EditDeclaration(row, column));
      if (kind != Kind::kNumber) gate->Gate().SetMaxBytes(model->EditLimit(row, column));
    }
  }
  widget_->setFont(view.font());
  filter_ = new EditorKeys(view, kind);
  filter_->setParent(widget_);
  // Our keys come after the window procedure's: its filter is installed later, so it runs first.
  widget_->installEventFilter(filter_);
  controls::RouteControlInput(view.Window(), widget_);
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data()); combo && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(filter_);
    controls::RouteControlInput(view.Window(), combo->lineEdit());
  }
  Place();
}

GridEditor::~GridEditor() {
  if (!widget_) return;
  widget_->hide();
  widget_->deleteLater();
}

QString GridEditor::Text() const {
  if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return line->text();
  if (auto* date = qobject_cast<QDateEdit*>(widget_.data()))
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data())) return combo->currentText();
  return QString();
}

void GridEditor::Place() {
  if (!widget_) return;
  const QRect rect = view_.CellRect(row_, column_);
  if (rect.isNull()) {
    widget_->hide();
    return;
  }
  widget_->setGeometry(rect.adjusted(1, 1, -1, -1));
}

void GridEditor::Show() {
  if (!widget_) return;
  if (!view_.CellRect(row_, column_).isNull()) widget_->show();
  widget_->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) line->end(false);
}

void GridEditor::DropList() {
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data())) combo->showPopup();
}

}  // namespace rt::grid
