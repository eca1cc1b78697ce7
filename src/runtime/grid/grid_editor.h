#pragma once
// Run-time internal: the one editor widget laid over the grid cell being edited, by the kind of
// its column: a line (text and, taking every key, number and currency columns), a date box, an
// editable list (list columns) or a drop-down list (drop-down columns), both filled from the
// grid's shared list as it stands when the edit begins. Enter takes the text, Esc drops it, a
// line also ends with Up or Down (the cursor moving on) and any editor when the focus leaves it.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace rt::grid {

class GridView;

class GridEditor {
 public:
  enum class Kind { kLine, kNumber, kDate, kList, kDropDown };

  // `text` is the cell's value (or what the user typed to begin the edit).
  GridEditor(GridView& view, Kind kind, int row, int column, const QString& text);
  ~GridEditor();
  GridEditor(const GridEditor&) = delete;
  GridEditor& operator=(const GridEditor&) = delete;

  Kind EditorKind() const { return kind_; }
  QWidget* Widget() const { return widget_; }
  // The value the edit would write.
  QString Text() const;
  // Lays the editor over its cell (hidden while the cell is out of view).
  void Place();
  // Shows the editor with the keyboard in it.
  void Show();
  // Drops a list editor's list down.
  void DropList();

 private:
  GridView& view_;
  Kind kind_;
  int row_;
  int column_;
  QPointer<QWidget> widget_;
  QObject* filter_ = nullptr;
};

}  // namespace rt::grid
