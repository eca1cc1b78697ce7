// The report viewer's widget: painting and input.
#include "runtime/report/viewer/viewer_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "runtime/controls/control_core.h"
#include "runtime/print/painting.h"
#include "runtime/report/viewer/report_viewer.h"

namespace rt::report {
namespace {

using print::kUnitsPerPixel;

// Only sideways travel is measured: pressed at x 100, a release at 104 is still a click that
// sorts, while reaching 105 starts a drag.
constexpr int kDragStart = 5;  // pixels a title moves before it is being dragged
// Mostly transparent, because the selection is painted after the page's items and the row's text
// has to show through.
const QColor kSelectionFill(0, 120, 215, 56);
const QColor kSelectionEdge(0, 120, 215);

// Rounds up, so a layout 100.2 pixels wide counts as 101 and its last fraction can still be
// scrolled to.
int Pixels(double units) { return static_cast<int>(std::ceil(units / kUnitsPerPixel)); }

}  // namespace

ViewerWidget::ViewerWidget() {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  setContextMenuPolicy(Qt::NoContextMenu);
  viewport()->setContextMenuPolicy(Qt::NoContextMenu);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  // The menu's handlers hold this guarded pointer instead of `this`, so a command that arrives
  // after the widget is destroyed does nothing.
  const QPointer<ViewerWidget> self(this);
  auto add = [&](const char* name, const char* caption, const char* shortcut,
                 void (ViewerWidget::*command)()) {
    menu_.Add("", name, caption, shortcut ? shortcut : "");
    if (command)
      menu_.On(name, [self, command] {
        if (self) (self.data()->*command)();
      });
  };
  // The first text of each entry is the name mouseReleaseEvent passes to SetEnabled, so a rename
  // here has to be made there too. Separators carry no command and are not in that list.
  add("查找", "查找(&F)...", "Ctrl+F", &ViewerWidget::AskFind);
  add("查找下一个", "查找下一个(&N)", "F3", &ViewerWidget::FindNextAsked);
  add("分隔1", "-", nullptr, nullptr);
  add("选择打印列", "选择打印列(&C)...", nullptr, &ViewerWidget::ChooseColumns);
  add("分隔2", "-", nullptr, nullptr);
  add("打印预览", "打印预览(&V)", nullptr, &ViewerWidget::OpenPreview);
  add("打印", "打印(&P)...", nullptr, &ViewerWidget::PrintAsked);
  add("分隔3", "-", nullptr, nullptr);
  add("导出PDF", "导出PDF(&D)...", nullptr, &ViewerWidget::ExportPdfAsked);
  add("导出CSV", "导出CSV(&S)...", nullptr, &ViewerWidget::ExportCsvAsked);
}

// The cast tells a viewer from other controls that also have a core; a core whose widget pointer
// is null ends in null as well.
ViewerWidget* ViewerOf(HWND hwnd) {
  controls::ControlCore* core = controls::CoreOf(hwnd);
  return core ? dynamic_cast<ViewerWidget*>(core->widget.data()) : nullptr;
}

HWND ViewerWidget::Owner() const { return FormOf(hwnd_); }

// ---- Content ----------------------------------------------------------------------------------

bool ViewerWidget::Build() {
  // Read before the build, since the build may drop the selection. The layout is settled before
  // the event goes out, so a handler sees the new scroll ranges, and nothing of the widget is
  // touched after it.
  const int before = content_.Selected();
  const bool built = content_.Build();
  AfterLayout();
  NoteSelectionLost(before);
  return built;
}

void ViewerWidget::Clear() {
  const int before = content_.Selected();
  content_.Clear();
  AfterLayout();
  NoteSelectionLost(before);
}

// Covers just the step from some row to none: 4 before and -1 now raises the event with item -1,
// while 4 before and 4 now, or -1 before, raises nothing.
void ViewerWidget::NoteSelectionLost(int before) {
  if (before < 0 || content_.Selected() >= 0) return;
  ControlEvent record;
  record.item = -1;
  record.cause = kCauseProgram;
  controls::Fire(hwnd_, Event::kSelectionChanged, record);
}

void ViewerWidget::Rearranged() { AfterLayout(); }

// Ranges come first, because narrowing one can move the scroll position that the repaint then
// uses.
void ViewerWidget::AfterLayout() {
  UpdateScrollBars();
  viewport()->update();
}

void ViewerWidget::UpdateScrollBars() {
  const ScreenLayout& screen = content_.Screen();
  // Showing a bar narrows the view, which may call for the other: settle both now, so a row
  // scrolled into view next is not hidden by a bar that appears later.
  for (int pass = 0; pass < 2; ++pass) {
    const QSize view = viewport()->size();
    // The range is what does not fit: a 1000 pixel layout in a 600 pixel view scrolls from 0 to
    // 400, and one that fits gets 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, Pixels(screen.width) - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setRange(0, std::max(0, Pixels(screen.height) - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    // Handing the request straight to the base class places the bars and resizes the viewport at
    // once, so the next pass measures the new size. With a 600 by 400 view, a 590 by 900 layout
    // and bars 17 wide, the first pass needs only the vertical bar; the second finds 583 pixels
    // across and gives the horizontal one a range of 7.
    QEvent layout(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&layout);
  }
}

// ---- Places -----------------------------------------------------------------------------------

// Once the titles have scrolled out of view they stay at the top of the view.
bool ViewerWidget::TitlesPinned() const {
  // Only a layout with exactly one title strip pins it; repeated strips scroll with their rows. At
  // equality the strip already sits at the top by itself, so it is not yet pinned.
  const std::vector<print::Rect>& titles = content_.Screen().titles;
  return titles.size() == 1 && titles.front().y / kUnitsPerPixel < verticalScrollBar()->value();
}

QRectF ViewerWidget::PageRect(const print::Rect& place) const {
  return QRectF(place.x / kUnitsPerPixel - horizontalScrollBar()->value(),
                place.y / kUnitsPerPixel - verticalScrollBar()->value(), place.width / kUnitsPerPixel,
                place.height / kUnitsPerPixel);
}

// Pinning takes away the strip's own offset: with the strip 40 pixels down the page and the bar at
// 100, PageRect gives -60, and subtracting -60 puts it at 0. Sideways it still follows the scroll
// bar.
QRectF ViewerWidget::TitleStrip(const print::Rect& place) const {
  QRectF rect = PageRect(place);
  if (TitlesPinned()) rect.moveTop(rect.top() - PageRect(content_.Screen().titles.front()).top());
  return rect;
}

// The reverse of PageRect and TitleStrip together. A point over the pinned strip maps to the
// titles' place on the page; otherwise a click there would hit the row scrolled beneath them.
QPointF ViewerWidget::PagePoint(const QPoint& point) const {
  if (TitlesPinned()) {
    const print::Rect& titles = content_.Screen().titles.front();
    if (point.y() < titles.height / kUnitsPerPixel)
      return QPointF((point.x() + horizontalScrollBar()->value()) * kUnitsPerPixel,
                     titles.y + point.y() * kUnitsPerPixel);
  }
  return QPointF((point.x() + horizontalScrollBar()->value()) * kUnitsPerPixel,
                 (point.y() + verticalScrollBar()->value()) * kUnitsPerPixel);
}

// A place without height is one that is not shown, and leaves the scroll position alone. `across`
// also scrolls sideways, which titles need and rows do not ask for.
void ViewerWidget::ScrollIntoView(const print::Rect& place, bool across) {
  if (place.height <= 0) return;
  const QRectF rect = PageRect(place);
  const QSize view = viewport()->size();
  const std::vector<print::Rect>& titles = content_.Screen().titles;
  // Rows below the titles must not hide under them once they are pinned.
  const double covered =
      titles.size() == 1 && place.y > titles.front().y ? titles.front().height / kUnitsPerPixel : 0;
  QScrollBar* down = verticalScrollBar();
  if (rect.top() < covered) {
    // With 24 pixels covered and the place's top at 10, the view moves up by 14. Rounding down
    // keeps a fraction of a pixel from staying hidden.
    down->setValue(down->value() + static_cast<int>(std::floor(rect.top() - covered)));
  } else if (rect.bottom() > view.height()) {
    // The smaller distance wins, so a place taller than the free space shows its top. In a 400
    // pixel view with 24 covered, a place from 405 to 430 moves by 30, but one from 100 to 700
    // moves by 76, not 300.
    down->setValue(down->value() + static_cast<int>(std::ceil(
                                       std::min(rect.bottom() - view.height(), rect.top() - covered))));
  }
  if (!across) return;
  QScrollBar* side = horizontalScrollBar();
  if (rect.left() < 0) {
    side->setValue(side->value() + static_cast<int>(std::floor(rect.left())));
  } else if (rect.right() > view.width()) {
    side->setValue(side->value() +
                   static_cast<int>(std::ceil(std::min(rect.right() - view.width(), rect.left()))));
  }
}

QRect ViewerWidget::RowRect(int row) { return ShownRect(content_.RowPlace(row), false); }

QRect ViewerWidget::TitleRect(int column) { return ShownRect(content_.TitlePlace(column), true); }

// Scrolling has to come first, since both conversions read the scroll bars. The result is cut to
// the visible part and shifted by the viewport's offset, because callers get widget pixels, not
// viewport pixels.
QRect ViewerWidget::ShownRect(const print::Rect& place, bool title) {
  if (place.height <= 0) return QRect();
  ScrollIntoView(place, title);
  const QRectF shown = title ? TitleStrip(place) : PageRect(place);
  return shown.toAlignedRect().intersected(viewport()->rect()).translated(viewport()->geometry().topLeft());
}

// ---- Painting ---------------------------------------------------------------------------------

void ViewerWidget::DrawItemsIn(QPainter& painter, double top, double bottom) {
  // Each strip draws only its own stretch, so an item that crosses strips is drawn once.
  content_.Screen().VisitStrips(
      top, bottom, [&](double strip_top, double strip_bottom, const std::vector<print::PageItem>& items) {
        const double from = std::max(top, strip_top), to = std::min(bottom, strip_bottom);
        if (to < from) return;
        painter.save();
        // The huge width leaves the sides uncut, so only the vertical stretch is limited.
        // Intersecting keeps a clip the caller has set, as paintEvent does for the pinned titles.
        painter.setClipRect(QRectF(-1e7, from, 2e7, to - from), Qt::IntersectClip);
        for (const print::PageItem& item : items) {
          const print::Rect bounds = print::ItemBounds(item);
          // Both comparisons include equality, so a horizontal line of no height lying exactly on
          // the edge is still drawn.
          if (bounds.Bottom() >= from && bounds.y <= to) print::DrawItem(painter, item);
        }
        painter.restore();
      });
}

// Layers go from bottom to top: page, selection, pinned titles, title marks. Pinned titles must
// follow the selection, or a selected row scrolled beneath them would tint them.
void ViewerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  if (!content_.Started()) return;
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double x = horizontalScrollBar()->value();
  const double y = verticalScrollBar()->value();
  painter.save();
  // This shift is in pixels, so it comes before the scale that lets the items be drawn in page
  // units.
  painter.translate(-x, -y);
  print::ScaleToDevice(painter, 96);
  DrawItemsIn(painter, y * kUnitsPerPixel, (y + viewport()->height()) * kUnitsPerPixel);
  painter.restore();
  PaintSelection(painter);
  if (TitlesPinned()) {
    const print::Rect& titles = content_.Screen().titles.front();
    const QRectF strip(0, 0, viewport()->width(), titles.height / kUnitsPerPixel);
    // Hides the rows already painted under the strip before the titles are drawn a second time at
    // the top of the view.
    painter.fillRect(strip, Qt::white);
    painter.save();
    painter.setClipRect(strip);
    painter.translate(-x, -titles.y / kUnitsPerPixel);
    print::ScaleToDevice(painter, 96);
    DrawItemsIn(painter, titles.y, titles.Bottom());
    painter.restore();
  }
  PaintTitleMarks(painter);
}

void ViewerWidget::PaintSelection(QPainter& painter) {
  const print::Rect place = content_.RowPlace(content_.Selected());
  if (place.height <= 0) return;
  const QRectF rect = PageRect(place);
  painter.fillRect(rect, kSelectionFill);
  painter.setPen(QPen(kSelectionEdge, 1));
  // Half a pixel inward on each side keeps the one pixel outline inside the row's own place.
  painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The sort mark in the sorted column's title, and the title being dragged with where it would go.
void ViewerWidget::PaintTitleMarks(QPainter& painter) {
  const int sorted = content_.SortColumn();
  const print::Rect place = content_.TitlePlace(sorted);
  if (sorted >= 0 && place.height > 0) {
    const QRectF title = TitleStrip(place);
    const double mid = title.center().y();
    // The mark is 8 pixels wide and ends 5 short of the title's edge: with the edge at 200 its
    // base runs from 187 to 195 and its tip is at 191, pointing down for descending order.
    const double right = title.right() - 5;
    QPainterPath mark;
    if (content_.Descending()) {
      mark.moveTo(right - 8, mid - 2);
      mark.lineTo(right, mid - 2);
      mark.lineTo(right - 4, mid + 3);
    } else {
      mark.moveTo(right - 8, mid + 3);
      mark.lineTo(right, mid + 3);
      mark.lineTo(right - 4, mid - 2);
    }
    mark.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(mark, QColor(96, 96, 96));
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  if (dragging_ && pressed_title_ >= 0) {
    const QRectF title = TitleStrip(content_.TitlePlace(pressed_title_));
    painter.fillRect(title, QColor(0, 0, 0, 40));
    // The bar follows the pointer itself; the position the column takes is worked out by
    // DropPosition only on release.
    painter.fillRect(QRectF(drag_x_ - 1, title.top(), 2, title.height()), kSelectionEdge);
  }
}

// ---- Input ------------------------------------------------------------------------------------

void ViewerWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Repaints the whole view, since shifting the old pixels would carry the pinned titles along with
// the rows.
void ViewerWidget::scrollContentsBy(int, int) { viewport()->update(); }

void ViewerWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPointF at = PagePoint(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    // Each left press overwrites the held title, with -1 when it is on none. A held title only
    // waits here: whether it is sorted or moved is decided on release.
    pressed_title_ = content_.TitleAt(at.x(), at.y());
    pressed_at_ = event->position().toPoint();
    dragging_ = false;
    if (pressed_title_ >= 0) return;
  }
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
    const int row = content_.RowAt(at.x(), at.y());
    if (row >= 0) SelectRow(row, kCauseMouse);
  }
}

void ViewerWidget::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_title_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Once dragging has begun the distance no longer matters, so moving back near the start does not
  // turn the drag into a click.
  if (!dragging_ && std::abs(at.x() - pressed_at_.x()) < kDragStart) return;
  dragging_ = true;
  drag_x_ = at.x();
  viewport()->update();
}

void ViewerWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    const bool started = content_.Started();
    for (const char* name : {"查找", "查找下一个", "选择打印列", "打印预览", "打印", "导出PDF", "导出CSV"})
      menu_.SetEnabled(name, started);
    // The viewport lies inside the widget's frame, while the menu is placed relative to the
    // widget's handle.
    const QPoint in_widget = point + viewport()->geometry().topLeft();
    menu_.PopUpAt("", hwnd_, in_widget.x(), in_widget.y());
    return;
  }
  if (event->button() != Qt::LeftButton || pressed_title_ < 0) return;
  const int column = pressed_title_;
  const bool dragged = dragging_;
  // Cleared before acting, so every way out below ends the press and the next repaint shows no
  // drag marks.
  pressed_title_ = -1;
  dragging_ = false;
  const QPointF at = PagePoint(point);
  if (dragged) {
    content_.MoveColumn(column, content_.DropPosition(column, at.x()));
    // Runs whether or not the column moved, because the drag marks have to be wiped from the view
    // either way.
    Rearranged();
    return;
  }
  // Letting go away from the pressed title cancels the click.
  if (content_.TitleAt(at.x(), at.y()) != column) return;
  // The first click on a column sorts ascending, the second descending, the third ascending again;
  // another column starts ascending.
  const bool descending = content_.SortColumn() == column && !content_.Descending();
  if (content_.SortBy(column, descending)) {
    Rearranged();
    const int selected = content_.Selected();
    if (selected >= 0) ScrollIntoView(content_.RowPlace(selected), false);
  }
}

void ViewerWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF at = PagePoint(event->position().toPoint());
  // A title takes single clicks only: the second click of a double click sorts nothing.
  if (content_.TitleAt(at.x(), at.y()) >= 0) return;
  const int row = content_.RowAt(at.x(), at.y());
  if (row < 0) return;
  // SelectRow may raise an event whose handler destroys the widget, so this is checked before the
  // row is activated.
  const QPointer<ViewerWidget> self(this);
  SelectRow(row, kCauseMouse);
  if (self) Activate(row);
}

// Takes the first shown row's height for all, or 20 pixels without rows. One row less than fits is
// moved, at least 1: a 400 pixel view of 20 pixel rows pages by 19.
int ViewerWidget::RowsPerView() const {
  const print::Rect place = content_.RowPlace(content_.RowAtDisplay(0));
  const double row = place.height > 0 ? place.height / kUnitsPerPixel : 20;
  return std::max(1, static_cast<int>(viewport()->height() / row) - 1);
}

void ViewerWidget::MoveSelection(int steps) {
  const int count = content_.RowCount();
  if (count == 0) return;
  const int selected = content_.Selected();
  // Steps count in shown order, not in row numbers. Without a selection the start lies just
  // outside the rows: of 10 rows, Down goes from -1 to 0 and Up from 10 to 9. Clamping lets Home
  // and End simply pass the whole count.
  const int from = selected >= 0 ? content_.DisplayOf(selected) : (steps > 0 ? -1 : count);
  SelectRow(content_.RowAtDisplay(std::clamp(from + steps, 0, count - 1)), kCauseKeyboard);
}

void ViewerWidget::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int count = content_.RowCount();
  switch (event->key()) {
    case Qt::Key_Up:
      return MoveSelection(-1);
    case Qt::Key_Down:
      return MoveSelection(1);
    case Qt::Key_PageUp:
      return MoveSelection(-RowsPerView());
    case Qt::Key_PageDown:
      return MoveSelection(RowsPerView());
    case Qt::Key_Home:
      return MoveSelection(-count);
    case Qt::Key_End:
      return MoveSelection(count);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (content_.Selected() >= 0) Activate(content_.Selected());
      return;
    // The boxes these open wait until the key is over, as a box opened by its release would.
    case Qt::Key_F3:
      // Naming the widget as the timer's context drops the call if the widget is destroyed first.
      QTimer::singleShot(0, this, [this] { FindNextAsked(); });
      return;
    case Qt::Key_F:
      if (!ctrl) break;
      QTimer::singleShot(0, this, [this] { AskFind(); });
      return;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// ---- Events -----------------------------------------------------------------------------------

void ViewerWidget::SelectRow(int row, int cause) {
  // Selecting the current row again raises no event but still brings it back into view, as when
  // Down is pressed on the last row after scrolling away.
  if (!content_.Select(row)) {
    if (row >= 0) ScrollIntoView(content_.RowPlace(row), false);
    return;
  }
  if (row >= 0) ScrollIntoView(content_.RowPlace(row), false);
  viewport()->update();
  ControlEvent record;
  // Taken from the content instead of `row`, so a row outside the range is reported as the -1 that
  // Select made of it.
  record.item = content_.Selected();
  record.cause = cause;
  // The event stays last, because its handler may destroy the widget.
  controls::Fire(hwnd_, Event::kSelectionChanged, record);
}

void ViewerWidget::Activate(int row) {
  ControlEvent record;
  record.item = row;
  controls::Fire(hwnd_, kRowActivated, record);
}

}  // namespace rt::report
