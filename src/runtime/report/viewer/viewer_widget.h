#pragma once
// Run-time internal: the report viewer's widget. It paints the screen layout of its content (only
// the items in view), draws the selection, the sort mark and a dragged title over it, turns
// mouse and keys into selections, sorts, column moves and the menu's commands, and raises the
// viewer's events. Every command that runs a modal loop or raises an event checks afterwards
// that the widget still exists.
#include <QAbstractScrollArea>
#include <QPointer>
#include <string>
#include <vector>

#include "runtime/controls/form_menu.h"
#include "runtime/report/viewer/viewer_content.h"
#include "runtime/win/win_types.h"

namespace rt::report {

class ViewerWidget : public QAbstractScrollArea {
 public:
  ViewerWidget();
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }
  ViewerContent& Content() { return content_; }
  FormMenu& Menu() { return menu_; }

  // Builds (or clears) the content and shows it; raises kSelectionChanged when the selection was lost.
  bool Build();
  void Clear();
  // After an arrangement changed.
  void Rearranged();
  // Selects a row, scrolls it into view and raises kSelectionChanged when it changed.
  void SelectRow(int row, int cause);
  // Where a row or title shows in the widget (pixels), scrolled into view first; empty when not.
  QRect RowRect(int row);
  QRect TitleRect(int column);

  // The menu's commands.
  void AskFind();
  void FindNextAsked();
  void ChooseColumns();
  void OpenPreview();
  void PrintAsked();
  void ExportPdfAsked();
  void ExportCsvAsked();
  // The report as arranged on screen previewed, printed or written out; false (0) with the
  // reason in *error.
  HWND Preview();
  // The build as the report made it, with the report's page setup as it is now; 0 when nothing shows.
  HWND PreviewAsBuilt();
  bool PrintArranged(bool show_dialog, std::string* error);
  bool ExportPdfTo(const std::string& gbk_path, std::string* error);
  bool ExportCsvTo(const std::string& gbk_path, std::string* error);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ExportAsked(const char* title, const char* filter,
                   bool (ViewerWidget::*write)(const std::string&, std::string*));
  // Raises kSelectionChanged when a row was selected before and none is now.
  void NoteSelectionLost(int before);
  void AfterLayout();
  void UpdateScrollBars();
  bool TitlesPinned() const;
  // A place of the page in viewport pixels; a title's where it shows (pinned or not).
  QRectF PageRect(const print::Rect& place) const;
  QRectF TitleStrip(const print::Rect& place) const;
  // The point of the page under a viewport point (the pinned titles included).
  QPointF PagePoint(const QPoint& viewport_point) const;
  void ScrollIntoView(const print::Rect& place, bool across);
  // A row's or title's place in widget pixels after scrolling it into view; empty when not shown.
  QRect ShownRect(const print::Rect& place, bool title);
  void DrawItemsIn(QPainter& painter, double top, double bottom);
  void PaintSelection(QPainter& painter);
  void PaintTitleMarks(QPainter& painter);
  void MoveSelection(int steps);
  int RowsPerView() const;
  void Activate(int row);
  HWND Owner() const;

  HWND hwnd_ = 0;
  ViewerContent content_;
  FormMenu menu_;
  int pressed_title_ = -1;  // a column whose title the left button holds
  QPoint pressed_at_;
  bool dragging_ = false;
  int drag_x_ = 0;
  std::string find_text_;
};

// The widget behind a viewer's handle, null for anything else.
ViewerWidget* ViewerOf(HWND hwnd);

}  // namespace rt::report
